#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tervolo {

// What the field codes of a desktop entry's Exec stand for when it opens one file.
struct ExecFields {
    QString file;        // %f %F %u %U; "" starts the program without a file
    QString icon;        // %i gives "--icon" and this, when not empty
    QString name;        // %c
    QString desktopFile; // %k
};

// The argument vector of an Exec value (string escapes already resolved),
// the program first. The file is always one whole argument and is appended
// when Exec names no place for it. nullopt when Exec is empty, has an open
// quote or an unknown field code.
std::optional<QStringList> expandExec(const QString &exec, const ExecFields &fields);
// The program an Exec value starts, as it stands there; empty when Exec has none.
QString execProgram(const QString &exec);

// A command line as the old shell registered it ("C:\Prog\app.exe" "%1").
struct RegisteredCommand {
    QString program;
    QStringList arguments;
};

// The program is a leading quoted path up to its closing quote, otherwise
// the text up to the first blank; the rest is split with the quote rules of
// that platform's command lines.
RegisteredCommand parseRegisteredCommand(const QString &commandLine);
// The argument vector that opens a file: "%1" (and "%L") within an argument
// become the file, which is appended when the command has no such place.
QStringList registeredCommandFor(const QString &commandLine, const QString &file);

} // namespace tervolo
