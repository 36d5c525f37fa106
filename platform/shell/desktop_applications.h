#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervolo {

// An application installed on the desktop (a .desktop file of type Application).
struct DesktopApplication {
    QString id;          // "org.example.Paint.desktop"
    QString desktopFile; // where it was read from
    QString name;        // in the user's language where the file has it
    QString icon;        // an icon theme name or a path
    QString exec;        // Exec with its string escapes resolved
    QStringList mimeTypes;
    bool noDisplay = false;
    bool terminal = false; // a program for a terminal (Terminal=true)

    // The program that Exec starts, as a full path; "" when it is not installed.
    QString program() const;
    // The argument vector that opens one file, inside a terminal for a
    // terminal program; nullopt when Exec is unusable or no terminal exists.
    std::optional<QStringList> commandFor(const QString &file) const;
};

// The terminal that runs the command given after this prefix
// ("/usr/bin/x-terminal-emulator", "-e"): the system's chosen one where
// there is one, else the first known terminal on PATH; nullopt when none
// is installed.
std::optional<QStringList> terminalCommand();

// The desktop's applications, behind an interface that window tests replace.
class DesktopApplications {
public:
    virtual ~DesktopApplications();
    // The applications a user may pick from: those not hidden from menus,
    // by name without regard to case; terminal programs only while a
    // terminal is installed.
    virtual QList<DesktopApplication> installed() const = 0;
    // The program the desktop opens this file with; nullopt when there is none.
    virtual std::optional<DesktopApplication> defaultFor(const QString &path) const = 0;
};

// Reads the XDG folders afresh on every call.
class XdgApplications : public DesktopApplications {
public:
    // The locale name ("de_DE") picks the translated names.
    explicit XdgApplications(QString localeName = {});
    QList<DesktopApplication> installed() const override;
    std::optional<DesktopApplication> defaultFor(const QString &path) const override;
    // By type: [Default Applications] of every mimeapps.list in precedence
    // order, then their [Added Associations] less the removed ones, then the
    // applications that list the type themselves.
    std::optional<DesktopApplication> defaultForType(const QString &mimeType) const;

private:
    QString m_localeName;
};

// Every mimeapps.list that may hold a choice, the strongest first.
QStringList mimeAppsListFiles();

} // namespace tervolo
