#include "libs/imaging/large_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tervolo::imaging {
namespace {

bool isMapped(const void *address)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void *>(std::uintptr_t(address) & ~(page - 1)), 1, &resident) == 0;
}

// Whether every page of the image's pixels is in memory, found without
// touching them.
bool isMade(const QImage &image)
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    const uchar *bits = image.constBits();
    const std::size_t offset = std::uintptr_t(bits) % page;
    const std::size_t length = offset + std::size_t(image.sizeInBytes());
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (::mincore(const_cast<uchar *>(bits - offset), length, resident.data()) != 0)
        return false;
    return std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; });
}

// A photo, and a window-sized surface of one and a half megabytes.
TEST(LargeImage, PhotosLiveOnHugePageBoundariesAndGoBackToTheSystem)
{
    for (const QSize size : {QSize(4000, 3000), QSize(721, 524)}) {
        SCOPED_TRACE(size.width());
        const uchar *bits = nullptr;
        {
            QImage photo = allocateImage(size, QImage::Format_RGB32);
            ASSERT_FALSE(photo.isNull());
            EXPECT_EQ(photo.bytesPerLine(), size.width() * 4);
            bits = photo.constBits();
            EXPECT_EQ(std::uintptr_t(bits) % (2 << 20), 0u);
            photo.fill(Qt::red);
            // A copy that is changed gets pixels of its own; the original keeps its memory.
            QImage copy = photo;
            copy.setPixel(0, 0, qRgb(0, 0, 255));
            EXPECT_EQ(photo.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(photo.constBits(), bits);
            EXPECT_TRUE(isMapped(bits + qsizetype(photo.bytesPerLine()) * (size.height() - 1)));
        }
        EXPECT_FALSE(isMapped(bits));
    }
}

// The memory of a window's surface is made on another thread while the
// window is built, and handed to the allocation of that size.
TEST(LargeImage, APreparedImageIsMadeBeforeItIsHandedOut)
{
    const QSize window(721, 524), other(1200, 900);
    std::thread([&] { prepareImage(window, QImage::Format_RGB32); }).join();
    // Another size takes fresh memory and leaves the prepared one.
    const QImage fresh = allocateImage(other, QImage::Format_RGB32);
    EXPECT_FALSE(isMade(fresh));
    const QImage surface = allocateImage(window, QImage::Format_RGB32);
    EXPECT_TRUE(isMade(surface));
    EXPECT_EQ(std::uintptr_t(surface.constBits()) % (2 << 20), 0u);
    // Taken once: the next one is fresh again.
    EXPECT_FALSE(isMade(allocateImage(window, QImage::Format_RGB32)));

    // A second preparation replaces the first.
    prepareImage(other, QImage::Format_RGB32);
    prepareImage(window, QImage::Format_RGB32);
    EXPECT_FALSE(isMade(allocateImage(other, QImage::Format_RGB32)));
    EXPECT_TRUE(isMade(allocateImage(window, QImage::Format_RGB32)));

    // Memory that nothing of its size took is given back.
    prepareImage(other, QImage::Format_RGB32);
    dropPreparedImage();
    EXPECT_FALSE(isMade(allocateImage(other, QImage::Format_RGB32)));

    // What the ordinary allocator serves is not prepared.
    prepareImage({16, 16}, QImage::Format_RGB32);
    EXPECT_EQ(allocateImage({16, 16}, QImage::Format_RGB32).size(), QSize(16, 16));
}

TEST(LargeImage, SmallAndImpossibleSizes)
{
    EXPECT_EQ(allocateImage({16, 16}, QImage::Format_RGB32).size(), QSize(16, 16));
    EXPECT_TRUE(allocateImage({0, 10}, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(allocateImage({1 << 30, 1 << 30}, QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace tervolo::imaging
