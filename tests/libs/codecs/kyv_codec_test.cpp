/*
 * Tests for the kyv container. create() stores a header (a length byte, "kyv", a three-character
 * extension and a shifted password) and then the picture bytes, which are rotated when the picture
 * is longer than RotationLength. readHeader() parses and checks that header, decodePicture()
 * undoes the rotation, and changePassword() rewrites only the header. A golden file pins the exact
 * layout, and the other tests trace each rule with small containers built by hand.
 */
#include "libs/codecs/kyv_codec.h"

#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace tervolo::kyv {
namespace {

using test::dataPath;
using test::readFile;

// Distinct bytes, so that a rotation by the wrong amount cannot go unseen.
QByteArray countingBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 256);
    return bytes;
}

const QByteArray GoldenPassword("P\xE4ssword");

TEST(KyvCodec, GoldenFixturePinsTheLayout)
{
    const QByteArray picture = readFile(dataPath(QStringLiteral("kyv/golden.bmp")));
    const QByteArray container = readFile(dataPath(QStringLiteral("kyv/golden.kyv")));
    // The size is checked first, so a changed data file fails here and not as a layout mismatch.
    ASSERT_EQ(picture.size(), 214);

    const Created created = create(picture, "bmp", GoldenPassword);
    ASSERT_EQ(created.fault, CreateFault::Ok);
    EXPECT_EQ(created.container, container);

    const Header header = readHeader(container);
    ASSERT_TRUE(header.isContainer());
    // 15 is 7 fixed bytes plus the 8 bytes of the password.
    EXPECT_EQ(header.length, 15);
    EXPECT_EQ(header.extension, "bmp");
    EXPECT_EQ(header.password, GoldenPassword);
    EXPECT_EQ(decodePicture(container, header), picture);
    // The stored extension is appended to the name given.
    EXPECT_EQ(originalFileName(QStringLiteral("holiday"), header), QStringLiteral("holiday.bmp"));
}

struct LayoutCase {
    qsizetype pictureSize;
    QByteArray password;
    bool rotated;
};

