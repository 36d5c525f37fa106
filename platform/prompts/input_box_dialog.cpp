/*
 * A modal dialog that asks for one line of text. Its grid puts the wrapped prompt and a vertical
 * OK/Cancel box on the first row, and the answer line across both columns below. OK and Cancel
 * accept or reject the dialog, and text() reads the line afterwards, even after a cancel.
 */
#include "platform/prompts/input_box_dialog.h"

#include "platform/forms/window_border.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervolo {

InputBoxDialog::InputBoxDialog(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
    : QDialog(parent), m_edit(new QLineEdit(defaultText, this))
{
    setWindowTitle(title);
    setFixedBorder(*this, FixedBorder::Dialog);
    auto *label = new QLabel(prompt, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, Qt::AlignTop);
    grid->addWidget(buttons, 0, 1, Qt::AlignTop);
    grid->addWidget(m_edit, 1, 0, 1, 2);
    // A fixed size constraint makes the layout size the dialog to its contents, so the wrapped
    // prompt decides the height and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // With the default text selected, the first keystroke replaces it instead of adding to it.
    m_edit->selectAll();
    m_edit->setFocus();
}

QString InputBoxDialog::text() const { return m_edit->text(); }

} // namespace tervolo
