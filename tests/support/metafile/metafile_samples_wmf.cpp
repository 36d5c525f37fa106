/*
 * Builds WMF sample files in memory for the tests, one function per theme: shapes, window mapping,
 * text, bitmaps, and objects with clipping. Each sample creates a WmfBuilder, adds records in
 * drawing order and returns the bytes from finish(). Brushes, pens and fonts are made through the
 * builder, which gives back a handle index that select() or remove() then uses. allSamples() pairs
 * each sample with a file name, together with the EMF samples from elsewhere.
 */
#include "support/metafile/metafile_fixtures.h"
#include "support/metafile/metafile_samples.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tervolo::test {
namespace {

U_POINT16 pt(int x, int y) { return point16_set(int16_t(x), int16_t(y)); }

// Two inches square at 96 units per inch: logical units are the pixels.
WmfBuilder *pixelWmf() { return new WmfBuilder(2, 2, 96); }

// A null pen draws no outline, so filled shapes show only their brush colour and their edges come
// from the fill alone.
quint32 nullPen(WmfBuilder &wmf) { return wmf.pen(U_PS_NULL, 0, rgb(0, 0, 0)); }

// Draws a 50 x 40 outer ring with a 20 x 20 inner ring, both wound the same way. For x = 10 the
// outer ring spans 10..60 x 150..190 and the inner ring 25..45 x 160..180.
void wmfPolyPolygon(WmfBuilder &wmf, int x)
{
    // With both rings wound alike, the inner square is a hole under the default alternate fill
    // mode but is filled under winding.
    const U_POINT16 points[] = {pt(x, 150),      pt(x + 50, 150), pt(x + 50, 190), pt(x, 190),
                                pt(x + 15, 160), pt(x + 35, 160), pt(x + 35, 180), pt(x + 15, 180)};
    // The two counts split the eight points into two rings of four.
    const uint16_t counts[] = {4, 4};
    wmf.add(U_WMRPOLYPOLYGON_set(2, counts, points));
}

// libuemf writes a region object 4 bytes short (its object count is a word,
// not a double word), so this record is laid out here as the format has it.
quint32 squareRegion(WmfBuilder &wmf, int left, int top, int right, int bottom)
{
    // clang-format off
    const uint16_t words[] = {
        20, 0, 0x06FF,                                   // record size (words), function
        0, 6, 0, 0, 34, 1, 12,                           // chain, type, count, size, scans, max
        uint16_t(left), uint16_t(top), uint16_t(right), uint16_t(bottom), // bounds
        2, uint16_t(top), uint16_t(bottom), uint16_t(left), uint16_t(right), 2, // one scan
    };
    // clang-format on
    auto *record = static_cast<char *>(std::malloc(sizeof words));
    // The words are copied into a malloc'd buffer so that add() receives a record in the same form
    // as those the _set functions return.
    std::memcpy(record, words, sizeof words);
    uint32_t index = 0;
    // Inserting into the handle table claims a slot for the region just as creating an object
    // would, so the next object does not reuse it. index receives the slot number.
    wmf_htable_insert(&index, wmf.handles());
    wmf.add(record);
    return index - 1; // the table counts from 1, the file from 0
}

} // namespace

QByteArray wmfShapes()
{
    std::unique_ptr<WmfBuilder> wmf(pixelWmf());
    // Every shape below is filled with no outline, each with the brush selected just before it.
    wmf->select(nullPen(*wmf));
    wmf->select(wmf->brush(rgb(255, 0, 0)));
    wmf->add(U_WMRRECTANGLE_set(rect16(10, 10, 60, 60)));
    wmf->select(wmf->brush(rgb(0, 255, 0)));
    wmf->add(U_WMRELLIPSE_set(rect16(70, 10, 120, 60)));
    wmf->select(wmf->brush(rgb(0, 0, 255)));
    const U_POINT16 triangle[] = {pt(130, 10), pt(180, 10), pt(155, 60)};
    wmf->add(U_WMRPOLYGON_set(3, triangle));
    wmf->select(wmf->brush(rgb(255, 255, 0)));
    wmf->add(U_WMRROUNDRECT_set(30, 30, rect16(10, 70, 60, 120)));
    wmf->select(wmf->brush(rgb(255, 0, 255)));
    wmf->add(U_WMRPIE_set(pt(120, 95), pt(95, 70), rect16(70, 70, 120, 120)));
    wmf->select(wmf->brush(rgb(0, 255, 255)));
    wmf->add(U_WMRCHORD_set(pt(180, 95), pt(130, 95), rect16(130, 70, 180, 120)));
    wmf->select(wmf->brush(rgb(0, 128, 0)));
    // The same pair of rings is drawn at x = 10 under the default fill mode and at x = 70 after
    // the switch to winding, so the two copies differ only inside the inner square.
    wmfPolyPolygon(*wmf, 10);
    wmf->add(U_WMRSETPOLYFILLMODE_set(U_WINDING));
    wmfPolyPolygon(*wmf, 70);
    // A 3-wide solid pen draws the line records, which have no fill: a move and line, a polyline
    // and an arc.
    wmf->select(wmf->pen(U_PS_SOLID, 3, rgb(0, 0, 0)));
    wmf->add(U_WMRMOVETO_set(pt(130, 140)));
    wmf->add(U_WMRLINETO_set(pt(185, 140)));
    const U_POINT16 zigzag[] = {pt(130, 160), pt(150, 160), pt(150, 185), pt(185, 185)};
    wmf->add(U_WMRPOLYLINE_set(4, zigzag));
    wmf->add(U_WMRARC_set(pt(180, 150), pt(130, 150), rect16(130, 125, 180, 175)));
    return wmf->finish();
}

