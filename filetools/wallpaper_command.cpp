/*
 * Turns the shown picture into the desktop wallpaper. SetWallpaper first checks that the shown
 * file exists and that the setter can tell the desktop, before anything is written. It then
 * flattens the picture onto the back colour as a bitmap, writes it to the bitmap path in the
 * program's folder, stores the tiling values and hands the path to the setter. Each failure shows
 * a message and returns false; a note from the setter is shown after success.
 */
#include "filetools/wallpaper_command.h"

#include "core/file_name_manupulator.h"
#include "libs/runtime/runtime_error.h"
#include "libs/settings/registry.h"
#include "libs/settings/safe_file.h"
#include "platform/picture/picture.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/wallpaper.h"

#include <QBuffer>
#include <QPainter>

#include <new>

namespace tervolo {
namespace {

// The shell's own values; a key that cannot be opened leaves the tiling the
// values held before, which is no reason to keep the old wallpaper.
void storeWallpaperValues(const QString &tile, const QString &style)
{
    using namespace registry;
    HKEY key = 0;
    // When the key cannot be created or opened, neither value is stored and no key is closed.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"), KEY_ALL_ACCESS, &key)
        != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, QStringLiteral("TileWallpaper"), REG_SZ, stringValue(tile));
    RegSetValueEx(key, QStringLiteral("WallpaperStyle"), REG_SZ, stringValue(style));
    RegCloseKey(key);
}

} // namespace

QString wallpaperBitmapPath(const QString &winDir) { return winDir + QStringLiteral("/Qorvel.bmp"); }

QByteArray wallpaperBitmap(const Picture &picture, const QColor &backColor)
{
    if (picture.isEmpty())
        return {};
    const QImage pixels = picture.toImage();
    // Drawing onto an opaque RGB888 image filled with the back colour turns every transparent
    // pixel into that colour. A null image, one too large to allocate, gives an empty result.
    QImage flat(pixels.size(), QImage::Format_RGB888);
    if (flat.isNull())
        return {};
    flat.fill(backColor);
    QPainter painter(&flat);
    painter.drawImage(0, 0, pixels);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The BMP is encoded in memory. An empty result from any step is reported by SetWallpaper as
    // an invalid picture.
    if (!flat.save(&buffer, "BMP"))
        return {};
    return bytes;
}

bool SetWallpaper(const QString &tile, const QString &style, const WallpaperSource &source, WallpaperSetter &setter)
{
    if (!FileNames.FileExists(source.shownFile)) {
        MsgBox(QStringLiteral("You can't set a non-existing  file as wallpaper"), vbExclamation,
               QStringLiteral("Error on setting"));
        return false;
    }
    // A desktop that cannot be told may still read the bitmap (an earlier
    // desktop's setting points at it): it is not touched then.
    if (const WallpaperResult checked = setter.check(); !checked.ok) {
        MsgBox(checked.error, vbCritical, QStringLiteral("Error on setting"));
        return false;
    }
    const QByteArray bitmap = wallpaperBitmap(source.picture, source.backColor);
    if (bitmap.isEmpty()) {
        MsgBox(errorDescription(ErrInvalidPicture), vbCritical);
        return false;
    }
    const QString path = wallpaperBitmapPath(source.winDir);
    const WriteResult written = writeFileAtomically(path, bitmap);
    if (!written.ok) {
        MsgBox(QStringLiteral("%1 cannot be written: %2").arg(path, written.error), vbCritical);
        return false;
    }
    storeWallpaperValues(tile, style);
    const WallpaperPlacement placement =
        tile == QLatin1String("1") ? WallpaperPlacement::Tiled : WallpaperPlacement::Centred;
    const WallpaperResult told = setter.set(path, placement);
    if (!told.ok) {
        MsgBox(told.error, vbCritical, QStringLiteral("Error on setting"));
        return false;
    }
    // A successful set may still carry a note, which is shown as information.
    if (!told.note.isEmpty())
        MsgBox(told.note, vbInformation);
    return true;
}

} // namespace tervolo
