#include "platform/picture/picture_loader.h"

#include "libs/imaging/bmp_reader.h"
#include "libs/imaging/byte_source.h"
#include "libs/imaging/jpeg_decoder.h"
#include "libs/imaging/jpeg_header.h"
#include "libs/metafile/metafile.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/text_codec.h"
#include "platform/picture/picture_header.h"
#include "platform/picture/plugin_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// What the forms runtime's loader accepted and the general road reads (JPEG
// has a road of its own); anything else is no picture here.
bool isShownFormat(const QByteArray &format)
{
    static const QByteArrayList shown = {"bmp", "dib", "ico", "cur", "gif"};
    return shown.contains(format.toLower());
}

std::atomic_int decodeCount{0};

// The other kinds tell their size in their first bytes.
QSize declaredSize(imaging::ByteSource &source, bool jpeg)
{
    if (jpeg) {
        const auto header = imaging::probeJpeg(source);
        return header ? header->storedSize : QSize();
    }
    const qsizetype length = qsizetype(std::min<qint64>(source.size(), 64));
    const uchar *head = source.read(0, length);
    return head ? declaredPictureSize(QByteArray::fromRawData(reinterpret_cast<const char *>(head), length)) : QSize();
}

// Whether a picture would be decoded into more bytes than `maxBytes`, told
// from its header: the reduction the box allows, taken in the halves that
// the JPEG decoder takes, never underestimates.
bool decodesBeyond(imaging::ByteSource &source, bool jpeg, const PictureRequest &request, qint64 maxBytes)
{
    if (maxBytes <= 0)
        return false;
    const QSize declared = declaredSize(source, jpeg);
    if (declared.isEmpty())
        return false;
    const int most = std::min(imaging::largestReduction(declared, QSize(request.maxWidth, request.maxHeight)), 8);
    int reduction = 1;
    while (reduction * 2 <= most)
        reduction *= 2;
    const qint64 width = (declared.width() + reduction - 1) / reduction;
    const qint64 height = (declared.height() + reduction - 1) / reduction;
    return width * height * 4 > maxBytes;
}

// No picture the loader accepts needs more bytes than its pixels take
// uncompressed; a larger file is refused before it is read.
constexpr qint64 MaxPictureFileBytes = MaxPicturePixels * 4 + 64LL * 1024 * 1024;

// What tells a file's contents apart from what it held when a picture was
// read from it, for decoding it again later.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Opens a regular file for reading, refusing what no picture can be.
FileIdentity openPictureFile(const QString &path, QFile &file)
{
    const QByteArray name = toNativeName(path);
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError(ErrPathFileAccess);
    }
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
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

// The rows that a cut bitmap does not hold show black, also where Qt's
// reader cleared them to the palette's first colour (as it does for 4 bits a
// pixel) or kept the part of a row that it read.
void blackenRowsNotHeld(QImage &image, const std::optional<imaging::BmpRows> &held)
{
    if (!held || held->height != image.height() || held->count == held->height)
        return;
    const QRgb black = 0xFF000000u;
    for (int y = 0; y < image.height(); ++y)
        if (y < held->first || y >= held->first + held->count)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), image.width(), black);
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
    int index = 0;
    if ((reader.format() == "ico" || reader.format() == "cur") && reader.imageCount() > 1) {
        index = largestImage(reader);
        reader.jumpToImage(index);
    }
    const QSize fromHeader = declaredPictureSize(bytes);
    const QSize declared = fromHeader.isValid() ? fromHeader : reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxPicturePixels)
        throw RuntimeError(ErrOutOfMemory);
    // Qt's bitmap reader makes the picture of a top-down bitmap itself and
    // leaves it uncleared; read upside down, it fills the black one it is
    // given.
    const std::optional<QByteArray> upsideDown = imaging::bmpUpsideDown(bytes);
    const std::optional<imaging::BmpRows> held = imaging::bmpRowsHeld(bytes);
    QImage image = readThroughPlugin(upsideDown.value_or(bytes), reader.format(), index,
                                     held ? Unwritten::WholeRowsOnly : Unwritten::AnyPixel);
    if (image.isNull())
        throw RuntimeError(ErrInvalidPicture);
    if (upsideDown)
        image.mirror(false, true);
    const QImage::Format fast = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != fast)
        image.convertTo(fast);
    if (image.isNull())
        throw RuntimeError(ErrOutOfMemory);
    blackenRowsNotHeld(image, held);
    return image;
}

void throwUnlessDecoded(imaging::DecodeStatus status)
{
    switch (status) {
    case imaging::DecodeStatus::Ok: return;
    case imaging::DecodeStatus::TooLarge:
    case imaging::DecodeStatus::OutOfMemory: throw RuntimeError(ErrOutOfMemory);
    default: throw RuntimeError(ErrInvalidPicture);
    }
}

