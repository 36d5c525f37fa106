// Test entry: every test process gets a private home and XDG folders before
// Qt starts, so no test can read or write the real user's settings or trash.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "support/scripted_prompts.h"
#include "support/test_environment.h"

namespace {

// Each test starts on fresh folders, also when several run in one process.
class FreshFolders : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tervolo-test-XXXXXX"));
        tervolo::test::isolateEnvironment(m_root->path());
    }
    void OnTestEnd(const testing::TestInfo &) override { m_root.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/tervolo-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    tervolo::test::isolateEnvironment(root.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TERVOLO_OFFSCREEN_CONFIG);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tervolo-tests"));
    // With no script every prompt fails the test at once instead of waiting
    // for a click that never comes.
    tervolo::test::ScriptedPrompts noPromptsExpected;
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    return RUN_ALL_TESTS();
}
