#include "viewer/load_controller.h"

#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"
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
#include "viewer/zoom_ladder.h"

#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

namespace tervolo {
namespace {

// By the name's own bytes, so that a name outside UTF-8 is measured too; 0
// for a file that cannot be measured.
qint64 fileLength(const QString &path)
{
    struct stat st {};
    return ::stat(toNativeName(path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
}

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
    // Only a picture read from its file as it is can stand for a neighbour.
    connect(&m_document, &ViewerDocument::pictureChanged, this, [this] { m_shownSource.reset(); });
    connect(&m_document, &ViewerDocument::folderChanged, this, [this] { m_neighbours.drop(); });
    // A new zoom draws the neighbours at another size.
    connect(&m_document, &ViewerDocument::zoomLevelChanged, this, [this] {
        if (!m_loading)
            prepareNeighboursLater();
    });
    m_neighboursTimer.setSingleShot(true);
    m_neighboursTimer.setInterval(0);
    connect(&m_neighboursTimer, &QTimer::timeout, this, [this] {
        if (m_document.ZoomLevel() != NothingShownLevel)
            prepareNeighbours(m_view.requestFor(m_document.ZoomLevel()), std::exchange(m_previousShown, std::nullopt));
    });
}

bool LoadController::clickLoads() const
{
    const bool wanted = m_shared.KeepZoomOnce == 1 || m_parts.list.isVisibleTo(&m_parts.window);
    return wanted && m_suppressListClick == 0;
}

void LoadController::File1_Click()
{
    if (!clickLoads())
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
// load time counts only the picture. The command line's picture may be read
// already, ahead or just before its list click.
void LoadController::readPicture(const QString &path, const PictureRequest &request)
{
    m_gif.stop();
    std::shared_ptr<PictureReadAhead> ahead = std::exchange(m_shared.startPicture, nullptr);
    if (ahead && (ahead->path() != path || m_document.KyvMode()))
        ahead.reset();
    std::optional<Picture> again;
    if (m_justRead && m_justRead->path == path) {
        again = std::move(m_justRead->picture);
        // The time shown is the time the picture took to read.
        m_carriedMilliseconds = m_justRead->milliseconds;
    }
    m_justRead.reset();
    std::optional<QByteArray> decoded;
    if (!ahead && !again)
        decoded = decodeIfContainer(path);
    BeginLoadTiming();
    // The picture on show goes first, so that two are never held at once;
    // only a neighbour of the new one stays, prepared. The neighbours follow
    // once the new picture is shown, or its failure told: the user steps on.
    m_previousShown = shownAsNeighbour();
    prepareNeighboursLater();
    m_document.setPicture(Picture());
    if (ahead)
        m_document.setPicture(ahead->take());
    else if (again)
        m_document.setPicture(*std::move(again));
    else if (decoded)
        m_document.setPicture(LoadPictureFromBytes(*decoded, request));
    else
        readFromFile(path, request);
    startAnimation(path, decoded);
    EndLoadTiming();
}

// The picture prepared while the one before was on show, when there is one.
void LoadController::readFromFile(const QString &path, const PictureRequest &request)
{
    dropIfListReadAgain();
    PreparedPicture shown = m_neighbours.load(path, request);
    m_document.setPicture(shown.picture);
    shown.picture = Picture();
    m_shownSource = std::move(shown);
}

std::optional<PreparedPicture> LoadController::shownAsNeighbour() const
{
    if (!m_shownSource || !neighbourPaths().contains(m_shownSource->path)
        || !PicturePreparer::mayHold(m_document.picture()))
        return std::nullopt;
    PreparedPicture shown = *m_shownSource;
    shown.picture = m_document.picture();
    // Drawn larger meanwhile, it has every pixel now.
    if (!shown.picture.isReduced())
        shown.request = {};
    return shown;
}

QStringList LoadController::neighbourPaths() const
{
    const FileListBox &list = m_parts.list;
    QStringList paths;
    for (const int index : neighbourIndexes(list.ListIndex(), list.ListCount(), m_neighboursWrap))
        paths.append(m_document.CurrentFolder() + list.List(index));
    return paths;
}

// Containers are not prepared: their password may have to be asked.
void LoadController::prepareNeighbours(const PictureRequest &request, std::optional<PreparedPicture> known)
{
    dropIfListReadAgain();
    m_neighbours.prepare(m_document.KyvMode() ? QStringList() : neighbourPaths(), request, std::move(known));
}

// A folder read again (a refresh, a rename, another folder) may hold other
// files under the names prepared.
void LoadController::dropIfListReadAgain()
{
    if (m_parts.list.readCount() == m_listReadPrepared)
        return;
    m_neighbours.drop();
    m_listReadPrepared = m_parts.list.readCount();
}

void LoadController::prepareNeighboursLater() { m_neighboursTimer.start(); }

void LoadController::setNeighboursWrap(bool wrap)
{
    m_neighboursWrap = wrap;
    prepareNeighboursLater();
}

std::optional<QByteArray> LoadController::decodeIfContainer(const QString &path)
{
    if (!m_document.KyvMode())
        return std::nullopt;
    if (!m_decodeContainer)
        throw RuntimeError(ErrInvalidPicture);
    return m_decodeContainer(path);
}

Picture LoadController::readFrom(const QString &path, const std::optional<QByteArray> &decoded,
                                 const PictureRequest &request)
{
    return decoded ? LoadPictureFromBytes(*decoded, request) : LoadPicture(path, request);
}

void LoadController::startAnimation(const QString &path, const std::optional<QByteArray> &decoded)
{
    if (decoded)
        m_gif.StartGifAnimation(*decoded);
    else
        m_gif.StartGifAnimation(path);
}

void LoadController::listRoad()
{
    FileListBox &list = m_parts.list;
    m_commands.UpdateNavigationCommands(list.ListIndex(), list.ListCount());
    bool zoomSettled = false;
    try {
        m_document.setCurrentFile(m_document.CurrentFolder() + list.FileName());
        const QString &file = m_document.CurrentFile();
        readPicture(file, m_view.requestFor(levelAfterListLoad()));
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
        showFailure(error);
        if (!zoomSettled)
            settleZoom();
        closingBlock();
    }
}

// What a failed load leaves: its reason in panel 6, no picture, and the
// commands that the file still allows.
void LoadController::showFailure(const RuntimeError &error)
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
            readPicture(file, m_view.requestFor(m_document.ZoomLevel()));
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
    // The system split the arguments already: the name stands as given, a
    // quote in it is part of it.
    QString path = commandLine;
    FileListBox &list = m_parts.list;
    const QString lastThree = path.right(3).toLower();
    if (isPictureExtension(lastThree)) {
        list.setPattern(picturePattern());
    } else if (lastThree == QStringLiteral("kyv")) {
        m_document.setKyvMode(true);
        list.setPattern(QStringLiteral("*.kyv"));
    } else {
        // The list shows the folder it shows without a file to open.
        list.setPath(m_document.CurrentFolder());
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
    // A file the list shows is selected below, and its click shows it fitted.
    const int index = list.findName(name);
    const bool clicked = index >= 0 && clickLoads();
    try {
        readPicture(path, m_view.requestFor(clicked ? FitLevel : 1));
        m_panels.showFileIcon(path);
    } catch (const RuntimeError &error) {
        m_document.setPicture(Picture());
        // The load is over: its "LOADING...." does not stand beside the message.
        m_panels.showError(error.description());
        MsgBox(error.description(), vbCritical, QStringLiteral("Error on opening file"));
        if (clicked)
            list.setListIndex(index); // its click shows the error too
        else
            commandLineFileFailed(error, path, name);
        return;
    }
    showOpenedFile(path, name, index, clicked);
}

void LoadController::openFile(const QString &path, const std::optional<QString> &listPattern)
{
    // Read while the picture on show stays: a failure is thrown to the
    // command and leaves the picture, the list and the panels as they were.
    std::optional<QByteArray> decoded;
    Picture picture;
    {
        const LoadGuard guard(m_loading);
        m_justRead.reset();
        decoded = decodeIfContainer(path);
        BeginLoadTiming();
        picture = readFrom(path, decoded, m_view.requestFor(clickLoads() ? 4 : 1));
    }
    m_gif.stop();
    m_document.setPicture(std::move(picture));
    startAnimation(path, decoded);
    EndLoadTiming();
    m_panels.showFileIcon(path);
    m_document.setCurrentFolder(FileNames.GetFilePath(path));
    FileListBox &list = m_parts.list;
    if (listPattern)
        list.setPattern(*listPattern);
    list.setPath(m_document.CurrentFolder());
    const QString name = path.mid(m_document.CurrentFolder().size());
    const int index = list.findName(name);
    showOpenedFile(path, name, index, index >= 0 && clickLoads());
}

// The first picture shows at 100%; the list then selects the file, whose
// click shows it again, fitted, while the list is shown.
void LoadController::showOpenedFile(const QString &path, const QString &name, int index, bool clicked)
{
    FileListBox &list = m_parts.list;
    m_view.clear();
    if (m_document.ZoomLevel() == 0) {
        m_document.setZoomLevel(1);
        m_commands.firstPictureAtFullSize();
    }
    m_document.setCurrentFile(path);
    // The list's click draws the picture again, fitted, before the window is
    // painted: at 100% it would be decoded whole for nothing.
    m_view.Select_sub(clicked ? PictureView::Pixels::Skipped : PictureView::Pixels::Copied);
    m_document.setCaption(path);
    if (index >= 0) {
        // The click reads the same file: the picture read here serves it.
        m_justRead = JustRead{path, m_document.picture(), m_loadMilliseconds};
        list.setListIndex(index);
        m_justRead.reset();
    }
    m_document.setFileSizeKB(kilobytesOf(fileLength(path)));
    m_panels.showSelection(list.ListIndex(), list.ListCount(), path, name);
    m_panels.showSize(m_document.FileSizeKB());
    m_commands.UpdateNavigationCommands(list.ListIndex(), list.ListCount());
    m_commands.enableFolderCommands();
    m_commands.setCopyAndPrint(true);
    m_commands.T_F1(true);
}

// A file the list does not show (gone, no regular file, a dangling link, a
// dot file) gets no click to report it: its failure is shown here as the
// click would show it.
void LoadController::commandLineFileFailed(const RuntimeError &error, const QString &path, const QString &name)
{
    FileListBox &list = m_parts.list;
    m_document.setCurrentFile(path);
    showFailure(error);
    m_commands.UpdateNavigationCommands(list.ListIndex(), list.ListCount());
    m_commands.enableFolderCommands();
    m_document.setCaption(path);
    m_panels.showSelection(list.ListIndex(), list.ListCount(), path, name);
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
}

void LoadController::EndLoadTiming()
{
    m_loadMilliseconds = m_loadTiming.elapsed() + std::exchange(m_carriedMilliseconds, 0);
    m_panels.showLoadTime(double(m_loadMilliseconds) / 1000.0);
}

// A window that showed nothing yet has no zoom to keep: kept, its level 0
// would draw nothing under a caption that names the file.
qint16 LoadController::levelAfterListLoad() const
{
    return m_shared.KeepZoomOnce == 0 || m_document.ZoomLevel() == NothingShownLevel ? FitLevel
                                                                                     : m_document.ZoomLevel();
}

void LoadController::settleZoom()
{
    m_document.setZoomLevel(levelAfterListLoad());
    m_shared.KeepZoomOnce = 0;
}

void LoadController::showFileSize(const QString &path)
{
    m_document.setFileSizeKB(kilobytesOf(fileLength(path)));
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
