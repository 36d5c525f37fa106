#include "libs/imaging/jpeg_decoder.h"

#include "libs/imaging/byte_source.h"
#include "libs/imaging/jpeg_header.h"
#include "libs/imaging/large_image.h"
#include "libs/imaging/orientation.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace tervolo::imaging {
namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE DisplayColorSpace = JCS_EXT_BGRA; // Format_RGB32 in memory, alpha filled with 0xFF
#else
constexpr J_COLOR_SPACE DisplayColorSpace = JCS_EXT_ARGB;
#endif

// libjpeg reports errors through a callback that must not return; it leaves
// through longjmp to the one place that set the jump (see decodeInto).
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    DecodeStatus status = DecodeStatus::Invalid;
};

std::atomic<qint64> scansRead{0};

// libjpeg's input, taken from a byte source a chunk at a time.
struct SourceReader {
    jpeg_source_mgr base;
    ByteSource *source = nullptr;
    // Where the bytes after the buffer start.
    qint64 next = 0;
    bool ended = false;
    // Where the scan under way stood when it first lacked data past the end
    // of the file; scan 0 while none did.
    int missingFromScan = 0;
    JDIMENSION missingFromRow = 0;
};

constexpr qsizetype InputChunk = qsizetype(64) * 1024;

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// libjpeg decodes every block that its scan lacks as a block of nothing,
// mid grey. The first time that happens past the end of the file marks
// where the file stops holding the picture (row by row of blocks, as
// libjpeg counts them in `input_iMCU_row`).
void noteMissingData(j_decompress_ptr info)
{
    auto *reader = reinterpret_cast<SourceReader *>(info->src);
    if (!reader->ended || reader->missingFromScan != 0 || info->input_scan_number < 1)
        return;
    reader->missingFromScan = info->input_scan_number;
    reader->missingFromRow = info->input_iMCU_row;
    // A progressive picture whose later scans are missing has its blocks
    // smoothed into each other, and the grey of those that the first scan
    // lacks would seep into those it holds. libjpeg reads this when the
    // output starts, after every scan has been taken in.
    if (reader->missingFromScan == 1)
        info->do_block_smoothing = FALSE;
}

boolean fillInput(j_decompress_ptr info)
{
    auto *reader = reinterpret_cast<SourceReader *>(info->src);
    const qsizetype length = qsizetype(std::min<qint64>(reader->source->size() - reader->next, InputChunk));
    const uchar *bytes = length > 0 ? reader->source->read(reader->next, length) : nullptr;
    if (!bytes) {
        // The data ended: a warning and an end marker, as libjpeg's own
        // sources do, so that what was decoded is shown.
        static const JOCTET end[] = {0xFF, JPEG_EOI};
        WARNMS(info, JWRN_JPEG_EOF);
        reader->ended = true;
        // A Huffman decoder reads ahead of the blocks it decodes and says
        // itself when it lacks data (see onMessage). An arithmetic one never
        // does: past its data it reads zeros, as at the end of every scan,
        // so the blocks from where it asked beyond the file are taken as
        // lacking (a file whole but for its end marker may lose its last rows).
        if (info->arith_code)
            noteMissingData(info);
        reader->base.next_input_byte = end;
        reader->base.bytes_in_buffer = 2;
        return TRUE;
    }
    reader->base.next_input_byte = bytes;
    reader->base.bytes_in_buffer = std::size_t(length);
    reader->next += length;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto *reader = reinterpret_cast<SourceReader *>(info->src);
    if (count <= 0)
        return;
    if (std::size_t(count) <= reader->base.bytes_in_buffer) {
        reader->base.next_input_byte += count;
        reader->base.bytes_in_buffer -= std::size_t(count);
        return;
    }
    reader->next += qint64(count) - qint64(reader->base.bytes_in_buffer);
    reader->base.bytes_in_buffer = 0;
}

