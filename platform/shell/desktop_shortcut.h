#pragma once

#include <QString>

namespace tervolo {

struct ShortcutResult {
    bool ok = false;
    QString error; // why nothing changed, when not ok
};

// The program's shortcut on the user's desktop, behind an interface that
// window tests replace.
class DesktopShortcut {
public:
    virtual ~DesktopShortcut();
    // Where the program's own shortcut lives, or where it would be made; ""
    // when there is no such place. A file there is always the program's own.
    virtual QString path() const = 0;
    // The program the shortcut starts; "" when there is none or it is unreadable.
    virtual QString target() const = 0;
    // Whether the shortcut starts exactly this program (same spelling),
    // whatever arguments follow it.
    bool pointsTo(const QString &program) const { return !program.isEmpty() && target() == program; }
    // Writes the shortcut at path(), replacing only the program's own.
    virtual ShortcutResult create(const QString &program) = 0;
    virtual ShortcutResult remove() = 0;
};

// Tervolo.desktop in the XDG desktop folder (XDG_DESKTOP_DIR of
// user-dirs.dirs, else ~/Desktop), mode 0755, never written anywhere else.
// A launcher of that name that the user made (or a link) is theirs: it is
// passed over, and the program's own goes to "Tervolo (2).desktop" and on.
class DesktopFolderShortcut : public DesktopShortcut {
public:
    explicit DesktopFolderShortcut(QString iconName = QStringLiteral("tervolo")) : m_iconName(std::move(iconName)) {}
    QString path() const override;
    QString target() const override;
    ShortcutResult create(const QString &program) override;
    ShortcutResult remove() override;

private:
    QString m_iconName;
};

// The user's desktop folder; "" when there is none.
QString desktopFolder();
// The shortcut file's content: it starts the program in its own folder,
// with the file dropped on it, if any, and carries the mark that tells it
// from a launcher of the same name that the user made.
QByteArray shortcutEntry(const QString &program, const QString &iconName);
// Whether the file is a shortcut that the program wrote: marked, or exactly
// what earlier builds wrote before they marked it. Never a link.
bool isOwnShortcut(const QString &file, const QString &iconName);

} // namespace tervolo
