#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace tervolo {

class Picture;
class WallpaperSetter;

// What the wallpaper is made of: the file on show (its path is the main
// window's caption), the picture that was loaded from it, the back colour
// behind its transparent parts, and the program's private folder.
struct WallpaperSource {
    QString shownFile;
    const Picture &picture;
    QColor backColor;
    QString winDir;
};

// Where the wallpaper bitmap lives.
QString wallpaperBitmapPath(const QString &winDir);

// The picture as a Windows bitmap of 24 bits per pixel, transparent parts on
// the back colour; empty for an empty picture.
QByteArray wallpaperBitmap(const Picture &picture, const QColor &backColor);

// Makes the shown picture the desktop's wallpaper: the bitmap written whole
// over the old one, "TileWallpaper" and "WallpaperStyle" under the current
// user's "Control Panel\Desktop" set to `tile` and `style`, then the desktop
// told through `setter` (tiled when tile is "1", else centred). A shown file
// that has gone, or a desktop that `setter` cannot tell, is refused before
// anything is written; every failure is told to the user. True when the
// desktop took the picture.
bool SetWallpaper(const QString &tile, const QString &style, const WallpaperSource &source, WallpaperSetter &setter);

} // namespace tervolo
