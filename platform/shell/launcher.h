#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tervolo {

// Hands a document, a folder or a URL to the desktop's program for it through
// xdg-open, as one argument and never through a shell. done(false) comes when
// xdg-open is missing, cannot start, or reports that nothing could open it.
void openWithDesktop(const QString &documentOrUrl, const std::function<void(bool)> &done);

// Starts a program with its arguments as given, detached; false when it cannot start.
bool startProgram(const QString &program, const QStringList &arguments);

// Whether a path names a program that can be started directly.
bool isProgramFile(const QString &path);

} // namespace tervolo