// With window origin -1000 and extent 2000 mapped onto 2 inches (192 pixels), a unit u lands on
// pixel (u + 1000) * 192 / 2000. So -1000..0 covers 0..96 and 500..1000 covers 144..192.
QByteArray wmfMapping()
{
    // Placeable, 2 inches at 1440 units per inch; the file sets its own window.
    WmfBuilder wmf(2, 2, 1440);
    wmf.select(nullPen(wmf));
    wmf.add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    wmf.add(U_WMRSETWINDOWORG_set(pt(-1000, -1000)));
    wmf.add(U_WMRSETWINDOWEXT_set(pt(2000, 2000)));
    wmf.select(wmf.brush(rgb(255, 0, 0)));
    wmf.add(U_WMRRECTANGLE_set(rect16(-1000, -1000, 0, 0))); // pixels 0..96
    wmf.add(U_WMRSAVEDC_set());
    wmf.add(U_WMRSETWINDOWORG_set(pt(0, 0)));
    wmf.select(wmf.brush(rgb(0, 0, 255)));
    // Restoring the saved state undoes both the origin change and the blue brush, so the next
    // rectangle is still placed with origin -1000 and is painted red.
    wmf.add(U_WMRRESTOREDC_set(-1));
    wmf.add(U_WMRRECTANGLE_set(rect16(500, 500, 1000, 1000))); // red again, pixels 144..192
    return wmf.finish();
}

namespace {

// Adds a bold font record and returns its handle index. The font structure is freed once the
// record has been built from it.
quint32 wmfFont(WmfBuilder &wmf, int height, int escapement = 0)
{
    char face[] = "DejaVu Sans";
    U_FONT *font =
        U_FONT_set(int16_t(height), 0, int16_t(escapement), 0, U_FW_BOLD, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                   U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS, face);
    uint32_t index = 0;
    wmf.add(wcreatefontindirect_set(&index, wmf.handles(), font));
    std::free(font);
    return index;
}

} // namespace

