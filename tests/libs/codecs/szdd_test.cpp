/*
 * Tests the SZDD expander and compressor. StreamBuilder writes LZ streams of literals and window
 * matches by hand. referenceExpand decodes them with a plain ring buffer, and szddFile wraps a
 * stream in a header with its declared length, stored character and mode. Each hand-built stream
 * is checked against both referenceExpand and expand, so a wrong builder shows apart from a wrong
 * expander. The compressor tests read their own header back with readHeader and round-trip the
 * output through both decoders.
 */
#include "libs/codecs/szdd.h"

#include "szdd_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace tervolo::szdd {
namespace {

using test::photoLikeBytes;
using test::randomBytes;
using test::referenceExpand;
using test::StreamBuilder;
using test::szddFile;

// The window is 4096 bytes long, so the first byte lands at 4080. Positions never written hold
// blanks, which is why matches into them yield spaces.
constexpr unsigned Start = 4096 - 16; // where the first byte goes in the window

struct DecodeCase {
    const char *what;
    QByteArray stream;
    QByteArray expanded;
};

TEST(SzddExpand, HandWrittenStreams)
{
    const QByteArray letters = "ABCDEFGHIJKLMNOPQRST";
    // For the blank-window case: "AB" sits at 4080 and 4081. match(Start, 4) copies byte by byte,
    // reading 4082 and 4083 just after writing them, which gives "ABAB". match(0, 3) then reads
    // untouched positions and gives three blanks. The lengths 3 and 18 are the shortest and
    // longest a match can take.
    const DecodeCase cases[] = {
        {"literals over three control bytes", StreamBuilder().literals(letters).stream(), letters},
        {"match into the blank window", StreamBuilder().literals("AB").match(Start, 4).match(0, 3).stream(),
         "ABABAB   "},
        {"blanks ahead of the writing position", StreamBuilder().literals("xy").match(Start + 10, 5).stream(),
         "xy     "},
        {"overlapping run", StreamBuilder().literals("A").match(Start, 18).stream(), QByteArray(19, 'A')},
        {"shortest and longest lengths", StreamBuilder().literals("abc").match(Start, 3).match(Start, 18).stream(),
         "abcabc" + QByteArray("abcabcabcabcabcabc")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(referenceExpand(c.stream), c.expanded);
        // The declared length is exactly the expected size, so expand stops right at the end of
        // the stream's output.
        const Expanded result = expand(szddFile(c.stream, quint32(c.expanded.size())));
        EXPECT_EQ(result.error, LzError::Ok);
        EXPECT_EQ(result.bytes, c.expanded);
    }
}

TEST(SzddExpand, MatchesFollowTheWindowPastItsWrap)
{
    // 4200 literals go round the window more than once: position 38 then
    // holds byte 4150 and position 4085 byte 4101, not the bytes first
    // written there.
    const QByteArray literals = randomBytes(4200, 1);
    const QByteArray stream = StreamBuilder().literals(literals).match(38, 18).match(4085, 10).stream();
    const QByteArray expected = literals + literals.mid(4150, 18) + literals.mid(4101, 10);
    ASSERT_EQ(referenceExpand(stream), expected);
    const Expanded result = expand(szddFile(stream, quint32(expected.size())));
    EXPECT_EQ(result.error, LzError::Ok);
    EXPECT_EQ(result.bytes, expected);
}

// The fixed seed repeats the same 40 streams on every run. Each of up to 2999 items is a one-byte
// literal a third of the time, and otherwise a match at any window position with a length from 3
// to 18.
TEST(SzddExpand, AgreesWithThePlainRingOnRandomStreams)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        StreamBuilder builder;
        const int items = int(random() % 3000);
        for (int i = 0; i < items; ++i) {
            if (random() % 3 == 0)
                builder.literals(QByteArray(1, char(random())));
            else
                builder.match(random() & 4095, int(3 + random() % 16));
        }
        const QByteArray expected = referenceExpand(builder.stream());
        const Expanded result = expand(szddFile(builder.stream(), quint32(expected.size())));
        // ASSERT stops at the first failing round and prints its number, so one bad stream does
        // not flood the output.
        ASSERT_EQ(result.error, LzError::Ok) << round;
        ASSERT_EQ(result.bytes, expected) << round;
    }
}

// The stream yields 20 bytes. Declaring 15 cuts the output there, and declaring 20 ignores
// whatever follows the stream.
TEST(SzddExpand, StopsAtTheDeclaredLength)
{
    // The ten digits sit at 4080 to 4089, and match(Start, 10) repeats them.
    const QByteArray stream = StreamBuilder().literals("0123456789").match(Start, 10).stream();
    const Expanded shortened = expand(szddFile(stream, 15));
    EXPECT_EQ(shortened.error, LzError::Ok);
    EXPECT_EQ(shortened.bytes, "012345678901234");

    const Expanded trailing = expand(szddFile(stream + "garbage after the stream", 20));
    EXPECT_EQ(trailing.error, LzError::Ok);
    EXPECT_EQ(trailing.bytes, "01234567890123456789");
}

