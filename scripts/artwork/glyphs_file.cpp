// Pictures of the file commands: open, copy, delete, rename, print.
#include "glyphs.h"

#include <QLinearGradient>

namespace art {
namespace {

// Draws the open form of the shared folder, which adds a white sheet and a leaning front over the
// back.
void openFolder(QPainter &p, const Grid &g)
{
    folder(p, g, g.r(0, 2, 16, 14), true);
}

void clipboard(QPainter &p, const Grid &g)
{
    // Paints from back to front: board, paper, a small landscape, one text line above it, and the
    // clip last, so the clip covers the top of the board and the paper.
    const QRect board = g.r(2, 1.5, 14, 16);
    bevelRect(p, board, pal::Choc1, pal::Choc2, pal::Choc3, g.large() ? 1.5 : 1, 0.4);
    const QRect paper = g.r(4, 3.5, 12, 14.5);
    p.fillRect(paper, pal::White);
    p.setPen(QPen(pal::Grey3, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(strokeRect(paper));
    // The picture keeps a 1-pixel margin on the left, right and bottom of the paper, and starts
    // g.p(2.5) below its top so the text line fits above it.
    const QRect pic = paper.adjusted(1, g.p(2.5), -1, -1);
    landscape(p, pic);
    // text above the picture
    const int ty = paper.y() + (g.large() ? 3 : 1) + 1;
    hline(p, paper.x() + 2, paper.right() - 2, ty, pal::Grey3);
    const QRect clip = g.r(5, 0, 11, 3);
    bevelRect(p, clip, pal::Grey1, pal::Grey4, pal::Grey5, 1, 0.6);
}

// The closed folder is drawn first and the green arrow is drawn over it; save and restore keep the
// painter state that bevelPath may change.
void copyTo(QPainter &p, const Grid &g)
{
    folder(p, g, g.r(0, 5, 16, 15), false);
    // a green arrow dropping into the folder
    p.save();
    const int s = g.s;
    QPainterPath a;
    // g.p returns an int, so when the size is not large cx is n + 0.5: the shaft edges land on n -
    // 1 and n + 2, and the head edges land on n - 3 and n + 4. When large, cx is n and the edges
    // are n ± 2.5 and n ± 6.5.
    const double cx = g.p(11) + (g.large() ? 0.0 : 0.5);
    const double shaft = g.large() ? 2.5 : 1.5;
    const double head = g.large() ? 6.5 : 3.5;
    // The shaft runs from y 0.5 down to neck, and the head narrows from neck to a single tip at
    // cx. The rectangle handed to bevelPath spans from y 0 to that tip.
    const double top = 0.5, neck = g.p(5) - 0.5, tip = g.p(9) - 0.5;
    a.moveTo(cx - shaft, top);
    a.lineTo(cx + shaft, top);
    a.lineTo(cx + shaft, neck);
    a.lineTo(cx + head, neck);
    a.lineTo(cx, tip);
    a.lineTo(cx - head, neck);
    a.lineTo(cx - shaft, neck);
    a.closeSubpath();
    bevelPath(p, a, QRectF(0, 0, s, tip), pal::Green1, pal::Green2, pal::Green3);
    p.restore();
}

void floppy(QPainter &p, const Grid &g)
{
    // A body whose top right corner is cut off diagonally by cut pixels (3 when large, otherwise
    // 2), then a label with ruled lines and a metal shutter with a dark slot.
    const QRect body = g.r(1, 1, 15, 15);
    const QRectF s = strokeRect(body);
    const double cut = g.large() ? 3 : 2;
    QPainterPath path;
    path.moveTo(s.left(), s.top());
    path.lineTo(s.right() - cut, s.top());
    path.lineTo(s.right(), s.top() + cut);
    path.lineTo(s.right(), s.bottom());
    path.lineTo(s.left(), s.bottom());
    path.closeSubpath();
    bevelPath(p, path, s, pal::Blue1, pal::Blue3, pal::Blue3.darker(140));
    // label and metal shutter
    const QRect label = g.r(3, 1, 13, 8);
    bevelRect(p, label.adjusted(0, 1, 0, 0), pal::White, pal::Grey2, pal::Blue3.darker(140), 0, 0);
    // The ruled lines start 3 pixels below the label's top and stop before label.bottom() - 1.
    // They are spaced 3 pixels apart when large and 2 apart otherwise.
    for (int y = label.y() + 3; y < label.bottom() - 1; y += g.large() ? 3 : 2)
        hline(p, label.x() + 2, label.right() - 2, y, pal::Grey3);
    const QRect shutter = g.r(4, 10, 12, 15);
    bevelRect(p, shutter.adjusted(0, 0, 0, 1), pal::Grey1, pal::Grey3, pal::Grey5, 0, 0.5);
    const QRect slot = g.r(8.5, 11, 10.5, 14);
    p.fillRect(slot, pal::Blue3.darker(140));
}

void trash(QPainter &p, const Grid &g)
{
    // The can narrows by in pixels on each side at the bottom. The lid is painted last, so it
    // covers the top of the can and the foot of the handle.
    const QRectF lid = strokeRect(g.r(1.5, 2, 14.5, 4.5));
    const double in = g.large() ? 2 : 1;
    const QRectF body = strokeRect(g.r(2.5, 4, 13.5, 16));
    QPainterPath can;
    can.moveTo(body.left(), body.top());
    can.lineTo(body.right(), body.top());
    can.lineTo(body.right() - in, body.bottom());
    can.lineTo(body.left() + in, body.bottom());
    can.closeSubpath();
    bevelPath(p, can, body, pal::Grey1, pal::Grey3, pal::Grey5);
    // ribs
    p.setPen(QPen(pal::Grey4, 1));
    for (double x : {5.5, 8.0, 10.5}) {
        const double px = g.p(x) + 0.5;
        p.drawLine(QPointF(px, body.top() + 2), QPointF(px, body.bottom() - 2));
    }
    p.setPen(QPen(alpha(pal::White, 0.8), 1));
    for (double x : {5.5, 8.0, 10.5}) {
        const double px = g.p(x) + 1.5;
        p.drawLine(QPointF(px, body.top() + 2), QPointF(px, body.bottom() - 2));
    }
    const QRect handle = g.r(6, 0.5, 10, 2.5);
    p.setPen(QPen(pal::Grey5, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(strokeRect(handle), 1, 1);
    bevelRect(p, lid.toAlignedRect(), pal::Grey1, pal::Grey4, pal::Grey5, 1, 0.7);
}

void rename(QPainter &p, const Grid &g)
{
    // A white field with a blue selection that holds one or two white text lines, and an I-beam
    // cursor to its right.
    const QRect field = g.r(0, 4, 16, 12);
    bevelRect(p, field, pal::White, pal::Grey1, pal::Grey4, g.large() ? 1.5 : 1, 0);
    const QRect sel = g.r(2, 6, 10, 10);
    p.fillRect(sel, pal::Blue2);
    // letters of the selected name
    const int rows = g.large() ? 2 : 1;
    for (int i = 0; i < rows; ++i) {
        // The lines take rows * 2 - 1 pixel rows and are centred in the selection. For example,
        // with rows 2 and a selection 8 high, (8 - 3) / 2 = 2, so the lines sit at sel.y() + 2 and
        // + 4. Each later line is 2 pixels shorter.
        const int y = sel.y() + (sel.height() - (rows * 2 - 1)) / 2 + i * 2;
        hline(p, sel.x() + 1, sel.right() - 1 - i * 2, y, alpha(pal::White, 0.85));
    }
    // the text cursor
    const int x = g.p(12);
    const int t = g.large() ? 2 : 1;
    // a light rim keeps the cursor visible on dark toolbars
    const QColor rim = alpha(pal::White, 0.4);
    // Each rim rectangle is 1 pixel larger on every side than the matching dark bar painted after
    // it, so only a 1-pixel outline of the rim stays visible.
    p.fillRect(QRect(x - 1, g.p(2) + t, t + 2, g.p(14) - g.p(2) - 2 * t), rim);
    p.fillRect(QRect(x - t - 1, g.p(2) - 1, 3 * t + 2, t + 2), rim);
    p.fillRect(QRect(x - t - 1, g.p(14) - t - 1, 3 * t + 2, t + 2), rim);
    p.fillRect(QRect(x, g.p(2), t, g.p(14) - g.p(2)), pal::Grey6);
    // The caps are 3t wide, from x - t to x + 2t, so they are centred on the stem that runs from x
    // to x + t.
    p.fillRect(QRect(x - t, g.p(2), 3 * t, t), pal::Grey6);
    p.fillRect(QRect(x - t, g.p(14) - t, 3 * t, t), pal::Grey6);
}

void printer(QPainter &p, const Grid &g)
{
    // The paper going in is drawn first. The body then covers its lower part, and the output sheet
    // is drawn last, over the front of the body.
    const QRect in = g.r(4, 0.5, 12, 7);
    p.fillRect(in, pal::White);
    p.setPen(QPen(pal::Grey4, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(strokeRect(in));
    const QRect body = g.r(0.5, 5.5, 15.5, 13);
    bevelRect(p, body, pal::Grey2, pal::Grey4, pal::Grey6, g.large() ? 2 : 1.5, 0.6);
    const QRect slot = g.r(2.5, 10, 13.5, 11);
    p.fillRect(slot.adjusted(0, 0, 0, 0), pal::Grey6);
    dot(p, g.p(12.5), g.p(7.5), pal::Green1);
    if (g.large())
        dot(p, g.p(12.5) + 1, g.p(7.5), pal::Green2);
    const QRect out = g.r(3, 10.5, 13, 16);
    p.fillRect(out, pal::White);
    p.setPen(QPen(pal::Grey4, 1));
    p.drawRect(strokeRect(out));
    // Text lines are drawn every 2 pixels, starting 2 below the top of the output sheet, while y
    // is less than out.bottom().
    for (int y = out.y() + 2; y < out.bottom() - 0; y += 2)
        hline(p, out.x() + 2, out.right() - 2, y, pal::Grey3);
}

void pageSetup(QPainter &p, const Grid &g)
{
    // The landscape fills the margin guides, inset by 1 pixel. The blue dots lie 1 pixel outside
    // the guides on every second pixel.
    const QRect page = g.r(2, 0, 14, 16);
    sheet(p, page, g.p(3));
    // margins as dotted guides round a picture
    const QRect guides = page.adjusted(g.p(2), g.p(3), -g.p(2), -g.p(2));
    const QRect pic = guides.adjusted(1, 1, -1, -1);
    landscape(p, pic);
    // The dotted lines run across the whole page, not only along the guides, so each margin line
    // reaches the page edges.
    for (int x = page.x() + 1; x < page.right(); x += 2) {
        dot(p, x, guides.y() - 1, pal::Blue2);
        dot(p, x, guides.bottom() + 1, pal::Blue2);
    }
    for (int y = page.y() + 1; y < page.bottom(); y += 2) {
        dot(p, guides.x() - 1, y, pal::Blue2);
        dot(p, guides.right() + 1, y, pal::Blue2);
    }
}

void printPreview(QPainter &p, const Grid &g)
{
    const QRect page = g.r(1, 0, 12, 15);
    const QRect inside = sheet(p, page, g.p(3));
    // Because y steps by 2, y / 2 goes up by 1 on each line. Lines where y / 2 is odd end 2 pixels
    // short, so full and short lines alternate.
    for (int y = inside.y(); y < inside.bottom(); y += 2)
        hline(p, inside.x(), inside.right() - ((y / 2) % 2) * 2, y, pal::Grey3);
    QRect lens = g.r(5.5, 5.5, 13.5, 13.5);
    // Makes the lens width odd by taking 1 pixel off both the width and the height; for example 8
    // x 8 becomes 7 x 7. The comma runs both calls under the one if.
    if (lens.width() % 2 != 1)
        lens.setWidth(lens.width() - 1), lens.setHeight(lens.height() - 1);
    // The handle ends at g.s - 1, one less than the value zoom passes.
    magnifier(p, g, lens, g.s - 1);
}

void newFolder(QPainter &p, const Grid &g)
{
    folder(p, g, g.r(0, 3, 15, 15), false);
    // The badge is grown by 1 pixel to the right and down before the plus is drawn.
    plusBadge(p, g.r(8, 0, 16, 8).adjusted(0, 0, 1, 1));
}

} // namespace

// Draws only the ten file glyphs; any other value draws nothing. drawGlyph sends only these ten
// here.
void drawFileGlyph(QPainter &p, const Grid &g, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Open: openFolder(p, g); break;
    case Glyph::CopyClipboard: clipboard(p, g); break;
    case Glyph::CopyTo: copyTo(p, g); break;
    case Glyph::CopyFloppy: floppy(p, g); break;
    case Glyph::Delete: trash(p, g); break;
    case Glyph::Rename: rename(p, g); break;
    case Glyph::Print: printer(p, g); break;
    case Glyph::PageSetup: pageSetup(p, g); break;
    case Glyph::PrintPreview: printPreview(p, g); break;
    case Glyph::NewFolder: newFolder(p, g); break;
    default: break;
    }
}

} // namespace art
