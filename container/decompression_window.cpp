/*
 * Builds and runs the File Decompression dialog. It has a source drive, folder and file picker
 * filtered to compressed picture names, a destination drive and folder picker with a new-folder
 * button, and a three-column result list. Command1_Click copies the selected names and both path
 * texts, then decompressNext handles one name per zero-delay timer pass, calling decompressFile
 * and adding a row when it returns one. setRunning disables the pickers and Decompress during a
 * run, and afterwards re-enables them and returns the focus to Decompress if it had the focus.
 * reject during a run only sets m_stopAsked, which the next pass reads to end the run.
 */
#include "container/decompression_window.h"

#include "container/decompression.h"
#include "core/dialog_routines.h"
#include "core/help_window.h"
#include "core/resource_pictures.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/forms/form_controls.h"
#include "platform/forms/path_box.h"
#include "viewer/main_window.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tervolo {
namespace {

// Semicolon-separated patterns handed to the source file list; each replaces the last extension
// character with an underscore.
const QString CompressedPattern = QStringLiteral("*.bm_;*.ic_;*.gi_;*.wm_;*.jp_;*.em_;*.cu_");
const QSize DesignClientSize(473, 357); // 7095 x 5355 twips

// The file column keeps the end of a long path, the file name, in view.
class FileColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideLeft;
    }
};

// A cause is a sentence: it wraps within its column, and its row grows to
// hold it, where one line would cut most causes short.
class CauseColumnDelegate : public QStyledItemDelegate {
public:
    CauseColumnDelegate(const QHeaderView &header, QObject *parent) : QStyledItemDelegate(parent), m_header(header) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view asks without a width; the wrap needs the column's.
        QStyleOptionViewItem inColumn = option;
        // The width comes from the column's current section size. The height is kept at least 1 so
        // the base sizeHint gets a non-empty rectangle to wrap in.
        inColumn.rect = QRect(option.rect.topLeft(),
                              QSize(m_header.sectionSize(index.column()), std::max(option.rect.height(), 1)));
        return QStyledItemDelegate::sizeHint(inColumn, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    const QHeaderView &m_header;
};

} // namespace

Form19::Form19(Form1 &main, const Drives &drives, QWidget *parent) : QDialog(parent), m_main(main), m_drives(drives)
{
    setWindowTitle(QStringLiteral("File Decompression"));
    setFixedBorder(*this, FixedBorder::Dialog);
    setModal(true);
    buildControls();
}

Form19::~Form19() = default;

void Form19::buildControls()
{
    m_text1 = new PathBox(this);
    m_text2 = new PathBox(this);
    m_listView1 = new QTreeWidget(this);
    m_listView1->setRootIsDecorated(false);
    m_listView1->setHeaderLabels(
        {QStringLiteral("Decompressed file"), QStringLiteral("Result"), QStringLiteral("Cause")});
    m_listView1->setItemDelegateForColumn(0, new FileColumnDelegate(m_listView1));
    // The cause delegate reads section widths from the view's header, so it is given that header
    // and parented to the view.
    m_listView1->setItemDelegateForColumn(2, new CauseColumnDelegate(*m_listView1->header(), m_listView1));
    // The result takes what its words need; the path (which shows its end)
    // and the cause share the rest.
    QHeaderView *header = m_listView1->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // The rows take the heights of causes wrapped at the new width.
    connect(header, &QHeaderView::sectionResized, m_listView1, &QTreeView::doItemsLayout, Qt::QueuedConnection);
    m_listView1->setMinimumHeight(120);
    m_command1 = new QPushButton(QStringLiteral("Decompress"), this);
    m_command2 = new QPushButton(QStringLiteral("Close"), this);
    m_command4 = new QPushButton(QStringLiteral("Help"), this);
    // Enter is Decompress's wherever the focus is: a button that took the
    // focus (Close, when a run disables Decompress) must not take Enter too.
    m_command1->setDefault(true);
    for (QPushButton *button : {m_command2, m_command4})
        button->setAutoDefault(false);

    auto *paths = new QHBoxLayout;
    auto *source = new QVBoxLayout;
    source->addWidget(m_text1);
    auto *destination = new QVBoxLayout;
    destination->addWidget(m_text2);
    paths->addWidget(newFrame(QStringLiteral("Source Path"), this, source));
    paths->addWidget(newFrame(QStringLiteral("Destination Path"), this, destination));
    auto *folders = new QHBoxLayout;
    folders->addWidget(newFrame(QStringLiteral("Select one or more compressed file"), this, sourceFrame()), 3);
    folders->addWidget(newFrame(QStringLiteral("Select Destination folder"), this, destinationFrame()), 2);
    auto *result = new QVBoxLayout;
    result->addWidget(m_listView1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_command1, m_command2, m_command4})
        buttons->addWidget(button);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(paths);
    whole->addLayout(folders, 3);
    whole->addWidget(newFrame(QStringLiteral("Decompression Result"), this, result), 2);
    whole->addLayout(buttons);
    // The fixed size is the design size, enlarged wherever the layout's minimum needs more, so no
    // control is squeezed below its minimum.
    setFixedSize(DesignClientSize.expandedTo(minimumSizeHint()));

    connect(m_command1, &QPushButton::clicked, this, &Form19::Command1_Click);
    // Close goes through reject, so during a run it stops the run instead of closing the window.
    connect(m_command2, &QPushButton::clicked, this, &Form19::reject);
    connect(m_command4, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("file decompression")); });
}

