/*
 * Form18 is one modal password dialog that serves five modes chosen by PassMode. Mode 0 packs
 * m_file into a container. Mode 1 checks the typed text against FilePassword, and mode 2 checks it
 * and then decodes. Mode 3 is a confirming copy opened by passwordAccepted, and mode 4 keeps a new
 * password in m_newPassword. Form_Load resets every per-showing field, so it runs before each
 * showing; fitCaption recomputes the size whenever the client height or the title changes. Every
 * ending goes through Unload with Rejected, so callers read Cancelled or m_newPassword rather than
 * the exec result.
 */
#include "container/password_dialog.h"

#include "container/kyv_file_operations.h"
#include "core/dialog_routines.h"
#include "core/help_window.h"
#include "core/resource_pictures.h"
#include "core/shared_state.h"
#include "core/window_geometry.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/folder_list_box.h"
#include "platform/forms/form_controls.h"
#include "platform/forms/key_codes.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace tervolo {
namespace {

constexpr double DesignWidth = 3735;
constexpr double DesignHeight = 1455;
// The line edit refuses characters past this count.
constexpr int MaxPasswordCharacters = 15;
// What a caption bar takes beside its text: the icon and the edges.
constexpr int CaptionBarAllowance = 48;
// The gap above the caption label. With one line of 13 pixels the body starts at 17, right below
// the label.
constexpr int CaptionLineMargin = 4;

const QString DesignCaption = QStringLiteral("Password");
const QString DesignFrameCaption = QStringLiteral("Enter Your Password");
const QString IncorrectTitle = QStringLiteral("Incorrect Password");

// A file name has no blanks to break at: it breaks where the first line is
// full, and one too long for two lines is shortened in its middle.
QString brokenIntoTwoLines(const QString &name, const QFontMetrics &metrics, int width)
{
    // The room is two lines' width less four average characters, and a name wider than that is
    // elided in its middle.
    const int room = 2 * width - 4 * metrics.averageCharWidth();
    const QString text =
        metrics.horizontalAdvance(name) <= room ? name : metrics.elidedText(name, Qt::ElideMiddle, room);
    // The first line loses one character at a time until it fits. It keeps at least one, so a
    // glyph wider than the line still gets a line of its own.
    qsizetype split = text.size();
    while (split > 1 && metrics.horizontalAdvance(text.left(split)) > width)
        --split;
    // When the whole text fits on one line, no break is added.
    return split == text.size() ? text : text.left(split) + QLatin1Char('\n') + text.mid(split);
}

} // namespace

Form18::Form18(Form1 &main, SharedState &shared, KyvFileOperations &operations, QWidget *parent)
    : QDialog(parent), m_main(main), m_shared(shared), m_operations(operations)
{
    setFixedBorder(*this, FixedBorder::DialogWithoutControlBox);
    setObjectName(QStringLiteral("Form18"));
    setModal(true);
    // The layout is measured for a small dialog font; the desktop's usual
    // size would cut the longer captions.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildControls();
}

void Form18::buildControls()
{
    // The design controls lie on a body that moves down when the caption
    // needs its line inside the dialog.
    m_body = new QWidget(this);
    // The label sits on the dialog, not on the body, so it stays at the top while the body moves
    // down below it.
    m_captionLabel = new QLabel(this);
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->hide();

    m_frame2 = new FormFrame(QString(), m_body);
    m_frame2->setGeometry(twipsRect(120, 120, 3495, 735));
    m_text1 = new QLineEdit(m_frame2);
    m_text1->setGeometry(twipsRect(120, 240, 3255, 375));
    m_text1->setMaxLength(MaxPasswordCharacters);
    // 42 is the code point of '*', so masked characters show as asterisks.
    m_text1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    m_cmdOk = new QPushButton(QStringLiteral("&OK"), m_body);
    m_cmdOk->setGeometry(twipsRect(1800, 960, 855, 375));
    // Enter in the password runs OK; the other buttons are not auto-default, so focusing them does
    // not take Enter from OK.
    m_cmdOk->setDefault(true);
    m_cmdClose = new QPushButton(QStringLiteral("Close"), m_body);
    m_cmdClose->setGeometry(twipsRect(2760, 960, 855, 375));
    m_cmdClose->setAutoDefault(false);
    m_check2 = new QCheckBox(QStringLiteral("&Mask Password"), m_body);
    m_check2->setGeometry(twipsRect(120, 960, 1815, 255));

    // Below the design edge: shown only when a mode makes the window taller.
    m_check1 = new QCheckBox(QStringLiteral("&Delete Original file after conversion"), m_body);
    m_check1->setGeometry(twipsRect(120, 1500, 3255, 255));
    m_frame1 = new FormFrame(QStringLiteral("Select or create destination folder"), m_body);
    m_frame1->setGeometry(twipsRect(120, 1920, 3495, 1575));
    m_drive1 = new DriveListBox(m_frame1);
    m_drive1->setGeometry(twipsRect(120, 240, 975, 315));
    m_command1 = new QPushButton(m_frame1);
    m_command1->setGeometry(twipsRect(360, 720, 495, 495));
    m_command1->setIcon(newFolderIcon());
    m_command1->setIconSize(QSize(16, 16));
    m_command1->setAutoDefault(false);
    m_command1->setToolTip(QStringLiteral("Create new folder"));
    m_dir1 = new FolderListBox(m_frame1);
    m_dir1->setGeometry(twipsRect(1200, 240, 2175, 1215));
    m_dir1->setIconSize(QSize(16, 16));

    setTabOrder(m_text1, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdClose);
    setTabOrder(m_cmdClose, m_check2);
    setTabOrder(m_check2, m_check1);
    setTabOrder(m_check1, m_drive1);
    setTabOrder(m_drive1, m_command1);
    setTabOrder(m_command1, m_dir1);

    connect(m_cmdOk, &QPushButton::clicked, this, &Form18::CmdOk_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &Form18::CmdClose_Click);
    connect(m_check2, &QCheckBox::toggled, this, &Form18::Check2_Click);
    connect(m_drive1, &DriveListBox::Change, this, &Form18::Drive1_Change);
    connect(m_command1, &QPushButton::clicked, this, [this] { CreateNewFolder(*m_dir1); });
}

