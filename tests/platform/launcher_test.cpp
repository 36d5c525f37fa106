#include "platform/shell/launcher.h"

#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using namespace std::chrono_literals;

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

TEST_F(OpenWithDesktop, OnlyAFailureSoonAfterTheStartIsOne)
{
    struct Case {
        const char *name;
        QByteArray opener; // "" for no xdg-open at all
        std::chrono::milliseconds window;
        QList<bool> answers;
    };
    const QList<Case> cases{
        {"opened", "exit 0", 5s, {true}},
        {"nothing opens it", "exit 3", 5s, {false}},
        {"no such file", "exit 2", 5s, {false}},
        {"the viewer died at once", "kill -9 $$", 5s, {false}},
        {"no opener", "", 5s, {false}},
        // xdg-open waited for the viewer, which ended badly long after: here
        // only once the window has answered, however late the timer comes.
        {"the viewer failed later", "while [ ! -e GO ]; do /bin/sleep 0.05; done; exit 3", 200ms, {true}},
        {"the viewer ended well later", "while [ ! -e GO ]; do /bin/sleep 0.05; done; exit 0", 200ms, {true}},
    };
    const QString ended = bin.filePath(QStringLiteral("ended"));
    const QString go = bin.filePath(QStringLiteral("go"));
    for (const Case &c : cases) {
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(ended);
        QFile::remove(go);
        if (c.opener.isEmpty())
            test::writeFile(ended, "");
        else
            fakeOpener("echo > '" + QFile::encodeName(ended) + "'; "
                       + QByteArray(c.opener).replace("GO", "'" + QFile::encodeName(go) + "'"));
        QList<bool> answers;
        openWithDesktop(
            QStringLiteral("/pics/a b.jpg"), [&answers](bool ok) { answers.append(ok); }, c.window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10000)) << c.name;
        test::writeFile(go, "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ended); }, 10000)) << c.name;
        QTest::qWait(c.window < 1s ? 600 : 100); // past the opener's own end
        EXPECT_EQ(answers, c.answers) << c.name;
    }
}

} // namespace
} // namespace tervolo
