/*
 * Maps a check-mark cell size to one of three sets of menu bitmaps, kept in resource folders named
 * by their pixel size, and gives each of the 21 listed command items its picture.
 * chooseMenuBitmaps picks the set and the centring offsets. menuBitmapCell paints a bitmap into a
 * transparent cell at the screen's device pixel ratio. SetMenuBitmaps ties the two together and
 * puts off each file read until the icon is first needed.
 */
#include "viewer/menu_bitmaps.h"

#include "core/resource_pictures.h"
#include "libs/runtime/numbers.h"
#include "viewer/command_set.h"

#include <QAction>
#include <QFile>
#include <QPainter>

#include <algorithm>

namespace tervolo {
namespace {

using M = MenuItem;

// In the order in which they are attached.
constexpr MenuBitmapItem Items[] = {
    {102, M::menu1o, "102-open.png"},         {103, M::Mprint, "103-print.png"},
    {201, M::Mpriv, "201-print-preview.png"}, {104, M::Mcopy, "104-copy.png"},
    {105, M::Mcoto, "105-copy-to.png"},       {106, M::Mflop, "106-copy-to-floppy.png"},
    {107, M::MTview, "107-thumbnails.png"},   {108, M::Vlist, "108-image-list.png"},
    {109, M::Mfull, "109-full-screen.png"},   {110, M::Msaver, "110-screen-saver.png"},
    {111, M::Mref, "111-refresh.png"},        {112, M::Mload, "112-reload.png"},
    {113, M::Zmore, "113-zoom-in.png"},       {114, M::Zless, "114-zoom-out.png"},
    {115, M::Znor, "115-zoom-normal.png"},    {116, M::MTrun, "116-slide-show.png"},
    {117, M::MTnext, "117-next.png"},         {118, M::MTpre, "118-previous.png"},
    {119, M::MHT, "119-help-topic.png"},      {120, M::Mrena, "120-rename.png"},
    {121, M::MEdel, "121-delete.png"},
};

// For example, size 16 with the print entry gives :/artwork/menu/16/103-print.png.
QString bitmapPath(int size, const MenuBitmapItem &entry)
{
    return QStringLiteral(":/artwork/menu/%1/%2").arg(size).arg(QLatin1String(entry.file));
}

} // namespace

// Example: a 20 by 18 cell has a smaller side of 18, which selects the 16-pixel set. Half of 16 is
// 8, so top is 18/2 - 8 = 1 and left is 20/2 - 8 = 2. Any side under 13 returns the default choice
// with size 0.
MenuBitmapChoice chooseMenuBitmaps(int checkWidth, int checkHeight)
{
    const int s = std::min(checkWidth, checkHeight);
    if (s < 13)
        return {};
    MenuBitmapChoice choice;
    // The left and top written in these braces are placeholders; the lines below overwrite them.
    if (s < 16)
        choice = {13, 0, 0, 0};
    else if (s < 25)
        choice = {16, 0, 0, 20};
    else
        choice = {25, 0, 0, 40};
    const double half = choice.size / 2.0;
    choice.top = checkHeight / 2.0 - half;
    choice.left = checkWidth / 2.0 - half;
    return choice;
}

std::span<const MenuBitmapItem> menuBitmapItems() { return Items; }

// Finds the entry by its number, not by its position in the table. An unknown number gives a null
// image and no resource is read.
QImage menuBitmap(int size, int number)
{
    const auto found = std::find_if(std::begin(Items), std::end(Items),
                                    [number](const MenuBitmapItem &i) { return i.number == number; });
    if (found == std::end(Items))
        return {};
    return resourceImage(bitmapPath(size, *found));
}

// The cell is transparent apart from the bitmap, which is drawn smoothly scaled into a
// size-by-size square. The ratio set on the pixmap makes it draw at checkSize divided by that
// ratio in logical pixels.
QPixmap menuBitmapCell(const QImage &bitmap, const MenuBitmapChoice &choice, QSize checkSize, double devicePixelRatio)
{
    QImage cell(checkSize, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Whole pixels keep the bitmap's edges sharp.
        const QRect target(int(wholeNumber(choice.left)), int(wholeNumber(choice.top)), choice.size, choice.size);
        painter.drawImage(target, bitmap);
    }
    QPixmap pixmap = QPixmap::fromImage(cell);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void SetMenuBitmaps(CommandSet &commands, QSize checkSize, double devicePixelRatio)
{
    const MenuBitmapChoice choice = chooseMenuBitmaps(checkSize.width(), checkSize.height());
    // A size-0 choice returns before any action is touched, so icons given earlier stay.
    if (choice.size == 0)
        return;
    for (const MenuBitmapItem &entry : Items) {
        const QString path = bitmapPath(choice.size, entry);
        // A missing bitmap leaves its item as it was.
        if (!QFile::exists(path))
            continue;
        // Read and drawn when a menu first shows the item: the window's load
        // comes before its first picture, and no menu is open then.
        QAction *action = commands.item(entry.item);
        // The lambda captures the path, the choice, the size and the ratio by value, because it
        // runs after this function has returned.
        action->setIcon(deferredIcon([path, choice, checkSize, devicePixelRatio] {
            return QIcon(menuBitmapCell(resourceImage(path), choice, checkSize, devicePixelRatio));
        }));
        action->setIconVisibleInMenu(true);
    }
}

} // namespace tervolo
