/*
 * Reads text values from the registry wrapper, paints file-type icons into pixmaps and opens
 * files. keyString opens or creates a key, and readStringValue first measures the value, then
 * reads it and drops a trailing NUL. Icons come from the desktop, else from the generic picture.
 * Programs are started directly; anything else goes to the desktop, which reports back later.
 */
#include "core/shell_routines.h"

#include "core/resource_pictures.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/file_icons.h"
#include "platform/shell/launcher.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tervolo {
namespace {

using namespace registry;

QString readStringValue(HKEY key, const QString &valueName)
{
    quint32 size = 0;
    quint32 type = REG_NONE;
    // This first query only measures; a value under two bytes, or a missing one whose size stays
    // 0, yields empty text.
    RegQueryValueEx(key, valueName, &type, nullptr, &size);
    if (size < 2)
        return {};
    QByteArray data;
    quint32 capacity = size;
    if (RegQueryValueEx(key, valueName, &type, &data, &capacity) != ERROR_SUCCESS)
        return {};
    // The terminating NUL goes; a text stored without one keeps its last character.
    if (data.endsWith('\0'))
        data.chop(1);
    return valueText(data);
}

QString keyString(HKEY root, const QString &subKey, const QString &valueName, bool create)
{
    HKEY key = 0;
    // The key is opened with full access in both paths; opening fails for a missing key, whereas
    // creating makes it.
    const long opened =
        create ? RegCreateKeyEx(root, subKey, KEY_ALL_ACCESS, &key) : RegOpenKeyEx(root, subKey, KEY_ALL_ACCESS, &key);
    if (opened != ERROR_SUCCESS)
        return {};
    QString text = readStringValue(key, valueName);
    RegCloseKey(key);
    return text;
}

void paintIcon(const QString &path, QPixmap &pictureBox, int side, const QPoint &at)
{
    const QIcon icon = desktopIconForFile(path);
    const QPixmap picture = icon.isNull() ? genericFileIcon(side) : icon.pixmap(side, side);
    // Nothing is drawn when either pixmap is null; a null picture box has no surface to paint on.
    if (picture.isNull() || pictureBox.isNull())
        return;
    QPainter painter(&pictureBox);
    // The icon is scaled into a side x side square, e.g. the small one at (1, 3) covers x 1 to 16
    // and y 3 to 18.
    painter.drawPixmap(QRect(at, QSize(side, side)), picture);
}

void reportRunFailure(QWidget *owner)
{
    Q_UNUSED(owner);
    MsgBox(QStringLiteral("Unable to start the requested application"), vbOKOnly,
           QStringLiteral("Error opening application"));
}

} // namespace

QString CreateKeyGetString(HKEY root, const QString &subKey, const QString &valueName)
{
    return keyString(root, subKey, valueName, true);
}

QString OpenKeyGetString(HKEY root, const QString &subKey, const QString &valueName)
{
    return keyString(root, subKey, valueName, false);
}

QPixmap genericFileIcon(int side)
{
    return resourcePixmap(side > 16 ? QStringLiteral(":/artwork/file-generic-32.png")
                                    : QStringLiteral(":/artwork/file-generic.png"));
}

void DrawFileIcon(const QString &path, QPixmap &pictureBox) { paintIcon(path, pictureBox, 32, QPoint(0, 0)); }

void DrawSmallFileIcon(const QString &path, QPixmap &pictureBox) { paintIcon(path, pictureBox, 16, QPoint(1, 3)); }

void RunFile(QWidget *owner, const QString &file, const QString &parameters)
{
    if (isProgramFile(file)) {
        // The parameters are never split: "a b" becomes the single argument "a b", and empty
        // parameters give no argument.
        const QStringList arguments = parameters.isEmpty() ? QStringList() : QStringList{parameters};
        if (!startProgram(file, arguments))
            reportRunFailure(owner);
        return;
    }
    // The desktop answers through a callback that may come later, when the owner may be gone; the
    // guard then reads as null.
    QPointer<QWidget> guard(owner);
    openWithDesktop(file, [guard](bool ok) {
        if (!ok)
            reportRunFailure(guard.data());
    });
}

} // namespace tervolo
