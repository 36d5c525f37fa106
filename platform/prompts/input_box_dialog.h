#pragma once

#include <QDialog>

class QLineEdit;

namespace tervolo {

// The runtime's input box: the prompt on the left, OK and Cancel on the right,
// the answer line below. The prompt is plain text (it may hold a folder name).
class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    InputBoxDialog(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText);
    QString text() const;

private:
    QLineEdit *m_edit;
};

} // namespace tervolo
