/*
 * Checks that an image packed with packPicture is recognised by isPackedPicture and unpacks to the
 * same size and pixels, returned premultiplied. It also checks that any byte array other than
 * exactly one whole packed picture unpacks to a null image.
 */
#include "libs/imaging/packed_picture.h"

#include <gtest/gtest.h>

namespace tervolo::imaging {
namespace {

// Makes a transparent image whose top row is opaque red and whose bottom row is half-transparent
// blue, so that both full and partial alpha must survive the round trip. At a height of 1 the blue
// row overwrites the red one.
QImage iconWithEdges(QSize size)
{
    QImage icon(size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int x = 0; x < size.width(); ++x) {
        icon.setPixel(x, 0, qRgba(255, 0, 0, 255));
        icon.setPixel(x, size.height() - 1, qRgba(0, 0, 255, 128));
    }
    return icon;
}

TEST(PackedPicture, KeepsEveryPixelAndItsAlpha)
{
    for (const QSize size : {QSize(1, 1), QSize(16, 16), QSize(13, 25), QSize(64, 3)}) {
        // Labels each size as width * 100 + height, so 13x25 shows as 1325 and 64x3 as 6403.
        SCOPED_TRACE(size.width() * 100 + size.height());
        const QImage icon = iconWithEdges(size);
        const QByteArray packed = packPicture(icon);
        ASSERT_TRUE(isPackedPicture(packed));
        const QImage back = unpackPicture(packed);
        ASSERT_EQ(back.size(), size);
        EXPECT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
        // Unpacking yields premultiplied pixels, so the icon goes through the same conversion
        // before comparing; only then do the half-alpha blue pixels match.
        EXPECT_EQ(back, icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST(PackedPicture, WhatIsNotAWholePackedPictureIsNoPicture)
{
    const QByteArray whole = packPicture(iconWithEdges({16, 16}));
    QByteArray wide = whole;
    wide[4] = char(17); // one more column than the pixels hold
    QByteArray huge = whole;
    // The width reads little-endian from byte 4, so setting byte 6 to 1 adds 65,536 to the 16
    // columns already there.
    huge[6] = char(1); // 65,552 pixels wide
    QByteArray empty = whole.left(12);
    // This is the 12-byte header alone with every width byte zeroed, so it describes no columns at
    // all.
    empty[4] = empty[5] = empty[6] = empty[7] = 0;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", {}},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"the header alone", whole.left(12)},
        {"a row short", whole.chopped(64)},
        {"a byte long", whole + '\0'},
        {"wider than its pixels", wide},
        {"wider than any icon", huge},
        {"no columns", empty},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(unpackPicture(c.bytes).isNull());
    }
    // cases[1] is the PNG signature, which must not even be recognised as a packed picture.
    EXPECT_FALSE(isPackedPicture(cases[1].bytes));
    // A null image packs to no bytes at all.
    EXPECT_TRUE(packPicture(QImage()).isEmpty());
}

} // namespace
} // namespace tervolo::imaging