void readFrom(jpeg_decompress_struct &info, SourceReader &reader, ByteSource &source)
{
    reader.source = &source;
    reader.base.init_source = initSource;
    reader.base.fill_input_buffer = fillInput;
    reader.base.skip_input_data = skipInput;
    reader.base.resync_to_restart = jpeg_resync_to_restart;
    reader.base.term_source = termSource;
    reader.base.next_input_byte = nullptr;
    reader.base.bytes_in_buffer = 0;
    info.src = &reader.base;
}

struct Progress {
    jpeg_progress_mgr base;
    const std::atomic_bool *cancel = nullptr;
    int scan = 0;
    qint64 work = 0;
    qint64 budget = 0;
};

// Everything a decode touches lives here, outside the function that sets the
// jump, so a longjmp skips no destructor and leaves no value indeterminate.
struct Session {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    SourceReader reader;
    Progress progress;
    QImage image;
    bool invertedCmyk = false;

    ~Session() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void fail(j_common_ptr info, DecodeStatus status)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    errors->status = status;
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void onError(j_common_ptr info)
{
    fail(info, info->err->msg_code == JERR_OUT_OF_MEMORY ? DecodeStatus::OutOfMemory : DecodeStatus::Invalid);
}

// Warnings (damaged or missing data) are counted, never printed.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    ++info->err->num_warnings;
    // The Huffman decoder needs bits that its data does not hold: a marker
    // in the way, which past the end of the file is the one we made up.
    if (info->err->msg_code == JWRN_HIT_MARKER)
        noteMissingData(reinterpret_cast<j_decompress_ptr>(info));
}

bool cancelled(const std::atomic_bool *cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Called for every row of blocks taken in while the scans are read. Each new
// scan is charged with the blocks it covers, before it is decoded.
void onProgress(j_common_ptr common)
{
    auto *progress = reinterpret_cast<Progress *>(common->progress);
    if (cancelled(progress->cancel))
        fail(common, DecodeStatus::Cancelled);
    auto *info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number == progress->scan)
        return;
    progress->scan = info->input_scan_number;
    for (int i = 0; i < info->comps_in_scan; ++i)
        progress->work += qint64(info->cur_comp_info[i]->width_in_blocks) * info->cur_comp_info[i]->height_in_blocks;
    if (progress->work > progress->budget)
        fail(common, DecodeStatus::Invalid);
}

qint64 totalBlocks(const jpeg_decompress_struct &info)
{
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += qint64(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    return blocks;
}

// The largest DCT reduction (8, 4, 2 or 1) no larger than `reduction`.
unsigned dctReduction(int reduction)
{
    unsigned denominator = 8;
    while (denominator > 1 && int(denominator) > reduction)
        denominator /= 2;
    return denominator;
}

// Adobe writes CMYK inverted (0 = full ink); other writers plainly.
void cmykToRgb32(uchar *row, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        uchar *p = row + 4 * std::ptrdiff_t(x);
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        const auto mix = [k](int v) { return uint((v * k + 127) / 255); };
        reinterpret_cast<quint32 *>(row)[x] = 0xFF000000u | mix(c) << 16 | mix(m) << 8 | mix(y);
    }
}

void readRows(Session &s)
{
    jpeg_decompress_struct &info = s.info;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    while (info.output_scanline < info.output_height) {
        if (cancelled(s.progress.cancel))
            fail(reinterpret_cast<j_common_ptr>(&info), DecodeStatus::Cancelled);
        JSAMPROW rows[16];
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = s.image.scanLine(int(first + i));
        const JDIMENSION read = jpeg_read_scanlines(&info, rows, count);
        if (cmyk)
            for (JDIMENSION i = 0; i < read; ++i)
                cmykToRgb32(rows[i], int(info.output_width), s.invertedCmyk);
    }
}

