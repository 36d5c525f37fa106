// The main window's first activation, which opens the command-line file, and
// the keys and toolbar clicks that the window handles itself.
#include "viewer/main_window.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/help_window.h"
#include "core/shared_state.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/key_codes.h"
#include "platform/prompts/prompt_service.h"
#include "libs/runtime/runtime_error.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFileInfo>

namespace tervolo {
namespace {

const QString PicturePattern = QStringLiteral("*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur");

bool isPictureExtension(const QString &lastThree)
{
    static const QStringList known = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("gif"),
                                      QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("ico"),
                                      QStringLiteral("cur"), QStringLiteral("jpe")};
    return known.contains(lastThree);
}

} // namespace

void Form1::setCaption(const QString &path)
{
    m_caption = path;
    // "[*]" would be taken for the window system's modified mark; doubled it
    // shows as written.
    QString shown = path;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

void Form1::Form_Activate()
{
    if (m_kyvMode)
        return;
    const bool open = !m_shared.commandLine.isEmpty() && m_commandLineDone == 0;
    // Marked first: the password question inside the open activates the window again.
    m_commandLineDone = 1;
    if (open)
        openCommandLineFile();
}

void Form1::openCommandLineFile()
{
    QString path = m_shared.commandLine;
    path.remove(QLatin1Char('"'));
    const QString lastThree = path.right(3).toLower();
    if (isPictureExtension(lastThree)) {
        m_file1->setPattern(PicturePattern);
    } else if (lastThree == QStringLiteral("kyv")) {
        m_kyvMode = true;
        m_file1->setPattern(QStringLiteral("*.kyv"));
    } else {
        MsgBox(QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"),
               vbCritical, QStringLiteral("Error opening file"));
        return;
    }
    path = QFileInfo(path).absoluteFilePath();
    // The list shows the file's folder also when the file cannot be shown,
    // so that the user can go on from there.
    CurrentFolder = FileNames.GetFilePath(path);
    m_file1->setPath(CurrentFolder);
    try {
        const LoadSource source = loadSource(path);
        BeginLoadTiming();
        m_picture2 = loadPicture(source);
        EndLoadTiming();
        ShowFileIcon(path);
    } catch (const RuntimeError &error) {
        // The window stays open on the file's folder, with the file selected
        // as if it had been clicked, so its error stays in the status bar and
        // the user can go on from there.
        m_picture2 = Picture();
        MsgBox(error.description(), vbCritical, QStringLiteral("Error on opening file"));
        m_file1->setListIndex(m_file1->findName(path.mid(CurrentFolder.size())));
        return;
    }
    m_surface->Cls();
    if (ZoomLevel == 0) {
        ZoomLevel = 1;
        m_commands->setButtonEnabled(8, true);
        m_commands->setButtonEnabled(10, true);
        m_commands->setButtonEnabled(9, false);
        m_commands->setItemEnabled(QStringLiteral("Zmore"), true);
        m_commands->setItemEnabled(QStringLiteral("Zless"), true);
        m_commands->setItemEnabled(QStringLiteral("Znor"), false);
    }
    CurrentFile = path;
    Select_sub();
    m_image2->setVisible(true);
    setCaption(path);
    const QString name = path.mid(CurrentFolder.size());
    m_file1->setListIndex(m_file1->findName(name));
    m_fileSizeKB = kilobytesOf(QFileInfo(path).size());
    m_statusBar->setPanelText(1, positionPanelText(m_file1->ListIndex(), m_file1->ListCount()));
    m_statusBar->setPanelText(2, extensionPanelText(path));
    m_statusBar->setPanelText(3, name);
    m_statusBar->setPanelText(4, sizePanelText(m_fileSizeKB));
    UpdateNavigationCommands();
    enableFolderCommands();
    setCopyAndPrint(true);
    T_F1(true);
}

// The commands that need a folder on show and a picture seen at least once.
void Form1::enableFolderCommands()
{
    for (const char *item : {"Mpaint", "Mref", "Mload", "Vlist", "MTview", "Medit", "Mzoom"})
        m_commands->setItemEnabled(QLatin1String(item), true);
    for (int button : {25, 26, 12, 23})
        m_commands->setButtonEnabled(button, true);
}

void Form1::Form_KeyDown(int keyCode, int)
{
    const bool picturesToStep = ZoomLevel != 0 && m_file1->ListCount() > 1;
    if (keyCode == 19 && picturesToStep)
        MTrun_Click();
}

void Form1::Form_KeyUp(int keyCode, int)
{
    if (ZoomLevel == 0 || m_file1->ListCount() <= 1)
        return;
    if (keyCode == 8)
        MTpre_Click();
    else if (keyCode == 32)
        MTnext_Click();
}

void Form1::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 4: MTpre_Click(); break;
    case 5: MTnext_Click(); break;
    case 6:
        // The button has flipped itself already; the command decides from the state before.
        m_commands->setButtonValue(6, m_commands->buttonValue(6) == 1 ? 0 : 1);
        MTrun_Click();
        break;
    case 25: Mref_Click(); break;
    case 26: Mload_Click(); break;
    case 31: ShowHelpTopic(QString()); break;
    default: break;
    }
}

} // namespace tervolo

namespace tervolo {

// Key preview: the window sees every key of its own widgets before they do.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    // Only the widget that has the key sees it; the application passes it
    // through its parents too.
    if (widget != QApplication::focusWidget() && !(widget == this && !QApplication::focusWidget()))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyPress)
        Form_KeyDown(formKeyCode(*key), formShiftMask(*key));
    else if (!key->isAutoRepeat())
        Form_KeyUp(formKeyCode(*key), formShiftMask(*key));
    return false;
}

} // namespace tervolo