QLayout *Form19::sourceFrame()
{
    m_drive1 = new DriveListBox(this);
    m_dir1 = new FolderListBox(this);
    m_file1 = new FileListBox(this, true);
    m_dir1->setIconSize(QSize(16, 16));
    m_dir1->setMinimumSize(200, 150);
    m_file1->setMinimumWidth(150);
    m_file1->setPattern(CompressedPattern);
    auto *layout = new QGridLayout;
    layout->addWidget(m_drive1, 0, 0);
    layout->addWidget(m_dir1, 1, 0);
    layout->addWidget(m_file1, 0, 1, 2, 1);
    connect(m_drive1, &DriveListBox::Change, this, [this] { changeDrive(*m_drive1, *m_dir1); });
    connect(m_dir1, &FolderListBox::Change, this, &Form19::Dir1_Change);
    connect(m_file1, &FileListBox::MouseMove, this, [this](Qt::MouseButtons buttons, const QPoint &position) {
        // The tooltip appears only while no button is held, so dragging a selection shows none.
        // The position goes from pixels to twips for ShowListToolTip.
        if (buttons == Qt::NoButton)
            ShowListToolTip(*m_file1, pixelsToTwips(position.x()), pixelsToTwips(position.y()));
    });
    return layout;
}

QLayout *Form19::destinationFrame()
{
    m_drive2 = new DriveListBox(this);
    m_dir2 = new FolderListBox(this);
    m_dir2->setIconSize(QSize(16, 16));
    m_dir2->setMinimumSize(200, 150);
    m_command3 = new QPushButton(this);
    m_command3->setIcon(newFolderIcon());
    m_command3->setFixedSize(33, 33);
    m_command3->setToolTip(QStringLiteral("Create new folder"));
    auto *layout = new QGridLayout;
    layout->addWidget(m_drive2, 0, 0);
    layout->addWidget(m_command3, 0, 1);
    layout->addWidget(m_dir2, 1, 0, 1, 2);
    connect(m_drive2, &DriveListBox::Change, this, [this] { changeDrive(*m_drive2, *m_dir2); });
    connect(m_dir2, &FolderListBox::Change, this, &Form19::Dir2_Change);
    connect(m_command3, &QPushButton::clicked, this, &Form19::Command3_Click);
    return layout;
}

void Form19::load()
{
    setWindowIcon(m_main.windowIcon());
    m_listView1->clear();
    const QList<Volume> volumes = m_drives.volumes();
    // Both pickers get the same volume list and start in the process's current folder. Each drive
    // is then set from its folder's path so that drive and folder agree.
    for (auto [drive, dir] : {std::pair{m_drive1, m_dir1}, std::pair{m_drive2, m_dir2}}) {
        drive->setVolumes(volumes);
        dir->setPath(QDir::currentPath());
        drive->setDrive(dir->Path());
    }
    m_file1->setPath(m_dir1->Path());
    m_text1->setText(m_dir1->Path());
    m_text2->setText(m_dir2->Path());
    setRunning(false);
}

// A drive without a medium (or one that cannot be read) puts the choice back.
void Form19::changeDrive(DriveListBox &drive, FolderListBox &dir)
{
    const QString root = drive.Drive();
    if (root.isEmpty() || !QDir(root).isReadable())
        drive.setDrive(dir.Path());
    else
        dir.setPath(root);
}

void Form19::Dir1_Change()
{
    m_file1->setPath(m_dir1->Path());
    m_text1->setText(m_dir1->Path());
}

void Form19::Dir2_Change() { m_text2->setText(m_dir2->Path()); }

void Form19::Command3_Click() { CreateNewFolder(*m_dir2); }

void Form19::setRunning(bool running)
{
    m_running = running;
    // Every change of state clears a pending stop, so a stop asked during one run cannot end the
    // next one.
    m_stopAsked = false;
    // The focus that the run moves off Decompress comes back to it.
    if (running)
        m_focusBack = m_command1->hasFocus();
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_command1, m_drive1, m_dir1, m_file1, m_drive2, m_dir2, m_command3})
        control->setEnabled(!running);
    // std::exchange clears the flag as it reads it, so the focus is handed back at most once per
    // run.
    if (!running && std::exchange(m_focusBack, false))
        m_command1->setFocus();
}

void Form19::Command1_Click()
{
    if (m_running)
        return;
    // setRunning does not disable the path boxes, so the run works from these copies and edits
    // made during it change nothing.
    m_pending = m_file1->selectedNames();
    m_runSource = m_text1->text();
    m_runDestination = m_text2->text();
    setRunning(true);
    decompressNext();
}

// One file, then the event loop runs (repaint, Close) before the next one.
void Form19::decompressNext()
{
    // An empty selection ends the run on the first pass, and the controls come back at once.
    if (m_stopAsked || m_pending.isEmpty()) {
        m_pending.clear();
        setRunning(false);
        return;
    }
    const QString name = m_pending.takeFirst();
    if (const auto row = decompressFile(m_runSource, name, m_runDestination))
        addResultRow(*row);
    // The zero-delay single shot returns to the event loop between files, so rows repaint and
    // Close can set m_stopAsked. The timer is tied to this window and dies with it.
    QTimer::singleShot(0, this, &Form19::decompressNext);
}

void Form19::addResultRow(const DecompressionRow &row)
{
    auto *item = new QTreeWidgetItem(m_listView1, {row.file, row.result, row.cause});
    // Column 0 elides from the left and causes can be long, so the tooltips carry the full texts.
    item->setToolTip(0, row.file);
    item->setToolTip(2, row.cause);
    m_listView1->scrollToItem(item);
}

void Form19::reject()
{
    if (m_running)
        m_stopAsked = true;
    else
        QDialog::reject();
}

} // namespace tervolo
