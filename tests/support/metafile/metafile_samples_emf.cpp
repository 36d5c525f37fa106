/*
 * Builds the EMF samples. Each is a 192 x 192 picture of pure-colour shapes at known places, with
 * notes giving the pixels they should cover. Every sample starts from a fresh EmfBuilder and ends
 * with finish, which returns the file's bytes. Where only fills matter, the sample selects the
 * null pen, and it creates and selects a brush before a shape that needs a new colour.
 */
#include "support/metafile/metafile_fixtures.h"
#include "support/metafile/metafile_samples.h"

#include <uemf_utf.h>

#include <cstdlib>
#include <cstring>

namespace tervolo::test {
namespace {

U_POINTL pt(int x, int y) { return point32_set(x, y); }

// Right and bottom below left and top make an empty rectangle, passed as the bounds field of the
// records that have one.
const U_RECTL NoBounds = rectL(0, 0, -1, -1);

void emfPolyPolygon(EmfBuilder &emf, int x)
{
    // An outer square and an inner one, both clockwise.
    const U_POINTL points[] = {pt(x, 150),      pt(x + 50, 150), pt(x + 50, 190), pt(x, 190),
                               pt(x + 15, 160), pt(x + 35, 160), pt(x + 35, 180), pt(x + 15, 180)};
    // Two rings of four points. Both turn the same way, so the fill mode decides whether the inner
    // square is a hole: alternate leaves it empty, winding fills it.
    const uint32_t counts[] = {4, 4};
    // 2 polygons with 8 points between them.
    emf.add(U_EMRPOLYPOLYGON_set(NoBounds, 2, counts, 8, points));
}

} // namespace

QByteArray emfShapes()
{
    EmfBuilder emf;
    // With the stock null pen, shapes are filled without an outline.
    emf.select(U_NULL_PEN);
    // A new brush for each colour; none of these is deleted.
    emf.select(emf.brush(rgb(255, 0, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(10, 10, 60, 60)));
    emf.select(emf.brush(rgb(0, 255, 0)));
    emf.add(U_EMRELLIPSE_set(rectL(70, 10, 120, 60)));
    emf.select(emf.brush(rgb(0, 0, 255)));
    const U_POINTL triangle[] = {pt(130, 10), pt(180, 10), pt(155, 60)};
    emf.add(U_EMRPOLYGON_set(NoBounds, 3, triangle));
    emf.select(emf.brush(rgb(255, 255, 0)));
    // Corners rounded by a 30 x 30 ellipse.
    emf.add(U_EMRROUNDRECT_set(rectL(10, 70, 60, 120), sizel_set(30, 30)));
    emf.select(emf.brush(rgb(255, 0, 255)));
    // A pie whose radial points lie on the right edge and on the top edge of its box.
    emf.add(U_EMRPIE_set(rectL(70, 70, 120, 120), pt(120, 95), pt(95, 70)));
    emf.select(emf.brush(rgb(0, 255, 255)));
    // The chord's ends are the two ends of the horizontal diameter, so it cuts off half of the
    // disc.
    emf.add(U_EMRCHORD_set(rectL(130, 70, 180, 120), pt(180, 95), pt(130, 95)));
    emf.select(emf.brush(rgb(0, 128, 0)));
    // The first pair uses the default alternate fill mode and shows a hole; the pair at x 70 comes
    // after the switch to winding and has none.
    emfPolyPolygon(emf, 10);
    emf.add(U_EMRSETPOLYFILLMODE_set(U_WINDING));
    emfPolyPolygon(emf, 70);
    // A black pen 3 units wide for the lines at the bottom right.
    emf.select(emf.pen(U_PS_SOLID, 3, rgb(0, 0, 0)));
    // Sets the current position, from which the next line runs: a horizontal line at y 140.
    emf.add(U_EMRMOVETOEX_set(pt(130, 140)));
    emf.add(U_EMRLINETO_set(pt(185, 140)));
    const U_POINTL zigzag[] = {pt(130, 160), pt(150, 160), pt(150, 185), pt(185, 185)};
    emf.add(U_EMRPOLYLINE_set(NoBounds, 4, zigzag));
    // An arc uses only the pen, so nothing is filled.
    emf.add(U_EMRARC_set(rectL(130, 125, 180, 175), pt(180, 150), pt(130, 150)));
    return emf.finish();
}

QByteArray emfMapping()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    emf.add(U_EMRSAVEDC_set());
    // Anisotropic maps a window of logical units onto a viewport of device units, with a scale of
    // its own for each axis.
    emf.add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    emf.add(U_EMRSETWINDOWORGEX_set(pt(1000, 1000)));
    emf.add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
    emf.add(U_EMRSETVIEWPORTORGEX_set(pt(0, 0)));
    // 1000 logical units onto 192 pixels, starting from logical 1000 at pixel 0: logical 1500
    // lands at (1500 - 1000) * 192 / 1000 = 96.
    emf.add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(192, 192)));
    emf.select(emf.brush(rgb(255, 0, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(1000, 1000, 1500, 1500))); // pixels 0..96
    // Goes back to the default mapping saved before the window and viewport changes.
    emf.add(U_EMRRESTOREDC_set(-1));
    // Tenths of a millimetre, y up from the viewport origin.
    emf.add(U_EMRSETMAPMODE_set(U_MM_LOMETRIC));
    // Origin at pixel (96, 192), the bottom of the middle. 200 tenths of a millimetre are 20 mm,
    // at 96 dpi about 76 pixels, so the rectangle goes right to about 172 and up to about 116.
    emf.add(U_EMRSETVIEWPORTORGEX_set(pt(96, 192)));
    emf.select(emf.brush(rgb(0, 0, 255)));
    emf.add(U_EMRRECTANGLE_set(rectL(0, 0, 200, 200))); // pixels x 96..172, y 116..192
    return emf.finish();
}

