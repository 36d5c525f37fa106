#pragma once

#include <QString>

class QGroupBox;
class QLayout;
class QLineEdit;
class QWidget;

namespace tervolo {

// A display-only text box as the dialogs show one: locked, out of the tab
// order, on the button-face background; with or without its border.
QLineEdit *newDisplayOnlyTextBox(QWidget *parent, bool border = true);

// The forms runtime's frame: a caption over the controls it holds.
QGroupBox *newFrame(const QString &caption, QWidget *parent, QLayout *content);

} // namespace tervolo
