#pragma once

#include "platform/picture/picture.h"

class QPainter;
class QRectF;

namespace tervolo {

// The shown picture as paper gets it. Everything that can fail in making it
// happens here, before a print job begins, since a started job cannot always
// be taken back.
//
// It is the one place where printing and the previews take the picture's
// pixels: every pixel of the picture, also when the window shows a smaller
// decode of it.
Picture printablePicture(const Picture &shown);

// Draws it into `target`: vectors stay vectors, pixels are scaled smoothly.
void paintPrintedPicture(QPainter &painter, const Picture &picture, const QRectF &target);

} // namespace tervolo
