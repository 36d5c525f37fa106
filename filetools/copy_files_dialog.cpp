/*
 * The "Copy files" dialog: load() fills the source, the destination folder and the base name, and
 * OK either copies the file at once or hands it to a CompressedCopy and waits for its finished()
 * signal. A compressed run disables the controls, starts the compress program on a private copy in
 * the Windows folder, and in compressionEnded() copies the checked output to the destination under
 * the compressed extension, discards the private folder and reports. CompressExitCode is the state
 * shared by both paths: while it is StillActive, reject() refuses to close. The slide show paused
 * in load() is resumed in done().
 */
#include "filetools/copy_files_dialog.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/help_window.h"
#include "core/resource_pictures.h"
#include "filetools/compressed_copy.h"
#include "filetools/file_copy.h"
#include "libs/settings/folders.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/forms/form_controls.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervolo {
namespace {

// The source's extension with its dot, "" for a name without one.
QString dotExtensionOf(const QString &path)
{
    const QString extension = FileNames.GetFileExtention(path);
    // GetFileExtention gives the extension without its dot, so the dot is added here; e.g.
    // "beach.jpg" gives ".jpg".
    return extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
}

} // namespace

Form3::Form3(Form1 &main, const Drives &drives, QWidget *parent)
    : QDialog(parent), m_main(main), m_drives(drives), m_compressProgram(compressProgramBesideViewer())
{
    setWindowTitle(QStringLiteral("Copy files"));
    setFixedBorder(*this, FixedBorder::Dialog);
    setModal(true);
    buildControls();
    // Created once and kept as a child of the dialog; the one connection serves every compressed
    // run of every opening.
    m_compression = new CompressedCopy(this);
    connect(m_compression, &CompressedCopy::finished, this, &Form3::compressionEnded);
}

Form3::~Form3() = default;

void Form3::buildControls()
{
    m_text2 = newDisplayOnlyTextBox(this);
    m_text3 = newDisplayOnlyTextBox(this);
    m_drive1 = new DriveListBox(this);
    m_dir1 = new FolderListBox(this);
    m_command3 = new QPushButton(this);
    m_command3->setIcon(newFolderIcon());
    m_command3->setIconSize(QSize(16, 16));
    m_command3->setFixedSize(33, 33);
    m_command3->setToolTip(QStringLiteral("Create new folder"));
    m_text1 = new QLineEdit(this);
    m_check1 = new QCheckBox(QStringLiteral("Copy as Compressed"), this);
    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command2 = new QPushButton(QStringLiteral("Close"), this);
    m_command4 = new QPushButton(QStringLiteral("Help"), this);
    m_command1->setDefault(true);

    auto *source = new QVBoxLayout;
    source->addWidget(m_text2);
    auto *destination = new QVBoxLayout;
    destination->addWidget(m_text3);
    auto *choose = new QGridLayout;
    choose->addWidget(m_drive1, 0, 0);
    choose->addWidget(m_command3, 0, 1);
    choose->addWidget(m_dir1, 1, 0, 1, 2);
    auto *name = new QVBoxLayout;
    name->addWidget(m_text1);

    auto *fields = new QVBoxLayout;
    fields->addWidget(newFrame(QStringLiteral("Source file:"), this, source));
    fields->addWidget(newFrame(QStringLiteral("Destination directory:"), this, destination));
    fields->addWidget(newFrame(QStringLiteral("Select or create destination directory"), this, choose));
    fields->addWidget(newFrame(QStringLiteral("Destination filename:"), this, name));
    fields->addWidget(m_check1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    buttons->addWidget(m_command4);
    buttons->addStretch();
    auto *whole = new QHBoxLayout(this);
    whole->addLayout(fields, 1);
    whole->addLayout(buttons);
    m_dir1->setMinimumSize(300, 150);
    m_dir1->setIconSize(QSize(16, 16));
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_drive1, &DriveListBox::Change, this, &Form3::Drive1_Change);
    connect(m_dir1, &FolderListBox::Change, this, &Form3::Dir1_Change);
    connect(m_command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &Form3::reject);
    connect(m_command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(m_command4, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("copy file")); });
}

void Form3::load()
{
    // Each load() must be followed by a done(), which resumes the show.
    m_slidePause.pause(&m_main.slideShow());
    setWindowIcon(m_main.windowIcon());
    // Reset at each opening, so that closing is allowed unless a compression is started.
    CompressExitCode = 0;
    m_check1->setChecked(false);
    EnableControls(true);
    m_drive1->setVolumes(m_drives.volumes());
    // A remembered folder that has gone leaves the list at its own start.
    if (!LastCopyFolder.isEmpty() && QDir(LastCopyFolder).exists())
        m_dir1->setPath(LastCopyFolder);
    else if (!QDir(m_dir1->Path()).exists())
        m_dir1->setPath(QDir::currentPath());
    // The drive box follows the folder that was actually chosen, including the fallback to the
    // current folder.
    m_drive1->setDrive(m_dir1->Path());
    m_text3->setText(m_dir1->Path());
    m_text2->setText(m_main.Caption());
    // Only the bare name is edited; the extension is taken from the source again at OK.
    m_text1->setText(FileNames.GetBareFileName(m_main.StatusBar1().panelText(3)));
    // Records the folder shown, even when the remembered one was replaced.
    LastCopyFolder = m_dir1->Path();
}

