/*
 * Formatters for the status panels' texts, numbers going through numberText.
 */
#include "viewer/status_texts.h"

#include "libs/runtime/numbers.h"

namespace tervolo {

qint64 kilobytesOf(qint64 bytes) { return wholeNumber(double(bytes) / 1024.0); }

QString sizePanelText(qint64 kilobytes) { return numberText(kilobytes) + QStringLiteral(" KB"); }

QString positionPanelText(int listIndex, int listCount)
{
    return numberText(listIndex + 1) + QLatin1Char('/') + numberText(listCount);
}

QString loadTimeText(double seconds)
{
    return QStringLiteral("Loaded in: ") + QString::number(seconds, 'g', 15) + QStringLiteral(" sec");
}

// No dot is sought: "photo.jpeg" gives "peg", "ab" gives "ab".
QString extensionPanelText(const QString &name) { return name.right(3); }

} // namespace tervolo
