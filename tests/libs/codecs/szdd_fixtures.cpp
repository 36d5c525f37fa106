/*
 * Builders and a reference reader for SZDD fixtures. szddFile wraps a stream in the 14-byte
 * header, StreamBuilder writes literal and match items with their control bytes, and
 * referenceExpand expands a stream apart from the reader under test. photoLikeBytes and
 * randomBytes give seeded, repeatable content of two kinds.
 */
#include "szdd_fixtures.h"

#include <array>
#include <random>

namespace tervolo::szdd::test {

QByteArray szddFile(const QByteArray &stream, quint32 expandedLength, char letter, char mode)
{
    QByteArray file("SZDD\x88\xF0\x27\x33", 8);
    file.append(mode).append(letter);
    // The expanded length is stored lowest byte first: 0x00000102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        file.append(char(expandedLength >> (8 * i) & 0xFF));
    return file + stream;
}

void StreamBuilder::next(bool literal)
{
    // m_bit starts at 8, so the first item opens a control byte, and each eighth item after it
    // opens the next one.
    if (m_bit == 8) {
        m_control = m_stream.size();
        m_stream.append('\0');
        m_bit = 0;
    }
    // A literal sets its bit, lowest first, and a match leaves its bit clear.
    if (literal)
        m_stream[m_control] = char(m_stream[m_control] | 1 << m_bit);
    ++m_bit;
}

StreamBuilder &StreamBuilder::literals(const QByteArray &bytes)
{
    for (const char byte : bytes) {
        next(true);
        m_stream.append(byte);
    }
    return *this;
}

StreamBuilder &StreamBuilder::match(unsigned windowPosition, int length)
{
    next(false);
    m_stream.append(char(windowPosition & 0xFF));
    // The second byte holds position bits 8 to 11 in its high nibble and length minus 3 in its low
    // one, so lengths run from 3 to 18: position 0xABC with length 5 gives BC, then A2.
    m_stream.append(char((windowPosition >> 4 & 0xF0) | unsigned(length - 3)));
    return *this;
}

QByteArray referenceExpand(const QByteArray &stream)
{
    std::array<char, 4096> ring;
    ring.fill(' ');
    // The ring starts filled with spaces, and writing begins 16 bytes before its end, at 4080.
    unsigned at = 4096 - 16;
    QByteArray out;
    const auto put = [&](char c) {
        out.append(c);
        ring[at] = c;
        at = (at + 1) & 4095;
    };
    qsizetype i = 0;
    while (i < stream.size()) {
        const unsigned control = quint8(stream[i++]);
        for (int bit = 0; bit < 8 && i < stream.size(); ++bit) {
            if (control >> bit & 1) {
                put(stream[i++]);
            } else if (i + 1 < stream.size()) {
                const unsigned position = quint8(stream[i]) | (quint8(stream[i + 1]) & 0xF0u) << 4;
                const int length = (quint8(stream[i + 1]) & 0x0F) + 3;
                i += 2;
                for (int j = 0; j < length; ++j)
                    put(ring[(position + unsigned(j)) & 4095]);
            } else {
                // A match needs two bytes, so with only one left the stream is treated as ended.
                i = stream.size();
            }
        }
    }
    return out;
}

QByteArray photoLikeBytes(qsizetype size, quint32 seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-3, 3);
    QByteArray bytes(size, Qt::Uninitialized);
    constexpr qsizetype Row = 3 * 1024;
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype x = i % Row, y = i / Row;
        // Each row is 1024 three-byte pixels; the value rises slowly along and down the rows, with
        // a step of 40 between the three channels.
        const int smooth = int((x / 3 + y * 2) / 8 + 40 * (i % 3)) % 256;
        // A clear sky above, noisy ground below.
        const int grain = y % 64 < 32 ? 0 : noise(random);
        bytes[i] = char(std::clamp(smooth + grain, 0, 255));
    }
    return bytes;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    // The same seed gives the same bytes, and each byte keeps the low 8 bits of a generator
    // output.
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

} // namespace tervolo::szdd::test