QByteArray emfWorldTransform()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    // The matrix gives x' = 2x + 10 and y' = 2y + 10, so 0..40 becomes 10..90.
    emf.add(U_EMRSETWORLDTRANSFORM_set(xform_set(2, 0, 0, 2, 10, 10)));
    emf.select(emf.brush(rgb(255, 0, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(0, 0, 40, 40))); // pixels 10..90
    // A quarter turn: (x, y) goes to (180 - y, 100 + x).
    emf.add(U_EMRSETWORLDTRANSFORM_set(xform_set(0, 1, -1, 0, 180, 100)));
    emf.select(emf.brush(rgb(0, 0, 255)));
    emf.add(U_EMRRECTANGLE_set(rectL(0, 0, 20, 60))); // pixels x 120..180, y 100..120
    // The new transform applies before the old one: a shift then a doubling.
    emf.add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 0), U_MWT_IDENTITY));
    // Identity mode resets the transform and ignores its matrix; the doubling is then set on its
    // own.
    emf.add(U_EMRSETWORLDTRANSFORM_set(xform_set(2, 0, 0, 2, 0, 0)));
    // Left-multiplying puts the shift by 70 before the doubling: (x, y) becomes (2x, 2(y + 70)),
    // so 0..20 covers x 0..40 and y 140..180.
    emf.add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 70), U_MWT_LEFTMULTIPLY));
    emf.select(emf.brush(rgb(0, 255, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(0, 0, 20, 20))); // pixels x 0..40, y 140..180
    return emf.finish();
}

QByteArray emfSaveRestore()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    emf.select(emf.brush(rgb(255, 0, 0)));
    // The first saved state has the red brush and the default window origin.
    emf.add(U_EMRSAVEDC_set());
    emf.select(emf.brush(rgb(0, 0, 255)));
    // The blue brush and this moved origin exist only after the first save.
    emf.add(U_EMRSETWINDOWORGEX_set(pt(-100, -100)));
    emf.add(U_EMRSAVEDC_set());
    // Changed after the second save, so the restore drops it as well.
    emf.add(U_EMRSETBKCOLOR_set(rgb(0, 255, 0)));
    // -2 goes back two saves, past both, to the red brush and the unmoved origin.
    emf.add(U_EMRRESTOREDC_set(-2));
    emf.add(U_EMRRECTANGLE_set(rectL(10, 10, 60, 60))); // red, not moved
    return emf.finish();
}