// `owned` holds the source's bytes when the caller has them in an array
// already; roads that need every byte read them otherwise. A picture decoded
// reduced gets `redecode` for the pixels it lacks. nullopt only for a picture
// that needs an image plugin when `roads` leaves them out, or one beyond the
// limits.
std::optional<Picture> decodePicture(imaging::ByteSource &source, const QByteArray *owned,
                                     const PictureRequest &request, const Picture::Redecode &redecode, LoadRoads roads,
                                     const LoadLimits &limits)
{
    if (source.size() == 0)
        throw RuntimeError(ErrInvalidPicture);
    const auto allBytes = [&] {
        QByteArray bytes = owned ? *owned : source.all();
        if (bytes.isEmpty())
            throw RuntimeError(ErrPathFileAccess);
        return bytes;
    };
    const qsizetype headSize = qsizetype(qMin<qint64>(source.size(), 256));
    const uchar *head = source.read(0, headSize);
    if (!head)
        throw RuntimeError(ErrPathFileAccess);
    const bool jpeg = imaging::looksLikeJpeg(QByteArrayView(head, headSize));
    if (Metafile::looksLikeMetafile(QByteArray(reinterpret_cast<const char *>(head), headSize))) {
        ++decodeCount;
        auto metafile = Metafile::parse(allBytes());
        if (!metafile)
            throw RuntimeError(ErrInvalidPicture);
        return Picture(std::move(metafile));
    }
    if (decodesBeyond(source, jpeg, request, limits.maxPixelBytes))
        return std::nullopt;
    imaging::DecodeRequest wanted;
    wanted.box = QSize(qMax(request.maxWidth, 0), qMax(request.maxHeight, 0));
    wanted.maxPixels = MaxPicturePixels;
    wanted.cancel = limits.cancel;
    if (jpeg) {
        ++decodeCount;
        imaging::Decoded decoded = imaging::decodeJpeg(source, wanted);
        throwUnlessDecoded(decoded.status);
        return Picture(std::move(decoded.image), decoded.naturalSize, redecode);
    }
    imaging::Decoded bmp = imaging::decodeBmp(source, wanted);
    if (bmp.status != imaging::DecodeStatus::NotHandled)
        ++decodeCount;
    if (bmp.status == imaging::DecodeStatus::Ok)
        return Picture(std::move(bmp.image), bmp.naturalSize, redecode);
    // Other bitmaps, and those whose rows run past the end of the file (shown
    // as far as they go, black beyond), take the general road.
    if (bmp.status == imaging::DecodeStatus::TooLarge || bmp.status == imaging::DecodeStatus::OutOfMemory)
        throwUnlessDecoded(bmp.status);
    if (roads == LoadRoads::OwnOnly)
        return std::nullopt;
    if (bmp.status == imaging::DecodeStatus::NotHandled)
        ++decodeCount;
    return Picture(decodeRaster(allBytes()));
}

// The pixels of a later, larger decode; a null image for any failure, so
// the picture keeps the pixels it has.
QImage pixelsOf(const std::function<Picture()> &load)
{
    try {
        return load().raster();
    } catch (const RuntimeError &) {
        return {};
    } catch (const std::bad_alloc &) {
        return {};
    }
}

std::optional<Picture> loadFile(const QString &path, const PictureRequest &request, const FileIdentity *expected,
                                LoadRoads roads, const LoadLimits &limits = {});

// A file is read again only while it holds what it held: a picture the user
// replaced meanwhile is not mixed into the one on show.
Picture::Redecode fileRedecode(const QString &path, const FileIdentity &identity)
{
    return [=](QSize box) {
        return pixelsOf([&] {
            return *loadFile(path, PictureRequest{box.width(), box.height()}, &identity, LoadRoads::All);
        });
    };
}

std::optional<Picture> loadFile(const QString &path, const PictureRequest &request, const FileIdentity *expected,
                                LoadRoads roads, const LoadLimits &limits)
{
    QFile file;
    const FileIdentity identity = openPictureFile(path, file);
    if (expected && !(identity == *expected))
        throw RuntimeError(ErrPathFileAccess);
    const Picture::Redecode redecode = fileRedecode(path, identity);
    imaging::FileSource source(file.handle(), identity.size);
    // A file that another program cut while it was read is told as changed,
    // not shown half made up.
    try {
        std::optional<Picture> picture = decodePicture(source, nullptr, request, redecode, roads, limits);
        if (source.cut())
            throw RuntimeError(ErrPathFileAccess);
        return picture;
    } catch (const RuntimeError &) {
        if (source.cut())
            throw RuntimeError(ErrPathFileAccess);
        throw;
    }
}

} // namespace

void limitPictureReaders()
{
    // The allocation limit backs up the size check for readers that cannot
    // tell the size in advance (MB, 4 bytes a pixel, some room for rows).
    static const bool limited = [] {
        QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024LL * 1024)) + 64);
        return true;
    }();
    Q_UNUSED(limited);
}

Picture LoadPictureFromBytes(const QByteArray &bytes, const PictureRequest &request)
try {
    // Bytes from memory (a container's picture) are kept for as long as the
    // picture may need more pixels from them.
    const Picture::Redecode redecode = [bytes](QSize box) {
        return pixelsOf([&] { return LoadPictureFromBytes(bytes, PictureRequest{box.width(), box.height()}); });
    };
    imaging::MemorySource source(bytes);
    return *decodePicture(source, &bytes, request, redecode, LoadRoads::All, {});
} catch (const std::bad_alloc &) {
    throw RuntimeError(ErrOutOfMemory);
}

Picture LoadPicture(const QString &path, const PictureRequest &request)
{
    return *LoadPicture(path, request, LoadRoads::All);
}

std::optional<Picture> LoadPicture(const QString &path, const PictureRequest &request, LoadRoads roads,
                                   const LoadLimits &limits)
try {
    if (path.isEmpty())
        return Picture();
    return loadFile(path, request, nullptr, roads, limits);
} catch (const std::bad_alloc &) {
    throw RuntimeError(ErrOutOfMemory);
}

int picturesDecoded() { return decodeCount.load(); }

} // namespace tervolo
