#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tervolo::test {

// Programs that stand in for the desktop's tools: each records the argument
// vector of every call, prints a canned answer and ends with a chosen exit
// code. While it lives, PATH holds only its folder, so no real tool can run.
class FakePrograms {
public:
    FakePrograms();
    ~FakePrograms();
    FakePrograms(const FakePrograms &) = delete;
    FakePrograms &operator=(const FakePrograms &) = delete;

    void add(const QString &name, const QByteArray &output = {}, int exitCode = 0);
    // One argument vector per call, in the order of the calls.
    QList<QStringList> calls(const QString &name) const;
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace tervolo::test
