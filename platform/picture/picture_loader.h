#pragma once

#include "platform/picture/picture.h"

#include <QByteArray>
#include <QString>

namespace tervolo {

// The largest picture the loader decodes; a file that declares more pixels
// (a decompression bomb) fails with "Out of memory" before anything is
// allocated for it.
inline constexpr qint64 MaxPicturePixels = 128LL * 1024 * 1024;

// The program's one picture loader. BMP, ICO, CUR, GIF (its first frame) and
// JPEG are recognised by their content, whatever the file is called; WMF and
// EMF too, and go to the metafile player. Failures throw RuntimeError: 53 file not
// found, 75 unreadable, 481 not a picture the program shows, 7 too large.
// An empty path gives the empty picture.
Picture LoadPicture(const QString &path);
Picture LoadPictureFromBytes(const QByteArray &bytes);

} // namespace tervolo