// Cuts fall inside the header, at its exact end, one byte into the stream, halfway through, and
// one or two bytes short of the end. Each must fail with ReadError and hand back no bytes at all,
// not a partial result.
TEST(SzddExpand, CutStreamsFailWithReadError)
{
    const QByteArray content = photoLikeBytes(20000, 3);
    const QByteArray whole = *compress(content, 'p');
    ASSERT_EQ(expand(whole).bytes, content);
    for (const qsizetype cut : {qsizetype(9), qsizetype(13), HeaderSize, HeaderSize + 1, whole.size() / 2,
                                whole.size() - 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        const Expanded result = expand(whole.left(cut));
        EXPECT_EQ(result.error, LzError::ReadError);
        EXPECT_TRUE(result.bytes.isEmpty());
    }
    // A declared length that the stream could never reach is refused before
    // anything is allocated for it.
    EXPECT_EQ(expand(szddFile("\xFF"
                              "abcdefgh",
                              0xFFFFFFFF))
                  .error,
              LzError::ReadError);
}

// Anything without the whole signature, including an empty file, the four letters alone, and the
// signature with its last byte changed, comes back unchanged with Ok.
TEST(SzddExpand, FilesWithoutTheSignatureAreCopiedUnchanged)
{
    const QByteArray notCompressed[] = {
        "",
        "SZDD",
        "SZDD\x88\xF0\x27\x34 almost the signature",
        "plain text that is no SZDD file",
    };
    for (const QByteArray &file : notCompressed) {
        SCOPED_TRACE(file.toStdString());
        const Expanded result = expand(file);
        EXPECT_EQ(result.error, LzError::Ok);
        EXPECT_EQ(result.bytes, file);
    }
}

// Only mode 'A' is expanded; the compressor's header carries 'A'.
TEST(SzddExpand, OtherModesAreAnUnknownAlgorithm)
{
    const QByteArray stream = StreamBuilder().literals("abc").stream();
    for (const char mode : {'B', 'a', '\0'}) {
        const Expanded result = expand(szddFile(stream, 3, 'p', mode));
        EXPECT_EQ(result.error, LzError::UnknownAlgorithm) << int(mode);
        // The numeric value is pinned as well, so LzError::UnknownAlgorithm must stay -8.
        EXPECT_EQ(int(result.error), -8);
    }
}

// The sizes 4095, 4096 and 4097 sit around the window length. Each result is checked through
// readHeader, through referenceExpand on the bytes after the header, and through expand.
TEST(SzddCompress, RoundTripsAndHeader)
{
    const std::pair<const char *, QByteArray> contents[] = {
        {"empty", {}},
        {"one byte", "x"},
        {"4095 bytes", randomBytes(4095, 11)},
        {"4096 bytes", randomBytes(4096, 12)},
        {"4097 bytes", randomBytes(4097, 13)},
        {"100 KB random", randomBytes(100 * 1024, 14)},
        {"5000 equal bytes", QByteArray(5000, 'q')},
        {"5000 blanks", QByteArray(5000, ' ')},
        {"photo-like", photoLikeBytes(300 * 1024, 15)},
    };
    for (const auto &[what, content] : contents) {
        SCOPED_TRACE(what);
        const std::optional<QByteArray> compressed = compress(content, 'p');
        ASSERT_TRUE(compressed);
        const std::optional<Header> header = readHeader(*compressed);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->mode, 'A');
        EXPECT_EQ(header->replacedCharacter, 'p');
        EXPECT_EQ(header->expandedLength, quint32(content.size()));
        EXPECT_EQ(referenceExpand(compressed->mid(HeaderSize)), content);
        const Expanded expanded = expand(*compressed);
        EXPECT_EQ(expanded.error, LzError::Ok);
        EXPECT_EQ(expanded.bytes, content);
        // Random bytes cost at most a control byte per eight.
        EXPECT_LE(compressed->size(), HeaderSize + content.size() + (content.size() + 7) / 8);
    }
}

TEST(SzddCompress, RepeatsShrink)
{
    // Eighteen bytes per two-byte match, a control byte per eight matches.
    EXPECT_LT(compress(QByteArray(5000, 'q'), 'p')->size(), 620);
    EXPECT_LT(compress(QByteArray(5000, ' '), 'p')->size(), 620);
    const QByteArray photo = photoLikeBytes(300 * 1024, 16);
    // The photo-like picture must shrink to under nine tenths of its size.
    EXPECT_LT(compress(photo, 'p')->size(), photo.size() * 9 / 10);
}

} // namespace
} // namespace tervolo::szdd
