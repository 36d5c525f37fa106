/*
 * Checks the SZDD naming rules, each in its own table. expandedName turns a compressed file name
 * and the head of its content into the expanded name. When no usable stored character is there, it
 * gives the name cut after the dot and a key for the user's answer. assumedExtension maps such a
 * two-letter key to a three-letter extension. compressedName goes the other way and returns the
 * new name with the character that "_" replaced.
 */
#include "libs/codecs/szdd_names.h"

#include "szdd_fixtures.h"

#include <gtest/gtest.h>

namespace tervolo::szdd {
namespace {

using test::szddFile;

// Content without the SZDD signature, so the name stays as it is even though it ends in "_".
const QByteArray NotCompressed = "BM this is a plain bitmap";

// A header with no stream and an expanded length of 0. Only the stored character changes from case
// to case.
QByteArray compressedWith(char letter) { return szddFile({}, 0, letter); }

// One expandedName case: head is the content start passed along with the name. name is the
// expected result, which ends at the dot whenever key is set.
struct NameCase {
    const char *fileName;
    QByteArray head;
    const char *name;
    const char *key; // nullptr: the name is complete
};

TEST(SzddNames, ExpandedNames)
{
    // The stored character keeps its own case while the name keeps its own, so "Photo.bM_" with
    // 'P' gives "Photo.bMP". The characters 0, '/', '.' and 0xE9, and a head cut after eight
    // bytes, all count as no usable character. "photo.b_" with 'm' still asks, with key "BM",
    // instead of completing the name.
    const NameCase cases[] = {
        {"photo.bm_", compressedWith('p'), "photo.bmp", nullptr},
        {"PHOTO.BM_", compressedWith('p'), "PHOTO.BMP", nullptr},
        {"photo.BM_", compressedWith('p'), "photo.BMP", nullptr},
        {"Photo.bM_", compressedWith('P'), "Photo.bMP", nullptr},
        {"photo.jp_", compressedWith('G'), "photo.jpg", nullptr},
        {"scan.12_", compressedWith('3'), "scan.123", nullptr},
        {"my.photo.gi_", compressedWith('f'), "my.photo.gif", nullptr},
        // Without a usable stored character the "_" goes and the short
        // extension waits for the user's answer.
        {"photo.bm_", compressedWith(0), "photo.", "BM"},
        {"photo.xy_", compressedWith(0), "photo.", "XY"},
        {"vault.ky_", compressedWith(0), "vault.", "KY"},
        {"photo.bm_", compressedWith('/'), "photo.", "BM"},
        {"photo.bm_", compressedWith('.'), "photo.", "BM"},
        {"photo.bm_", compressedWith(char(0xE9)), "photo.", "BM"},
        {"photo.bm_", QByteArray("SZDD\x88\xF0\x27\x33", 8), "photo.", "BM"},
        // mscompress appends "_" and stores nothing.
        {"photo.bmp_", compressedWith(0), "photo.bmp", nullptr},
        {"photo.b_", compressedWith('m'), "photo.", "BM"},
        // Not compressed: the name stays, the content is copied as it is.
        {"photo.bm_", NotCompressed, "photo.bm_", nullptr},
        {"photo.bmp", compressedWith('x'), "photo.bmp", nullptr},
        {"README", compressedWith('x'), "README", nullptr},
        {"README_", compressedWith('x'), "README_", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName);
        // QString::fromLatin1 of a null pointer gives an empty string. So every complete name must
        // come back with an empty key, and needsExtension must be false.
        const ExpandedName expanded = expandedName(QString::fromLatin1(c.fileName), c.head);
        EXPECT_EQ(expanded.name, QString::fromLatin1(c.name));
        EXPECT_EQ(expanded.needsExtension, c.key != nullptr);
        EXPECT_EQ(expanded.key, QString::fromLatin1(c.key));
    }
}

// Keys match without regard to case ("bm" gives "BMP"), and the extensions come back in upper
// case. An unknown key, an empty key, a one-letter key and a three-letter key all give nothing.
TEST(SzddNames, AssumedExtensions)
{
    const std::pair<const char *, const char *> cases[] = {
        {"BM", "BMP"}, {"GI", "GIF"}, {"JP", "JPG"},   {"WM", "WMF"}, {"EM", "EMF"},  {"IC", "ICO"},    {"CU", "CUR"},
        {"KY", "KYV"}, {"bm", "BMP"}, {"XY", nullptr}, {"", nullptr}, {"B", nullptr}, {"BMP", nullptr},
    };
    for (const auto &[key, extension] : cases) {
        SCOPED_TRACE(key);
        const std::optional<QString> assumed = assumedExtension(QString::fromLatin1(key));
        // ASSERT, so that *assumed is never read from an empty optional.
        ASSERT_EQ(assumed.has_value(), extension != nullptr);
        if (extension) {
            EXPECT_EQ(*assumed, QString::fromLatin1(extension));
        }
    }
}

// The last character of the last extension becomes "_" and is kept, as "a.b.gif" gives "a.b.gi_"
// with 'f'. No extension, an empty one, one already ending in "_", or one ending in '-' or a
// non-ASCII letter gives nullopt.
TEST(SzddNames, CompressedNames)
{
    const std::pair<QString, std::optional<CompressedName>> cases[] = {
        {QStringLiteral("photo.bmp"), CompressedName{QStringLiteral("photo.bm_"), 'p'}},
        {QStringLiteral("PHOTO.JPG"), CompressedName{QStringLiteral("PHOTO.JP_"), 'G'}},
        {QStringLiteral("a.b.gif"), CompressedName{QStringLiteral("a.b.gi_"), 'f'}},
        {QStringLiteral("scan.123"), CompressedName{QStringLiteral("scan.12_"), '3'}},
        {QStringLiteral(".x"), CompressedName{QStringLiteral("._"), 'x'}},
        {QStringLiteral("photo"), std::nullopt},
        {QStringLiteral("photo."), std::nullopt},
        {QStringLiteral("photo.bm_"), std::nullopt},
        {QStringLiteral("photo.bm-"), std::nullopt},
        {QStringLiteral("photo.bm\u00E9"), std::nullopt},
    };
    for (const auto &[fileName, expected] : cases) {
        SCOPED_TRACE(fileName.toStdString());
        const std::optional<CompressedName> name = compressedName(fileName);
        // ASSERT, so that expected-> is only read when both sides hold a value.
        ASSERT_EQ(name.has_value(), expected.has_value());
        if (name) {
            EXPECT_EQ(name->name, expected->name);
            EXPECT_EQ(name->replacedCharacter, expected->replacedCharacter);
        }
    }
}

} // namespace
} // namespace tervolo::szdd
