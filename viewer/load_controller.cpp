#include "viewer/load_controller.h"

#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/file_list_box.h"
#include "platform/picture/picture_formats.h"
#include "platform/picture/picture_loader.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/command_state.h"
#include "viewer/document.h"
#include "viewer/gif_playback.h"
#include "viewer/picture_view.h"
#include "viewer/status_panels.h"
#include "viewer/status_texts.h"

#include <QFileInfo>
#include <QTimer>

namespace tervolo {
namespace {

// No load starts inside another: a modal question during a load would
// otherwise let slide ticks and key presses start a second one.
class LoadGuard {
public:
    explicit LoadGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~LoadGuard() { m_flag = false; }
    LoadGuard(const LoadGuard &) = delete;
    LoadGuard &operator=(const LoadGuard &) = delete;

private:
    bool &m_flag;
};

} // namespace

LoadController::LoadController(Parts parts, ViewerDocument &document, SharedState &shared, StatusPanels &panels,
                               PictureView &view, CommandState &commands, GifPlayback &gif, QObject *parent)
    : QObject(parent), m_parts(parts), m_document(document), m_shared(shared), m_panels(panels), m_view(view),
      m_commands(commands), m_gif(gif)
{
}

void LoadController::File1_Click()
{
    const bool wanted = m_shared.KeepZoomOnce == 1 || m_parts.list.isVisibleTo(&m_parts.window);
    if (!wanted || m_suppressListClick != 0)
        return;
    // A selection that moves while a load runs is shown once that load is done.
    if (m_loading)
        m_listLoadPending = true;
    else
        LoadSelectedFile();
}

void LoadController::LoadSelectedFile()
{
    if (!m_loading)
        guarded([this] { listRoad(); });
}

void LoadController::Pic_sub()
{
    if (!m_loading && m_parts.list.ListCount() >= 1)
        guarded([this] { reloadRoad(); });
}

void LoadController::guarded(const std::function<void()> &road)
{
    {
        const LoadGuard guard(m_loading);
        road();
    }
    if (m_listLoadPending) {
        m_listLoadPending = false;
        QTimer::singleShot(0, this, [this] { LoadSelectedFile(); });
    }
}

// A container is decoded first (it may ask for its password), so that the
// load time counts only the picture.
void LoadController::readPicture(const QString &path)
{
    m_gif.stop();
    std::optional<QByteArray> decoded;
    if (m_document.KyvMode()) {
        if (!m_decodeContainer)
            throw RuntimeError(ErrInvalidPicture);
        decoded = m_decodeContainer(path);
    }
    BeginLoadTiming();
    m_document.setPicture(decoded ? LoadPictureFromBytes(*decoded) : LoadPicture(path));
    if (decoded)
        m_gif.StartGifAnimation(*decoded);
    else
        m_gif.StartGifAnimation(path);
    EndLoadTiming();
}

void LoadController::listRoad()
{
    FileListBox &list = m_parts.list;
    m_commands.UpdateNavigationCommands(list.ListIndex(), list.ListCount());
    bool zoomSettled = false;
    try {
        m_document.setCurrentFile(m_document.CurrentFolder() + list.FileName());
        const QString &file = m_document.CurrentFile();
        readPicture(file);
        m_panels.showFileIcon(file);
        settleZoom();
        zoomSettled = true;
        // The old picture stays on show until the new one is ready to draw.
        m_view.clear();
        m_view.Select_sub();
        showFileSize(file);
        m_commands.setCopyAndPrint(true);
        m_commands.T_F1(true);
        closingBlock();
    } catch (const RuntimeError &error) {
        listRoadFailed(error, zoomSettled);
    }
}

void LoadController::listRoadFailed(const RuntimeError &error, bool zoomSettled)
{
    clearFailedLoad(error.description());
    m_panels.clearSize();
    if (error.number() == ErrFileNotFound) {
        m_panels.clearFileIcon();
        m_commands.fileMissing();
    } else {
        m_panels.showFileIcon(m_document.CurrentFile());
        m_commands.DisableViewCommands();
    }
    if (!zoomSettled)
        settleZoom();
    closingBlock();
}

void LoadController::reloadRoad()
{
    FileListBox &list = m_parts.list;
    try {
        m_document.setCurrentFile(m_document.CurrentFolder() + list.FileName());
        const QString &file = m_document.CurrentFile();
        if (!FileNames.FileExists(file)) {
            clearFailedLoad(QStringLiteral("File not found"));
            m_panels.clearFileIcon();
            m_panels.clearSize();
            m_commands.File_not_found();
        } else {
            m_panels.showFileIcon(file);
            readPicture(file);
            m_view.clear();
            m_view.Select_sub();
            m_commands.setCopyAndPrint(true);
            m_commands.T_F1(true);
            showFileSize(file);
        }
        m_document.setCaption(file);
        m_panels.showSelection(list.ListIndex(), list.ListCount(), file, file.mid(m_document.CurrentFolder().size()));
    } catch (const RuntimeError &error) {
        clearFailedLoad(error.description());
        m_commands.DisableViewCommands();
        closingBlock();
    }
}

void LoadController::openCommandLineFile(const QString &commandLine)
{
    QString path = commandLine;
    path.remove(QLatin1Char('"'));
    FileListBox &list = m_parts.list;
    const QString lastThree = path.right(3).toLower();
    if (isPictureExtension(lastThree)) {
        list.setPattern(picturePattern());
    } else if (lastThree == QStringLiteral("kyv")) {
        m_document.setKyvMode(true);
        list.setPattern(QStringLiteral("*.kyv"));
    } else {
        MsgBox(QStringLiteral("Could not open the document because TERVOLO can not recognize the file extention"),
               vbCritical, QStringLiteral("Error opening file"));
        return;
    }
    path = QFileInfo(path).absoluteFilePath();
    // The list shows the file's folder also when the file cannot be shown,
    // so that the user can go on from there.
    m_document.setCurrentFolder(FileNames.GetFilePath(path));
    list.setPath(m_document.CurrentFolder());
    const QString name = path.mid(m_document.CurrentFolder().size());
    try {
        readPicture(path);
        m_panels.showFileIcon(path);
    } catch (const RuntimeError &error) {
        // The file stands selected as if it had been clicked, so its error
        // stays in the status bar.
        m_document.setPicture(Picture());
        MsgBox(error.description(), vbCritical, QStringLiteral("Error on opening file"));
        list.setListIndex(list.findName(name));
        return;
    }
    showOpenedFile(path, name);
}

void LoadController::openFile(const QString &path)
{
    {
        const LoadGuard guard(m_loading);
        readPicture(path);
    }
    m_panels.showFileIcon(path);
    m_document.setCurrentFolder(FileNames.GetFilePath(path));
    m_parts.list.setPath(m_document.CurrentFolder());
    showOpenedFile(path, path.mid(m_document.CurrentFolder().size()));
}

// The first picture shows at 100%; the list then selects the file, whose
// click loads it again (fitted) while the list is shown.
void LoadController::showOpenedFile(const QString &path, const QString &name)
{
    FileListBox &list = m_parts.list;
    m_view.clear();
    if (m_document.ZoomLevel() == 0) {
        m_document.setZoomLevel(1);
        m_commands.firstPictureAtFullSize();
    }
    m_document.setCurrentFile(path);
    m_view.Select_sub();
    m_document.setCaption(path);
    list.setListIndex(list.findName(name));
    m_document.setFileSizeKB(kilobytesOf(QFileInfo(path).size()));
    m_panels.showSelection(list.ListIndex(), list.ListCount(), path, name);
    m_panels.showSize(m_document.FileSizeKB());
    m_commands.UpdateNavigationCommands(list.ListIndex(), list.ListCount());
    m_commands.enableFolderCommands();
    m_commands.setCopyAndPrint(true);
    m_commands.T_F1(true);
}

void LoadController::showEmptyFolder()
{
    m_document.setPicture(Picture());
    m_view.clear();
    m_commands.File_not_found();
    m_panels.showEmptyList();
    m_commands.reloadOff();
}

void LoadController::BeginLoadTiming()
{
    ++m_loadCount;
    m_panels.showLoading();
    m_loadTiming.start();
    m_loadSeconds = 0;
}

void LoadController::EndLoadTiming()
{
    m_loadSeconds = double(m_loadTiming.elapsed()) / 1000.0;
    m_panels.showLoadTime(m_loadSeconds);
}

void LoadController::settleZoom()
{
    if (m_shared.KeepZoomOnce == 0)
        m_document.setZoomLevel(4);
    m_shared.KeepZoomOnce = 0;
}

void LoadController::showFileSize(const QString &path)
{
    m_document.setFileSizeKB(kilobytesOf(QFileInfo(path).size()));
    m_panels.showSize(m_document.FileSizeKB());
}

// What every failed load leaves: its reason in panel 6, no zoom, no
// animation, an empty holder and a cleared surface.
void LoadController::clearFailedLoad(const QString &description)
{
    m_panels.showError(description);
    m_panels.clearZoom();
    m_gif.stop();
    m_view.clear();
    m_document.setPicture(Picture());
}

// The caption and panels 1 to 3 name the selection whether it loaded or not;
// a folder is on show from the first click on, so refreshing and reloading it
// need no Open command first.
void LoadController::closingBlock()
{
    FileListBox &list = m_parts.list;
    m_commands.enableFolderCommands();
    m_document.setCaption(m_document.CurrentFile());
    m_panels.showSelection(list.ListIndex(), list.ListCount(), list.FileName(), list.FileName());
}

} // namespace tervolo
