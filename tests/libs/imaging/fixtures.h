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
    // The colour differences at half the resolution both ways (4:2:0, as
    // libjpeg writes by default); at full resolution (4:4:4) when false.
    bool halfColour = true;
    // Sequential, one scan per component instead of one for all.
    bool scanPerComponent = false;
    bool arithmetic = false;
};

// Encodes with libjpeg. For the CMYK kinds the image's red, green, blue and
// alpha bytes are stored as the four inks, inverted for Adobe's kinds as
// Adobe's programs write them.
QByteArray encodeJpeg(const QImage &image, const JpegOptions &options = {});

// libjpeg-turbo's own decode of the frame as stored (no EXIF turn), reduced
// by 1, 2, 4 or 8, in our decoder's pixel format. Without blending each row
// of blocks shows its own data alone: the colour is not blended with the
// next row's (the upsampling), nor the blocks of a progressive picture that
// lacks scans smoothed into their neighbours.
struct BareDecode {
    int reduction = 1;
    bool blendColour = true;
    bool smoothBlocks = true;
};
QImage bareDecode(const QByteArray &bytes, const BareDecode &how = {});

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
