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

constexpr char ownMark[] = "X-Tervolo-Shortcut";
// Enough for a desktop that already holds a few launchers of this name.
constexpr int shortcutNames = 20;

// The forms of the entry: today's, and the two that earlier builds wrote.
enum class EntryForm { Marked, UnmarkedTakingDrops, Unmarked };

QByteArray entryText(const QString &program, const QString &iconName, EntryForm form)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Tervolo\n");
    // %f: a picture dropped on the icon is opened, as one from the command line.
    const QString drops = form == EntryForm::Unmarked ? QString() : QStringLiteral(" %f");
    text += QStringLiteral("Exec=") + escapeDesktopString(quoteExecArgument(program) + drops) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapeDesktopString(QFileInfo(program).absolutePath()) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + escapeDesktopString(iconName) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    if (form == EntryForm::Marked)
        text += QLatin1String(ownMark) + QStringLiteral("=true\n");
    return text.toUtf8();
}

QString shortcutName(int number)
{
    return number == 1 ? QStringLiteral("Tervolo.desktop") : QStringLiteral("Tervolo (%1).desktop").arg(number);
}

} // namespace

DesktopShortcut::~DesktopShortcut() = default;

QString desktopFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QByteArray shortcutEntry(const QString &program, const QString &iconName)
{
    return entryText(program, iconName, EntryForm::Marked);
}

bool isOwnShortcut(const QString &file, const QString &iconName)
{
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return false;
    const std::optional<QByteArray> bytes = readFileContent(file);
    if (!bytes)
        return false;
    const DesktopEntry entry = DesktopEntry::parse(*bytes);
    if (entry.isTrue(QLatin1String(ownMark)))
        return true;
    const QString program = execProgram(entry.value(QStringLiteral("Exec")));
    return !program.isEmpty()
        && (*bytes == entryText(program, iconName, EntryForm::UnmarkedTakingDrops)
            || *bytes == entryText(program, iconName, EntryForm::Unmarked));
}

QString DesktopFolderShortcut::path() const
{
    const QString folder = desktopFolder();
    if (folder.isEmpty())
        return {};
    // The own shortcut wherever it is, so that one made beside a foreign
    // launcher is still found once that launcher has gone.
    QString firstFree;
    for (int number = 1; number <= shortcutNames; ++number) {
        QString file = folder + QLatin1Char('/') + shortcutName(number);
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink()) {
            if (firstFree.isEmpty())
                firstFree = file;
        } else if (isOwnShortcut(file, m_iconName)) {
            return file;
        }
    }
    return firstFree;
}

QString DesktopFolderShortcut::target() const
{
    const QString link = path();
    if (link.isEmpty() || !QFileInfo(link).isFile())
        return {};
    const std::optional<DesktopEntry> entry = DesktopEntry::read(link);
    return entry ? execProgram(entry->value(QStringLiteral("Exec"))) : QString();
}

ShortcutResult DesktopFolderShortcut::create(const QString &program)
{
    const QString folder = desktopFolder();
    if (folder.isEmpty())
        return {false, QStringLiteral("There is no desktop folder.")};
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("The desktop folder %1 cannot be created.").arg(folder)};
    const QString link = path();
    if (link.isEmpty())
        return {false, QStringLiteral("Every name for the shortcut in %1 is taken.").arg(folder)};
    // The atomic write would replace a link at the name by the shortcut; a
    // link that appeared since path() looked is someone else's and stays.
    if (QFileInfo(link).isSymLink())
        return {false, QStringLiteral("%1 is not Tervolo's own shortcut.").arg(link)};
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
    if (link.isEmpty() || !isOwnShortcut(link, m_iconName))
        return {true, {}};
    QFile file(link);
    if (!file.remove())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace tervolo
