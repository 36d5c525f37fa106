#pragma once

#include "support/program_fixture.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace tervolo::test {

// A program that writes each argument it receives on a line of its own;
// it lives in a folder whose name has blanks.
class RecordingProgram {
public:
    RecordingProgram();
    const QString &path() const { return m_path; }
    // The arguments of its run, once it has run; empty after five seconds without.
    QStringList arguments() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_output;
};

// Acts on the next modal dialog of type T once it is up: the windows open
// their dialogs with exec(), which a test cannot step into otherwise.
template <typename T>
void whenModal(std::function<void(T &)> action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(*dialog);
    });
    poll->start(5);
}

// The main window showing one picture of a folder whose name has blanks.
class ShownPicture : public ProgramFixture {
protected:
    Form1 &showPicture(const QString &name = QStringLiteral("a picture.bmp"));
    QString shown;
};

// Applications installed for this test only: the system's are out of sight.
void installApplication(const QString &id, const QString &name, const QString &exec, const QString &icon = {});

} // namespace tervolo::test
