#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tervolo {

// Margins are entered in millimetres and printed in twips (1/1440 inch) at
// 56.7 twips per millimetre, the factor the stored margins have always been
// made with (not the exact 56.6929).
inline constexpr double TwipsPerMillimetre = 56.7;
// On paper each picture pixel is 20 twips (1/72 inch) times the size factor.
inline constexpr int PrintTwipsPerPixel = 20;

// Millimetres to twips, made whole with halves to the even neighbour
// (5 mm is 284 twips, 15 mm 850); nothing when the result leaves 32 bits.
std::optional<int> millimetresToTwips(double millimetres);
// Twips to whole millimetres, halves to even.
int twipsToMillimetres(double twips);

// The page model: the margins last confirmed in the page setup, in
// millimetres for the dialog and in twips for printing. Nothing stores it
// between runs; the main window starts with these defaults. The size factor
// is the shared display scale, kept beside it.
struct PageModel {
    int PageTopMM = 10;
    int PageLeftMM = 10;
    int MarginTop = 567;  // twips from the printable area's top edge
    int MarginLeft = 567; // twips from its left edge
};

// Where the picture goes on the page, in twips from the printable area's
// top-left corner: at the margins, picture pixels x scale x 20 in size. It
// is neither centred nor fitted; negative margins push it off the paper.
QRectF printRectangle(int marginLeft, int marginTop, const QSizeF &picturePixels, double scale);
QRectF printRectangle(const PageModel &page, const QSizeF &picturePixels, double scale);

// A page drawn at 1/divisor (10 in the page setup, 3 in the previews, 1 for
// the full-size preview): the page box and the picture on it, in twips of
// the preview window.
struct PreviewPage {
    QSizeF page;
    QRectF picture;
};
PreviewPage previewPage(const QSizeF &pageTwips, const QRectF &printRect, double divisor);

} // namespace tervolo
