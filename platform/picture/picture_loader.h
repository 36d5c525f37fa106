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

// The roads a load may take. Our own decoders (JPEG through libjpeg-turbo,
// the common bitmaps, the metafile parser) touch nothing but the file and
// the pixels; the other pictures go through Qt's image plugins, whose loader
// and search paths belong to the application and are the user-interface
// thread's alone.
enum class LoadRoads { All, OwnOnly };
// What a load on a worker may spend. A raised `cancel` abandons a JPEG under
// way (it then throws as an invalid picture); a picture whose header tells
// that it would decode into more bytes of pixels than `maxPixelBytes` (0: no
// limit) is left alone.
struct LoadLimits {
    const std::atomic_bool *cancel = nullptr;
    qint64 maxPixelBytes = 0;
};
// LoadPicture for a worker thread with LoadRoads::OwnOnly: nullopt for a
// file that needs an image plugin, or one beyond the limits, which the
// user-interface thread then loads. Failures of the own roads throw as
// LoadPicture's do.
std::optional<Picture> LoadPicture(const QString &path, const PictureRequest &request, LoadRoads roads,
                                   const LoadLimits &limits = {});

// How many pictures the loader has decoded, on every thread (a file's every
// load and every later decode for more pixels); tests count double decodes
// with it.
int picturesDecoded();

// Sets the limits that every picture reader of the program shares, once. The
// loader sets them itself; a thread that loads beside the user interface,
// which reads pictures too, has them set before it starts.
void limitPictureReaders();
Picture LoadPictureFromBytes(const QByteArray &bytes, const PictureRequest &request = {});

} // namespace tervolo
