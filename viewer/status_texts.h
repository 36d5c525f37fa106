#pragma once

#include <QString>
#include <QtGlobal>

namespace tervolo {

// Whole kilobytes of a length, halves to even (1536 bytes are 2, 2560 also 2).
qint64 kilobytesOf(qint64 bytes);
// " 123 KB"
QString sizePanelText(qint64 kilobytes);
// " 3/ 12": the 1-based position and the count.
QString positionPanelText(int listIndex, int listCount);
// "Loaded in: 0.25 sec"
QString loadTimeText(double seconds);
// The last three characters of a name, as they stand.
QString extensionPanelText(const QString &name);

} // namespace tervolo
