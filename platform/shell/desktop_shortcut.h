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
    // Where the shortcut lives; "" when the user has no desktop folder.
    virtual QString path() const = 0;
    // The program the shortcut starts; "" when there is none or it is unreadable.
    virtual QString target() const = 0;
    // Whether the shortcut starts exactly this program (same spelling),
    // whatever arguments follow it.
    bool pointsTo(const QString &program) const { return !program.isEmpty() && target() == program; }
    // Writes the shortcut, replacing whatever has its name.
    virtual ShortcutResult create(const QString &program) = 0;
    virtual ShortcutResult remove() = 0;
};

// Tervolo.desktop in the XDG desktop folder (XDG_DESKTOP_DIR of
// user-dirs.dirs, else ~/Desktop), mode 0755, never written anywhere else.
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
// with the file dropped on it, if any.
QByteArray shortcutEntry(const QString &program, const QString &iconName);

} // namespace tervolo
