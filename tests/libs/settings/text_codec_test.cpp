/*
 * Checks that a file name given as raw bytes survives fromNativeName then toNativeName unchanged.
 * Invalid UTF-8 is flagged as foreign, and the displayed form shows one U+FFFD for each byte it
 * cannot decode.
 */
#include "libs/settings/text_codec.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
    bool foreign;
    QString shown;
};

TEST(NativeNames, EveryNameComesBackAsItsBytes)
{
    const NameCase cases[] = {
        {"ASCII", "photo 1.jpg", false, QStringLiteral("photo 1.jpg")},
        {"UTF-8", "caf\xc3\xa9 \xe5\x86\x99.jpg", false, QString::fromUtf8("café 写.jpg")},
        {"emoji", "\xf0\x9f\x92\x80.jpg", false, QString::fromUtf8("💀.jpg")},
        {"byte order mark",
         "\xef\xbb\xbf"
         "a.jpg",
         false, QChar(0xFEFF) + QStringLiteral("a.jpg")},
        {"Latin-1", "caf\xe9.jpg", true, QString::fromUtf8("caf\xef\xbf\xbd.jpg")},
        {"cut sequence", "a\xe5\x86.jpg", true, QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd.jpg")},
        {"overlong slash", "a\xc0\xaf.jpg", true, QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd.jpg")},
        {"encoded surrogate", "\xed\xa0\x80.jpg", true, QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.jpg")},
        {"foreign byte after an emoji", "\xf0\x9f\x92\x80\xff", true, QString::fromUtf8("💀\xef\xbf\xbd")},
    };
    // "cut sequence" has two bad bytes and shows two replacement characters; "encoded surrogate"
    // has three and shows three.
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = fromNativeName(c.bytes);
        EXPECT_EQ(toNativeName(text), c.bytes);
        EXPECT_EQ(hasForeignBytes(text), c.foreign);
        EXPECT_EQ(displayedName(text), c.shown);
    }
    // Names differing only in a foreign byte must give different texts, or toNativeName could not
    // return each its own bytes.
    EXPECT_NE(fromNativeName("caf\xe9.jpg"), fromNativeName("caf\xe8.jpg")) << "two names, two texts";
}

} // namespace
} // namespace tervolo
