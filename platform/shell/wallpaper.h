#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

class ProgramRunner;

enum class WallpaperPlacement { Tiled, Centred };

// The desktops whose wallpaper the program knows how to set.
enum class DesktopKind { Unsupported, Gnome, Cinnamon, Mate, Xfce, Kde };

// The first desktop of $XDG_CURRENT_DESKTOP's list (lower-cased names) that is known.
DesktopKind desktopKind(const QStringList &currentDesktops);

struct WallpaperResult {
    bool ok = false;
    QString error; // why the desktop keeps its old wallpaper, when not ok
    QString note;  // something the user may want to know although it worked
};

// Tells the desktop to show a picture file as its wallpaper, behind an
// interface that window tests replace.
class WallpaperSetter {
public:
    virtual ~WallpaperSetter();
    // Whether this desktop can be told at all, asked before anything is
    // written: a desktop that cannot must find every file as it was.
    virtual WallpaperResult check() = 0;
    virtual WallpaperResult set(const QString &picturePath, WallpaperPlacement placement) = 0;
};

// Uses the desktop's own tool, chosen by $XDG_CURRENT_DESKTOP at each call:
// gsettings (GNOME, Cinnamon, MATE), xfconf-query (Xfce),
// plasma-apply-wallpaperimage (KDE).
class DesktopWallpaperSetter : public WallpaperSetter {
public:
    explicit DesktopWallpaperSetter(ProgramRunner &runner) : m_runner(runner) {}
    // A desktop the program knows, whose tool is installed.
    WallpaperResult check() override;
    WallpaperResult set(const QString &picturePath, WallpaperPlacement placement) override;

private:
    WallpaperResult setWithGsettings(DesktopKind kind, const QString &path, WallpaperPlacement placement);
    WallpaperResult setWithXfconf(const QString &path, WallpaperPlacement placement);
    WallpaperResult setWithPlasma(const QString &path, WallpaperPlacement placement);

    ProgramRunner &m_runner;
};

// A text as GVariant source ('...'), which is what gsettings reads.
QString gvariantString(const QString &text);

} // namespace tervolo