// Only the first scan reaches every block; where it lacks data the blocks
// hold nothing of the picture, and they show black, from the start of the
// row of blocks where the data ended: libjpeg does not tell how far into
// that row it got, and the block where the data ran out is decoded from
// padding. A later scan cut short leaves each block the coarser data of the
// scans before it (a progressive picture's low frequencies, a luminance
// without its colour): that is shown as decoded.
void blackenWhatTheFileLacks(Session &s)
{
    const jpeg_decompress_struct &info = s.info;
    if (s.reader.missingFromScan != 1)
        return;
#if JPEG_LIB_VERSION >= 70
    const int blockSize = info.min_DCT_v_scaled_size;
#else
    const int blockSize = info.min_DCT_scaled_size;
#endif
    const qint64 first = qint64(s.reader.missingFromRow) * info.max_v_samp_factor * blockSize;
    for (qint64 y = first; y < s.image.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(s.image.scanLine(int(y))), s.image.width(), qRgb(0, 0, 0));
}

// Every libjpeg call happens below the setjmp here.
DecodeStatus decodeInto(Session &s, ByteSource &source, const DecodeRequest &request, int orientation)
{
    if (setjmp(s.errors.jump))
        return s.errors.status;
    jpeg_decompress_struct &info = s.info;
    info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = onError;
    s.errors.base.emit_message = onMessage;
    jpeg_create_decompress(&info);
    readFrom(info, s.reader, source);
    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * info.image_height > request.maxPixels)
        return DecodeStatus::TooLarge;

    const bool fourComponents = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = fourComponents ? JCS_CMYK : DisplayColorSpace;
    s.invertedCmyk = fourComponents && info.saw_Adobe_marker;
    // The box is upright; the frame as stored.
    const QSize box = swapsAxes(orientation) ? request.box.transposed() : request.box;
    info.scale_num = 1;
    info.scale_denom = dctReduction(largestReduction(QSize(int(info.image_width), int(info.image_height)), box));
    jpeg_calc_output_dimensions(&info);
    if (info.output_components != 4)
        return DecodeStatus::Invalid;
    s.image = allocateImage(QSize(int(info.output_width), int(info.output_height)), QImage::Format_RGB32);
    if (s.image.isNull())
        return DecodeStatus::OutOfMemory;

    s.progress.base.progress_monitor = onProgress;
    s.progress.cancel = request.cancel;
    s.progress.budget = MaxScansPerBlock * totalBlocks(info);
    info.progress = &s.progress.base;
    jpeg_start_decompress(&info);
    readRows(s);
    blackenWhatTheFileLacks(s);
    return DecodeStatus::Ok;
}

} // namespace

Decoded decodeJpeg(ByteSource &source, const DecodeRequest &request)
{
    Decoded result;
    const uchar *start = source.read(0, std::min<qint64>(source.size(), 2));
    if (!start || !looksLikeJpeg(QByteArrayView(start, std::min<qint64>(source.size(), 2)))) {
        result.status = DecodeStatus::NotHandled;
        return result;
    }
    // A file whose markers only libjpeg's tolerance gets through still
    // decodes, upright as stored.
    const auto header = probeJpeg(source);
    const int orientation = header ? header->orientation : 1;
    Session session;
    result.status = decodeInto(session, source, request, orientation);
    // Told by libjpeg itself, so the count holds whatever the progress
    // monitor does.
    scansRead.fetch_add(session.info.input_scan_number, std::memory_order_relaxed);
    if (result.status != DecodeStatus::Ok)
        return result;
    result.incomplete = session.errors.base.num_warnings > 0;
    result.naturalSize = QSize(int(session.info.image_width), int(session.info.image_height));
    if (swapsAxes(orientation))
        result.naturalSize.transpose();
    result.image = applyOrientation(std::move(session.image), orientation);
    if (result.image.isNull())
        result.status = DecodeStatus::OutOfMemory;
    return result;
}

Decoded decodeJpeg(QByteArrayView bytes, const DecodeRequest &request)
{
    MemorySource source(bytes);
    return decodeJpeg(source, request);
}

qint64 jpegScansRead() { return scansRead.load(std::memory_order_relaxed); }

} // namespace tervolo::imaging
