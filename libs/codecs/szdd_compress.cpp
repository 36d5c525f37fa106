#include "libs/codecs/szdd.h"
#include "libs/codecs/szdd_window.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace tervolo::szdd {
namespace {

// How far a match may reach back. 4096 would name the position being
// written; decoders agree on that byte, but nothing is gained by relying on it.
constexpr qint64 MaxDistance = WindowSize - 1;
// Candidates tried per position: enough for pictures, where long chains of
// equal hashes (flat areas) would otherwise cost more than they save.
constexpr int MaxChain = 24;

// A table that grows with the content up to 64 K heads, so that small files
// do not pay for clearing a large one.
int hashBitsFor(qsizetype contentSize)
{
    return std::clamp(int(std::bit_width(quint64(contentSize) + WindowSize)) - 1, 12, 16);
}

// Writes control bytes and their items into a buffer sized for the worst case
// (every byte a literal).
class TokenWriter {
public:
    explicit TokenWriter(char *out) : m_start(out), m_out(out) {}

    void literal(char byte)
    {
        next(true);
        *m_out++ = byte;
    }
    void match(unsigned position, int length)
    {
        next(false);
        *m_out++ = char(position & 0xFF);
        *m_out++ = char((position >> 4 & 0xF0) | unsigned(length - MinMatch));
    }
    qsizetype written() const { return m_out - m_start; }

private:
    void next(bool isLiteral)
    {
        if (m_bit == 8) {
            m_control = m_out++;
            *m_control = 0;
            m_bit = 0;
        }
        if (isLiteral)
            *m_control = char(*m_control | 1 << m_bit);
        ++m_bit;
    }

    char *m_start;
    char *m_out;
    char *m_control = nullptr;
    int m_bit = 8;
};

// Finds matches with hash chains over the content behind a few of the
// window's initial blanks, so that a match may reach into the blanks as the
// reader's window has them. More blanks would add nothing: a match is at most
// MaxMatch long, and every run of that many blanks is the same.
class MatchFinder {
public:
    static constexpr qint64 Blanks = MaxMatch;

    explicit MatchFinder(QByteArrayView content)
        : m_hashBits(hashBitsFor(content.size())), m_text(Blanks + size_t(content.size()), Blank),
          m_head(size_t(1) << m_hashBits, -1), m_previous(WindowSize, -1)
    {
        if (!content.isEmpty())
            std::memcpy(m_text.data() + Blanks, content.data(), size_t(content.size()));
        for (qint64 i = 0; i < Blanks; ++i)
            insert(i);
    }

    qint64 end() const { return qint64(m_text.size()); }
    char at(qint64 i) const { return char(m_text[size_t(i)]); }

    void insert(qint64 i)
    {
        if (i + MinMatch > end())
            return;
        const unsigned h = hash(i);
        m_previous[size_t(i) & WindowMask] = m_head[h];
        m_head[h] = i;
    }

    // The longest earlier match for position i: its length (0 when shorter
    // than MinMatch) and where it starts.
    std::pair<int, qint64> longest(qint64 i) const
    {
        const int limit = int(std::min<qint64>(MaxMatch, end() - i));
        if (limit < MinMatch)
            return {0, 0};
        const unsigned char *here = m_text.data() + i;
        int best = MinMatch - 1;
        qint64 bestStart = 0;
        qint64 candidate = m_head[hash(i)];
        for (int tries = MaxChain; candidate >= 0 && i - candidate <= MaxDistance && tries > 0;
             --tries, candidate = m_previous[size_t(candidate) & WindowMask]) {
            const unsigned char *there = m_text.data() + candidate;
            if (there[best] != here[best])
                continue;
            int length = 0;
            while (length < limit && there[length] == here[length])
                ++length;
            if (length > best) {
                best = length;
                bestStart = candidate;
                if (length == limit)
                    break;
            }
        }
        return {best >= MinMatch ? best : 0, bestStart};
    }

private:
    unsigned hash(qint64 i) const
    {
        const unsigned char *p = m_text.data() + i;
        const quint32 key = quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
        return (key * 2654435761u) >> (32 - m_hashBits);
    }

    int m_hashBits;
    std::vector<unsigned char> m_text;
    std::vector<qint64> m_head;
    std::vector<qint64> m_previous;
};

void writeHeader(char *out, char replacedCharacter, quint32 length)
{
    std::memcpy(out, Signature, sizeof Signature);
    out[8] = ModeA;
    out[9] = replacedCharacter;
    for (int i = 0; i < 4; ++i)
        out[10 + i] = char(length >> (8 * i) & 0xFF);
}

} // namespace

std::optional<QByteArray> compress(QByteArrayView content, char replacedCharacter)
{
    if (content.size() > MaxExpandedLength)
        return std::nullopt;
    const qsizetype worstCase = HeaderSize + content.size() + (content.size() + 7) / 8;
    QByteArray out(worstCase, Qt::Uninitialized);
    writeHeader(out.data(), replacedCharacter, quint32(content.size()));

    MatchFinder finder(content);
    TokenWriter writer(out.data() + HeaderSize);
    for (qint64 i = MatchFinder::Blanks; i < finder.end();) {
        const auto [length, start] = finder.longest(i);
        finder.insert(i);
        if (length == 0) {
            writer.literal(finder.at(i));
            ++i;
            continue;
        }
        writer.match(unsigned(WindowStart + start - MatchFinder::Blanks) & WindowMask, length);
        for (const qint64 stop = i + length; ++i < stop;)
            finder.insert(i);
    }
    out.truncate(HeaderSize + writer.written());
    return out;
}

} // namespace tervolo::szdd
