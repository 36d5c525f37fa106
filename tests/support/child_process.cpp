/*
 * Runs single tests of this same test program as child processes that share the parent's settings
 * folder, and lines children up so that they start at one moment. startChild passes
 * XDG_CONFIG_HOME on under a separate variable, which the child takes back with
 * adoptParentConfigHome. The child then prints "ready" through reportReadyAndWaitForGo and blocks
 * on its input. The parent calls waitUntilReady, then sayGo, then expectChildPassed, in that
 * order.
 */
#include "support/child_process.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace tervolo::test {
namespace {

// Limit for every wait on a child, both for a line of its output and for its end.
constexpr int ChildTimeoutMs = 90000;
const char *const ConfigHomeVariable = "TERVOLO_CHILD_CONFIG_HOME";

} // namespace

std::unique_ptr<QProcess> startChild(const QString &testName, const QProcessEnvironment &extra)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Copied under its own name because, as the header says, each process's start points
    // XDG_CONFIG_HOME at a fresh folder.
    environment.insert(QString::fromLatin1(ConfigHomeVariable), qEnvironmentVariable("XDG_CONFIG_HOME"));
    for (const QString &name : extra.keys())
        environment.insert(name, extra.value(name));
    child->setProcessEnvironment(environment);
    // Merged channels, so that a failure shows the child's error output together with its normal
    // output.
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    EXPECT_TRUE(child->waitForStarted()) << testName.toStdString();
    return child;
}

void expectChildPassed(QProcess &child)
{
    // Closing the input gives a child still blocked waiting for "go" the end of its input, so it
    // does not wait for the whole timeout.
    child.closeWriteChannel();
    const bool finished = child.waitForFinished(ChildTimeoutMs);
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << child.readAll().toStdString();
}

bool adoptParentConfigHome()
{
    const QByteArray home = qgetenv(ConfigHomeVariable);
    if (home.isEmpty())
        return false;
    qputenv("XDG_CONFIG_HOME", home);
    return true;
}

bool waitUntilReady(QProcess &child)
{
    for (;;) {
        // Lines before "ready", such as other test output, are read and skipped.
        while (child.canReadLine()) {
            if (child.readLine().trimmed() == "ready")
                return true;
        }
        // A timeout or the child's end stops the loop and fails the test.
        if (!child.waitForReadyRead(ChildTimeoutMs))
            break;
    }
    ADD_FAILURE() << "the child never got ready: " << child.readAll().toStdString();
    return false;
}

void sayGo(QProcess &child)
{
    child.write("go\n");
    child.waitForBytesWritten();
}

void reportReadyAndWaitForGo()
{
    std::printf("ready\n");
    // The flush is needed because output to a pipe is buffered; without it the parent would not
    // see "ready" in time.
    std::fflush(stdout);
    std::string line;
    // Any line, or the end of input, lets the child go on; the text itself is not checked.
    std::getline(std::cin, line);
}

void raceTwoChildren(const QString &testName)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *share : {"A", "B"}) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TERVOLO_RACE_SHARE"), QString::fromLatin1(share));
        children.push_back(startChild(testName, environment));
    }
    // Both children are started before either is waited on, so their setup runs side by side, and
    // "go" goes out only once both are ready.
    for (auto &child : children)
        waitUntilReady(*child);
    for (auto &child : children)
        sayGo(*child);
    for (auto &child : children)
        expectChildPassed(*child);
}

} // namespace tervolo::test
