#pragma once

#include <QByteArray>
#include <QString>

namespace tervolo {

// Single-byte text (container passwords, registry strings) is Windows-1252.
// The five bytes that the code page leaves undefined map to the control
// characters of the same number, so every byte string survives a round trip.
QString fromWindows1252(const QByteArray &bytes);
// Characters that the code page cannot hold become '?'.
QByteArray toWindows1252(const QString &text);

} // namespace tervolo
