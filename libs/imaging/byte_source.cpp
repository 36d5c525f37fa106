/*
 * Hands out byte ranges, either as pointers into a held view or through pread into a buffer that
 * FileSource owns and only grows. Both check the range against the stated size first, so a range
 * past the end gives nullptr without any read.
 */
#include "libs/imaging/byte_source.h"

#include <cerrno>
#include <unistd.h>

namespace tervolo::imaging {
namespace {

bool within(qint64 offset, qsizetype length, qint64 size)
{
    // Comparing against size - offset keeps offset + length from overflowing.
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

} // namespace

const uchar *MemorySource::read(qint64 offset, qsizetype length)
{
    if (!within(offset, length, m_bytes.size()))
        return nullptr;
    return reinterpret_cast<const uchar *>(m_bytes.data()) + offset;
}

bool FileSource::readInto(uchar *into, qint64 offset, qsizetype length)
{
    while (length > 0) {
        const ssize_t got = ::pread(m_fd, into, std::size_t(length), off_t(offset));
        // An interrupted call is retried; zero bytes, meaning the file ended before its stated
        // size, or any other error marks the file cut.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_cut = true;
            return false;
        }
        into += got;
        offset += got;
        length -= got;
    }
    return true;
}

const uchar *FileSource::read(qint64 offset, qsizetype length)
{
    if (!within(offset, length, m_size))
        return nullptr;
    // A longer read replaces the buffer, so pointers from earlier reads become invalid.
    if (m_capacity < length) {
        // Read into at once: no need to clear it first.
        m_buffer = std::make_unique_for_overwrite<uchar[]>(std::size_t(length));
        m_capacity = length;
    }
    return readInto(m_buffer.get(), offset, length) ? m_buffer.get() : nullptr;
}

QByteArray FileSource::all()
{
    QByteArray bytes(qsizetype(m_size), Qt::Uninitialized);
    if (!readInto(reinterpret_cast<uchar *>(bytes.data()), 0, bytes.size()))
        return {};
    return bytes;
}

} // namespace tervolo::imaging