QByteArray emfPaths()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    emf.select(emf.brush(rgb(0, 255, 0)));
    emf.add(U_EMRBEGINPATH_set());
    emf.add(U_EMRMOVETOEX_set(pt(20, 20)));
    emf.add(U_EMRLINETO_set(pt(100, 20)));
    emf.add(U_EMRLINETO_set(pt(60, 100)));
    emf.add(U_EMRCLOSEFIGURE_set());
    emf.add(U_EMRENDPATH_set());
    // Filling uses the green brush and ends the path.
    emf.add(U_EMRFILLPATH_set(NoBounds));
    // A clip path: only its inside is painted, until the state is restored.
    emf.add(U_EMRSAVEDC_set());
    emf.add(U_EMRBEGINPATH_set());
    // Inside a path, a rectangle adds its outline to the path instead of painting.
    emf.add(U_EMRRECTANGLE_set(rectL(120, 20, 180, 80)));
    emf.add(U_EMRENDPATH_set());
    // Copy mode makes the path the whole clip, so the blue rectangle from x 100 to 192 shows only
    // within 120..180 by 20..80.
    emf.add(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
    emf.select(emf.brush(rgb(0, 0, 255)));
    emf.add(U_EMRRECTANGLE_set(rectL(100, 0, 192, 192)));
    // The restore drops the clip before the stroke below.
    emf.add(U_EMRRESTOREDC_set(-1));
    // A stroked path.
    emf.select(emf.pen(U_PS_SOLID | U_PS_GEOMETRIC, 6, rgb(0, 0, 0)));
    emf.add(U_EMRBEGINPATH_set());
    emf.add(U_EMRMOVETOEX_set(pt(20, 150)));
    emf.add(U_EMRLINETO_set(pt(100, 150)));
    emf.add(U_EMRENDPATH_set());
    // Stroking draws the path with the pen only; the brush plays no part.
    emf.add(U_EMRSTROKEPATH_set(NoBounds));
    return emf.finish();
}

QByteArray emfClipping()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    // The clip is 20..100 minus 40..60, so the full-picture red rectangle leaves a red frame
    // around a white square.
    emf.add(U_EMRINTERSECTCLIPRECT_set(rectL(20, 20, 100, 100)));
    emf.add(U_EMREXCLUDECLIPRECT_set(rectL(40, 40, 60, 60)));
    emf.select(emf.brush(rgb(255, 0, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(0, 0, 192, 192)));
    return emf.finish();
}

namespace {

quint32 emfFont(EmfBuilder &emf, int height)
{
    uint16_t *face = U_Utf8ToUtf16le("DejaVu Sans", 0, nullptr);
    // A negative height gives the em height and a positive one the cell height; the weight is
    // bold.
    const U_LOGFONT font = logfont_set(height, 0, 0, 0, U_FW_BOLD, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                       U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS, face);
    std::free(face);
    uint32_t index = 0;
    // The handle table supplies the index by which the font is selected.
    emf.add(extcreatefontindirectw_set(&index, emf.handles(), reinterpret_cast<const char *>(&font), nullptr));
    return index;
}

void emfTextOut(EmfBuilder &emf, int x, int y, const char *utf8, uint32_t advance, uint32_t options)
{
    size_t length = 0;
    uint16_t *text = U_Utf8ToUtf16le(utf8, 0, &length);
    // Every character gets the same advance; for example "HHH" with 30 puts the letters 30 units
    // apart.
    QList<uint32_t> dx(qsizetype(length), advance);
    char *record = emrtext_set(pt(x, y), uint32_t(length), 2, text, options, rectL(0, 0, -1, -1), dx.data());
    emf.add(U_EMREXTTEXTOUTW_set(NoBounds, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(record)));
    std::free(record);
    std::free(text);
}

} // namespace

