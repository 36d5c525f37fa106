#include "app/command_line.h"

#include "core/file_name_manupulator.h"
#include "libs/settings/text_codec.h"
#include "platform/picture/picture_formats.h"
#include "viewer/drawing_surface.h"
#include "viewer/window_settings_store.h"

#include <QTextStream>

namespace tervolo {
namespace {

const QString EndOfOptions = QStringLiteral("--");

void writeUsage(QTextStream &stream)
{
    QStringList extensions;
    for (const QString &extension : pictureExtensions())
        extensions << QLatin1Char('.') + extension;
    extensions << QLatin1Char('.') + containerExtension();
    stream << "Usage: tervix [FILE]\n"
              "       tervix -- FILE\n"
              "Shows FILE and lists the pictures of its folder; without FILE, the folder of\n"
              "the last session. FILE is a picture or a password-protected Tervolo file:\n"
              "  "
           << extensions.join(QLatin1Char(' '))
           << "\n"
              "Options:\n"
              "  -h, --help  show this help and exit\n"
              "  --version   show the version and exit\n"
              "  --          ends the options, so that FILE may begin with \"-\"\n";
}

// A file name with blanks may come split into several arguments; the
// command line as a whole is the name then.
bool namesAFile(const QStringList &arguments) { return FileNames.FileExists(arguments.join(QLatin1Char(' '))); }

} // namespace

QStringList commandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fromNativeName(QByteArrayView(argv[i])));
    return arguments;
}

QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(TERVOLO_VERSION_MAJOR).arg(TERVOLO_VERSION_MINOR).arg(TERVOLO_VERSION_PATCH);
}

std::optional<int> answerWithoutWindows(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty() || namesAFile(arguments))
        return std::nullopt;
    for (const QString &argument : arguments) {
        if (argument == EndOfOptions)
            break;
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            writeUsage(out);
            return 0;
        }
        if (argument == QStringLiteral("--version")) {
            out << "tervix " << programVersion() << '\n';
            return 0;
        }
        if (!FileNames.FileExists(argument)) {
            err << "tervix: unknown option '" << displayedName(argument) << "'\n";
            writeUsage(err);
            return 2;
        }
    }
    return std::nullopt;
}

QStringList fileArguments(const QStringList &arguments)
{
    QStringList file = arguments;
    if (!namesAFile(arguments))
        file.removeOne(EndOfOptions);
    return file;
}

std::shared_ptr<PictureReadAhead> readAheadPicture(const QStringList &fileArguments)
{
    // Containers ask for their password first.
    if (fileArguments.size() != 1 || !isPictureExtension(fileArguments.first().right(3).toLower()))
        return nullptr;
    // The whole client area: never smaller than the space the picture is
    // fitted into, so the picture is never decoded with too few pixels.
    const QSize box = expectedClientSize();
    // The window's drawing surface covers the same area; its memory is made
    // on the same thread, while the windows are built.
    return std::make_shared<PictureReadAhead>(fileArguments.first(), PictureRequest{box.width(), box.height()},
                                              [box] { DrawingSurface::prepareCanvas(box); });
}

} // namespace tervolo
