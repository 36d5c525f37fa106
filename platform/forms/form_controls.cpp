#include "platform/forms/form_controls.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>

namespace tervolo {

QLineEdit *newDisplayOnlyTextBox(QWidget *parent, bool border)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFrame(border);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

QGroupBox *newFrame(const QString &caption, QWidget *parent, QLayout *content)
{
    auto *box = new QGroupBox(caption, parent);
    box->setLayout(content);
    return box;
}

} // namespace tervolo
