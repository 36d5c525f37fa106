#include "app/command_line.h"
#include "app/program.h"
#include "core/deferred_icon_style.h"
#include "platform/fonts/font_configuration.h"
#include "platform/prompts/unattended_prompts.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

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
    // Tests that start the real program set this: nobody answers its
    // messages, and it ends once its start is over.
    const bool endAfterStart = qEnvironmentVariableIsSet("TERVOLO_END_AFTER_START");
    tervolo::UnattendedPrompts unattended;
    if (endAfterStart)
        tervolo::setPromptService(&unattended);

    // The arguments are the viewer's alone: a file named like one of Qt's own
    // options ("-reverse") is a file, not an option.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    QApplication::setStyle(new tervolo::DeferredIconStyle);
    // Decoded while the windows are built. Not before this point: the
    // application's constructor sets up what every thread shares.
    std::shared_ptr<tervolo::PictureReadAhead> picture = tervolo::readAheadPicture(file);
    auto fonts = std::make_shared<tervolo::FontConfiguration>();
    QApplication::setApplicationName(QStringLiteral("tervolo"));
    QApplication::setOrganizationName(QStringLiteral("tervolo"));
    QApplication::setApplicationVersion(tervolo::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("tervolo"));

    tervolo::Program program(file);
    program.shared().startPicture = std::move(picture);
    program.shared().fontConfiguration = std::move(fonts);
    if (!program.Main())
        return 1;
    // Queued behind the main window's first activation, which opens the file.
    if (endAfterStart)
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
