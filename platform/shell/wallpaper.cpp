/*
 * Sets the desktop wallpaper by running the desktop's own command-line tool through a
 * ProgramRunner. desktopKind picks the desktop from the XDG_CURRENT_DESKTOP names, and set sends
 * the call to the gsettings, xfconf-query or plasma-apply-wallpaperimage path. Each path looks the
 * tool up on PATH through DesktopTool and builds argument lists. runAll then runs them in order
 * and stops at the first failure. check gives the same verdict on the desktop and its tool without
 * writing anything.
 */
#include "platform/shell/wallpaper.h"

#include "platform/shell/program_runner.h"
#include "platform/shell/xdg_paths.h"

#include <QFileInfo>
#include <QUrl>

namespace tervolo {
namespace {

// The schema and key that hold the picture for a gsettings desktop. pictureIsUri chooses between a
// file URI and a plain path for the value.
struct GsettingsKeys {
    QString schema;
    QString pictureKey;
    bool pictureIsUri = true; // MATE keeps a plain path
};

// Any kind other than Cinnamon and MATE gets the GNOME schema, but setWithGsettings is only
// reached for GNOME, Cinnamon and MATE.
GsettingsKeys gsettingsKeys(DesktopKind kind)
{
    switch (kind) {
    case DesktopKind::Cinnamon:
        return {QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), true};
    case DesktopKind::Mate: return {QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), false};
    default: return {QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), true};
    }
}

WallpaperResult failed(const QString &error) { return {false, error, {}}; }

// Unsupported gets an empty name. check only builds a DesktopTool for a known kind.
QString toolOf(DesktopKind kind)
{
    switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate: return QStringLiteral("gsettings");
    case DesktopKind::Xfce: return QStringLiteral("xfconf-query");
    case DesktopKind::Kde: return QStringLiteral("plasma-apply-wallpaperimage");
    case DesktopKind::Unsupported: break;
    }
    return {};
}

// One of the desktop's tools, found on PATH once.
class DesktopTool {
public:
    // m_path's initialiser reads m_name, so m_name must stay declared before m_path.
    DesktopTool(ProgramRunner &runner, QString name)
        : m_runner(runner), m_name(std::move(name)), m_path(runner.find(m_name))
    {
    }
    // An empty path means runner.find found nothing under that name.
    bool installed() const { return !m_path.isEmpty(); }
    QString notInstalled() const { return QStringLiteral("%1 is not installed.").arg(m_name); }
    QString failure(const ProgramRun &run) const { return run.failure(m_name); }
    // Runs the path found at construction, not the bare name.
    ProgramRun run(const QStringList &arguments) { return m_runner.run(m_path, arguments); }
    // Each argument vector in turn; the first failure ends the series.
    WallpaperResult runAll(const QList<QStringList> &commands)
    {
        // Commands already run keep their effect when a later one fails, so the desktop can be
        // left partly changed.
        for (const QStringList &arguments : commands) {
            const ProgramRun done = run(arguments);
            if (!done.ok())
                return failed(failure(done));
        }
        return {true, {}, {}};
    }

private:
    ProgramRunner &m_runner;
    QString m_name;
    QString m_path;
};

} // namespace

WallpaperSetter::~WallpaperSetter() = default;

// The first known name wins. For example, "ubuntu:gnome" skips ubuntu and gives Gnome, and "unity"
// also counts as GNOME. Names are lower-cased here as well, so a caller's casing does not matter.
DesktopKind desktopKind(const QStringList &currentDesktops)
{
    for (const QString &desktop : currentDesktops) {
        const QString name = desktop.toLower();
        if (name == QLatin1String("gnome") || name == QLatin1String("unity"))
            return DesktopKind::Gnome;
        if (name == QLatin1String("x-cinnamon") || name == QLatin1String("cinnamon"))
            return DesktopKind::Cinnamon;
        if (name == QLatin1String("mate"))
            return DesktopKind::Mate;
        if (name == QLatin1String("xfce"))
            return DesktopKind::Xfce;
        if (name == QLatin1String("kde"))
            return DesktopKind::Kde;
    }
    return DesktopKind::Unsupported;
}

// Only quotes and backslashes are escaped. For example, it's becomes 'it\'s', and a\b becomes
// 'a\\b'.
QString gvariantString(const QString &text)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
    }
    return quoted + QLatin1Char('\'');
}

// A known desktop passes only when its tool is on PATH. For an unknown one, the message quotes the
// raw variable, or says that it is unset.
WallpaperResult DesktopWallpaperSetter::check()
{
    // The desktop is worked out again at each call, so a changed environment counts.
    const DesktopKind kind = desktopKind(currentDesktops());
    if (kind != DesktopKind::Unsupported) {
        const DesktopTool tool(m_runner, toolOf(kind));
        return tool.installed() ? WallpaperResult{true, {}, {}} : failed(tool.notInstalled());
    }
    const QString name = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return failed(name.isEmpty() ? QStringLiteral("Tervolo cannot set the wallpaper on this desktop: it does not tell "
                                                  "which desktop it is (XDG_CURRENT_DESKTOP is not set).")
                                 : QStringLiteral("Tervolo cannot set the wallpaper on this desktop (%1).").arg(name));
}

