/*
 * Decodes the pictures a viewer is likely to show next on one worker thread, so that showing them
 * later costs no decode. prepare() replaces the list of wanted entries, keeping those that still
 * serve, and the worker decodes queued entries one at a time in list order. take() hands over a
 * finished entry, waiting for one that is running, and load() falls back to decoding on the
 * calling thread. m_mutex guards every entry, and m_changed wakes the worker, take() and
 * waitUntilIdle() on each change. File stamps tell when a file changed after its decode.
 */
#include "platform/picture/picture_preparer.h"

#include "libs/settings/text_codec.h"

#include <algorithm>

#include <sys/stat.h>

namespace tervolo {
namespace {

// A box with either side zero or below asks for every pixel, as PictureRequest's 0 x 0 does.
bool wholePicture(const PictureRequest &request) { return request.maxWidth <= 0 || request.maxHeight <= 0; }

// The default decoder uses only the program's own decoders and abandons the decode when the
// entry's flag is raised. A plugin picture, or one past MaxPictureBytes, gives nullopt, and load()
// then decodes it on the calling thread.
std::optional<Picture> decodeOnOwnRoads(const QString &path, const PictureRequest &request,
                                        const std::atomic_bool &cancel)
{
    return LoadPicture(path, request, LoadRoads::OwnOnly, LoadLimits{&cancel, PicturePreparer::MaxPictureBytes});
}

} // namespace

FileStamp stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(toNativeName(path).constData(), &st) != 0)
        return {};
    // A failed stat returns the default stamp instead, and only this path sets the first field to
    // true.
    return FileStamp{true,
                     quint64(st.st_dev),
                     quint64(st.st_ino),
                     qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec),
                     qint64(st.st_mtim.tv_nsec)};
}

// Example: had 800 x 600 covers wanted 400 x 300 but not 1024 x 768. A whole-picture want is
// covered only by a whole-picture had.
bool requestCovers(const PictureRequest &had, const PictureRequest &wanted)
{
    if (wholePicture(had))
        return true;
    return !wholePicture(wanted) && wanted.maxWidth <= had.maxWidth && wanted.maxHeight <= had.maxHeight;
}

// Lists the next index first, then the previous, and wraps only the next. Example: index 0 of 5
// with wrap gives {1}, index 4 of 5 gives {0, 3}, index 1 of 2 gives {0} once, and a count of 1
// gives nothing.
std::vector<int> neighbourIndexes(int index, int count, bool wrap)
{
    std::vector<int> indexes;
    if (index < 0 || index >= count)
        return indexes;
    const int next = index + 1 < count ? index + 1 : (wrap ? 0 : -1);
    if (next >= 0 && next != index)
        indexes.push_back(next);
    const int previous = index - 1;
    if (previous >= 0 && previous != next)
        indexes.push_back(previous);
    return indexes;
}

// An empty decoder falls back to decodeOnOwnRoads.
PicturePreparer::PicturePreparer(Decoder decoder) : m_decoder(decoder ? std::move(decoder) : Decoder(decodeOnOwnRoads))
{
}

// Every decode is cancelled before the worker is woken, so a running decode stops early. Once its
// result is stored, run() sees m_stopping and returns, and the join waits for that.
PicturePreparer::~PicturePreparer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (Entry &entry : m_entries)
            entry.cancel->store(true);
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void PicturePreparer::prepare(const QStringList &paths, const PictureRequest &request,
                              std::optional<PreparedPicture> known)
{
    {
        const std::lock_guard lock(m_mutex);
        std::list<Entry> wanted;
        // The list's order is the worker's order.
        for (const QString &path : paths.mid(0, MaxPrepared)) {
            const auto have = find(path);
            // A file changed since its decode is decoded again.
            if (have != m_entries.end() && requestCovers(have->request, request)
                && (have->state != State::Done || have->stamp == stampOf(path))) {
                // Moving the node keeps a running entry's id, so run() still stores its result.
                wanted.splice(wanted.end(), m_entries, have);
            } else if (known && known->path == path && requestCovers(known->request, request) && mayHold(known->picture)
                       && known->stamp == stampOf(path)) {
                // A picture the caller already holds enters as done, with its own request and
                // stamp, and is handed back without a decode.
                Entry entry;
                entry.id = m_nextId++;
                entry.path = path;
                entry.request = known->request;
                entry.state = State::Done;
                entry.stamp = known->stamp;
                entry.picture = std::move(known->picture);
                wanted.push_back(std::move(entry));
            } else {
                Entry entry;
                entry.id = m_nextId++;
                entry.path = path;
                entry.request = request;
                wanted.push_back(std::move(entry));
            }
        }
        // An entry left behind has its flag raised before it is dropped. If it is running, run()
        // then finds no id and discards the result.
        for (Entry &gone : m_entries)
            gone.cancel->store(true);
        m_entries = std::move(wanted);
        // Called under the lock, so the check of m_worker and the thread start cannot interleave
        // with another prepare().
        startWorker();
    }
    m_changed.notify_all();
}