TEST(KyvCodec, CreateThenDecodeGivesTheExactPicture)
{
    // Sizes 0, 1 and exactly RotationLength stay unrotated, and one byte more rotates;
    // MaxPasswordLength NUL bytes is the longest password that is stored.
    const LayoutCase cases[] = {
        {0, "", false},
        {1, "x", false},
        {RotationLength, "", false},
        {RotationLength + 1, "secret", true},
        {5000, QByteArray(MaxPasswordLength, '\0'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pictureSize);
        const QByteArray picture = countingBytes(c.pictureSize);
        const Created created = create(picture, "Jpg", c.password);
        ASSERT_EQ(created.fault, CreateFault::Ok);
        const qsizetype headerLength = FixedHeaderLength + c.password.size();
        ASSERT_EQ(created.container.size(), headerLength + c.pictureSize);
        // The first byte is the header length, the fixed part plus the password.
        EXPECT_EQ(quint8(created.container[0]), headerLength);
        EXPECT_EQ(created.container.mid(1, 6), "kyvJpg");

        const QByteArray stored = created.container.mid(headerLength);
        if (c.rotated) {
            // Rotated means that the first RotationLength bytes moved to the end and the rest
            // moved forward.
            EXPECT_EQ(stored.left(c.pictureSize - RotationLength), picture.mid(RotationLength));
            EXPECT_EQ(stored.right(RotationLength), picture.left(RotationLength));
        } else {
            EXPECT_EQ(stored, picture);
        }

        const Header header = readHeader(created.container);
        ASSERT_TRUE(header.isContainer());
        EXPECT_EQ(header.password, c.password);
        EXPECT_EQ(header.extension, "Jpg");
        EXPECT_EQ(decodePicture(created.container, header), picture);
    }
}

TEST(KyvCodec, PasswordBytesAddTheShiftAndThePosition)
{
    const Created created = create(countingBytes(10), "gif", "AAA");
    ASSERT_EQ(created.fault, CreateFault::Ok);
    // The password starts at byte 7, and each byte is stored plus 7 plus its 1-based position: 'A'
    // is 65, giving 73, 74 and 75.
    EXPECT_EQ(created.container.mid(7, 3), QByteArray("\x49\x4A\x4B"));
}

TEST(KyvCodec, OnlyPasswordsWhoseBytesStayWithin255AreStorable)
{
    // firstUnstorableCharacter gives the 1-based position of the first byte for which byte + 7 +
    // position exceeds 255, or nullopt when every byte fits.
    const std::pair<QByteArray, std::optional<int>> cases[] = {
        {"", std::nullopt},
        {"\xF7", std::nullopt}, // 247 + 7 + 1 = 255
        {"\xF8", 1},            // 256
        {"ab\xF6", 3},          // 246 + 7 + 3 = 256
        {"ab\xF5", std::nullopt},
        {QByteArray(MaxPasswordLength, '\0'), std::nullopt},
        {QByteArray(MaxPasswordLength, '\x01'), MaxPasswordLength},
        {QByteArray(MaxPasswordLength + 1, '\0'), MaxPasswordLength + 1},
        {QByteArray(200, 'a'), 152}, // 97 + 7 + 152 = 256
    };
    // With all bytes \x01 only the last one fails, which places the limit where 1 + 7 +
    // MaxPasswordLength = 256.
    for (const auto &[password, expected] : cases) {
        SCOPED_TRACE(password.size());
        EXPECT_EQ(firstUnstorableCharacter(password), expected);
        // create() refuses exactly the passwords that report a position.
        EXPECT_EQ(create("picture", "bmp", password).fault,
                  expected ? CreateFault::PasswordNotStorable : CreateFault::Ok);
    }
}

TEST(KyvCodec, CreateRefusesContainersAndExtensionsTheReaderWouldMisread)
{
    // An existing container, recognised by its header, cannot be wrapped again.
    const Created fromContainer = create(readFile(dataPath(QStringLiteral("kyv/golden.kyv"))), "kyv", "");
    EXPECT_EQ(fromContainer.fault, CreateFault::SourceIsContainer);
    EXPECT_TRUE(fromContainer.container.isEmpty());
    // An extension must be three alphanumeric bytes: an empty one, two or four bytes, punctuation
    // and a non-ASCII byte are all refused.
    for (const char *extension : {"", "jp", "jpeg", "b.p", "b/p", "b\xE9p"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(create("picture", extension, "").fault, CreateFault::ExtensionNotStorable);
    }
}

struct MalformedCase {
    const char *what;
    QByteArray file;
    HeaderFault fault;
};

TEST(KyvCodec, MalformedHeadersAreNoContainer)
{
    // Fewer than seven bytes is too short, and a header length under 7 or past the file's end is
    // bad; in "password below 0" the bytes 9 and 8 decode to 9 - 7 - 1 = 1 and 8 - 7 - 2 = -1.
    const MalformedCase cases[] = {
        {"empty", "", HeaderFault::TooShort},
        {"six bytes", QByteArray("\x07kyvbm", 6), HeaderFault::TooShort},
        {"no signature", QByteArray("\x07kyxbmpDATA", 11), HeaderFault::NoSignature},
        {"upper-case signature", QByteArray("\x07KYVbmpDATA", 11), HeaderFault::NoSignature},
        {"header length 6", QByteArray("\x06kyvbmpDATA", 11), HeaderFault::BadHeaderLength},
        {"header length 0", QByteArray("\x00kyvbmpDATA", 11), HeaderFault::BadHeaderLength},
        {"header past the end", QByteArray("\x0ckyvbmp\x09\x0a", 9), HeaderFault::BadHeaderLength},
        {"password below 0", QByteArray("\x09kyvbmp\x09\x08P", 10), HeaderFault::PasswordBelowZero},
        {"extension with a slash", QByteArray("\x07kyv../DATA", 11), HeaderFault::ExtensionNotAlphanumeric},
        {"extension with a NUL", QByteArray("\x07kyvbm\0DATA", 11), HeaderFault::ExtensionNotAlphanumeric},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Header header = readHeader(c.file);
        EXPECT_EQ(header.fault, c.fault);
        EXPECT_FALSE(header.isContainer());
        // A header fault also makes changePassword refuse the file as not a container.
        EXPECT_EQ(changePassword(c.file, "new").fault, RekeyFault::NotAContainer);
    }
}

TEST(KyvCodec, HeaderAtTheEndIsAnEmptyPicture)
{
    const QByteArray file("\x08kyvgif\x09", 8); // one password byte: 9 - 7 - 1 = 1
    const Header header = readHeader(file);
    ASSERT_TRUE(header.isContainer());
    EXPECT_EQ(header.password, QByteArray("\x01"));
    EXPECT_TRUE(decodePicture(file, header).isEmpty());
}

TEST(KyvCodec, ChangingThePasswordKeepsTheStoredPicture)
{
    const QByteArray picture = countingBytes(1000);
    const QByteArray original = create(picture, "emf", "a long password").container;
    const Rekeyed shorter = changePassword(original, "short");
    ASSERT_EQ(shorter.fault, RekeyFault::Ok);
    // The container shrinks by the 10 bytes the password lost.
    EXPECT_EQ(shorter.container.size(), original.size() - (15 - 5));
    // 12 and 22 are the two header lengths, 7 plus 5 and 7 plus 15, so everything after them, the
    // stored picture, must be the same.
    EXPECT_EQ(shorter.container.mid(12), original.mid(22));

    const Header header = readHeader(shorter.container);
    ASSERT_TRUE(header.isContainer());
    EXPECT_EQ(header.password, "short");
    EXPECT_EQ(header.extension, "emf");
    EXPECT_EQ(decodePicture(shorter.container, header), picture);

    const Rekeyed emptied = changePassword(shorter.container, "");
    ASSERT_EQ(emptied.fault, RekeyFault::Ok);
    EXPECT_EQ(quint8(emptied.container[0]), FixedHeaderLength);
    // 0xFF + 7 + 1 overflows a byte, so the new password is refused.
    EXPECT_EQ(changePassword(original, "\xFF").fault, RekeyFault::PasswordNotStorable);
}

} // namespace
} // namespace tervolo::kyv
