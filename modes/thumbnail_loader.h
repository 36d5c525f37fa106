#pragma once

#include "modes/thumbnail_page_model.h"
#include "platform/picture/picture.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <future>
#include <map>
#include <optional>

namespace tervolo {

// How the thumbnails of a page look, in the window's pixels: the box's outer
// size (the scale is taken against it) and inner size (the thumbnail's own),
// the colour behind a picture, and the colour of the blank look that stands
// for a file that cannot be read. A ratio above 1 makes thumbnails with that
// many device pixels per window pixel.
struct ThumbnailLook {
    QSize outer;
    QSize inner;
    QColor background;
    QColor blank;
    qreal devicePixelRatio = 1;
};

// The picture shrunk into the box as thumbnailPlacement places it; a drawing
// is played at that size.
QImage drawThumbnail(const Picture &picture, const ThumbnailLook &look);
QImage blankThumbnail(const ThumbnailLook &look);
// The file read for the box alone (a JPEG scaled while it is decoded, a BMP
// while it is converted) and drawn into it; a file that cannot be read gives
// the blank look. Never throws.
QImage makeThumbnail(const QString &path, const ThumbnailLook &look);

// The thumbnails of the files of one folder, read on worker threads: every
// entry that the page announces starts at once, and thumbnail() waits for
// its own and draws it, so the page still takes them one by one, in its
// order, and the progress still counts 0 to 20 on the caller's thread.
class FolderThumbnailLoader : public ThumbnailLoader {
public:
    using Progress = std::function<void(int)>;
    using Cleared = std::function<void()>;

    // Both are called on the caller's thread: the progress of a build or a
    // move, and the boxes it emptied before loading them.
    explicit FolderThumbnailLoader(Progress progress = {}, Cleared cleared = {});
    // Waits for the decodes still running.
    ~FolderThumbnailLoader() override;
    FolderThumbnailLoader(const FolderThumbnailLoader &) = delete;
    FolderThumbnailLoader &operator=(const FolderThumbnailLoader &) = delete;

    // The folder, with or without a trailing "/", and the look; decodes of
    // another folder or look that were never asked for are forgotten.
    void setSource(const QString &folder, const ThumbnailLook &look);

    void upcoming(const QList<Entry> &entries) override;
    QImage thumbnail(int index, const QString &name) override;
    void progress(int value) override;
    void cleared() override;

private:
    QString pathOf(const QString &name) const;

    Progress m_progress;
    Cleared m_cleared;
    QString m_folder;
    ThumbnailLook m_look;
    std::map<Entry, std::future<std::optional<Picture>>> m_running;
    QThreadPool m_pool;
};

} // namespace tervolo
