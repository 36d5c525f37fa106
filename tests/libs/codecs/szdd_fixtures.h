#pragma once

#include <QByteArray>

namespace tervolo::szdd::test {

// A whole SZDD file around a hand-written stream.
QByteArray szddFile(const QByteArray &stream, quint32 expandedLength, char letter = 0, char mode = 'A');

// Stream items for hand-written fixtures: literals and matches, grouped by
// eight under their control bytes.
class StreamBuilder {
public:
    StreamBuilder &literals(const QByteArray &bytes);
    StreamBuilder &match(unsigned windowPosition, int length);
    QByteArray stream() const { return m_stream; }

private:
    void next(bool literal);

    QByteArray m_stream;
    qsizetype m_control = -1;
    int m_bit = 8;
};

// The format read the plain way, with a 4096-byte ring, as a second opinion
// on the reader. Stops at the end of the stream, ignoring the declared length.
QByteArray referenceExpand(const QByteArray &stream);

// Photo-like content: smooth gradients, half of them with a little noise, so
// that matches are short and literals common.
QByteArray photoLikeBytes(qsizetype size, quint32 seed);
QByteArray randomBytes(qsizetype size, quint32 seed);

} // namespace tervolo::szdd::test
