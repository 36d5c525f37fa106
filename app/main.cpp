#include "app/command_line.h"
#include "app/program.h"
#include "core/resource_pictures.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    const QStringList given = tervolo::commandLineArguments(argc, argv);
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const auto status = tervolo::answerWithoutWindows(given, out, err))
            return *status;
    }
    const QStringList file = tervolo::fileArguments(given);
    // Decoded while the application and the windows are built.
    std::shared_ptr<tervolo::PictureReadAhead> picture = tervolo::readAheadPicture(file);

    // The arguments are the viewer's alone: a file named like one of Qt's own
    // options ("-reverse") is a file, not an option.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo"));
    QApplication::setOrganizationName(QStringLiteral("tervolo"));
    QApplication::setApplicationVersion(tervolo::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("tervolo"));
    QApplication::setWindowIcon(tervolo::applicationIcon());

    tervolo::Program program(file);
    program.shared().startPicture = std::move(picture);
    if (!program.Main())
        return 1;
    return QApplication::exec();
}
