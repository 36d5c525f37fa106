#include "platform/shell/launcher.h"

#include "support/test_environment.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

class OpenWithDesktop : public testing::Test {
protected:
    OpenWithDesktop() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(bin.path())); }
    ~OpenWithDesktop() override { qputenv("PATH", m_oldPath); }

    void fakeOpener(const QByteArray &body)
    {
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        test::writeFile(script, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir bin;

private:
    QByteArray m_oldPath;
};

// The test holds the launch window: it closes only when the test says so, so
// that which end comes first is decided by the case and not by the machine's
// speed.
TEST_F(OpenWithDesktop, OnlyAFailureWithinTheLaunchWindowIsOne)
{
    struct Case {
        const char *name;
        QByteArray opener; // "" for no xdg-open at all
        bool windowClosesFirst;
        QList<bool> answers;
    };
    const QList<Case> cases{
        {"opened", "exit 0", false, {true}},
        {"nothing opens it", "exit 3", false, {false}},
        {"no such file", "exit 2", false, {false}},
        {"the viewer died at once", "kill -9 $$", false, {false}},
        {"no opener", "", false, {false}},
        // xdg-open waited for the viewer, which ended badly long after.
        {"the viewer failed later", "while [ ! -e GO ]; do /bin/sleep 0.05; done; exit 3", true, {true}},
        {"the viewer ended well later", "while [ ! -e GO ]; do /bin/sleep 0.05; done; exit 0", true, {true}},
    };
    const QString go = bin.filePath(QStringLiteral("go"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(go);
        if (!c.opener.isEmpty())
            fakeOpener(QByteArray(c.opener).replace("GO", "'" + QFile::encodeName(go) + "'"));
        QList<bool> answers;
        QPointer<QObject> opener;
        std::function<void()> closeWindow;
        int windowsOpened = 0;
        openWithDesktop(
            QStringLiteral("/pics/a b.jpg"), [&answers](bool ok) { answers.append(ok); },
            [&](QObject &running, std::function<void()> close) {
                ++windowsOpened;
                opener = &running;
                closeWindow = std::move(close);
            });
        EXPECT_EQ(windowsOpened, c.opener.isEmpty() ? 0 : 1);
        if (c.windowClosesFirst) {
            ASSERT_TRUE(opener);
            closeWindow();
            EXPECT_EQ(answers, QList<bool>{true}) << "answered as the window closes";
            test::writeFile(go, "");
        }
        // The opener is let go once its end has been heard; the wait only
        // guards against one that never ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.isNull(); }, 120000));
        EXPECT_EQ(answers, c.answers);
    }
}

} // namespace
} // namespace tervolo
