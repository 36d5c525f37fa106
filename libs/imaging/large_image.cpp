#include "libs/imaging/large_image.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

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

// Maps the memory and has the kernel make every page of it now, by writing
// to each: the zeroes it hands out are what a fresh mapping reads anyway.
void *mapMade(std::size_t length)
{
    auto *address = static_cast<volatile char *>(mapAligned(length));
    if (!address)
        return nullptr;
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    for (std::size_t at = 0; at < length; at += page)
        address[at] = 0;
    return const_cast<char *>(address);
}

// The memory made ahead for an image of a window that is still being built.
struct Prepared {
    std::size_t length = 0;
    void *address = nullptr;
    // The memory is being made: an allocation of that length waits for it
    // rather than make its own beside it.
    bool making = false;
};

std::mutex preparedLock;
std::condition_variable preparedMade;
Prepared prepared;

// The prepared memory if it has the length asked for.
void *takePrepared(std::size_t length)
{
    std::unique_lock lock(preparedLock);
    preparedMade.wait(lock, [length] { return !prepared.making || prepared.length != length; });
    if (prepared.length != length)
        return nullptr;
    return std::exchange(prepared, Prepared{}).address;
}

struct Layout {
    qint64 bytesPerLine = 0;
    std::size_t length = 0;
    // Whole huge pages; 0 when the ordinary allocator does as well.
    std::size_t rounded = 0;
};

std::optional<Layout> layoutOf(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return std::nullopt;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    Layout layout;
    layout.bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (layout.bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return std::nullopt;
    layout.length = std::size_t(layout.bytesPerLine) * std::size_t(size.height());
    // Below half a huge page the ordinary allocator does as well. Above it
    // one huge page, with what it wastes, still costs far less than the
    // page faults of a few hundred small pages (on virtual machines, where
    // every change to the page tables goes through the hypervisor, tens of
    // milliseconds for a window-sized picture).
    if (layout.length >= HugePage / 2 && layout.bytesPerLine <= std::numeric_limits<int>::max())
        layout.rounded = (layout.length + HugePage - 1) & ~(HugePage - 1);
    return layout;
}

// The byte fresh images are filled with, or -1.
std::atomic_int freshFill{-1};

QImage filled(QImage image)
{
    const int byte = freshFill.load(std::memory_order_relaxed);
    if (byte >= 0 && !image.isNull())
        std::memset(image.bits(), byte, std::size_t(image.sizeInBytes()));
    return image;
}

QImage allocate(QSize size, QImage::Format format)
{
    const std::optional<Layout> layout = layoutOf(size, format);
    if (!layout)
        return {};
    if (layout->rounded == 0)
        return QImage(size, format);
    const std::size_t rounded = layout->rounded;
    const qint64 bytesPerLine = layout->bytesPerLine;
    void *address = takePrepared(rounded);
    if (!address)
        address = mapAligned(rounded);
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

} // namespace

void prepareImage(QSize size, QImage::Format format)
{
    const std::optional<Layout> layout = layoutOf(size, format);
    if (!layout || layout->rounded == 0)
        return;
    Prepared replaced;
    {
        const std::lock_guard lock(preparedLock);
        if (prepared.making)
            return;
        replaced = std::exchange(prepared, Prepared{layout->rounded, nullptr, true});
    }
    if (replaced.address)
        ::munmap(replaced.address, replaced.length);
    void *address = mapMade(layout->rounded);
    {
        const std::lock_guard lock(preparedLock);
        prepared.address = address;
        prepared.making = false;
    }
    preparedMade.notify_all();
}

void dropPreparedImage()
{
    Prepared dropped;
    {
        std::unique_lock lock(preparedLock);
        preparedMade.wait(lock, [] { return !prepared.making; });
        dropped = std::exchange(prepared, Prepared{});
    }
    if (dropped.address)
        ::munmap(dropped.address, dropped.length);
}

QImage allocateImage(QSize size, QImage::Format format) { return filled(allocate(size, format)); }

void fillFreshImages(std::optional<uchar> byte) { freshFill.store(byte ? int(*byte) : -1, std::memory_order_relaxed); }

} // namespace tervolo::imaging
