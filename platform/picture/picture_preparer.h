#pragma once

#include "platform/picture/picture_loader.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tervolo {

// What a file was when a picture was read from it. A picture is used in the
// file's place only while the file still is what it was: another program may
// have written, replaced or removed it since.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(const QString &path);

// Whether pixels decoded for `had` serve a use that asks for `wanted`: every
// pixel serves every use, a box serves a box no larger.
bool requestCovers(const PictureRequest &had, const PictureRequest &wanted);

// The entries of a list of `count` beside the one at `index`: the next (the
// first after the last when the steps go round), then the previous. None
// twice, never `index` itself, none without a selection.
std::vector<int> neighbourIndexes(int index, int count, bool wrap);

// A picture decoded for a file at a request, and the file as it was then.
struct PreparedPicture {
    QString path;
    PictureRequest request;
    FileStamp stamp;
    Picture picture;
};

// Decodes the pictures the user is likely to ask for next, one at a time on a
// worker thread of its own, while the user looks at the one on show. The
// worker reads only through a decoder that keeps off Qt's application-wide
// state (by default the loader's own roads); a picture that needs another
// road is left to the thread that asks for it. A picture is decoded once:
// asked for while under way, it is waited for; asked for before the worker
// got to it, it is left to the asker. The preparer is used from one thread.
class PicturePreparer {
public:
    // The picture; nothing when it needs a road this thread must not take.
    // Throws as the loader does; `cancel` rises when the picture is no longer
    // wanted.
    using Decoder = std::function<std::optional<Picture>(const QString &path, const PictureRequest &request,
                                                         const std::atomic_bool &cancel)>;

    // At most this many pictures are held or under way for the next steps.
    static constexpr int MaxPrepared = 2;
    // A picture that decodes into more bytes (a large one at 100%) is left
    // to the step that shows it: held beside the one on show, it would
    // double or treble what the viewer needs.
    static constexpr qint64 MaxPictureBytes = 64LL * 1024 * 1024;
    // Whether a picture decoded already is small enough to be held.
    static bool mayHold(const Picture &picture) { return picture.raster().sizeInBytes() <= MaxPictureBytes; }

    explicit PicturePreparer(Decoder decoder = {});
    // Abandons what is under way and waits for the worker to end.
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer &) = delete;
    PicturePreparer &operator=(const PicturePreparer &) = delete;

    // These files (the first MaxPrepared) are the ones to have ready at
    // `request`; what is prepared for others goes, and a decode for another
    // is abandoned. `known` is a picture decoded already (the one that was on
    // show): it serves its file instead of a new decode.
    void prepare(const QStringList &paths, const PictureRequest &request,
                 std::optional<PreparedPicture> known = std::nullopt);
    // The picture of `path` for `request` when one is prepared (waiting for a
    // decode under way) and the file is still what was decoded; handed over,
    // not kept. Nothing otherwise. Throws the error that its decode raised.
    std::optional<PreparedPicture> take(const QString &path, const PictureRequest &request);
    // The prepared picture when there is one, else one decoded here on every
    // road of the loader. Throws RuntimeError as LoadPicture does.
    PreparedPicture load(const QString &path, const PictureRequest &request);
    // Forgets everything prepared and abandons what is under way.
    void drop();

    // What tests and benchmarks look at: the pictures held ready, whether
    // take() waits for the worker now, and a wait until it has nothing left.
    int held() const;
    bool waiting() const { return m_waiting.load(); }
    void waitUntilIdle();

private:
    enum class State { Queued, Running, Done };
    struct Entry {
        quint64 id = 0;
        QString path;
        PictureRequest request;
        State state = State::Queued;
        FileStamp stamp;
        // Done: the picture, or nothing when it is left to the asker.
        std::optional<Picture> picture;
        std::exception_ptr error;
        std::shared_ptr<std::atomic_bool> cancel = std::make_shared<std::atomic_bool>(false);
    };

    void run();
    std::list<Entry>::iterator find(const QString &path);
    Entry *findId(quint64 id);
    void erase(std::list<Entry>::iterator entry);
    void startWorker();

    Decoder m_decoder;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Entry> m_entries;
    quint64 m_nextId = 1;
    bool m_busy = false;
    bool m_stopping = false;
    std::atomic_bool m_waiting{false};
    std::thread m_worker;
};

} // namespace tervolo
