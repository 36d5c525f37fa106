#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace tervolo::imaging {

// The bytes of a picture as a decoder reads them, a part at a time: from
// memory, or from a file that is never mapped nor held whole. On a virtual
// machine every page of a mapping costs a trip through the hypervisor, and
// for a 36 MB bitmap those trips take longer than reading its rows.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // `length` bytes from `offset` on, valid until the next read; nullptr
    // when they are not all there.
    virtual const uchar *read(qint64 offset, qsizetype length) = 0;
    // Every byte; empty when they could not be read.
    virtual QByteArray all() = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    const uchar *read(qint64 offset, qsizetype length) override;
    QByteArray all() override { return m_bytes.toByteArray(); }

private:
    QByteArrayView m_bytes;
};

// An open file of `size` bytes, read with pread through a buffer of its own.
// A file that another program cuts meanwhile reads short: cut() tells.
class FileSource final : public ByteSource {
public:
    FileSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    qint64 size() const override { return m_size; }
    const uchar *read(qint64 offset, qsizetype length) override;
    QByteArray all() override;
    bool cut() const { return m_cut; }

private:
    bool readInto(uchar *into, qint64 offset, qsizetype length);

    int m_fd;
    qint64 m_size;
    std::unique_ptr<uchar[]> m_buffer;
    qsizetype m_capacity = 0;
    bool m_cut = false;
};

} // namespace tervolo::imaging