void PicturePreparer::startWorker()
{
    const bool queued = std::any_of(m_entries.begin(), m_entries.end(),
                                    [](const Entry &entry) { return entry.state == State::Queued; });
    // The thread starts once and lives until the destructor, waiting on m_changed between decodes.
    if (queued && !m_worker.joinable())
        m_worker = std::thread([this] { run(); });
}

std::optional<PreparedPicture> PicturePreparer::take(const QString &path, const PictureRequest &request)
{
    std::unique_lock lock(m_mutex);
    auto entry = find(path);
    if (entry == m_entries.end())
        return std::nullopt;
    if (entry->state == State::Running && requestCovers(entry->request, request)) {
        const quint64 id = entry->id;
        m_waiting = true;
        // The wait is by id, not by iterator, because a prepare() during the wait may erase the
        // entry.
        m_changed.wait(lock, [&] {
            const Entry *running = findId(id);
            return !running || running->state == State::Done;
        });
        m_waiting = false;
        entry = find(path);
        if (entry == m_entries.end())
            return std::nullopt;
    }
    // One not yet begun is left to the asker, which decodes it now.
    if (entry->state != State::Done || !requestCovers(entry->request, request) || entry->stamp != stampOf(path)) {
        // An entry that is not done, was made for a smaller box, or whose file changed is
        // cancelled and removed, and the caller decodes it itself.
        erase(entry);
        return std::nullopt;
    }
    // The lock is released before a worker's exception is rethrown here.
    Entry done = std::move(*entry);
    m_entries.erase(entry);
    lock.unlock();
    if (done.error)
        std::rethrow_exception(done.error);
    // With no picture and no error, the worker's roads declined the file.
    if (!done.picture)
        return std::nullopt;
    return PreparedPicture{done.path, done.request, done.stamp, std::move(*done.picture)};
}

PreparedPicture PicturePreparer::load(const QString &path, const PictureRequest &request)
{
    if (std::optional<PreparedPicture> prepared = take(path, request))
        return std::move(*prepared);
    // Stamped before the read: a change during it shows as a change after.
    const FileStamp stamp = stampOf(path);
    return PreparedPicture{path, request, stamp, LoadPicture(path, request)};
}

// Cancels and drops every entry, but the worker thread stays.
void PicturePreparer::drop() { prepare({}, {}); }

int PicturePreparer::held() const
{
    const std::lock_guard lock(m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry &entry) { return entry.state == State::Done && entry.picture; }));
}

void PicturePreparer::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers a decode whose entry was already erased.
    m_changed.wait(lock, [&] {
        return !m_busy && std::none_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) {
            return entry.state != State::Done;
        });
    });
}

std::list<PicturePreparer::Entry>::iterator PicturePreparer::find(const QString &path)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.path == path; });
}

PicturePreparer::Entry *PicturePreparer::findId(quint64 id)
{
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &candidate) { return candidate.id == id; });
    return entry == m_entries.end() ? nullptr : &*entry;
}

void PicturePreparer::erase(std::list<Entry>::iterator entry)
{
    // The running decode shares this flag, so it stops even with its entry gone.
    entry->cancel->store(true);
    m_entries.erase(entry);
}

void PicturePreparer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_stopping || std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) {
                       return entry.state == State::Queued;
                   });
        });
        if (m_stopping)
            return;
        Entry &next = *std::find_if(m_entries.begin(), m_entries.end(),
                                    [](const Entry &entry) { return entry.state == State::Queued; });
        next.state = State::Running;
        const quint64 id = next.id;
        const QString path = next.path;
        const PictureRequest request = next.request;
        // The flag is shared, so it outlives an entry dropped during the decode.
        const std::shared_ptr<std::atomic_bool> cancel = next.cancel;
        m_busy = true;
        lock.unlock();
        // Stamped before the read: a change during it shows as a change after.
        const FileStamp stamp = stampOf(path);
        std::optional<Picture> picture;
        std::exception_ptr error;
        try {
            picture = m_decoder(path, request, *cancel);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_busy = false;
        // An entry erased meanwhile drops the result. Errors mark the entry done too, so take()
        // rethrows them.
        if (Entry *entry = findId(id)) {
            entry->state = State::Done;
            entry->stamp = stamp;
            entry->picture = std::move(picture);
            entry->error = error;
        }
        m_changed.notify_all();
        // A picture no longer wanted goes with `picture` here, under the lock;
        // that only frees memory.
    }
}

} // namespace tervolo
