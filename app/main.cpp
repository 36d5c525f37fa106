#include "app/program.h"
#include "core/resource_pictures.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo"));
    QApplication::setOrganizationName(QStringLiteral("tervolo"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(TERVOLO_VERSION_MAJOR).arg(TERVOLO_VERSION_MINOR).arg(TERVOLO_VERSION_PATCH));
    QApplication::setDesktopFileName(QStringLiteral("tervolo"));
    QApplication::setWindowIcon(tervolo::applicationIcon());

    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        QTextStream(stdout) << "Usage: tervix [FILE]\n"
                               "Shows FILE (a .bmp, .ico, .cur, .gif, .jpg, .jpe, .wmf or .emf file) and\n"
                               "lists the pictures of its folder. Without FILE, the folder of the last session.\n";
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        QTextStream(stdout) << "tervix " << QApplication::applicationVersion() << '\n';
        return 0;
    }
    tervolo::Program program(arguments);
    if (!program.Main())
        return 1;
    return QApplication::exec();
}
