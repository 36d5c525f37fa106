#pragma once

#include <QByteArray>
#include <QImage>

namespace tervolo::imaging::test {

enum class JpegColours { YCbCr, Grey, AdobeCmyk, AdobeYcck, PlainCmyk };

struct JpegOptions {
    JpegColours colours = JpegColours::YCbCr;
    int quality = 92;
    bool progressive = false;
    // 0 writes no EXIF segment; 1-8 one in the byte order below.
    int orientation = 0;
    bool bigEndianExif = false;
};

// Encodes with libjpeg. For the CMYK kinds the image's red, green, blue and
// alpha bytes are stored as the four inks, inverted for Adobe's kinds as
// Adobe's programs write them.
QByteArray encodeJpeg(const QImage &image, const JpegOptions &options = {});

// A smooth picture with some edges, the kind photos are: gradients, a disc,
// a few lines.
QImage photoLike(QSize size);

// The mean absolute difference of two same-sized RGB32 images over all
// channels, and the largest.
struct Difference {
    double mean = 0;
    int largest = 0;
};
Difference compare(const QImage &a, const QImage &b);

// Bytes placed so that the first byte past their end lies on a page the
// process may not read: a decoder that reads beyond what it was given
// crashes the test instead of passing by luck.
class GuardedBytes {
public:
    explicit GuardedBytes(const QByteArray &bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes &) = delete;
    GuardedBytes &operator=(const GuardedBytes &) = delete;

    QByteArrayView view() const { return m_view; }

private:
    void *m_mapping = nullptr;
    std::size_t m_length = 0;
    QByteArrayView m_view;
};

} // namespace tervolo::imaging::test
