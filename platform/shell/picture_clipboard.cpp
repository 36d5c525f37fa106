/*
 * Puts a picture on the application's clipboard; clear() first drops whatever the clipboard held
 * before the image is set.
 */
#include "platform/shell/picture_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace tervolo {

PictureClipboard::~PictureClipboard() = default;

bool SystemClipboard::putImage(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard)
        return false;
    clipboard->clear();
    clipboard->setImage(image);
    return true;
}

} // namespace tervolo
