#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tervolo {

// Single-byte text inside file formats (container passwords) is Windows-1252.
// The five bytes that the code page leaves undefined map to the control
// characters of the same number, so every byte string survives a round trip.
QString fromWindows1252(const QByteArray &bytes);
// Characters that the code page cannot hold become '?'.
QByteArray toWindows1252(const QString &text);

// The text of bytes that are valid UTF-8 and come back from it unchanged
// (an initial byte order mark included), else nothing.
std::optional<QString> fromStrictUtf8(QByteArrayView bytes);
// Texts that only our own stores keep are UTF-8 now; bytes that are no valid
// UTF-8 were stored before that, as Windows-1252.
QString fromUtf8OrWindows1252(QByteArrayView bytes);

// File names are bytes to the system, most of them UTF-8. A name that is
// valid UTF-8 is its text; in one that is not, each byte outside valid UTF-8
// becomes one of U+DC80 to U+DCFF, which no decoded text holds, so that every
// name has a text of its own and gives its bytes back.
QString fromNativeName(QByteArrayView bytes);
QByteArray toNativeName(const QString &name);
// True when a name holds such a byte: Qt's file functions, which take UTF-8,
// cannot reach that file.
bool hasForeignBytes(const QString &name);
// The name as it is shown: each foreign byte as U+FFFD.
QString displayedName(const QString &name);

} // namespace tervolo
