#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervolo {

struct DesktopApplication;

// What the Open-with dialog (Form14) is for; the caller says so when it
// creates the dialog.
enum class OpenWithMode {
    Open,     // start the chosen program on the shown picture
    EditWith, // choose the Edit program of a row of the association dialog
};

// The argument vector that opens the picture with the program in the
// program box. When the box still holds the program of the application
// picked from the list, that application's own command line is used, so
// its options and wrappers stay; otherwise the picture is the program's one
// argument. nullopt when the picked application's command line is unusable.
std::optional<QStringList> openWithCommand(const QString &programText, const QString &picture,
                                           const DesktopApplication *picked);

// What the list shows for each application: its name, and where names
// repeat, the program it starts in brackets ("Image Viewer (eog)"), or its
// desktop id when that program repeats too.
QStringList applicationLabels(const QList<DesktopApplication> &applications);

// The terminal command that the program in the program box needs in front
// of it: that of the application picked from the list when it is a
// terminal program still named in the box; empty otherwise.
QStringList terminalFor(const QString &programText, const DesktopApplication *picked);

// The dialog's Open (or OK in Edit-with mode). Tells the user what is wrong
// and returns false (the dialog stays open), or returns true when the
// dialog may close: in Open mode the program has started on the picture, in
// Edit-with mode the program exists and may be stored.
bool confirmOpenWith(OpenWithMode mode, const QString &programText, const QString &picture,
                     const DesktopApplication *picked);

// The program and arguments of the Edit command registered under the
// classes root for an extension ("bmp"), the file as one argument; empty when
// the type has no Edit command.
QStringList registeredEditCommand(const QString &extension, const QString &file);

} // namespace tervolo
