#include "platform/picture/picture_loader.h"

#include "libs/metafile/metafile.h"
#include "platform/picture/picture_header.h"
#include "libs/runtime/runtime_error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// What the forms runtime's loader accepted; anything else is no picture here.
bool isShownFormat(const QByteArray &format)
{
    static const QByteArrayList shown = {"bmp", "dib", "ico", "cur", "gif", "jpeg", "jpg"};
    return shown.contains(format.toLower());
}

// No picture the loader accepts needs more bytes than its pixels take
// uncompressed; a larger file is refused before it is read.
constexpr qint64 MaxPictureFileBytes = MaxPicturePixels * 4 + 64 * 1024 * 1024;

QByteArray readWholeFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a pipe named like a picture cannot hang the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw RuntimeError(errno == ENOENT || errno == ENOTDIR ? ErrFileNotFound : ErrPathFileAccess);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RuntimeError(ErrPathFileAccess);
    }
    if (st.st_size > MaxPictureFileBytes) {
        ::close(fd);
        throw RuntimeError(ErrOutOfMemory);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError(ErrPathFileAccess);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(ErrPathFileAccess);
    return bytes;
}

int largestImage(QImageReader &reader)
{
    int best = 0;
    qint64 bestArea = -1;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QSize size = reader.size();
        if (qint64(size.width()) * size.height() > bestArea) {
            bestArea = qint64(size.width()) * size.height();
            best = i;
        }
    }
    return best;
}

QImage decodeRaster(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead() || !isShownFormat(reader.format()))
        throw RuntimeError(ErrInvalidPicture);
    // An icon file holds several sizes; the largest shows best.
    if ((reader.format() == "ico" || reader.format() == "cur") && reader.imageCount() > 1)
        reader.jumpToImage(largestImage(reader));
    const QSize fromHeader = declaredPictureSize(bytes);
    const QSize declared = fromHeader.isValid() ? fromHeader : reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxPicturePixels)
        throw RuntimeError(ErrOutOfMemory);
    // The allocation limit backs up the check above for readers that cannot
    // tell the size in advance (MB, 4 bytes a pixel, some room for rows).
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 64);
    QImage image = reader.read();
    if (image.isNull())
        throw RuntimeError(ErrInvalidPicture);
    const QImage::Format fast =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != fast)
        image.convertTo(fast);
    if (image.isNull())
        throw RuntimeError(ErrOutOfMemory);
    return image;
}

} // namespace

Picture LoadPictureFromBytes(const QByteArray &bytes)
try {
    if (bytes.isEmpty())
        throw RuntimeError(ErrInvalidPicture);
    if (Metafile::looksLikeMetafile(bytes)) {
        auto metafile = Metafile::parse(bytes);
        if (!metafile)
            throw RuntimeError(ErrInvalidPicture);
        return Picture(std::move(metafile));
    }
    return Picture(decodeRaster(bytes));
} catch (const std::bad_alloc &) {
    throw RuntimeError(ErrOutOfMemory);
}

Picture LoadPicture(const QString &path)
try {
    if (path.isEmpty())
        return Picture();
    return LoadPictureFromBytes(readWholeFile(path));
} catch (const std::bad_alloc &) {
    throw RuntimeError(ErrOutOfMemory);
}

} // namespace tervolo