void Form18::Form_Load()
{
    // One dialog object may be shown many times, so everything an earlier showing changed is reset
    // here.
    Cancelled = false;
    m_first = nullptr;
    m_newPassword.reset();
    // The file acted on is whatever the main window's caption holds at this moment.
    m_file = m_main.Caption();
    m_captionFile.clear();
    setWindowIcon(m_main.windowIcon());
    setWindowTitle(DesignCaption);
    m_frame2->setTitle(DesignFrameCaption);
    m_text1->clear();
    m_check2->setChecked(true);
    // Called directly, because setChecked(true) emits no toggled signal when the box was already
    // checked, yet the echo mode must still be set.
    Check2_Click();
    m_check1->setChecked(false);
    // The design height hides the delete box and the folder frame, which lie below it.
    setClientHeight(DesignHeight);
    m_drive1->setVolumes(SystemDrives().volumes());
    // The drive follows the main list's folder, and the folder list starts in that drive's current
    // folder.
    m_drive1->setDrive(m_main.File1().Path());
    m_dir1->setPath(DriveListBox::currentFolderOf(m_drive1->Drive()));
    m_text1->setFocus();
    // Each opening is centred on the owner again, as a new window would be.
    setAttribute(Qt::WA_Moved, false);
}

void Form18::setContainerCaption(const QString &container)
{
    // With m_captionFile set, fitCaption shows the container's name instead of the whole title.
    m_captionFile = displayedName(QFileInfo(container).fileName());
    setWindowTitle(passwordCaption(container));
}

void Form18::setClientHeight(double twips)
{
    m_clientHeight = twips;
    fitCaption();
}

// A window system draws the caption in a bar no wider than this fixed
// dialog, and a long container name is cut there; the name then shows on a
// line (or two) of its own above the controls as well.
void Form18::fitCaption()
{
    const QSize body = twipsSize(DesignWidth, m_clientHeight);
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // The inside line is shown only when the bold title is wider than the dialog less the bar's
    // icon and edges.
    const bool inside = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) > body.width() - CaptionBarAllowance;
    const QRect place = twipsRect(120, 0, 3495, 0);
    // The name of the file asked about is what the cut caption hides.
    const QString text = brokenIntoTwoLines(m_captionFile.isEmpty() ? windowTitle() : m_captionFile,
                                            m_captionLabel->fontMetrics(), place.width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // Zero when the caption fits the bar, so the body stays at the top and the dialog keeps its
    // design size.
    const int lineHeight = inside ? lines * m_captionLabel->fontMetrics().lineSpacing() + CaptionLineMargin : 0;
    m_captionLabel->setVisible(inside);
    // qMax keeps the hidden label's height at zero instead of the negative margin.
    m_captionLabel->setGeometry(place.x(), CaptionLineMargin, place.width(), qMax(lineHeight - CaptionLineMargin, 0));
    m_captionLabel->setText(text);
    m_body->setGeometry(0, lineHeight, body.width(), body.height());
    setFixedSize(body.width(), body.height() + lineHeight);
}

void Form18::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The m_body check skips title changes that arrive before buildControls has made the body.
    if (event->type() == QEvent::WindowTitleChange && m_body)
        fitCaption();
}

void Form18::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A confirming dialog opens 100 design units down and to the right of the dialog it confirms.
    if (PassMode == 3 && m_first)
        move(m_first->pos() + twipsPoint(100, 100));
    m_text1->setFocus();
}

void Form18::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawFormEdge(painter, rect());
}

