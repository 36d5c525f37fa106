/*
 * Builds JPEG fixtures with libjpeg and reads them back so the decoder under test can be checked
 * against known bytes and pixels. encodeJpeg turns a QImage into JPEG bytes in one of several
 * colour layouts, sampling layouts and scan scripts, optionally with an APP1 EXIF segment that
 * exifSegment lays out. bareDecode decodes bytes with libjpeg alone into RGB32, giving a reference
 * picture. photoLike draws a synthetic source, compare measures per-channel differences, and
 * GuardedBytes copies bytes so they end exactly at an unreadable page. Both libjpeg paths send
 * fatal errors to handlers that print and abort.
 */
#include "fixtures.h"

#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tervolo::imaging::test {
namespace {

// Lays out the segment body that follows the APP1 marker: a six-byte identifier, then a TIFF
// header and IFD0, with offsets counted from the start of that header. Every field goes through
// u16 or u32, so one flag switches the byte order of the whole segment. The resolution's value
// lies outside its entry, at 8 header bytes + 2 for the count + 2 entries of 12 bytes + 4 for the
// next-IFD link = 38.
QByteArray exifSegment(int orientation, bool bigEndian)
{
    QByteArray b("Exif\0\0", 6);
    const auto u16 = [&](quint16 v) {
        char out[2];
        bigEndian ? qToBigEndian(v, out) : qToLittleEndian(v, out);
        b.append(out, 2);
    };
    const auto u32 = [&](quint32 v) {
        char out[4];
        bigEndian ? qToBigEndian(v, out) : qToLittleEndian(v, out);
        b.append(out, 4);
    };
    b.append(bigEndian ? "MM" : "II");
    u16(42), u32(8); // TIFF header, IFD0 right behind it
    u16(2);          // two entries: a resolution first, so the search must walk
    // Type 5 is a TIFF RATIONAL of eight bytes, too large for the entry's four-byte value field,
    // so the field holds the offset 38 instead.
    u16(0x011A), u16(5), u32(1), u32(38);
    // Orientation is a SHORT (type 3) with count 1, so it fills the first two bytes of the
    // four-byte value field and the rest is padding.
    u16(0x0112), u16(3), u32(1), u16(quint16(orientation)), u16(0);
    u32(0);          // no next IFD
    u32(72), u32(1); // the resolution's value
    return b;
}

[[noreturn]] void failEncoding(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    // No exception may cross libjpeg's C frames; a fixture that cannot be
    // written is a broken test anyway.
    std::fprintf(stderr, "encoding a fixture failed: %s\n", message);
    std::abort();
}

[[noreturn]] void failDecoding(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "decoding a fixture failed: %s\n", message);
    std::abort();
}

// Rows packed with no padding, with components bytes per pixel and the colour space libjpeg is
// told the input is in.
struct Pixels {
    std::vector<uchar> bytes;
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
};

