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
        if (const auto status = tervolo::answerWithoutWindows(given, out))
            return *status;
    }
    // Decoded while the application and the windows are built.
    std::shared_ptr<tervolo::PictureReadAhead> picture = tervolo::readAheadPicture(given);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo"));
    QApplication::setOrganizationName(QStringLiteral("tervolo"));
    QApplication::setApplicationVersion(tervolo::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("tervolo"));
    QApplication::setWindowIcon(tervolo::applicationIcon());

    tervolo::Program program(tervolo::commandLineArguments(argc, argv));
    program.shared().startPicture = std::move(picture);
    if (!program.Main())
        return 1;
    return QApplication::exec();
}