WallpaperResult DesktopWallpaperSetter::set(const QString &picturePath, WallpaperPlacement placement)
{
    // Absolute, so that no tool can read the path as one of its options.
    const QString path = QFileInfo(picturePath).absoluteFilePath();
    // Unsupported falls through to check, whose failure message explains why.
    const DesktopKind kind = desktopKind(currentDesktops());
    switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate: return setWithGsettings(kind, path, placement);
    case DesktopKind::Xfce: return setWithXfconf(path, placement);
    case DesktopKind::Kde: return setWithPlasma(path, placement);
    case DesktopKind::Unsupported: break;
    }
    return check();
}

WallpaperResult DesktopWallpaperSetter::setWithGsettings(DesktopKind kind, const QString &path,
                                                         WallpaperPlacement placement)
{
    DesktopTool gsettings(m_runner, toolOf(kind));
    if (!gsettings.installed())
        return failed(gsettings.notInstalled());
    const GsettingsKeys keys = gsettingsKeys(kind);
    const QString picture = keys.pictureIsUri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
    const QString options =
        placement == WallpaperPlacement::Tiled ? QStringLiteral("wallpaper") : QStringLiteral("centered");
    QStringList pictureKeys{keys.pictureKey};
    // Only GNOME looks for the dark-style key. list-keys prints one key per line, so the output is
    // split on newlines and matched whole.
    if (kind == DesktopKind::Gnome) {
        // The dark style shows its own picture where the schema has one.
        const ProgramRun listed = gsettings.run({QStringLiteral("list-keys"), keys.schema});
        if (!listed.ok())
            return failed(gsettings.failure(listed));
        if (listed.output.split(QLatin1Char('\n')).contains(QStringLiteral("picture-uri-dark")))
            pictureKeys.append(QStringLiteral("picture-uri-dark"));
    }
    // The placement is written before each picture key. The tool is given "wallpaper" for tiled
    // and "centered" otherwise.
    QList<QStringList> commands{
        {QStringLiteral("set"), keys.schema, QStringLiteral("picture-options"), gvariantString(options)}};
    for (const QString &key : pictureKeys)
        commands.append({QStringLiteral("set"), keys.schema, key, gvariantString(picture)});
    return gsettings.runAll(commands);
}

// Sets every backdrop that xfconf lists for the xfce4-desktop channel, writing its image style and
// then its picture.
WallpaperResult DesktopWallpaperSetter::setWithXfconf(const QString &path, WallpaperPlacement placement)
{
    DesktopTool xfconf(m_runner, toolOf(DesktopKind::Xfce));
    if (!xfconf.installed())
        return failed(xfconf.notInstalled());
    const QString channel = QStringLiteral("xfce4-desktop");
    const ProgramRun listed = xfconf.run({QStringLiteral("--channel"), channel, QStringLiteral("--list")});
    if (!listed.ok())
        return failed(xfconf.failure(listed));
    // One backdrop per monitor and workspace; every one of them shows the picture.
    const QString imageKey = QStringLiteral("last-image");
    QStringList images;
    for (const QString &line : listed.output.split(QLatin1Char('\n'))) {
        const QString property = line.trimmed();
        // Keeps properties such as /backdrop/screen0/monitor0/workspace0/last-image. When none is
        // listed, nothing is written.
        if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(QLatin1Char('/') + imageKey))
            images.append(property);
    }
    if (images.isEmpty())
        return failed(QStringLiteral("The Xfce desktop has no backdrop whose picture could be set."));
    // xfdesktop's image styles: 1 centred, 2 tiled.
    const QString style = placement == WallpaperPlacement::Tiled ? QStringLiteral("2") : QStringLiteral("1");
    // --create makes a property that does not exist yet, so --type must say what kind of value it
    // holds.
    const auto setProperty = [&](const QString &property, const QString &type, const QString &value) {
        return QStringList{
            QStringLiteral("--channel"), channel, QStringLiteral("--property"), property, QStringLiteral("--create"),
            QStringLiteral("--type"),    type,    QStringLiteral("--set"),      value};
    };
    QList<QStringList> commands;
    for (const QString &image : images) {
        commands.append(
            setProperty(image.chopped(imageKey.size()) + QStringLiteral("image-style"), QStringLiteral("int"), style));
        commands.append(setProperty(image, QStringLiteral("string"), path));
    }
    return xfconf.runAll(commands);
}

// Asks the tool's --help whether it takes --fill-mode. Tiled becomes "tile" and centred becomes
// "pad", and the path goes last.
WallpaperResult DesktopWallpaperSetter::setWithPlasma(const QString &path, WallpaperPlacement placement)
{
    DesktopTool plasma(m_runner, toolOf(DesktopKind::Kde));
    if (!plasma.installed())
        return failed(plasma.notInstalled());
    // Older Plasma releases set only the picture; their tool has no fill mode.
    const ProgramRun help = plasma.run({QStringLiteral("--help")});
    // The help run's exit status is not checked. The option only has to appear in its standard
    // output or error output, and only when the program started.
    const bool hasFillMode = help.started && (help.output + help.errors).contains(QLatin1String("--fill-mode"));
    QStringList arguments;
    if (hasFillMode) {
        arguments << QStringLiteral("--fill-mode")
                  << (placement == WallpaperPlacement::Tiled ? QStringLiteral("tile") : QStringLiteral("pad"));
    }
    arguments << path;
    WallpaperResult result = plasma.runAll({arguments});
    // Without a fill mode the picture is still set, so the result stays ok and a note explains
    // that the placement was not applied.
    if (result.ok && !hasFillMode)
        result.note = QStringLiteral("This Plasma desktop keeps its own placement of the wallpaper.");
    return result;
}

} // namespace tervolo
