#pragma once

#include <QtGlobal>

#include <cstring>

namespace tervolo::metafile {

// Little-endian cursor over a byte range that can never read outside it. A
// read past the end marks the reader failed and yields zeros from then on, so
// a record handler can read all its fields and check ok() once at the end.
class Reader {
public:
    Reader() = default;
    Reader(const uchar *data, qsizetype size) : m_data(data), m_size(size < 0 ? 0 : size) {}

    bool ok() const { return m_ok; }
    void fail()
    {
        m_ok = false;
        m_pos = m_size;
    }
    qsizetype size() const { return m_size; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool has(qint64 count) const { return count >= 0 && count <= remaining(); }
    const uchar *data() const { return m_data; }

    void seek(qint64 offset)
    {
        if (offset < 0 || offset > m_size)
            fail();
        else
            m_pos = static_cast<qsizetype>(offset);
    }
    void skip(qint64 count) { seek(m_pos + count); }

    // A reader over [offset, offset + count) of this one; failed when the
    // range does not lie inside, which also marks this reader failed.
    Reader sub(qint64 offset, qint64 count)
    {
        if (offset < 0 || count < 0 || offset > m_size || count > m_size - offset) {
            fail();
            Reader broken;
            broken.fail();
            return broken;
        }
        return Reader(m_data + offset, static_cast<qsizetype>(count));
    }
    // The rest of the range from the current position.
    Reader rest() const { return Reader(m_data + m_pos, remaining()); }

    quint8 u8() { return static_cast<quint8>(take(1)); }
    quint16 u16() { return static_cast<quint16>(take(2)); }
    qint16 i16() { return static_cast<qint16>(take(2)); }
    quint32 u32() { return static_cast<quint32>(take(4)); }
    qint32 i32() { return static_cast<qint32>(take(4)); }
    float f32()
    {
        const quint32 bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Pointer to count bytes at the current position (advancing past them),
    // or nullptr when they are not all there.
    const uchar *bytes(qint64 count)
    {
        if (!has(count)) {
            fail();
            return nullptr;
        }
        const uchar *p = m_data + m_pos;
        m_pos += static_cast<qsizetype>(count);
        return p;
    }

private:
    quint64 take(int count)
    {
        if (!has(count)) {
            fail();
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < count; ++i)
            value |= quint64(m_data[m_pos + i]) << (8 * i);
        m_pos += count;
        return value;
    }

    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace tervolo::metafile
