/*
 * Shows one file's Properties dialog for the main window. The constructor lays out the
 * fixed-position captions, values, two framed groups and OK and Cancel with twipsRect, and load()
 * must then be called to fill them. load() pauses the main window's slide show, reads a
 * FileProperties for the caption's path and status panel 2's extension, and copies it into the
 * controls. OK writes only the read-only and archive boxes the user changed, Cancel writes
 * nothing, and done() resumes the slide show however the dialog closes.
 */
#include "filetools/properties_dialog.h"

#include "core/dialog_routines.h"
#include "core/resource_pictures.h"
#include "core/shell_routines.h"
#include "core/window_geometry.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/form_controls.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace tervolo {
namespace {

// Column edges shared by every caption and value row. ValueLeft + ValueWidth = 5685, which is also
// the right edge of the Attributes frame (4080 + 1605) and of Cancel (4350 + 1335). That leaves
// 240 to the dialog's width of 5925, the same margin as CaptionLeft.
constexpr int CaptionLeft = 240;
constexpr int ValueLeft = 1440;
constexpr int ValueWidth = 4245;

// The NoAssociatedProgram text stands for no program, so it gets the generic 32-pixel icon instead
// of being drawn as a path. Anything else is drawn by DrawFileIcon into a transparent 32 x 32
// pixmap.
QPixmap iconOf(const QString &path)
{
    if (path == QLatin1String(NoAssociatedProgram))
        return genericFileIcon(32);
    QPixmap box(32, 32);
    box.fill(Qt::transparent);
    DrawFileIcon(path, box);
    return box;
}

} // namespace

Form10::Form10(Form1 &form, const DesktopApplications &applications, QWidget *parent)
    : QDialog(parent), m_form(form), m_applications(applications)
{
    setWindowTitle(QStringLiteral("Properties"));
    setFixedBorder(*this, FixedBorder::Dialog);
    setFixedSize(twipsSize(5925, 4965));

    m_fileIcon = new QLabel(this);
    m_fileIcon->setGeometry(twipsRect(CaptionLeft, 180, 480, 480));
    addCaption(QStringLiteral("File Name:"), 840);
    m_path = new QLineEdit(this);
    m_path->setGeometry(twipsRect(ValueLeft, 800, ValueWidth, 330));
    lockTextBox(*m_path);
    addCaption(QStringLiteral("File Type:"), 1260);
    m_type = addValue(1260);
    addCaption(QStringLiteral("File Size:"), 1620);
    m_size = addValue(1620);
    addCaption(QStringLiteral("Created:"), 1980);
    m_created = addValue(1980);
    addCaption(QStringLiteral("Modified:"), 2340);
    m_modified = addValue(2340);
    addCaption(QStringLiteral("Accessed:"), 2700);
    m_accessed = addValue(2700);

    auto *program = new FormFrame(QStringLiteral("Associated Application"), this);
    program->setGeometry(twipsRect(CaptionLeft, 3120, 3720, 1155));
    m_programIcon = new QLabel(program);
    m_programIcon->setGeometry(twipsRect(150, 390, 480, 480));
    m_program = new QLineEdit(program);
    m_program->setGeometry(twipsRect(750, 480, 2820, 330));
    lockTextBox(*m_program);

    auto *attributes = new FormFrame(QStringLiteral("Attributes"), this);
    attributes->setGeometry(twipsRect(4080, 3120, 1605, 1155));
    m_readOnly = new QCheckBox(QStringLiteral("Read only"), attributes);
    m_readOnly->setGeometry(twipsRect(150, 270, 1400, 270));
    m_hidden = new QCheckBox(QStringLiteral("Hidden"), attributes);
    m_hidden->setGeometry(twipsRect(150, 555, 1400, 270));
    m_archive = new QCheckBox(QStringLiteral("Archive"), attributes);
    m_archive->setGeometry(twipsRect(150, 840, 1400, 270));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(twipsRect(2910, 4440, 1335, 375));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(twipsRect(4350, 4440, 1335, 375));
    // OK goes through Command1_Click, which writes and then accepts. Cancel rejects at once, so
    // nothing is written.
    connect(ok, &QPushButton::clicked, this, &Form10::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *Form10::addCaption(const QString &text, int top)
{
    auto *label = new QLabel(text, this);
    // The width is ValueLeft - CaptionLeft = 1200, so each caption ends where its value column
    // starts.
    label->setGeometry(twipsRect(CaptionLeft, top, ValueLeft - CaptionLeft, 255));
    return label;
}

QLabel *Form10::addValue(int top)
{
    auto *label = new QLabel(this);
    label->setGeometry(twipsRect(ValueLeft, top, ValueWidth, 255));
    // Plain text keeps a file's type or time text from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Form10::load()
{
    setWindowIcon(m_form.windowIcon());
    // The slide show is paused before the file is read; done() resumes it.
    m_pause.pause(&m_form.slideShow());
    // The caption is the path and status panel 2's text is the extension. When the file is gone,
    // found stays false and every control keeps its empty text.
    m_properties = readProperties(m_form.Caption(), m_form.StatusBar1().panelText(2), m_applications);
    if (m_properties.found)
        showProperties();
}

void Form10::showProperties()
{
    const FileProperties &p = m_properties;
    m_program->setText(p.program);
    m_programIcon->setPixmap(iconOf(p.program));
    m_fileIcon->setPixmap(iconOf(p.path));
    m_size->setText(p.sizeText);
    m_created->setText(p.created);
    m_modified->setText(p.modified);
    m_accessed->setText(p.accessed);
    m_type->setText(p.typeName);
    m_path->setText(displayedName(p.path));
    // The cursor goes to the start so that a path longer than the box shows its beginning.
    m_path->setCursorPosition(0);
    m_readOnly->setChecked(p.attributes.readOnly);
    m_hidden->setChecked(p.attributes.hidden);
    m_archive->setChecked(p.attributes.archive);
    // Hidden is the name's leading dot, which renaming changes, not a box.
    m_hidden->setEnabled(false);
    m_archive->setEnabled(p.attributes.archiveEnabled);
}

void Form10::Command1_Click()
{
    // Starting from the loaded boxes carries hidden and archiveEnabled through unchanged; only the
    // two boxes the user can change are taken from the controls.
    AttributeBoxes chosen = m_properties.attributes;
    chosen.readOnly = m_readOnly->isChecked();
    chosen.archive = m_archive->isChecked();
    // The dialog is accepted whether or not the write worked; a failed write has already shown its
    // own message.
    if (m_properties.found)
        writeAttributeChanges(m_properties.path, m_properties.attributes, chosen);
    accept();
}

void Form10::done(int result)
{
    // Accept, reject and closing the window all end here, so the slide show resumes after every
    // way out.
    QDialog::done(result);
    m_pause.resume();
}

void Form10::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The edge is drawn after the base painting, so it lies over the whole client rectangle.
    DrawFormEdge(painter, rect());
}

} // namespace tervolo