// A negative height asks for a character height of 40 units rather than a cell height.
QByteArray wmfText()
{
    std::unique_ptr<WmfBuilder> wmf(pixelWmf());
    // The first string is blue on an opaque yellow background, top-left aligned at (10, 10). The
    // second is red and transparent, aligned by its right end and baseline.
    wmf->select(wmfFont(*wmf, -40));
    wmf->add(U_WMRSETTEXTCOLOR_set(rgb(0, 0, 255)));
    wmf->add(U_WMRSETBKCOLOR_set(rgb(255, 255, 0)));
    wmf->add(U_WMRSETBKMODE_set(U_OPAQUE));
    wmf->add(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
    char hhh[] = "HHH";
    wmf->add(U_WMRTEXTOUT_set(pt(10, 10), hhh));
    wmf->add(U_WMRSETBKMODE_set(U_TRANSPARENT));
    wmf->add(U_WMRSETTEXTCOLOR_set(rgb(255, 0, 0)));
    wmf->add(U_WMRSETTEXTALIGN_set(U_TA_RIGHT | U_TA_BASELINE));
    int16_t dx[] = {30, 30};
    // Each of the two characters advances 30 units, so the string is 60 units wide and ends at x =
    // 180. Options 0 means the zero rectangle neither clips nor fills.
    wmf->add(U_WMREXTTEXTOUT_set(pt(180, 150), 2, 0, "HH", dx, rect16(0, 0, 0, 0)));
    return wmf->finish();
}

// Each 2 x 2 source pixel is stretched to 40 x 40 inside the 80 x 80 target at (10, 10).
QByteArray wmfBitmaps()
{
    std::unique_ptr<WmfBuilder> wmf(pixelWmf());
    const Dib quadrants(2, 2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)});
    wmf->add(U_WMRSTRETCHDIB_set(pt(10, 10), pt(80, 80), pt(0, 0), pt(2, 2), U_DIB_RGB_COLORS, U_SRCCOPY,
                                 quadrants.info, uint32_t(quadrants.bits.size()), quadrants.bits.constData()));
    wmf->select(nullPen(*wmf));
    wmf->select(wmf->brush(rgb(0, 255, 255)));
    wmf->add(U_WMRRECTANGLE_set(rect16(100, 10, 181, 51)));
    const Dib whiteRed(2, 1, {qRgb(255, 255, 255), qRgb(255, 0, 0)});
    // SRCAND combines each source pixel with the cyan already drawn. White AND cyan leaves cyan on
    // the left half, while red (255,0,0) AND cyan (0,255,255) gives black on the right half.
    wmf->add(U_WMRDIBSTRETCHBLT_set(pt(100, 10), pt(80, 40), pt(0, 0), pt(2, 1), U_SRCAND, whiteRed.info,
                                    uint32_t(whiteRed.bits.size()), whiteRed.bits.constData()));
    const Dib green(1, 1, {qRgb(0, 255, 0)});
    wmf->add(U_WMRDIBBITBLT_set(pt(100, 110), pt(1, 1), pt(0, 0), U_SRCCOPY, green.info, uint32_t(green.bits.size()),
                                green.bits.constData()));
    wmf->select(wmf->brush(rgb(0, 0, 255)));
    // PATBLT fills a 40 x 40 square with the blue brush selected just before it; no bitmap is
    // involved.
    wmf->add(U_WMRPATBLT_set(pt(10, 110), pt(40, 40), U_PATCOPY));
    return wmf->finish();
}

// The red rectangle reaches the page only inside the 20..100 square, minus the 40..60 hole taken
// out by the excluded rectangle.
QByteArray wmfObjectsAndClipping()
{
    std::unique_ptr<WmfBuilder> wmf(pixelWmf());
    wmf->select(nullPen(*wmf));
    // A region object as the clip: a square at (20, 20)-(100, 100).
    const quint32 regionIndex = squareRegion(*wmf, 20, 20, 100, 100);
    wmf->add(U_WMRSELECTCLIPREGION_set(uint16_t(regionIndex)));
    wmf->add(U_WMREXCLUDECLIPRECT_set(rect16(40, 40, 60, 60)));
    wmf->select(wmf->brush(rgb(255, 0, 0)));
    wmf->add(U_WMRRECTANGLE_set(rect16(0, 0, 120, 120)));
    // Deleting frees the lowest slot, which the next object takes.
    const quint32 red = wmf->brush(rgb(255, 0, 0));
    wmf->remove(red);
    // Intersecting with an empty rectangle clips everything away; the region selection that
    // follows then turns clipping off, so the blue square at 130..180 is drawn whole.
    wmf->add(U_WMRINTERSECTCLIPRECT_set(rect16(0, 0, 0, 0)));
    wmf->add(U_WMRSELECTCLIPREGION_set(0xFFFF)); // no region: clipping off
    wmf->select(wmf->brush(rgb(0, 0, 255)));
    wmf->add(U_WMRRECTANGLE_set(rect16(130, 130, 180, 180)));
    return wmf->finish();
}

// Maps each sample's file name to its bytes, EMF samples first and then WMF, presumably so the
// tests can write every file or walk through them all.
QList<std::pair<QString, QByteArray>> allSamples()
{
    return {
        {QStringLiteral("shapes.emf"), emfShapes()},
        {QStringLiteral("mapping.emf"), emfMapping()},
        {QStringLiteral("world.emf"), emfWorldTransform()},
        {QStringLiteral("saverestore.emf"), emfSaveRestore()},
        {QStringLiteral("paths.emf"), emfPaths()},
        {QStringLiteral("clipping.emf"), emfClipping()},
        {QStringLiteral("text.emf"), emfText()},
        {QStringLiteral("bitmaps.emf"), emfBitmaps()},
        {QStringLiteral("objects.emf"), emfObjects()},
        {QStringLiteral("giant-letter-path.emf"), emfLetter("\u2588", -200000, {-60000, 100000}, true)},
        {QStringLiteral("shapes.wmf"), wmfShapes()},
        {QStringLiteral("mapping.wmf"), wmfMapping()},
        {QStringLiteral("text.wmf"), wmfText()},
        {QStringLiteral("bitmaps.wmf"), wmfBitmaps()},
        {QStringLiteral("objects.wmf"), wmfObjectsAndClipping()},
    };
}

} // namespace tervolo::test
