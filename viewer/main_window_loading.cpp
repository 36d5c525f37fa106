// Loading the file selected in the list: the list road (a click, which fits
// the picture to the window) and the reload road (which keeps the zoom).
#include "viewer/main_window.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "core/shell_routines.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "libs/runtime/numbers.h"
#include "platform/picture/picture_loader.h"
#include "libs/runtime/runtime_error.h"
#include "viewer/command_set.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/status_bar.h"
#include "viewer/status_texts.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QFileInfo>

namespace tervolo {
namespace {

// No load starts inside another: a modal question during a load would
// otherwise let slide ticks and key presses start a second one.
class LoadGuard {
public:
    // The flag is cleared in the destructor, so a load that throws still releases it; the guard
    // cannot be copied, so only one guard clears it.
    explicit LoadGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~LoadGuard() { m_flag = false; }
    LoadGuard(const LoadGuard &) = delete;
    LoadGuard &operator=(const LoadGuard &) = delete;

private:
    bool &m_flag;
};

// Milliseconds since the first call; the clock starts on first use, and only differences between
// calls are used.
qint64 tickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

void Form1::File1_Click()
{
    // A click loads only when the list is shown or a one-time keep-zoom request is pending, and
    // never while m_suppressListClick is nonzero.
    if ((m_shared.KeepZoomOnce == 1 || m_file1->isVisibleTo(this)) && m_suppressListClick == 0) {
        // A selection that moves while a load runs is shown once that load is done.
        if (m_loading)
            m_listLoadPending = true;
        else
            LoadSelectedFile();
    }
}

Form1::LoadSource Form1::loadSource(const QString &path)
{
    // In this mode the bytes come from the container decoder, and without a decoder every file
    // fails as an invalid picture; otherwise the path is loaded directly.
    if (m_kyvMode) {
        if (!m_decodeContainer)
            throw RuntimeError(ErrInvalidPicture);
        return {path, m_decodeContainer(path)};
    }
    return {path, std::nullopt};
}

Picture Form1::loadPicture(const LoadSource &source)
{
    return source.decoded ? LoadPictureFromBytes(*source.decoded) : LoadPicture(source.path);
}

void Form1::afterLoad()
{
    if (m_listLoadPending) {
        m_listLoadPending = false;
        // The pending selection loads on a later event-loop turn, after the guard is gone;
        // m_loading is checked again because another load may have started by then.
        QTimer::singleShot(0, this, [this] {
            if (!m_loading)
                LoadSelectedFile();
        });
    }
}

void Form1::LoadSelectedFile()
{
    if (m_loading)
        return;
    {
        // The inner block destroys the guard before afterLoad, so the queued load is not turned
        // away.
        const LoadGuard guard(m_loading);
        loadSelectedFileGuarded();
    }
    afterLoad();
}

void Form1::loadSelectedFileGuarded()
{
    UpdateNavigationCommands();
    // Tells the error path whether the keep-zoom request has already been used. A failure in
    // loadSource leaves it false, so the error path resets the zoom instead.
    bool zoomSettled = false;
    try {
        CurrentFile = CurrentFolder + m_file1->FileName();
        const LoadSource source = loadSource(CurrentFile);
        BeginLoadTiming();
        m_picture2 = loadPicture(source);
        m_timer3->setInterval(0);
        EndLoadTiming();
        ShowFileIcon(CurrentFile);
        // KeepZoomOnce 0 fits the picture at level 4; 1 keeps the current level for this one load,
        // and is then reset.
        if (m_shared.KeepZoomOnce == 0)
            ZoomLevel = 4;
        m_shared.KeepZoomOnce = 0;
        zoomSettled = true;
        // The old picture stays on show until the new one is ready to draw.
        m_surface->Cls();
        Select_sub();
        showFileSize(CurrentFile);
        setCopyAndPrint(true);
        T_F1(true);
        closingBlock();
    } catch (const RuntimeError &error) {
        loadErrorPath(error.number(), error.description(), zoomSettled);
    }
}

// What every failed load leaves: its reason in panel 6, no zoom, no
// animation, an empty holder and a cleared surface.
void Form1::clearFailedLoad(const QString &description)
{
    m_statusBar->setPanelText(6, description);
    m_statusBar->setPanelText(5, QString());
    m_timer3->setInterval(0);
    m_surface->Cls();
    m_picture2 = Picture();
}

// A missing file clears the icon and turns the file commands off; any other error keeps the icon
// and the file commands, because the file is there.
void Form1::loadErrorPath(int number, const QString &description, bool zoomSettled)
{
    clearFailedLoad(description);
    m_statusBar->setPanelText(4, QString());
    if (number == ErrFileNotFound) {
        m_statusBar->setPanelPicture(3, QPixmap());
        T_F1(false);
        m_image2->setFrameSize(1, 1);
        setCopyAndPrint(false);
    } else {
        ShowFileIcon(CurrentFile);
        DisableViewCommands();
    }
    if (!zoomSettled) {
        if (m_shared.KeepZoomOnce == 0)
            ZoomLevel = 4;
        m_shared.KeepZoomOnce = 0;
    }
    // Runs after failures as well as successes, so the caption and the panels name the selected
    // file.
    closingBlock();
}

void Form1::closingBlock()
{
    // A folder is on show from the first click on: refreshing and reloading
    // it need no Open command first.
    enableFolderCommands();
    setCaption(CurrentFile);
    m_statusBar->setPanelText(1, positionPanelText(m_file1->ListIndex(), m_file1->ListCount()));
    m_statusBar->setPanelText(2, extensionPanelText(m_file1->FileName()));
    m_statusBar->setPanelText(3, m_file1->FileName());
}

void Form1::Pic_sub()
{
    if (m_loading || m_file1->ListCount() < 1)
        return;
    {
        const LoadGuard guard(m_loading);
        picSubGuarded();
    }
    afterLoad();
}

// The reload road checks for the file first instead of relying on an exception, and never touches
// ZoomLevel, so the current zoom is kept.
void Form1::picSubGuarded()
{
    try {
        CurrentFile = CurrentFolder + m_file1->FileName();
        if (!FileNames.FileExists(CurrentFile)) {
            clearFailedLoad(QStringLiteral("File not found"));
            m_statusBar->setPanelPicture(3, QPixmap());
            m_statusBar->setPanelText(4, QString());
            File_not_found();
        } else {
            ShowFileIcon(CurrentFile);
            const LoadSource source = loadSource(CurrentFile);
            BeginLoadTiming();
            m_picture2 = loadPicture(source);
            m_timer3->setInterval(0);
            EndLoadTiming();
            m_surface->Cls();
            Select_sub();
            setCopyAndPrint(true);
            T_F1(true);
            showFileSize(CurrentFile);
        }
        // Also runs for a missing file; panel 3 shows the path without the folder.
        setCaption(CurrentFile);
        m_statusBar->setPanelText(1, positionPanelText(m_file1->ListIndex(), m_file1->ListCount()));
        m_statusBar->setPanelText(2, extensionPanelText(CurrentFile));
        m_statusBar->setPanelText(3, CurrentFile.mid(CurrentFolder.size()));
    } catch (const RuntimeError &error) {
        picSubErrorPath(error.description());
    }
}

void Form1::picSubErrorPath(const QString &description)
{
    clearFailedLoad(description);
    DisableViewCommands();
    closingBlock();
}

void Form1::BeginLoadTiming()
{
    // Counts the loads that get past loadSource, including those whose decode then fails.
    ++m_loadCount;
    m_statusBar->setPanelText(6, QStringLiteral("LOADING...."));
    // Repainted at once, so that "LOADING...." shows before the blocking load.
    m_statusBar->repaint();
    m_loadStartTick = tickCount();
    m_loadSeconds = 0;
}

void Form1::EndLoadTiming()
{
    // Ticks 1200 and 3450 give 2.25 seconds.
    m_loadSeconds = double(tickCount() - m_loadStartTick) / 1000.0;
    m_statusBar->setPanelText(6, loadTimeText(m_loadSeconds));
}

void Form1::ShowFileIcon(const QString &path)
{
    // The transparent fill keeps clear any part of the box that the icon does not cover.
    QPixmap box(20, 20);
    box.fill(Qt::transparent);
    DrawSmallFileIcon(path, box);
    m_statusBar->setPanelPicture(3, box);
}

void Form1::showFileSize(const QString &path)
{
    m_fileSizeKB = kilobytesOf(QFileInfo(path).size());
    m_statusBar->setPanelText(4, sizePanelText(m_fileSizeKB));
}

void Form1::File1_MouseMove(Qt::MouseButtons buttons, const QPoint &position)
{
    // The tooltip shows only while no button is held; the position is converted to twips for
    // ShowListToolTip.
    if (buttons == Qt::NoButton)
        ShowListToolTip(*m_file1, pixelsToTwips(position.x()), pixelsToTwips(position.y()));
}

} // namespace tervolo
