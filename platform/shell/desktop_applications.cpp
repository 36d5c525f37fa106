/*
 * Finds the applications described by desktop entry files, and the one that opens a file's type.
 * scanApplications reads every folder from applicationFolders(), and the first folder holding an
 * id wins. installed() filters and sorts that list for display. defaultForType checks the
 * mimeapps.list files from mimeAppsListFiles(), then the entries' own MimeType lists. A
 * DesktopApplication turns its Exec into an argument vector with the program resolved to a full
 * path, wrapped in a terminal when the entry asks for one. Every query scans the folders again;
 * nothing is kept between calls.
 */
#include "platform/shell/desktop_applications.h"

#include "libs/settings/folders.h"
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/mimeapps_list.h"
#include "platform/shell/xdg_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace tervolo {
namespace {

// A program named in Exec or TryExec: a full path, or a name looked up on PATH.
QString resolveProgram(const QString &program)
{
    // A relative path that contains a slash is refused. An absolute one must be an executable
    // regular file. A bare name is looked up on PATH, which gives "" when nothing is found.
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    if (program.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(program);
}

// nullopt for an entry that exists but must not be used; it still hides
// entries of the same id in weaker folders.
std::optional<DesktopApplication> application(const QString &id, const QString &path, const QString &localeName)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    // Refused when the file is unreadable, is not an application, is hidden or has no Exec.
    if (!entry || entry->value(QStringLiteral("Type")) != QLatin1String("Application")
        || entry->isTrue(QStringLiteral("Hidden")) || entry->value(QStringLiteral("Exec")).isEmpty())
        return std::nullopt;
    // A TryExec that names no executable program hides the whole entry.
    if (entry->contains(QStringLiteral("TryExec")) && resolveProgram(entry->value(QStringLiteral("TryExec"))).isEmpty())
        return std::nullopt;
    DesktopApplication app;
    app.id = id;
    app.desktopFile = path;
    app.name = entry->localeValue(QStringLiteral("Name"), localeName);
    app.icon = entry->value(QStringLiteral("Icon"));
    app.exec = entry->value(QStringLiteral("Exec"));
    app.mimeTypes = entry->list(QStringLiteral("MimeType"));
    app.noDisplay = entry->isTrue(QStringLiteral("NoDisplay"));
    app.terminal = entry->isTrue(QStringLiteral("Terminal"));
    return app;
}

// Every usable application in precedence order: the user's folder first,
// and within a folder by id, so that the result does not depend on the
// order in which the file system lists them.
QList<DesktopApplication> scanApplications(const QString &localeName)
{
    QList<DesktopApplication> apps;
    QSet<QString> seen;
    for (const QString &folder : applicationFolders()) {
        QStringList relativePaths;
        // Subfolders are walked too; sorting the relative paths makes the order independent of how
        // the file system lists them.
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            relativePaths.append(QDir(folder).relativeFilePath(it.next()));
        relativePaths.sort();
        for (const QString &relative : relativePaths) {
            QString id = relative;
            // Example: "kde/app.desktop" becomes the id "kde-app.desktop".
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is marked before the entry is checked, so an unusable entry in a stronger
            // folder still hides one of the same id in a weaker folder.
            seen.insert(id);
            if (auto app = application(id, folder + QLatin1Char('/') + relative, localeName))
                apps.append(*app);
        }
    }
    return apps;
}

// Linear search; the pointer stays valid only while apps is alive and unchanged.
const DesktopApplication *byId(const QList<DesktopApplication> &apps, const QString &id)
{
    for (const DesktopApplication &app : apps) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Each with the option after which the rest of its command line is the
// program and its arguments; x-terminal-emulator is Debian's choice of the
// user or the system.
struct KnownTerminal {
    const char *program;
    const char *runOption; // "" when the program follows directly
};
// The order is the order of preference: the first program found on PATH is used.
constexpr KnownTerminal knownTerminals[] = {
    {"x-terminal-emulator", "-e"},
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},
    {"alacritty", "-e"},
    {"kitty", ""},
    {"foot", ""},
    {"xterm", "-e"},
};

} // namespace

// Example: when the first one found is xterm, the result is its full path followed by "-e"; a
// terminal with an empty option gives just its path.
std::optional<QStringList> terminalCommand()
{
    for (const KnownTerminal &terminal : knownTerminals) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(terminal.program));
        if (path.isEmpty())
            continue;
        QStringList command{path};
        if (*terminal.runOption)
            command.append(QString::fromLatin1(terminal.runOption));
        return command;
    }
    return std::nullopt;
}

