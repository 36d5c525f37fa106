#pragma once

#include <QImage>
#include <QRectF>

namespace tervolo {

class Picture;

// Copies a picture into a destination rectangle of a surface. Only the part
// that lies on the surface is scaled, so 400% of a large picture costs no
// more than 100%; shrunk pictures are filtered, enlarged ones keep crisp
// pixels. Returns false when nothing was drawn.
bool drawPictureOnto(QImage &surface, const Picture &picture, const QRectF &target);

} // namespace tervolo
