/*
 * Sets the application's name, version, desktop file name and icon, then hands the arguments after
 * the program name to the program object, whose start decides whether the event loop runs.
 */
#include "core/program.h"
#include "viewer/resource_pictures.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo"));
    QApplication::setOrganizationName(QStringLiteral("tervolo"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TERVOLO_VERSION_MAJOR)
                                            .arg(TERVOLO_VERSION_MINOR)
                                            .arg(TERVOLO_VERSION_PATCH));
    QApplication::setDesktopFileName(QStringLiteral("tervolo"));
    QApplication::setWindowIcon(tervolo::applicationIcon());

    tervolo::Program program(QApplication::arguments().mid(1));
    // A failed start leaves no window up, so the process ends with status 1 instead of idling in
    // an event loop with nothing to show.
    if (!program.Main())
        return 1;
    return QApplication::exec();
}
