// The main window's public members, each handing on to the document or the
// controller that does the work, and the events that it turns into commands.
#include "viewer/main_window.h"

#include "core/dialog_routines.h"
#include "core/shared_state.h"
#include "libs/runtime/numbers.h"
#include "libs/settings/text_codec.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/key_codes.h"
#include "viewer/command_set.h"
#include "viewer/command_state.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/gif_playback.h"
#include "viewer/key_commands.h"
#include "viewer/picture_view.h"
#include "viewer/slide_show.h"
#include "viewer/status_panels.h"

#include <QApplication>
#include <QKeyEvent>

namespace tervolo {

const QString &Form1::CurrentFolder() const { return m_document->CurrentFolder(); }
const QString &Form1::CurrentFile() const { return m_document->CurrentFile(); }
double Form1::FitRatio() const { return m_document->FitRatio(); }
qint16 Form1::ZoomLevel() const { return m_document->ZoomLevel(); }
int Form1::MarginTop() const { return m_document->MarginTop(); }
int Form1::MarginLeft() const { return m_document->MarginLeft(); }
const QString &Form1::Caption() const { return m_document->Caption(); }
const Picture &Form1::Picture2() const { return m_document->picture(); }
FormTimer &Form1::Timer3() const { return m_gif->Timer3(); }

void Form1::T_F1(bool state) { m_state->T_F1(state); }
void Form1::File_not_found() { m_state->File_not_found(); }
void Form1::DisableViewCommands() { m_state->DisableViewCommands(); }
void Form1::UpdateNavigationCommands()
{
    m_state->UpdateNavigationCommands(m_file1->ListIndex(), m_file1->ListCount());
}
void Form1::Select_sub() { m_view->Select_sub(); }
void Form1::Pic_sub() { m_loader->Pic_sub(); }
void Form1::MTrun_Click() { m_slideShow->MTrun_Click(); }
void Form1::Mprint_Click() { m_commands->run(MenuItem::Mprint); }
void Form1::MTnext_Click() { m_slideShow->MTnext_Click(); }
void Form1::MTpre_Click() { m_slideShow->MTpre_Click(); }
void Form1::Mref_Click() { m_slideShow->Mref_Click(); }
void Form1::Mload_Click() { m_loader->Pic_sub(); }
void Form1::openFile(const QString &path, const std::optional<QString> &listPattern)
{
    m_loader->openFile(path, listPattern);
}
void Form1::Timer1_Timer() { m_slideShow->Timer1_Timer(); }
bool Form1::slideShowRunning() const { return m_slideShow->running(); }
int Form1::GetViewHeight() const { return m_view->GetViewHeight(); }
int Form1::GetViewWidth() const { return m_view->GetViewWidth(); }
void Form1::RedrawPictureAt(int left, int top) { m_view->RedrawPictureAt(left, top); }
void Form1::setContainerDecoder(ContainerDecoder decoder) { m_loader->setContainerDecoder(std::move(decoder)); }

bool Form1::showFileKeepingZoom(const QString &name)
{
    m_shared.KeepZoomOnce = 1;
    m_file1->Refresh();
    const int index = m_file1->findName(name);
    if (index < 0) {
        m_shared.KeepZoomOnce = 0;
        return false;
    }
    // The selection's click loads it; a running slide show keeps clicks from
    // loading, so then the reload road shows it, which keeps the zoom too.
    m_file1->setListIndex(index);
    if (m_loader->SuppressListClick() != 0) {
        m_shared.KeepZoomOnce = 0;
        m_loader->Pic_sub();
    }
    return true;
}

void Form1::showCaption(const QString &path)
{
    // "[*]" would be taken for the window system's modified mark; doubled it
    // shows as written.
    QString shown = displayedName(path);
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(event);
}

void Form1::Form_Activate()
{
    if (m_document->KyvMode())
        return;
    const bool open = !m_shared.commandLine.isEmpty() && m_commandLineDone == 0;
    // Marked first: the password question inside the open activates the window again.
    m_commandLineDone = 1;
    if (!open)
        return;
    // The file's icon follows the first picture on the screen.
    m_panels->holdFileIcons();
    connect(
        m_surface, &DrawingSurface::painted, this, [this] { m_panels->releaseFileIcons(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_loader->openCommandLineFile(m_shared.commandLine);
    m_surface->update();
}

void Form1::Toolbar1_ButtonClick(ToolbarButton button)
{
    // A check button has flipped itself already; its command decides from
    // the state before and sets the button itself.
    if (buttonSpec(button).check)
        m_commands->setButtonValue(button, m_commands->buttonValue(button) == 1 ? 0 : 1);
    m_commands->run(twinOf(button));
}

void Form1::Form_KeyDown(int keyCode, int) { runKey(keyCode, true, false); }

void Form1::Form_KeyUp(int keyCode, int) { runKey(keyCode, false, false); }

bool Form1::runKey(int keyCode, bool pressed, bool autoRepeat)
{
    const KeyInput input{ZoomLevel(), m_file1->ListCount(), m_windowedFullScreen, keyCode, pressed, autoRepeat};
    switch (keyCommand(input)) {
    case KeyCommand::None: return false;
    case KeyCommand::MTrun: m_commands->run(MenuItem::MTrun); break;
    case KeyCommand::MTpre: m_commands->run(MenuItem::MTpre); break;
    case KeyCommand::MTnext: m_commands->run(MenuItem::MTnext); break;
    case KeyCommand::Nor_screen: Nor_screen(); break;
    }
    return true;
}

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
    // A key that gave a command is used up. Passed on, it would climb to the
    // window, and when the command's load asked a question, the focus is not
    // back yet when it gets there: the window would take it for its own key
    // and give the command again.
    return runKey(formKeyCode(*key), type == QEvent::KeyPress, key->isAutoRepeat());
}

void Form1::File1_MouseMove(Qt::MouseButtons buttons, const QPoint &position)
{
    if (buttons == Qt::NoButton)
        ShowListToolTip(*m_file1, pixelsToTwips(position.x()), pixelsToTwips(position.y()));
}

} // namespace tervolo
