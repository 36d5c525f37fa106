#include "libs/imaging/large_image.h"

#include <cstdint>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace tervolo::imaging {
namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

struct Mapping {
    void *address;
    std::size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

// Maps `length` bytes starting on a huge-page boundary: map one huge page
// more than needed and give back the unaligned head and the tail.
void *mapAligned(std::size_t length)
{
    const std::size_t padded = length + HugePage;
    void *raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const std::size_t head = (HugePage - reinterpret_cast<std::uintptr_t>(raw) % HugePage) % HugePage;
    if (head > 0)
        ::munmap(raw, head);
    char *const address = static_cast<char *>(raw) + head;
    const std::size_t tail = padded - head - length;
    if (tail > 0)
        ::munmap(address + length, tail);
    ::madvise(address, length, MADV_HUGEPAGE);
    return address;
}

} // namespace

QImage allocateImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return {};
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(size.height());
    // Below half a huge page the ordinary allocator does as well. Above it
    // one huge page, with what it wastes, still costs far less than the
    // page faults of a few hundred small pages (on virtual machines, where
    // every change to the page tables goes through the hypervisor, tens of
    // milliseconds for a window-sized picture).
    if (length < HugePage / 2 || bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    const std::size_t rounded = (length + HugePage - 1) & ~(HugePage - 1);
    void *address = mapAligned(rounded);
    if (!address)
        return {};
    auto *mapping = new (std::nothrow) Mapping{address, rounded};
    if (!mapping) {
        ::munmap(address, rounded);
        return {};
    }
    return QImage(static_cast<uchar *>(address), size.width(), size.height(), qsizetype(bytesPerLine), format, unmap,
                  mapping);
}

} // namespace tervolo::imaging
