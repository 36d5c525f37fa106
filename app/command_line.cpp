#include "app/command_line.h"

#include "libs/settings/text_codec.h"
#include "platform/picture/picture_formats.h"
#include "viewer/window_settings_store.h"

#include <QTextStream>

namespace tervolo {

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

std::optional<int> answerWithoutWindows(const QStringList &arguments, QTextStream &out)
{
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        out << "Usage: tervix [FILE]\n"
               "Shows FILE (a .bmp, .ico, .cur, .gif, .jpg, .jpe, .wmf or .emf file) and\n"
               "lists the pictures of its folder. Without FILE, the folder of the last session.\n";
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        out << "tervix " << programVersion() << '\n';
        return 0;
    }
    return std::nullopt;
}

std::shared_ptr<PictureReadAhead> readAheadPicture(const QStringList &arguments)
{
    // Options are the application object's to take away; containers ask for
    // their password first.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-'))
        || !isPictureExtension(arguments.first().right(3).toLower()))
        return nullptr;
    // The whole client area: never smaller than the space the picture is
    // fitted into, so the picture is never decoded with too few pixels.
    const QSize box = expectedClientSize();
    return std::make_shared<PictureReadAhead>(arguments.first(), PictureRequest{box.width(), box.height()});
}

} // namespace tervolo