QByteArray emfText()
{
    EmfBuilder emf;
    // -40 gives an em 40 units high.
    emf.select(emfFont(emf, -40));
    emf.add(U_EMRSETTEXTCOLOR_set(rgb(0, 0, 255)));
    emf.add(U_EMRSETBKCOLOR_set(rgb(255, 255, 0)));
    emf.add(U_EMRSETBKMODE_set(U_OPAQUE));
    emf.add(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
    // Top-left alignment puts the top left corner of the text at (10, 10), and opaque mode fills
    // the character cells with the yellow background.
    emfTextOut(emf, 10, 10, "HHH", 30, 0); // blue on yellow, right of x 10, below y 10
    emf.add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    emf.add(U_EMRSETTEXTCOLOR_set(rgb(255, 0, 0)));
    // Right and baseline alignment makes (180, 150) the right end of the baseline.
    emf.add(U_EMRSETTEXTALIGN_set(U_TA_RIGHT | U_TA_BASELINE));
    emfTextOut(emf, 180, 150, "HH", 30, 0); // red, left of x 180, above y 150
    return emf.finish();
}

QByteArray emfLetter(const char *utf8, int height, QPoint at, bool asPath)
{
    EmfBuilder emf;
    emf.select(emfFont(emf, height));
    emf.add(U_EMRSETTEXTCOLOR_set(rgb(255, 0, 0)));
    emf.add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    emf.add(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    // As a path, the text becomes outlines that the red brush fills, with no pen around them.
    if (asPath) {
        emf.select(U_NULL_PEN);
        emf.select(emf.brush(rgb(255, 0, 0)));
        emf.add(U_EMRBEGINPATH_set());
    }
    // An advance of 0 is passed for every character here.
    emfTextOut(emf, at.x(), at.y(), utf8, 0, 0);
    if (asPath) {
        emf.add(U_EMRENDPATH_set());
        emf.add(U_EMRFILLPATH_set(NoBounds));
    }
    return emf.finish();
}

QByteArray emfBitmaps()
{
    EmfBuilder emf;
    const U_XFORM identity = xform_set(1, 0, 0, 1, 0, 0);
    // Pixels from the top: red and green in the top row, blue and yellow in the bottom row.
    const Dib quadrants(2, 2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)});
    // The 2 x 2 source is stretched onto 70 x 70 at (10, 10), so each pixel becomes a square of
    // 35.
    emf.add(U_EMRSTRETCHDIBITS_set(NoBounds, pt(10, 10), pt(80, 80), pt(0, 0), pt(2, 2), U_DIB_RGB_COLORS, U_SRCCOPY,
                                   quadrants.info, uint32_t(quadrants.bits.size()),
                                   const_cast<char *>(quadrants.bits.data())));
    // AND onto cyan: white keeps it, red leaves black.
    emf.select(U_NULL_PEN);
    emf.select(emf.brush(rgb(0, 255, 255)));
    // Right and bottom are one past, since a rectangle drawn without a pen covers one less on
    // those sides: exactly the 80 x 40 destination.
    emf.add(U_EMRRECTANGLE_set(rectL(100, 10, 181, 51)));
    const Dib whiteRed(2, 1, {qRgb(255, 255, 255), qRgb(255, 0, 0)});
    // SRCAND: white, all ones, keeps the cyan in the left half; red AND cyan (0, 255, 255) gives
    // black on the right.
    emf.add(U_EMRSTRETCHDIBITS_set(NoBounds, pt(100, 10), pt(80, 40), pt(0, 0), pt(2, 1), U_DIB_RGB_COLORS, U_SRCAND,
                                   whiteRed.info, uint32_t(whiteRed.bits.size()),
                                   const_cast<char *>(whiteRed.bits.data())));
    // OR onto blue: black keeps it, red makes magenta.
    emf.select(emf.brush(rgb(0, 0, 255)));
    emf.add(U_EMRRECTANGLE_set(rectL(100, 60, 181, 101)));
    const Dib blackRed(2, 1, {qRgb(0, 0, 0), qRgb(255, 0, 0)});
    // SRCPAINT: black ORed with blue leaves it blue, and red ORed with blue gives magenta.
    emf.add(U_EMRSTRETCHBLT_set(NoBounds, pt(100, 60), pt(80, 40), pt(0, 0), pt(2, 1), identity, rgb(0, 0, 0),
                                U_DIB_RGB_COLORS, U_SRCPAINT, blackRed.info, uint32_t(blackRed.bits.size()),
                                const_cast<char *>(blackRed.bits.data())));
    // A blit without a bitmap paints with the brush.
    emf.select(emf.brush(rgb(0, 255, 0)));
    // PATCOPY paints the selected green brush over the 40 x 40 area and needs no source bitmap.
    emf.add(U_EMRBITBLT_set(NoBounds, pt(10, 110), pt(40, 40), pt(0, 0), identity, rgb(0, 0, 0), U_DIB_RGB_COLORS,
                            U_PATCOPY, nullptr, 0, nullptr));
    // A plain copy of one pixel.
    const Dib grey(1, 1, {qRgb(128, 128, 128)});
    // One grey pixel at (100, 110), not stretched.
    emf.add(U_EMRBITBLT_set(NoBounds, pt(100, 110), pt(1, 1), pt(0, 0), identity, rgb(0, 0, 0), U_DIB_RGB_COLORS,
                            U_SRCCOPY, grey.info, uint32_t(grey.bits.size()), const_cast<char *>(grey.bits.data())));
    return emf.finish();
}