QString DesktopApplication::program() const
{
    const std::optional<QStringList> vector = expandExec(exec, {});
    // "" when Exec is invalid or its program cannot be found now.
    return vector ? resolveProgram(vector->first()) : QString();
}

std::optional<QStringList> DesktopApplication::commandFor(const QString &file) const
{
    // The field order follows ExecFields: file, icon, name, desktop file.
    std::optional<QStringList> vector = expandExec(exec, {file, icon, name, desktopFile});
    if (!vector)
        return std::nullopt;
    const QString resolved = resolveProgram(vector->first());
    if (resolved.isEmpty())
        return std::nullopt;
    (*vector)[0] = resolved;
    if (!terminal)
        return vector;
    // Started bare, a terminal program ends at once for want of a terminal.
    std::optional<QStringList> command = terminalCommand();
    if (!command)
        return std::nullopt;
    *command += *vector;
    return command;
}

DesktopApplications::~DesktopApplications() = default;

// An empty locale name means the current QLocale's name is used for localized Name values.
XdgApplications::XdgApplications(QString localeName)
    : m_localeName(localeName.isEmpty() ? QLocale().name() : std::move(localeName))
{
}

QList<DesktopApplication> XdgApplications::installed() const
{
    QList<DesktopApplication> shown;
    // Checked once rather than for each application.
    const bool terminalInstalled = terminalCommand().has_value();
    for (const DesktopApplication &app : scanApplications(m_localeName)) {
        // Entries marked NoDisplay are left out, and so are terminal applications when commandFor
        // could find no terminal to start them in.
        if (!app.noDisplay && (!app.terminal || terminalInstalled))
            shown.append(app);
    }
    // Sorted by name, ignoring case; the stable sort keeps precedence order among equal names.
    std::stable_sort(shown.begin(), shown.end(), [](const DesktopApplication &a, const DesktopApplication &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return shown;
}

std::optional<DesktopApplication> XdgApplications::defaultFor(const QString &path) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // A file whose type cannot be found has no default.
    if (!type.isValid())
        return std::nullopt;
    return defaultForType(type.name());
}

std::optional<DesktopApplication> XdgApplications::defaultForType(const QString &mimeType) const
{
    // This uses every usable entry, including NoDisplay ones and terminal ones, unlike
    // installed(). A list file that cannot be read gives empty text.
    const QList<DesktopApplication> apps = scanApplications(m_localeName);
    QList<MimeAppsList> lists;
    for (const QString &path : mimeAppsListFiles())
        lists.append(MimeAppsList(readText(path)));

    // The first list, in file order, that has an installed and usable id as its default wins.
    // Removed associations do not apply to defaults.
    for (const MimeAppsList &list : lists) {
        for (const QString &id : list.entries(QStringLiteral("Default Applications"), mimeType)) {
            if (const DesktopApplication *app = byId(apps, id))
                return *app;
        }
    }
    // A removal hides an association of its own file and of weaker ones.
    QSet<QString> removed;
    // Removals build up as the files are read. A removal in a file hides added associations in
    // that file and in later files, but an added association in an earlier file still wins.
    for (const MimeAppsList &list : lists) {
        for (const QString &id : list.entries(QStringLiteral("Removed Associations"), mimeType))
            removed.insert(id);
        for (const QString &id : list.entries(QStringLiteral("Added Associations"), mimeType)) {
            const DesktopApplication *app = byId(apps, id);
            if (app && !removed.contains(id))
                return *app;
        }
    }
    // Last resort: the entries' own MimeType lists, in precedence order, skipping removed ids.
    // Only the exact type name matches.
    for (const DesktopApplication &app : apps) {
        if (app.mimeTypes.contains(mimeType) && !removed.contains(app.id))
            return app;
    }
    return std::nullopt;
}

QStringList mimeAppsListFiles()
{
    // The user's configuration comes first, then the system's configuration folders, then the
    // application folders. Within each folder the lists named for the current desktops come before
    // the plain mimeapps.list.
    QStringList folders{configHome()};
    folders += configDirs();
    folders += applicationFolders();
    QStringList files;
    for (const QString &folder : folders) {
        for (const QString &desktop : currentDesktops())
            files.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    }
    return files;
}

} // namespace tervolo
