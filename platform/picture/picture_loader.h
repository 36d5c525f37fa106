#pragma once

#include "platform/picture/picture.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

namespace tervolo {

// The largest picture the loader decodes; a file that declares more pixels
// (a decompression bomb) fails with "Out of memory" before anything is
// allocated for it.
inline constexpr qint64 MaxPicturePixels = 128LL * 1024 * 1024;

// What a caller will show of a picture. A picture only ever drawn fitted
// into a box of maxWidth x maxHeight window pixels (the fit zoom level, a
// thumbnail) may be decoded with fewer pixels than it has: a JPEG at 1/2,
// 1/4 or 1/8 of its size, an uncompressed BMP averaged down by a whole
// factor; never fewer than the picture fitted into the box. The picture's
// size() is its natural size all the same, so placement and zoom arithmetic
// see no difference; a zoom past the fit, a print or a copy gets the pixels
// it needs from Picture::pixelsFor() and Picture::toImage(), which read the
// file again (as long as it is unchanged) or the bytes kept for it. Other
// kinds of picture always come whole. A box of 0 x 0 asks for every pixel.
struct PictureRequest {
    int maxWidth = 0;
    int maxHeight = 0;
};

// The program's one picture loader. BMP, ICO, CUR, GIF (its first frame) and
// JPEG are recognised by their content, whatever the file is called; WMF and
// EMF too, and go to the metafile player. JPEG pictures are turned upright as
// their EXIF orientation says. Failures throw RuntimeError: 53 file not
// found, 75 unreadable, 481 not a picture the program shows (hostile files
// among them: a JPEG that would take far more work than its size needs),
// 7 too large. An empty path gives the empty picture.
Picture LoadPicture(const QString &path, const PictureRequest &request = {});

// Sets the limits that every picture reader of the program shares, once. The
// loader sets them itself; a thread that loads beside the user interface,
// which reads pictures too, has them set before it starts.
void limitPictureReaders();
Picture LoadPictureFromBytes(const QByteArray &bytes, const PictureRequest &request = {});

struct OwnRoadLimits {
    // Raised, it abandons a JPEG under way (which then throws as an invalid
    // picture).
    const std::atomic_bool *cancel = nullptr;
    // A picture whose header tells that it would decode into more bytes of
    // pixels is left alone; 0 for no limit.
    qint64 maxPixelBytes = 0;
};

// The loader for a thread beside the user interface: only the program's own
// decoders (JPEG, the common uncompressed bitmaps), which touch nothing of
// Qt's application-wide state. Nothing for a picture that needs another road
// (an icon, a GIF, another bitmap, a metafile), nor for one beyond the
// limits: the user-interface thread loads those. Throws as LoadPicture does.
std::optional<Picture> LoadPictureOnOwnRoads(const QString &path, const PictureRequest &request,
                                             const OwnRoadLimits &limits = {});

// How many pictures the loader has decoded, on every thread (a file's every
// load and every later decode for more pixels); tests count double decodes
// with it.
int picturesDecoded();

} // namespace tervolo
