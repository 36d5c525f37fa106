#include "platform/shell/desktop_shortcut.h"

#include "libs/settings/safe_file.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tervolo {
namespace {

constexpr QFileDevice::Permissions shortcutMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;

} // namespace

DesktopShortcut::~DesktopShortcut() = default;

QString desktopFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QByteArray shortcutEntry(const QString &program, const QString &iconName)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Tervolo\n");
    // %f: a picture dropped on the icon is opened, as one from the command line.
    text += QStringLiteral("Exec=") + escapeDesktopString(quoteExecArgument(program) + QStringLiteral(" %f"))
        + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapeDesktopString(QFileInfo(program).absolutePath()) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + escapeDesktopString(iconName) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

QString DesktopFolderShortcut::path() const
{
    const QString folder = desktopFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Tervolo.desktop");
}

QString DesktopFolderShortcut::target() const
{
    const QString link = path();
    if (link.isEmpty() || !QFileInfo(link).isFile())
        return {};
    const std::optional<DesktopEntry> entry = DesktopEntry::read(link);
    if (!entry)
        return {};
    const std::optional<QStringList> command = expandExec(entry->value(QStringLiteral("Exec")), {});
    return command ? command->first() : QString();
}

ShortcutResult DesktopFolderShortcut::create(const QString &program)
{
    const QString link = path();
    if (link.isEmpty())
        return {false, QStringLiteral("There is no desktop folder.")};
    if (!QDir().mkpath(QFileInfo(link).absolutePath()))
        return {false, QStringLiteral("The desktop folder %1 cannot be created.").arg(QFileInfo(link).absolutePath())};
    // The atomic write follows a link to its target, which may lie anywhere;
    // the link itself is what gets replaced.
    if (QFileInfo(link).isSymLink() && !QFile::remove(link))
        return {false, QStringLiteral("%1 cannot be replaced.").arg(link)};
    const WriteResult written = writeFileAtomically(link, shortcutEntry(program, m_iconName), shortcutMode);
    if (!written.ok)
        return {false, written.error};
    // A replaced file keeps its old mode through the write; a launcher must be executable.
    if (!QFile::setPermissions(link, shortcutMode))
        return {false, QStringLiteral("%1 cannot be made executable.").arg(link)};
    return {true, {}};
}

ShortcutResult DesktopFolderShortcut::remove()
{
    const QString link = path();
    const QFileInfo info(link);
    if (link.isEmpty() || (!info.exists() && !info.isSymLink()))
        return {true, {}};
    QFile file(link);
    if (!file.remove())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace tervolo
