/*
 * Builds the file-association dialog as a scrolled list of framed rows, one per association type,
 * with the JPEG frame holding two rows. Each row's tick box, locked program text and Edit-with
 * button show an AssociationRowState in m_rows. load reads those states from the registry, clicks
 * update them in memory, and OK hands them to commitAssociations. The scroll bar, and the mouse
 * wheel through the viewport's event filter, move each frame to its twips base minus the scroll
 * value.
 */
#include "filetools/association_dialog.h"

#include "core/dialog_routines.h"
#include "core/help_window.h"
#include "core/resource_pictures.h"
#include "core/shell_routines.h"
#include "core/window_geometry.h"
#include "filetools/open_with_dialog.h"
#include "platform/forms/form_controls.h"
#include "platform/shell/shell_services.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace tervolo {
namespace {

// All layout is kept in twips and turned into pixels by twipsRect and twipsPoint only when a
// control is placed.
constexpr int RowHeight = 900; // twips, one type's frame
constexpr int ViewTop = 720;   // twips, the viewport Frame1
constexpr int ViewHeight = 4200;
constexpr int ViewWidth = 6000;

// The frames in their order from the top: the row each holds (the JPEG
// frame two) and the top of each frame (twips) when the view is not scrolled.
struct FrameSpec {
    int row;
    int secondRow; // -1 for none
    int base;
};
// Bases step by 1000 twips, except after the JPEG frame at 2000: it is 2 * 900 + 150 = 1950 high,
// so the next base is 3950.
constexpr FrameSpec frameSpecs[] = {
    {0, -1, 0}, {1, -1, 1000}, {2, 8, 2000}, {3, -1, 3950}, {4, -1, 4950}, {5, -1, 5950}, {6, -1, 6950}, {7, -1, 7950},
};

QPixmap rowIcon(const AssociationType &type)
{
    // A non-zero index picks the program's document icon; zero falls back to the desktop's icon
    // for a name with the type's extension.
    if (type.iconIndex != 0)
        return documentIcon(type.iconIndex, 32);
    // Icons and cursors are their own pictures: the desktop's icon of the type.
    QPixmap box(32, 32);
    box.fill(Qt::transparent);
    DrawFileIcon(QStringLiteral("picture") + QLatin1String(type.extension), box);
    return box;
}

} // namespace

Form17::Form17(FileAssociations &associations, AssociationMirror *mirror, DesktopApplications &applications,
               QWidget *parent)
    : QDialog(parent), m_associations(associations), m_mirror(mirror), m_applications(applications)
{
    setWindowTitle(QStringLiteral("Set file association"));
    setWindowIcon(applicationIcon());
    setFixedBorder(*this, FixedBorder::Dialog);
    setFixedSize(twipsSize(6720, 5880));

    // The hint breaks into a second line where the dialog's font is too
    // wide for one, in the room above the rows' frame.
    m_label1 = new QLabel(QStringLiteral("Check the proper box to associate the application with the file type"), this);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label1->setGeometry(twipsRect(180, 90, 6360, 540));

    m_viewport = new QFrame(this);
    m_viewport->setGeometry(twipsRect(180, ViewTop, ViewWidth, ViewHeight));
    m_viewport->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setGeometry(twipsRect(180 + ViewWidth, ViewTop, 255, ViewHeight));
    m_scroll->setSingleStep(250);
    m_scroll->setPageStep(1000);
    buildRows();
    // The scroll ends where the last row's frame reaches the view's bottom:
    // a range of the view's height and more would scroll on past the rows.
    m_scroll->setRange(0, m_rowsHeight - ViewHeight);
    connect(m_scroll, &QScrollBar::valueChanged, this, &Form17::VScroll1_Change);

    m_loading = new FormFrame(QStringLiteral("Loading....."), this);
    m_loading->setGeometry(twipsRect(1200, ViewTop + 1500, 4200, 900));
    m_progress = new QProgressBar(m_loading);
    m_progress->setGeometry(twipsRect(180, 360, 3840, 330));
    m_progress->setTextVisible(false);
    m_loading->hide();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setGeometry(twipsRect(2280, 5220, 1335, 420));
    cancel->setGeometry(twipsRect(3735, 5220, 1335, 420));
    help->setGeometry(twipsRect(5190, 5220, 1335, 420));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Form17::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("set file association")); });
}

QFrame *Form17::addGroupFrame(int base, int height)
{
    auto *frame = new QFrame(m_viewport);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(twipsRect(0, base, ViewWidth - 60, height));
    // The base is kept so that scrolling can move the frame to base minus the scroll value.
    m_groups.append({frame, base});
    m_rowsHeight = std::max(m_rowsHeight, base + height);
    return frame;
}

