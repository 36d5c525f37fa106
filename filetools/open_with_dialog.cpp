/*
 * Builds the Open with dialog: a program box in a frame, the list of installed applications, and
 * the Browse, Open (or OK) and Cancel buttons. load copies the applications into m_listed in the
 * same order as the list rows, so a row number is also an index into m_listed. Clicking a row puts
 * that application's program in the box, and Browse puts a chosen file there. Open passes the box,
 * the shown picture and the picked row to confirmOpenWith. In Edit-with mode it then emits the
 * program and its terminal before closing.
 */
#include "filetools/open_with_dialog.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/resource_pictures.h"
#include "platform/forms/form_controls.h"
#include "platform/prompts/prompt_service.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervolo {
namespace {

constexpr int SmallIcon = 16;

// The application's own icon, or an empty picture of the same size, so that
// every name in the list starts at the same place.
QIcon applicationListIcon(const DesktopApplication &application)
{
    // An absolute icon value is loaded as a file and any other non-empty value as a theme name; an
    // empty value leaves the icon null.
    QIcon icon;
    if (QDir::isAbsolutePath(application.icon))
        icon = QIcon(application.icon);
    else if (!application.icon.isEmpty())
        icon = QIcon::fromTheme(application.icon);
    // A missing file or an unknown theme name also gives a null pixmap here, so it gets the
    // transparent placeholder too.
    if (icon.pixmap(SmallIcon).isNull()) {
        QPixmap empty(SmallIcon, SmallIcon);
        empty.fill(Qt::transparent);
        icon = QIcon(empty);
    }
    return icon;
}

} // namespace

Form14::Form14(DesktopApplications &applications, OpenWithMode mode, QWidget *parent)
    : QDialog(parent), m_applications(applications), m_mode(mode)
{
    const bool editWith = mode == OpenWithMode::EditWith;
    setWindowTitle(editWith ? QStringLiteral("Edit with") : QStringLiteral("Open with"));
    setWindowIcon(applicationIcon());
    setFixedBorder(*this, FixedBorder::Dialog);

    m_frame = new FormFrame(editWith ? QStringLiteral("Click the program you want to use to edit the file")
                                     : QStringLiteral("Click the program you want to use to open the file"),
                            this);
    m_text = new QLineEdit(m_frame);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addWidget(m_text);

    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::ListMode);
    m_list->setIconSize(QSize(SmallIcon, SmallIcon));
    m_list->setMinimumSize(420, 220);
    m_list->viewport()->setCursor(customPointer(25));
    connect(m_list, &QListWidget::itemClicked, this, &Form14::ListView1_ItemClick);

    auto *browse = new QPushButton(QStringLiteral("&Browse"), this);
    m_open = new QPushButton(editWith ? QStringLiteral("OK") : QStringLiteral("&Open"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_open->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &Form14::Command3_Click);
    connect(m_open, &QPushButton::clicked, this, &Form14::Command1_Click);
    // Esc rejects the dialog, as the cancel button does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(browse);
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_frame);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Form14::load(const std::function<void(int, int)> &progress)
{
    // Kept as a copy so list rows and m_listed indexes stay in step; pickedApplication and the
    // click handler rely on that.
    m_listed = m_applications.installed();
    // One step more than the applications, so the closing call reports completion even for an
    // empty list: with 3 applications the calls are 1/4, 2/4, 3/4, then 4/4.
    const int total = int(m_listed.size()) + 1;
    int done = 0;
    const QStringList labels = applicationLabels(m_listed);
    for (qsizetype i = 0; i < m_listed.size(); ++i) {
        m_list->addItem(new QListWidgetItem(applicationListIcon(m_listed.at(i)), labels.at(i)));
        if (progress)
            progress(++done, total);
    }
    if (progress)
        progress(total, total);
}

const DesktopApplication *Form14::pickedApplication() const
{
    // currentRow is -1 when nothing is selected, which gives nullptr, so the helpers are told no
    // application was picked.
    const int row = m_list->currentRow();
    return row >= 0 && row < m_listed.size() ? &m_listed.at(row) : nullptr;
}

void Form14::ListView1_ItemClick(QListWidgetItem *item)
{
    // Cleared first, so a row outside m_listed leaves the box empty instead of keeping the
    // previous program.
    m_text->clear();
    const int row = m_list->row(item);
    if (row >= 0 && row < m_listed.size())
        m_text->setText(m_listed.at(row).program());
}

void Form14::Command1_Click()
{
    const QString program = m_text->text();
    const QString picture = m_shownFile ? m_shownFile() : QString();
    // A false answer keeps the dialog open so the user can correct the program box.
    if (!confirmOpenWith(m_mode, program, picture, pickedApplication()))
        return;
    if (m_mode == OpenWithMode::EditWith)
        Q_EMIT editProgramChosen(program, terminalFor(program, pickedApplication()));
    accept();
}

void Form14::Command3_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open with..");
    request.filter = QStringLiteral("Program(*.exe)|*.exe");
    const FileDialogAnswer answer = prompts().openFile(this, request);
    if (answer.accepted)
        m_text->setText(FileNames.GetShortFileName(answer.path));
}

void Form14::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormEdge(painter, rect());
}

} // namespace tervolo
