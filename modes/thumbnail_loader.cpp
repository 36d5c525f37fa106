#include "modes/thumbnail_loader.h"

#include "platform/picture/picture.h"
#include "platform/picture/picture_loader.h"

#include <QDir>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>

namespace tervolo {
namespace {

QSize devicePixels(const QSize &size, qreal ratio) { return (QSizeF(size) * ratio).toSize(); }

// Enough workers to fill a page quickly; few enough that the pictures read
// ahead of their turn stay a modest amount of memory.
constexpr int MaxWorkers = 4;

PictureRequest requestFor(const ThumbnailLook &look)
{
    const QSize box = devicePixels(look.outer, look.devicePixelRatio);
    return PictureRequest{box.width(), box.height()};
}

QImage drawnOrBlank(const std::function<Picture()> &read, const ThumbnailLook &look)
{
    try {
        return drawThumbnail(read(), look);
    } catch (const std::exception &) {
        // RuntimeError for every file the loader refuses, bad_alloc beside it:
        // the page shows such a file blank, with its name, and says nothing.
        return blankThumbnail(look);
    }
}

} // namespace

QImage blankThumbnail(const ThumbnailLook &look)
{
    QImage image(devicePixels(look.inner, look.devicePixelRatio), QImage::Format_RGB32);
    image.fill(look.blank);
    image.setDevicePixelRatio(look.devicePixelRatio);
    return image;
}

QImage drawThumbnail(const Picture &picture, const ThumbnailLook &look)
{
    const QSize outer = devicePixels(look.outer, look.devicePixelRatio);
    QImage image(devicePixels(look.inner, look.devicePixelRatio), QImage::Format_RGB32);
    image.fill(look.background);
    if (!picture.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.draw(painter, thumbnailPlacement(QSizeF(picture.size()), QSizeF(outer), QSizeF(image.size())));
    }
    image.setDevicePixelRatio(look.devicePixelRatio);
    return image;
}

QImage makeThumbnail(const QString &path, const ThumbnailLook &look)
{
    return drawnOrBlank([&] { return LoadPicture(path, requestFor(look)); }, look);
}

FolderThumbnailLoader::FolderThumbnailLoader(Progress progress, Cleared cleared)
    : m_progress(std::move(progress)), m_cleared(std::move(cleared))
{
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, MaxWorkers));
}

FolderThumbnailLoader::~FolderThumbnailLoader() { m_pool.waitForDone(); }

void FolderThumbnailLoader::setSource(const QString &folder, const ThumbnailLook &look)
{
    m_folder = folder;
    m_look = look;
    m_running.clear();
}

QString FolderThumbnailLoader::pathOf(const QString &name) const { return QDir(m_folder).filePath(name); }

void FolderThumbnailLoader::upcoming(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (m_running.count(entry))
            continue;
        // The worker reads what our own decoders read; drawing (a drawing's
        // text needs fonts) and the pictures of Qt's image plugins are left
        // to this thread.
        auto task = std::make_shared<std::packaged_task<std::optional<Picture>()>>(
            [path = pathOf(entry.second), request = requestFor(m_look)] {
                return LoadPicture(path, request, LoadRoads::OwnOnly);
            });
        m_running.emplace(entry, task->get_future());
        m_pool.start([task] { (*task)(); });
    }
}

QImage FolderThumbnailLoader::thumbnail(int index, const QString &name)
{
    const auto found = m_running.find({index, name});
    if (found == m_running.end())
        return makeThumbnail(pathOf(name), m_look);
    std::future<std::optional<Picture>> result = std::move(found->second);
    m_running.erase(found);
    return drawnOrBlank(
        [&] {
            std::optional<Picture> read = result.get();
            return read ? *std::move(read) : LoadPicture(pathOf(name), requestFor(m_look));
        },
        m_look);
}

void FolderThumbnailLoader::progress(int value)
{
    if (m_progress)
        m_progress(value);
}

void FolderThumbnailLoader::cleared()
{
    if (m_cleared)
        m_cleared();
}

} // namespace tervolo
