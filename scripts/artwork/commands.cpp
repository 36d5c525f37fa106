// Toolbar images, menu bitmaps and the small pictures on dialog buttons.
#include "glyphs.h"
#include "pictures.h"

namespace art {
namespace {

struct Named {
    Glyph glyph;
    const char *name;
};

// The image list numbers: 1 to 23 are the toolbar's (21 and 22 serve the
// print preview's toolbar).
const Named Toolbar[] = {
    {Glyph::ScreenSaver, "screen-saver"}, {Glyph::Open, "open"},
    {Glyph::Previous, "previous"},        {Glyph::Next, "next"},
    {Glyph::SlideShow, "slide-show"},     {Glyph::ZoomIn, "zoom-in"},
    {Glyph::ActualSize, "actual-size"},   {Glyph::ZoomOut, "zoom-out"},
    {Glyph::ImageList, "image-list"},     {Glyph::CopyClipboard, "copy-to-clipboard"},
    {Glyph::CopyTo, "copy-to"},           {Glyph::CopyFloppy, "copy-to-floppy"},
    {Glyph::FullScreen, "full-screen"},   {Glyph::Delete, "delete"},
    {Glyph::Rename, "rename"},            {Glyph::Thumbnails, "thumbnails"},
    {Glyph::Refresh, "refresh"},          {Glyph::Reload, "reload"},
    {Glyph::Print, "print"},              {Glyph::HelpTopic, "help-topic"},
    {Glyph::PageSetup, "page-setup"},     {Glyph::Close, "close"},
    {Glyph::PrintPreview, "print-preview"},
};

struct MenuBitmap {
    int number;
    Glyph glyph;
    const char *name;
};

// Menu bitmap numbers of the small set; the middle and large sets add 20 and 40.
const MenuBitmap Menu[] = {
    {102, Glyph::Open, "open"},           {103, Glyph::Print, "print"},
    {104, Glyph::CopyClipboard, "copy"},  {105, Glyph::CopyTo, "copy-to"},
    {106, Glyph::CopyFloppy, "copy-to-floppy"}, {107, Glyph::Thumbnails, "thumbnails"},
    {108, Glyph::ImageList, "image-list"}, {109, Glyph::FullScreen, "full-screen"},
    {110, Glyph::ScreenSaver, "screen-saver"}, {111, Glyph::Refresh, "refresh"},
    {112, Glyph::Reload, "reload"},       {113, Glyph::ZoomIn, "zoom-in"},
    {114, Glyph::ZoomOut, "zoom-out"},    {115, Glyph::ActualSize, "zoom-normal"},
    {116, Glyph::SlideShow, "slide-show"}, {117, Glyph::Next, "next"},
    {118, Glyph::Previous, "previous"},   {119, Glyph::HelpTopic, "help-topic"},
    {120, Glyph::Rename, "rename"},       {121, Glyph::Delete, "delete"},
    {201, Glyph::PrintPreview, "print-preview"},
};

// The thumbnail page's black arrows, set pixel by pixel: a head widening by
// one pixel a side per row over a four-pixel stem, with a faint light rim
// for buttons of a dark colour scheme.
QImage blackArrow(bool up)
{
    QImage img = blank(16, 16);
    QPainter p(&img);
    auto arrow = [&p](QPoint o, const QColor &c) {
        for (int i = 0; i < 6; ++i)
            hline(p, o.x() + 7 - i, o.x() + 8 + i, o.y() + 2 + i, c);
        p.fillRect(QRect(o.x() + 6, o.y() + 8, 4, 6), c);
    };
    const QColor rim = alpha(pal::White, 0.3);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (QPoint o : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        arrow(o, rim);
    arrow(QPoint(0, 0), pal::Black);
    p.end();
    return up ? img : img.mirrored(false, true);
}

} // namespace

Pictures commandPictures()
{
    Pictures out;
    int number = 1;
    for (const Named &t : Toolbar) {
        const QString file = QStringLiteral("%1-%2.png").arg(number++, 2, 10, QLatin1Char('0')).arg(QLatin1String(t.name));
        out.push_back({QStringLiteral("toolbar/") + file, drawGlyph(t.glyph, 16)});
        out.push_back({QStringLiteral("toolbar/32/") + file, drawGlyph(t.glyph, 32)});
    }
    for (int size : {13, 16, 25})
        for (const MenuBitmap &m : Menu)
            out.push_back({QStringLiteral("menu/%1/%2-%3.png").arg(size).arg(m.number).arg(QLatin1String(m.name)),
                           drawGlyph(m.glyph, size)});
    out.push_back({QStringLiteral("thumbnails/arrow-up.png"), blackArrow(true)});
    out.push_back({QStringLiteral("thumbnails/arrow-down.png"), blackArrow(false)});
    out.push_back({QStringLiteral("dialogs/new-folder.png"), drawGlyph(Glyph::NewFolder, 16)});
    out.push_back({QStringLiteral("dialogs/32/new-folder.png"), drawGlyph(Glyph::NewFolder, 32)});
    return out;
}

} // namespace art