void Form3::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormEdge(painter, rect());
}

void Form3::EnableControls(bool value)
{
    // Every direct child widget is switched, including Close. The dialog itself stays enabled, so
    // Esc and the close box still reach reject().
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setEnabled(value);
}

void Form3::Drive1_Change()
{
    const QString drive = m_drive1->Drive();
    // An empty or unreadable drive is undone: the drive box is set back to the folder list's
    // drive, so the two never disagree.
    if (drive.isEmpty() || !QDir(drive).isReadable()) {
        m_drive1->setDrive(m_dir1->Path());
        return;
    }
    m_dir1->setPath(drive);
    LastCopyFolder = m_dir1->Path();
}

void Form3::Dir1_Change()
{
    LastCopyFolder = m_dir1->Path();
    m_text3->setText(m_dir1->Path());
}

void Form3::Command3_Click() { CreateNewFolder(*m_dir1); }

// Names are joined to this by plain concatenation below.
QString Form3::targetFolder() const { return FileNames.AddSlashWithPath(m_text3->text()); }

void Form3::Command1_Click()
{
    // A true result means the name was refused, so OK stops here.
    if (ValidateName(m_text1->text(), QStringLiteral("file")))
        return;
    if (m_text1->text().isEmpty()) {
        MsgBox(QStringLiteral("Give a name of the file"), vbExclamation, QStringLiteral("Stop"));
        m_text1->setFocus();
        return;
    }
    setCursor(Qt::WaitCursor);
    if (!m_check1->isChecked()) {
        // Example: source ".../beach.jpg" and name "sea" give the target folder + "sea.jpg". The
        // copy is synchronous, so the cursor is restored straight after it.
        ShellCopyFile(m_text2->text(), targetFolder() + m_text1->text() + dotExtensionOf(m_text2->text()));
        unsetCursor();
        return;
    }
    // Re-enabled by compressionEnded() or by the missing-source branch below.
    EnableControls(false);
    CompressAndCopy();
}

// Once the source is there, the run ends in compressionEnded(), also when
// the program cannot start.
void Form3::CompressAndCopy()
{
    const QString source = m_text2->text();
    // Nothing is started on this branch, so no finished() comes; controls and cursor must be
    // restored here.
    if (!FileNames.FileExists(source)) {
        MsgBox(source + QStringLiteral(" is not a valid file. Make sure the file exist."));
        EnableControls(true);
        unsetCursor();
        return;
    }
    // An uncompressible name gives "" and thus no extension. start() then fails and reports this
    // through compressionEnded().
    const QString compressedName = CompressedCopy::compressedNameOf(QFileInfo(source).fileName());
    // Example: "beach.jpg" compresses to "beach.jp_", so the name "sea" becomes "sea.jp_".
    m_compressedTarget = targetFolder() + m_text1->text() + dotExtensionOf(compressedName);
    // Set before start(). start()'s own failures arrive queued, so this value is never overwritten
    // before compressionEnded() runs.
    CompressExitCode = StillActive;
    m_compression->start(source, m_compressProgram, windowsFolder());
}

void Form3::compressionEnded()
{
    // -1 when the program did not run or crashed; any value here ends StillActive and allows
    // closing again.
    CompressExitCode = m_compression->exitCode();
    const QString failure = m_compression->failure();
    const bool compressed = failure.isEmpty();
    // Copying happens only for a checked output. Any outcome other than Copied gives no success
    // message below.
    const bool copied = compressed
        && copyFileAsking(m_compression->output(), m_compressedTarget, m_text2->text()) == CopyOutcome::Copied;
    // The private folder goes before the user is told, whatever comes after.
    m_compression->discard();
    // A copy that was declined or failed falls through both branches silently.
    if (!compressed)
        MsgBox(failure, vbCritical);
    else if (copied)
        reportCopied(m_compressedTarget, true);
    EnableControls(true);
    unsetCursor();
}

void Form3::ShellCopyFile(const QString &source, const QString &destination)
{
    if (copyFileAsking(source, destination) == CopyOutcome::Copied)
        reportCopied(destination, false);
}

void Form3::reportCopied(const QString &destination, bool compressed)
{
    MsgBox((compressed ? QStringLiteral("File compressed and copied sucessfully to ")
                       : QStringLiteral("File copied sucessfully to "))
               + destination,
           vbInformation, QStringLiteral("File copied "));
}

// True when the dialog must stay: the compressor still runs.
bool Form3::Form_QueryUnload()
{
    // False lets the dialog close.
    if (CompressExitCode != StillActive)
        return false;
    MsgBox(QStringLiteral("File compressing process is still active. Close the Compessing progess screen and try "
                          "again."),
           vbInformation, QStringLiteral("Can't close"));
    return true;
}

// The close box, Esc and Close all come here.
void Form3::reject()
{
    if (!Form_QueryUnload())
        QDialog::reject();
}

void Form3::done(int result)
{
    // Runs for accept and reject alike, after the base class has closed the dialog.
    QDialog::done(result);
    m_slidePause.resume();
}

} // namespace tervolo
