#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace tervolo::test {

// Runs one test of this test program in a second process that shares this
// one's settings folder. Each process's own start points XDG_CONFIG_HOME at a
// fresh folder, so the folder travels in TERVOLO_CHILD_CONFIG_HOME and the
// child test adopts it (childConfigHome). A child test does its work only
// when that variable is set and skips otherwise.
std::unique_ptr<QProcess> startChild(const QString &testName, const QProcessEnvironment &extra = {});
// Waits for the child to end; adds a test failure with its output when it
// did not pass.
void expectChildPassed(QProcess &child);

// In a child test: true after adopting the parent's settings folder.
bool adoptParentConfigHome();

// The race: each child says "ready" and waits for "go" on its input, so that
// all of them start writing at the same moment. A test also holds a child
// there while it looks at what the child has done, or kills it. False, with a
// test failure, when the child ended or never said it.
bool waitUntilReady(QProcess &child);
void sayGo(QProcess &child);
void reportReadyAndWaitForGo();

// Starts the child test twice, with TERVOLO_RACE_SHARE "A" and "B", lets both
// go at once and expects both to pass.
void raceTwoChildren(const QString &testName);

} // namespace tervolo::test
