#pragma once

#include <QGroupBox>
#include <QString>

class QLayout;
class QLineEdit;
class QWidget;

namespace tervolo {

// A display-only text box as the dialogs show one: locked, out of the tab
// order, on the button-face background.
QLineEdit *newDisplayOnlyTextBox(QWidget *parent);

// The forms runtime's frame: a caption around the controls it holds, taking
// no keys of its own. Qt's group box swallows the keys that the desktop's
// theme counts as button presses, also without a check box to press; GNOME
// counts Return and Enter among them, so Enter typed into a text box inside
// the frame would never reach the dialog's default button.
class FormFrame : public QGroupBox {
public:
    explicit FormFrame(const QString &caption = QString(), QWidget *parent = nullptr) : QGroupBox(caption, parent) {}

protected:
    bool event(QEvent *event) override;
};

QGroupBox *newFrame(const QString &caption, QWidget *parent, QLayout *content);

} // namespace tervolo