void Form17::buildRows()
{
    // Controls are indexed by type row, not by frame, so the JPEG frame's second row lands at
    // index 8.
    m_rowControls.resize(qsizetype(associationTypes.size()));
    for (const FrameSpec &spec : frameSpecs) {
        const bool jpeg = spec.secondRow >= 0;
        // The JPEG frame holds a caption and two rows, hence twice the row height plus 150 twips.
        QFrame *frame = addGroupFrame(spec.base, jpeg ? 2 * RowHeight + 150 : RowHeight);
        if (!jpeg) {
            buildRow(spec.row, frame, 0);
            continue;
        }
        auto *label2 = new QLabel(QStringLiteral("Joint Photographic Expert Group:"), frame);
        label2->setGeometry(twipsRect(120, 30, 5000, 300));
        buildRow(spec.row, frame, 240);
        // The second row overlaps the first by 60 twips: its top is 240 + 900 - 60 = 1080.
        buildRow(spec.secondRow, frame, 240 + RowHeight - 60);
    }
}

void Form17::buildRow(int row, QWidget *frame, int top)
{
    const AssociationType &type = associationTypes[std::size_t(row)];
    RowControls &controls = m_rowControls[row];
    controls.image = new QLabel(frame);
    controls.image->setGeometry(twipsRect(120, top + 150, 480, 480));
    controls.image->setPixmap(rowIcon(type));
    controls.check = new QCheckBox(QString::fromUtf8(type.caption), frame);
    controls.check->setGeometry(twipsRect(720, top + 90, 5000, 300));
    controls.text = new QLineEdit(frame);
    lockTextBox(*controls.text);
    controls.text->setGeometry(twipsRect(720, top + 450, 3540, 330));
    controls.button = new QPushButton(QStringLiteral("Edit with..."), frame);
    controls.button->setGeometry(twipsRect(4380, top + 420, 1380, 390));
    // The button stays disabled until showRow or Check1_Click applies the row state's rule.
    controls.button->setEnabled(false);
    connect(controls.check, &QCheckBox::clicked, this, [this, row] { Check1_Click(row); });
    connect(controls.button, &QPushButton::clicked, this, [this, row] { CBut_Click(row); });
}

void Form17::load()
{
    m_rows = m_associations.readAll(m_mirror);
    // readAll yields one state per type in table order, so row i matches associationTypes[i] and
    // its controls.
    for (int row = 0; row < m_rows.size(); ++row)
        showRow(row);
}

void Form17::showRow(int row)
{
    const AssociationRowState &state = m_rows.at(row);
    m_rowControls[row].check->setChecked(state.ticked);
    m_rowControls[row].text->setText(state.editProgram);
    m_rowControls[row].button->setEnabled(state.editButtonEnabled());
}

void Form17::Check1_Click(int row)
{
    // Only the in-memory state changes; nothing reaches the registry until OK.
    m_rows[row].ticked = m_rowControls[row].check->isChecked();
    m_rowControls[row].button->setEnabled(m_rows[row].editButtonEnabled());
}

void Form17::CBut_Click(int row)
{
    m_progress->setValue(0);
    m_loading->show();
    m_loading->raise();
    // The repaint puts the loading frame on screen before the blocking load below.
    repaint();
    auto *chooser = new Form14(m_applications, OpenWithMode::EditWith, this);
    // The maximum is set on every report, so the bar scales to whatever total the loader gives.
    chooser->load([this](int done, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    });
    m_loading->hide();
    m_editWithIndex = row;
    // A choice is applied to the row whose button opened the chooser and then redisplayed; without
    // a choice the row stays as it was.
    connect(chooser, &Form14::editProgramChosen, this,
            [this, row](const QString &program, const QStringList &terminal) {
                setEditProgram(m_rows[row], program, terminal);
                showRow(row);
            });
    ShowFormZoomed(*m_rowControls[row].button, *chooser);
    // Once ShowFormZoomed returns, the chooser is deleted, which also drops the connection above.
    delete chooser;
}

void Form17::VScroll1_Change(int value)
{
    for (const GroupFrame &group : std::as_const(m_groups))
        group.frame->move(twipsPoint(0, group.base - value));
}

void Form17::Command1_Click()
{
    commitAssociations(m_associations, m_rows, m_mirror);
    accept();
}

void Form17::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QRect around = m_viewport->geometry().united(m_scroll->geometry()).adjusted(-5, -5, 5, 5);
    qDrawShadeRect(&painter, around, palette(), true, 1, 0);
}

bool Form17::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the rows moves them as the scroll bar does.
    if (watched == m_viewport && event->type() == QEvent::Wheel) {
        // One wheel notch is 120 units and scrolls one page of 1000 twips; a notch up gives steps
        // 1 and lowers the value.
        const int steps = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
        m_scroll->setValue(m_scroll->value() - steps * m_scroll->pageStep());
        // Returning true keeps the wheel event from reaching the viewport itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowFileAssociations(QWidget &button)
{
    ShellServices services = systemShellServices();
    FileAssociations associations;
    // The services and associations live on this stack frame, so the dialog is deleted before the
    // function returns.
    auto *form = new Form17(associations, services.associations.get(), *services.applications, button.window());
    // On a failed load the function returns without showing the dialog.
    if (!loadOrReport(*form, [form] { form->load(); }))
        return;
    ShowFormZoomed(button, *form);
    delete form;
}

} // namespace tervolo
