#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QObject;

namespace tervolo {

// The time in which a launch can still fail: it is handed the running opener
// and calls `close` once when the window is over; the wait ends unheard when
// the opener goes first.
using LaunchWindow = std::function<void(QObject &opener, std::function<void()> close)>;

// A window of this length on the event loop's timer.
LaunchWindow launchWindowOf(std::chrono::milliseconds length);

// Hands a document, a folder or a URL to the desktop's program for it through
// xdg-open, as one argument and never through a shell. done comes once:
// false when xdg-open is missing, cannot start, or fails within the launch
// window (nothing could open the document, the viewer died at once); true
// when it succeeded or was still running when the window closed.
void openWithDesktop(const QString &documentOrUrl, const std::function<void(bool)> &done,
                     const LaunchWindow &window = launchWindowOf(std::chrono::seconds(3)));

// Starts a program with its arguments as given, detached; false when it cannot start.
bool startProgram(const QString &program, const QStringList &arguments);

// Whether a path names a program that can be started directly.
bool isProgramFile(const QString &path);

} // namespace tervolo
