/*
 * Keeps the desktop's file associations in line with the dialog's ticked rows, under the user's
 * XDG data and config folders. Each extension is mapped to its shared MIME type, and the rows are
 * merged into one decision per type. apply() then writes or removes the .kyv MIME package and sets
 * or drops the defaults in mimeapps.list. It writes the program's desktop entry while any default
 * still names it, and finally reruns the database tools for any folder whose files changed.
 * isOurDefault() reads the same defaults back to tell whether another program has since taken a
 * type over.
 */
#include "platform/shell/desktop_associations.h"

#include "libs/settings/folders.h"
#include "libs/settings/safe_file.h"
#include "platform/shell/desktop_applications.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/mimeapps_list.h"
#include "platform/shell/program_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace tervolo {
namespace {

struct TypeOfExtension {
    const char *extension;
    const char *mimeType;
};

// The names the shared MIME database gives these types.
constexpr std::array<TypeOfExtension, 9> pictureTypes{{
    {".bmp", "image/bmp"},
    {".gif", "image/gif"},
    {".jpg", "image/jpeg"},
    {".wmf", "image/wmf"},
    {".emf", "image/emf"},
    {".ico", "image/vnd.microsoft.icon"},
    {".cur", "image/x-win-bitmap"},
    {".kyv", "application/x-tervolo-kyv"},
    {".jpe", "image/jpeg"},
}};

const QString containerType = QStringLiteral("application/x-tervolo-kyv");

QString desktopFilePath() { return dataHome() + QStringLiteral("/applications/") + associationDesktopId(); }
QString mimeAppsPath() { return configHome() + QStringLiteral("/mimeapps.list"); }
QString mimePackagePath() { return dataHome() + QStringLiteral("/mime/packages/tervolo.xml"); }

QStringList allTypes()
{
    QStringList types;
    for (const TypeOfExtension &type : pictureTypes)
        types.append(QLatin1String(type.mimeType));
    // Both ".jpg" and ".jpe" give image/jpeg, so the nine table rows yield eight types, and the
    // MimeType key names each type once.
    types.removeDuplicates();
    return types;
}

// Writes or removes one file; returns what went wrong, "" when nothing did.
QString writeFile(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("The folder of %1 cannot be created.").arg(path);
    const WriteResult written = writeFileAtomically(path, content);
    return written.ok ? QString() : QStringLiteral("%1 cannot be written: %2").arg(path, written.error);
}

QString removeFile(const QString &path)
{
    // QFileInfo::exists follows links and reports false for a dangling one, so the link test makes
    // sure a broken link is still removed. When there is neither a file nor a link, the result is
    // "" and nothing is reported.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    QFile file(path);
    return file.remove() ? QString() : QStringLiteral("%1 cannot be removed: %2").arg(path, file.errorString());
}

void appendProblem(QStringList &problems, const QString &problem)
{
    if (!problem.isEmpty())
        problems.append(problem);
}

// The databases that desktops read instead of the files themselves; when
// the tool is not installed, the desktop reads the files directly.
void refreshDatabase(ProgramRunner &runner, const QString &tool, const QString &folder, QStringList &problems)
{
    const QString program = runner.find(tool);
    // A missing tool or a missing folder is no problem: there is nothing to rebuild, or the
    // desktop reads the files directly.
    if (program.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const ProgramRun run = runner.run(program, {folder});
    appendProblem(problems, run.failure(tool));
}

} // namespace

QString desktopMimeType(const QString &extension)
{
    for (const TypeOfExtension &type : pictureTypes) {
        // The case is ignored, so ".JPG" gives "image/jpeg", while an extension outside the table,
        // such as ".png", gives "".
        if (extension.compare(QLatin1String(type.extension), Qt::CaseInsensitive) == 0)
            return QLatin1String(type.mimeType);
    }
    return {};
}

// Example: rows ".jpg" unticked and ".jpe" ticked give the single entry {image/jpeg, ours=true}.
// If both are unticked, the entry is {image/jpeg, ours=false}. Rows whose extension has no type
// are skipped.
QList<MimeDefault> desktopDefaults(const QList<AssociationRow> &rows)
{
    QList<MimeDefault> defaults;
    for (const AssociationRow &row : rows) {
        const QString type = desktopMimeType(row.extension);
        if (type.isEmpty())
            continue;
        const auto known =
            std::find_if(defaults.begin(), defaults.end(), [&](const MimeDefault &d) { return d.mimeType == type; });
        if (known == defaults.end())
            defaults.append({type, row.ticked});
        else
            known->ours = known->ours || row.ticked;
    }
    return defaults;
}

AssociationMirror::~AssociationMirror() = default;

// The base mirror cannot see the desktop, so it never claims to know.
std::optional<bool> AssociationMirror::isOurDefault(const QString &) const { return std::nullopt; }

QString associationDesktopId() { return QStringLiteral("tervolo.desktop"); }

QByteArray associationDesktopEntry(const QString &programPath)
{
    // The path is quoted first, and the whole value is escaped for the file second. For "/opt/a
    // b/tervolo" this gives "\"/opt/a b/tervolo\" %f". The inner blank stays as it is, because
    // only blanks at either end become \s.
    const QString exec = quoteExecArgument(programPath) + QStringLiteral(" %f");
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Tervolo\n"
                                  "GenericName=Picture Viewer\n"
                                  "Comment=View pictures\n"
                                  "Icon=tervolo\n");
    text += QStringLiteral("Exec=") + escapeDesktopString(exec) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Graphics;Viewer;\n");
    text += QStringLiteral("MimeType=") + allTypes().join(QLatin1Char(';')) + QStringLiteral(";\n");
    return text.toUtf8();
}