void Form18::CmdOk_Click()
{
    switch (PassMode) {
    case 0:
        // The container is written only after the password passes its checks; when CreateKyvFile
        // returns false, the dialog stays open for another try.
        if (passwordAccepted(QStringLiteral("Re-Enter Your Password"))
            && m_operations.CreateKyvFile(m_file, m_dir1->Path(), m_text1->text(), m_check1->isChecked()))
            Unload();
        return;
    case 1:
        if (m_text1->text() == FilePassword) {
            // The password counts as given for the rest of the session.
            m_shared.CurPassword = FilePassword;
            Unload();
            return;
        }
        MsgBox(QStringLiteral("Password is not correct"), vbExclamation, QStringLiteral("Wrong Passward"));
        retype();
        return;
    case 2:
        if (m_text1->text() != FilePassword) {
            MsgBox(QStringLiteral("Password is not correct. Type valid password and try again."), vbExclamation,
                   IncorrectTitle);
            retype();
            return;
        }
        // CurPassword is set before decoding, so DecodeKyvFile finds the password already given.
        m_shared.CurPassword = FilePassword;
        try {
            // Only NotOverwrite keeps the dialog open for another folder. Any other answer closes
            // it, including the container's own path returned for a file that is no container.
            if (m_operations.DecodeKyvFile(m_file, m_check1->isChecked(), m_dir1->Path())
                != QLatin1String(NotOverwrite))
                Unload();
        } catch (const RuntimeError &error) {
            // The dialog stays, so that another folder can be tried.
            MsgBox(error.description(), vbCritical, QStringLiteral("Error"));
        }
        return;
    case 3:
        // The typed text is compared with the first dialog's text; without a first dialog it is
        // always refused.
        if (m_first && m_text1->text() == m_first->Text1().text()) {
            Unload();
            return;
        }
        MsgBox(QStringLiteral("The password you type doesn't match with previous one.Try agian"), vbExclamation,
               IncorrectTitle);
        retype();
        return;
    case 4:
        if (passwordAccepted(QStringLiteral("Re-Enter Your New Password"))) {
            // m_newPassword is set only here, and Cancelled stays false.
            m_newPassword = m_text1->text();
            Unload();
        }
        return;
    // Any other mode leaves OK without effect.
    default: return;
    }
}

bool Form18::passwordAccepted(const QString &confirmCaption)
{
    const QString typed = m_text1->text();
    // Characters the container cannot keep are refused before any confirmation is asked.
    if (const std::optional<QString> refusal = unstorablePasswordMessage(typed)) {
        MsgBox(*refusal, vbExclamation, QStringLiteral("Invalid character"));
        retype();
        return false;
    }
    // An unmasked or empty password needs no second typing.
    if (!m_check2->isChecked() || typed.isEmpty())
        return true;
    // The confirming dialog lives only for its exec. Form_Load runs before m_first and PassMode
    // are set, because Form_Load clears m_first.
    Form18 second(m_main, m_shared, m_operations, this);
    second.Form_Load();
    second.m_first = this;
    second.m_frame2->setTitle(confirmCaption);
    second.PassMode = 3;
    second.exec();
    // A wrong retype keeps the second dialog open, so it ends either with a match or with Close,
    // which sets Cancelled.
    return !second.Cancelled;
}

void Form18::retype()
{
    m_text1->setFocus();
    // Selecting the whole text lets the next typing replace the rejected password.
    m_text1->selectAll();
}

void Form18::CmdClose_Click()
{
    // Cancelled tells the callers that the user gave up, since Unload returns the same result for
    // every ending.
    Cancelled = true;
    Unload();
}

// Esc and the window system's close end as Close does.
void Form18::reject() { CmdClose_Click(); }

// Every ending, OK included, returns Rejected.
void Form18::Unload() { done(QDialog::Rejected); }

void Form18::Check2_Click() { m_text1->setEchoMode(m_check2->isChecked() ? QLineEdit::Password : QLineEdit::Normal); }

void Form18::Drive1_Change()
{
    const QString folder = DriveListBox::currentFolderOf(m_drive1->Drive());
    // A drive whose current folder cannot be read is refused by setting the drive list back to the
    // folder still shown.
    if (QDir(folder).isReadable())
        m_dir1->setPath(folder);
    else
        m_drive1->setDrive(m_dir1->Path());
}

// Only F1 goes on to the main window: a Space or Backspace typed into the
// password must not step its pictures.
void Form18::keyPressEvent(QKeyEvent *event)
{
    if (formKeyCode(*event) != KeyF1) {
        QDialog::keyPressEvent(event);
        return;
    }
    // F1 reaches the main window's key handler first, and then the help opens with no topic.
    m_main.Form_KeyDown(KeyF1, formShiftMask(*event));
    ShowHelpTopic(QString());
}

void Form18::keyReleaseEvent(QKeyEvent *event)
{
    // Only the first release of F1 goes to the main window; auto-repeated releases and every other
    // key stay with the dialog.
    if (formKeyCode(*event) == KeyF1 && !event->isAutoRepeat())
        m_main.Form_KeyUp(KeyF1, formShiftMask(*event));
    else
        QDialog::keyReleaseEvent(event);
}

} // namespace tervolo
