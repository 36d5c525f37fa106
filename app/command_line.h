#pragma once

#include "platform/picture/picture_read_ahead.h"

#include <QStringList>

#include <memory>
#include <optional>

class QTextStream;

namespace tervolo {

// The program's arguments after its name. Names that are no valid UTF-8 keep
// their bytes (fromNativeName), so such a file can still be opened.
QStringList commandLineArguments(int argc, char **argv);

// "1.2.3"
QString programVersion();

// What the program answers without any window, and so without a display:
// --help (or -h) and --version on `out` (status 0), and an unknown option
// (an argument beginning with "-" that names no existing file) with the
// usage on `err` (status 2). "--" ends the options; a command line that as a
// whole names an existing file has none. Nothing for a command line that
// starts the viewer.
std::optional<int> answerWithoutWindows(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The arguments that name the file to show, once answerWithoutWindows has
// let the viewer start: the "--" that ended the options is left out.
QStringList fileArguments(const QStringList &arguments);

// The picture of a command line that is one picture file, read on a thread
// of its own at the size the main window will fit it to, while the
// application and its windows are built; null for any other command line.
std::shared_ptr<PictureReadAhead> readAheadPicture(const QStringList &fileArguments);

} // namespace tervolo