QByteArray emfObjects()
{
    EmfBuilder emf;
    emf.select(U_NULL_PEN);
    // The stock black brush, selected by its constant without creating anything.
    emf.select(U_BLACK_BRUSH);
    emf.add(U_EMRRECTANGLE_set(rectL(10, 10, 50, 50)));
    // Colours taken from the selected palette. libuemf passes the palette by
    // value and so writes its first entry only: one entry it is. Its entry
    // fields are named in another order than the red, green, blue, flags bytes
    // that Windows writes; these arguments give the bytes 00 00 FF 00: blue.
    U_LOGPLTNTRY entries[] = {logpltntry_set(0, 0, 255, 0)};
    PU_LOGPALETTE palette = logpalette_set(1, reinterpret_cast<PU_LOGPLTNTRY *>(&entries));
    uint32_t paletteIndex = 0;
    emf.add(createpalette_set(&paletteIndex, emf.handles(), *palette));
    std::free(palette);
    emf.add(U_EMRSELECTPALETTE_set(paletteIndex));
    U_COLORREF third{};
    // On little-endian machines these bytes become red, green and blue 0 with a flags byte of 1,
    // which refers to entry 0 of the selected palette.
    const uint32_t paletteRef = 0x01000000; // PALETTEINDEX(0)
    std::memcpy(&third, &paletteRef, sizeof third);
    emf.select(emf.brush(third));
    emf.add(U_EMRRECTANGLE_set(rectL(60, 10, 100, 50))); // blue
    // A deleted slot is used again; the new brush must win.
    const quint32 brush = emf.brush(rgb(255, 0, 0));
    emf.select(U_BLACK_BRUSH);
    emf.remove(brush);
    emf.select(emf.brush(rgb(0, 255, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(110, 10, 150, 50))); // green
    // A black cross hatch; opaque mode with a yellow background fills the gaps between the lines.
    emf.select(emf.brush(rgb(0, 0, 0), U_BS_HATCHED, U_HS_CROSS));
    emf.add(U_EMRSETBKMODE_set(U_OPAQUE));
    emf.add(U_EMRSETBKCOLOR_set(rgb(255, 255, 0)));
    emf.add(U_EMRRECTANGLE_set(rectL(10, 60, 90, 140))); // black lines on yellow
    return emf.finish();
}

} // namespace tervolo::test
