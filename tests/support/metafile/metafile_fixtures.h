#pragma once

// Metafiles for the player's tests, written by an independent writer
// (libuemf's record functions), and helpers to render and inspect them.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QTemporaryDir>

#include <uemf.h>
#include <uwmf.h>

namespace tervolo::test {

U_COLORREF rgb(int red, int green, int blue);
U_RECTL rectL(int left, int top, int right, int bottom);
U_RECT16 rect16(int left, int top, int right, int bottom);

// A bottom-up 24-bit DIB: info block and pixel rows as libuemf wants them.
// Pixels are given row by row from the top.
struct Dib {
    Dib(int width, int height, const QList<QRgb> &pixels);
    ~Dib();
    Dib(const Dib &) = delete;
    Dib &operator=(const Dib &) = delete;
    U_BITMAPINFO *info = nullptr;
    QByteArray bits;
};

// An enhanced metafile recorded on a 96 dpi device, so that its device
// units are the pixels of its natural size (192 x 192 by default).
class EmfBuilder {
public:
    explicit EmfBuilder(QSize pixels = {192, 192});
    // A frame given in hundredths of a millimetre.
    explicit EmfBuilder(const QRect &frame);
    ~EmfBuilder();
    EmfBuilder(const EmfBuilder &) = delete;
    EmfBuilder &operator=(const EmfBuilder &) = delete;

    void add(char *record); // takes a record made by a libuemf *_set function
    EMFHANDLES *handles() { return m_handles; }
    quint32 pen(quint32 style, int width, U_COLORREF colour);
    quint32 brush(U_COLORREF colour, quint32 style = U_BS_SOLID, int hatch = 0);
    void select(quint32 index);
    void remove(quint32 index);
    QByteArray finish();

private:
    void start(const U_RECTL &bounds, const U_RECTL &frame);
    QTemporaryDir m_dir;
    EMFTRACK *m_track = nullptr;
    EMFHANDLES *m_handles = nullptr;
};

// A Windows metafile; with a placeable header of the given size in inches
// and units per inch, or without one.
class WmfBuilder {
public:
    WmfBuilder(double widthInches, double heightInches, unsigned unitsPerInch);
    WmfBuilder(); // no placeable header
    ~WmfBuilder();
    WmfBuilder(const WmfBuilder &) = delete;
    WmfBuilder &operator=(const WmfBuilder &) = delete;

    void add(char *record);
    WMFHANDLES *handles() { return m_handles; }
    quint32 pen(quint16 style, int width, U_COLORREF colour);
    quint32 brush(U_COLORREF colour, quint16 style = U_BS_SOLID, quint16 hatch = 0);
    void select(quint32 index);
    void remove(quint32 index);
    QByteArray finish();

private:
    void start(U_PAIRF *size, unsigned unitsPerInch);
    QTemporaryDir m_dir;
    WMFTRACK *m_track = nullptr;
    WMFHANDLES *m_handles = nullptr;
};

// Plays the metafile into a white image of the given size (its natural size
// when empty); a refused file gives a null image.
QImage render(const QByteArray &bytes, QSize size = {});

// True when the pixel is within a small distance of the colour.
bool near(QRgb pixel, const QColor &colour, int tolerance = 8);
// How many pixels of the rectangle are near the colour.
int countNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 40);

} // namespace tervolo::test
