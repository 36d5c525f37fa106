#include "libs/codecs/szdd.h"
#include "libs/codecs/szdd_window.h"

#include <cstring>
#include <new>

namespace tervolo::szdd {
namespace {

quint32 readLength(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// A prefix of n compressed bytes can never give more than this: the best case
// is a control byte and eight matches of 18 bytes each, 144 out of 17.
qint64 mostExpandedFrom(qint64 compressedBytes) { return compressedBytes * 9; }

// Decodes into out, which has room for exactly `length` bytes. The window is
// not kept as a ring: byte k of the output sits at window position
// (WindowStart + k) mod 4096, so a match at window position p is the output
// byte `distance` behind, and before the output's start lie the blanks the
// window was filled with.
LzError decode(const unsigned char *in, const unsigned char *end, char *out, qint64 length)
{
    qint64 k = 0;
    while (k < length) {
        if (in == end)
            return LzError::ReadError;
        unsigned control = *in++;
        for (int bit = 0; bit < 8 && k < length; ++bit, control >>= 1) {
            if (control & 1) {
                if (in == end)
                    return LzError::ReadError;
                out[k++] = char(*in++);
                continue;
            }
            if (end - in < 2)
                return LzError::ReadError;
            const unsigned position = in[0] | unsigned(in[1] & 0xF0) << 4;
            const qint64 count = std::min<qint64>((in[1] & 0x0F) + MinMatch, length - k);
            in += 2;
            const unsigned here = unsigned(WindowStart + k) & WindowMask;
            // The position being written now still holds the byte of 4096 before.
            const unsigned back = (here - position) & WindowMask;
            const qint64 distance = back ? back : WindowSize;
            if (distance <= k && distance >= count) {
                std::memcpy(out + k, out + k - distance, size_t(count));
                k += count;
                continue;
            }
            // Overlapping runs and reads from the blank-filled start: byte by
            // byte, as each one may be the one just written.
            for (const qint64 stop = k + count; k < stop; ++k)
                out[k] = k >= distance ? out[k - distance] : Blank;
        }
    }
    return LzError::Ok;
}

} // namespace

bool hasSignature(QByteArrayView file)
{
    return file.size() >= qsizetype(sizeof Signature) && std::memcmp(file.data(), Signature, sizeof Signature) == 0;
}

std::optional<Header> readHeader(QByteArrayView file)
{
    if (!hasSignature(file) || file.size() < HeaderSize)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.data());
    return Header{char(bytes[8]), char(bytes[9]), readLength(bytes + 10)};
}

Expanded expand(QByteArrayView file)
{
    if (!hasSignature(file))
        return {LzError::Ok, file.toByteArray()};
    const std::optional<Header> header = readHeader(file);
    if (!header)
        return {LzError::ReadError, {}};
    if (header->mode != ModeA)
        return {LzError::UnknownAlgorithm, {}};
    const qint64 length = header->expandedLength;
    if (length > mostExpandedFrom(file.size() - HeaderSize))
        return {LzError::ReadError, {}};
    Expanded result;
    try {
        result.bytes = QByteArray(qsizetype(length), Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        return {LzError::OutOfMemory, {}};
    }
    const auto *in = reinterpret_cast<const unsigned char *>(file.data());
    result.error = decode(in + HeaderSize, in + file.size(), result.bytes.data(), length);
    if (result.error != LzError::Ok)
        result.bytes.clear();
    return result;
}

} // namespace tervolo::szdd