Pixels pixelsFor(const QImage &image, JpegColours colours)
{
    Pixels p;
    if (colours == JpegColours::Grey) {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        p.components = 1, p.space = JCS_GRAYSCALE;
        // Copies width bytes per row rather than whole scanlines: Grayscale8 lines are padded to
        // four bytes, so a width of 201 has 204-byte lines and a raw copy would shift every later
        // row.
        for (int y = 0; y < grey.height(); ++y)
            p.bytes.insert(p.bytes.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
        return p;
    }
    // Grey has already returned, so every kind but YCbCr is a CMYK one here; their four inks are
    // the R, G, B and A bytes of RGBA8888, while YCbCr takes packed RGB888 and lets libjpeg
    // convert it.
    const bool cmyk = colours != JpegColours::YCbCr;
    const QImage rgba = image.convertToFormat(cmyk ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    p.components = cmyk ? 4 : 3, p.space = cmyk ? JCS_CMYK : JCS_RGB;
    // Adobe's kinds store each ink as 255 minus its value, so an ink of 0 is written as 255; plain
    // CMYK keeps the bytes as they are.
    const bool inverted = colours == JpegColours::AdobeCmyk || colours == JpegColours::AdobeYcck;
    for (int y = 0; y < rgba.height(); ++y)
        for (int i = 0; i < rgba.width() * p.components; ++i)
            p.bytes.push_back(inverted ? uchar(255 - rgba.constScanLine(y)[i]) : rgba.constScanLine(y)[i]);
    return p;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, const JpegOptions &options)
{
    Pixels pixels = pixelsFor(image, options.colours);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failEncoding;
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates the output buffer and grows it while writing; out and outSize are read
    // only after compression finishes, and the buffer is released with free once it has been
    // copied.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    // Input components and colour space must be set before jpeg_set_defaults, which derives the
    // stored colour space and sampling from them; every adjustment below comes after it so the
    // defaults do not overwrite it.
    info.input_components = pixels.components;
    info.in_color_space = pixels.space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    // Converts the CMYK input to YCCK as it is stored.
    if (options.colours == JpegColours::AdobeYcck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // The defaults write an Adobe marker for CMYK; turning it off yields a CMYK file with no
    // marker describing its inks.
    if (options.colours == JpegColours::PlainCmyk)
        info.write_Adobe_marker = FALSE;
    // The defaults sample component 0 at 2x2 against the others; setting it to 1x1 brings every
    // component to full resolution.
    if (!options.halfColour)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    info.arith_code = options.arithmetic;
    if (options.progressive)
        jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> scans;
    // Assigned after jpeg_simple_progression, so this script replaces any progressive one; each
    // entry codes one component over all 64 coefficients at full precision. scan_info only points
    // into the vector, which stays alive until compression ends.
    if (options.scanPerComponent) {
        for (int i = 0; i < info.num_components; ++i)
            scans.push_back({.comps_in_scan = 1, .component_index = {i}, .Ss = 0, .Se = 63, .Ah = 0, .Al = 0});
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // The marker must follow jpeg_start_compress, which writes the start of the file, and must
    // precede the first scanline.
    if (options.orientation > 0) {
        const QByteArray exif = exifSegment(options.orientation, options.bigEndianExif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          unsigned(exif.size()));
    }
    const std::size_t rowBytes = std::size_t(image.width()) * pixels.components;
    while (info.next_scanline < info.image_height) {
        // Rows are contiguous in pixels.bytes: for a 160-pixel-wide RGB picture rowBytes is 480,
        // so row 2 starts at byte 960.
        JSAMPROW row = pixels.bytes.data() + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QImage bareDecode(const QByteArray &bytes, const BareDecode &how)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failDecoding;
    // Warnings, such as those libjpeg emits for data that ends early, are discarded without being
    // printed.
    errors.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()));
    jpeg_read_header(&info, TRUE);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // BGRA bytes on a little-endian machine read as the 32-bit value 0xAARRGGBB, the layout of
    // Format_RGB32; a big-endian machine needs ARGB bytes to get the same value.
    info.out_color_space = JCS_EXT_BGRA;
#else
    info.out_color_space = JCS_EXT_ARGB;
#endif
    info.scale_num = 1;
    // With scale_num at 1, the output is the frame divided by reduction and rounded up; for
    // example, 160x120 at 8 gives 20x15.
    info.scale_denom = unsigned(how.reduction);
    info.do_fancy_upsampling = how.blendColour;
    info.do_block_smoothing = how.smoothBlocks;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // jpeg_finish_decompress is not called; the decoder is destroyed directly, without reading on
    // to the input's end marker.
    jpeg_destroy_decompress(&info);
    return image;
}

QImage photoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // u and v run from 0 up to just under 1, so red rises across the picture, green rises
            // down it, and blue swings between 7 and 247 in diagonal bands.
            const double u = double(x) / size.width(), v = double(y) / size.height();
            line[x] = qRgb(int(255 * u), int(255 * v), int(127 + 120 * std::sin(6 * u + 4 * v)));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(240, 230, 40));
    // Pen width scales with the picture: 8 pixels at a width of 640.
    painter.setPen(QPen(Qt::black, size.width() / 80.0));
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.35, size.height() * 0.45));
    painter.drawLine(QPointF(0, size.height() * 0.8), QPointF(size.width(), size.height() * 0.7));
    return image;
}

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    // Images of different sizes report the worst possible mean and largest, so any threshold check
    // on them fails.
    if (a.size() != b.size())
        return {255, 255};
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Shifts of 0, 8 and 16 pick blue, green and red out of a QRgb; the alpha byte is
            // ignored.
            for (int shift : {0, 8, 16}) {
                const int diff = std::abs(int((la[x] >> shift) & 0xFF) - int((lb[x] >> shift) & 0xFF));
                total += diff;
                d.largest = std::max(d.largest, diff);
            }
        }
    }
    d.mean = double(total) / (3.0 * a.width() * a.height());
    return d;
}

GuardedBytes::GuardedBytes(const QByteArray &bytes)
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    // Rounds the data area up to whole pages and adds one more page as the guard: with 4096-byte
    // pages, 5000 bytes take 8192 plus 4096.
    const std::size_t data = (std::size_t(bytes.size()) + page - 1) / page * page;
    m_length = data + page;
    m_mapping = ::mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_mapping == MAP_FAILED)
        throw std::runtime_error("no memory for guarded bytes");
    auto *base = static_cast<char *>(m_mapping);
    ::mprotect(base + data, page, PROT_NONE);
    // Right-aligns the copy so its last byte sits just before the guard page; in the example above
    // the bytes start at offset 3192. An empty array starts at the guard page itself and views
    // nothing.
    char *start = base + data - bytes.size();
    std::memcpy(start, bytes.constData(), std::size_t(bytes.size()));
    m_view = QByteArrayView(start, bytes.size());
}

// Unmaps the data pages and the guard together; because copying is deleted, each mapping is
// released exactly once.
GuardedBytes::~GuardedBytes() { ::munmap(m_mapping, m_length); }

} // namespace tervolo::imaging::test
