#include "libs/imaging/large_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tervolo::imaging {
namespace {

bool isMapped(const void *address)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void *>(std::uintptr_t(address) & ~(page - 1)), 1, &resident) == 0;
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

TEST(LargeImage, SmallAndImpossibleSizes)
{
    EXPECT_EQ(allocateImage({16, 16}, QImage::Format_RGB32).size(), QSize(16, 16));
    EXPECT_TRUE(allocateImage({0, 10}, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(allocateImage({1 << 30, 1 << 30}, QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace tervolo::imaging
