// Test entry: every test process gets a private home and XDG folders before
// Qt starts, so no test can read or write the real user's settings or trash.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/scripted_prompts.h"
#include "support/test_environment.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/tervolo-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    tervolo::test::isolateEnvironment(root.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TERVOLO_OFFSCREEN_CONFIG);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo-tests"));
    // With no script every prompt fails the test at once instead of waiting
    // for a click that never comes.
    tervolo::test::ScriptedPrompts noPromptsExpected;
    return RUN_ALL_TESTS();
}
