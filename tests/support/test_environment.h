#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable strings in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray &bytes, std::ostream *out) { *out << "bytes \"" << bytes.toStdString() << '"'; }

namespace tervolo::test {

// Points HOME and the XDG folders at folders under root, and names the
// desktop "TervoloTest" (or $TERVOLO_TEST_DESKTOP).
void isolateEnvironment(const QString &root);

// Path of a file in the test data folder (tests/data).
QString dataPath(const QString &relative);

// Writes bytes to a file, creating its folder; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Every entry of a folder, hidden ones too, in the order of QStringList::sort.
QStringList entriesOf(const QString &folder);

} // namespace tervolo::test
