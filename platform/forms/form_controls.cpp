#include "platform/forms/form_controls.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>

namespace tervolo {

QLineEdit *newDisplayOnlyTextBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

bool FormFrame::event(QEvent *event)
{
    // Passed by as a plain widget does, so that the key climbs to the window:
    // going past the group box's own handler is the whole point here.
    if (!isCheckable() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return QWidget::event(event); // NOLINT(bugprone-parent-virtual-call)
    return QGroupBox::event(event);
}

QGroupBox *newFrame(const QString &caption, QWidget *parent, QLayout *content)
{
    auto *box = new FormFrame(caption, parent);
    box->setLayout(content);
    return box;
}

} // namespace tervolo