QByteArray containerMimePackage()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-tervolo-kyv\">\n"
                             "    <comment>Tervolo picture container</comment>\n"
                             "    <glob pattern=\"*.kyv\"/>\n"
                             "    <magic priority=\"50\">\n"
                             "      <match type=\"string\" offset=\"0\" value=\"kyv\"/>\n"
                             "    </magic>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n");
}

std::optional<bool> DesktopAssociationMirror::isOurDefault(const QString &extension) const
{
    const QString type = desktopMimeType(extension);
    if (type.isEmpty())
        return std::nullopt;
    // A fresh reader with no locale is enough here: only the id of the winning entry is compared,
    // not its translated name.
    const std::optional<DesktopApplication> opener = XdgApplications().defaultForType(type);
    return opener && opener->id == associationDesktopId();
}

QStringList DesktopAssociationMirror::apply(const QList<AssociationRow> &rows, const QString &programPath)
{
    QStringList problems;
    const QList<MimeDefault> defaults = desktopDefaults(rows);

    // The package is touched only when a row covers the .kyv type. A ticked row writes it and an
    // unticked one removes it. The MIME database is rebuilt afterwards if a package was written or
    // one existed to be removed.
    bool packageChanged = false;
    for (const MimeDefault &d : defaults) {
        if (d.mimeType != containerType)
            continue;
        const bool existed = QFileInfo::exists(mimePackagePath());
        appendProblem(problems,
                      d.ours ? writeFile(mimePackagePath(), containerMimePackage()) : removeFile(mimePackagePath()));
        packageChanged = d.ours || existed;
    }

    QFile listFile(mimeAppsPath());
    const bool listExisted = listFile.exists();
    // An existing list that cannot be read stops the run here. Going on would build the list from
    // "" and overwrite every other program's entries with only ours.
    if (listExisted && !listFile.open(QIODevice::ReadOnly)) {
        problems.append(QStringLiteral("%1 cannot be read: %2").arg(mimeAppsPath(), listFile.errorString()));
        return problems;
    }
    const QString before = listExisted ? QString::fromUtf8(listFile.readAll()) : QString();
    MimeAppsList list(before);
    for (const MimeDefault &d : defaults) {
        if (d.ours)
            list.setDefault(d.mimeType, associationDesktopId());
        else
            list.removeDefault(d.mimeType, associationDesktopId());
    }
    // An unchanged list is not rewritten, so its file and time stamp stay as they were.
    if (list.text() != before)
        appendProblem(problems, writeFile(mimeAppsPath(), list.text().toUtf8()));

    // The entry stays while any default names it, also one of a type that
    // these rows did not cover.
    const bool wanted = list.namesDefault(associationDesktopId());
    // It is remembered whether the entry existed, so that the desktop database is also rebuilt
    // after the entry has been removed.
    const bool hadEntry = QFileInfo::exists(desktopFilePath());
    appendProblem(problems,
                  wanted ? writeFile(desktopFilePath(), associationDesktopEntry(programPath))
                         : removeFile(desktopFilePath()));

    if (packageChanged)
        refreshDatabase(m_runner, QStringLiteral("update-mime-database"), dataHome() + QStringLiteral("/mime"),
                        problems);
    if (wanted || hadEntry)
        refreshDatabase(m_runner, QStringLiteral("update-desktop-database"),
                        dataHome() + QStringLiteral("/applications"), problems);
    return problems;
}

} // namespace tervolo
