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

} // namespace tervolo
