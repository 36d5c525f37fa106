#pragma once

#include "platform/picture/picture_loader.h"
#include "platform/picture/picture_preparer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace tervolo {

class CommandState;
class FileListBox;
class GifPlayback;
class PictureView;
class RuntimeError;
class StatusPanels;
class ViewerDocument;
struct SharedState;

// Decodes a container for viewing, into memory: the picture's bytes, or
// nullopt when the file is no container (it is then loaded as it is). Throws
// RuntimeError, e.g. 9990 "Require password" when no password was given.
using ContainerDecoder = std::function<std::optional<QByteArray>(const QString &path)>;

// Turns a file into the picture on show. Three roads lead here and share one
// sequence (decode a container, read the picture timed, draw it, then the
// commands, the panels and the caption): the list's click, which fits the
// picture to the window; the reload, which keeps the zoom; and the
// command-line file of the first activation. No load starts inside another;
// a selection that moves meanwhile is loaded once the running load is done.
class LoadController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget &window;
        FileListBox &list;
    };
    LoadController(Parts parts, ViewerDocument &document, SharedState &shared, StatusPanels &panels, PictureView &view,
                   CommandState &commands, GifPlayback &gif, QObject *parent = nullptr);

    // Without a decoder every container is an invalid picture.
    void setContainerDecoder(ContainerDecoder decoder) { m_decodeContainer = std::move(decoder); }

    // The list's click: loads while the list is shown (or when another window
    // asked for it through KeepZoomOnce) and clicks are not suppressed.
    void File1_Click();
    // The list road: the selected entry, fitted to the window.
    void LoadSelectedFile();
    // The reload road: the selected entry again, at the same zoom.
    void Pic_sub();
    // The command line's picture (or container) at 100%, its folder listed.
    void openCommandLineFile(const QString &commandLine);
    // The Open command's file, shown the same way, its folder listed with
    // `listPattern` when one is given (else the pattern the list has). A
    // failure is thrown to the command; the picture on show, the list and
    // the panels then stay as they were.
    void openFile(const QString &path, const std::optional<QString> &listPattern = std::nullopt);
    // A folder refreshed to nothing: no picture, no commands for it.
    void showEmptyFolder();

    // Non-zero: list clicks do not load (the commands that move the selection
    // themselves, and the running slide show).
    qint16 SuppressListClick() const { return m_suppressListClick; }
    void setSuppressListClick(qint16 value) { m_suppressListClick = value; }
    bool loading() const { return m_loading; }
    // The pictures beside the one on show, decoded while it is looked at, so
    // that a step to them needs no wait; other windows that step through the
    // folder (the full-screen view) prepare theirs here too.
    PicturePreparer &neighbours() { return m_neighbours; }
    // True while the steps go round from the last file to the first (the
    // slide show): the first file is then the last one's neighbour.
    void setNeighboursWrap(bool wrap);
    // True from a load until the events after it (its paint among them) have
    // run: only then do the neighbours begin, so that their decodes do not
    // compete with the picture's way to the screen.
    bool neighboursPending() const { return m_neighboursTimer.isActive(); }
    // How many picture loads have started; tests count double loads with it.
    int loadCount() const { return m_loadCount; }

private:
    bool clickLoads() const;
    void guarded(const std::function<void()> &road);
    void listRoad();
    void showFailure(const RuntimeError &error);
    void reloadRoad();
    void commandLineFileFailed(const RuntimeError &error, const QString &path, const QString &name);
    void readPicture(const QString &path, const PictureRequest &request);
    void readFromFile(const QString &path, const PictureRequest &request);
    // The picture on show, when it is a neighbour of the selection that is
    // being loaded: it stays, prepared, as the load replaces it.
    std::optional<PreparedPicture> shownAsNeighbour() const;
    QStringList neighbourPaths() const;
    void prepareNeighbours(const PictureRequest &request, std::optional<PreparedPicture> known = std::nullopt);
    void prepareNeighboursLater();
    void dropIfListReadAgain();
    // A container's picture when the list shows containers; nothing for a
    // file read as it is.
    std::optional<QByteArray> decodeIfContainer(const QString &path);
    static Picture readFrom(const QString &path, const std::optional<QByteArray> &decoded,
                            const PictureRequest &request);
    void startAnimation(const QString &path, const std::optional<QByteArray> &decoded);
    void BeginLoadTiming();
    void EndLoadTiming();
    qint16 levelAfterListLoad() const;
    void settleZoom();
    void showOpenedFile(const QString &path, const QString &name, int index, bool clicked);
    void showFileSize(const QString &path);
    void clearFailedLoad(const QString &description);
    void closingBlock();

    Parts m_parts;
    ViewerDocument &m_document;
    SharedState &m_shared;
    StatusPanels &m_panels;
    PictureView &m_view;
    CommandState &m_commands;
    GifPlayback &m_gif;
    ContainerDecoder m_decodeContainer;
    // The command line's picture, kept for the list click that follows it,
    // with the milliseconds its reading took.
    struct JustRead {
        QString path;
        Picture picture;
        qint64 milliseconds = 0;
    };
    std::optional<JustRead> m_justRead;
    qint64 m_carriedMilliseconds = 0;
    QElapsedTimer m_loadTiming;
    qint64 m_loadMilliseconds = 0;
    qint16 m_suppressListClick = 0;
    bool m_loading = false;
    bool m_listLoadPending = false;
    int m_loadCount = 0;
    PicturePreparer m_neighbours;
    // Where the picture on show came from, when it came from a file as it is.
    std::optional<PreparedPicture> m_shownSource;
    // The list's reading that the prepared pictures belong to.
    int m_listReadPrepared = -1;
    bool m_neighboursWrap = false;
    QTimer m_neighboursTimer;
    // The picture that was on show, kept for the neighbours to come.
    std::optional<PreparedPicture> m_previousShown;
};

} // namespace tervolo
