// The developer window's picture: it fills the window (482 x 289) and
// dissolves in when the window opens. The nine lines of text slide in over
// its right part, so that part stays white.
#include "kit.h"
#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>

namespace art {
namespace {

QImage developerPicture()
{
    QImage img(482, 289, QImage::Format_RGB32);
    img.fill(pal::White);
    QPainter p(&img);
    prepare(p);
    // a blue panel on the left with a curved edge
    QPainterPath panel;
    panel.moveTo(0, 0);
    panel.lineTo(262, 0);
    panel.cubicTo(238, 90, 238, 200, 256, 289);
    panel.lineTo(0, 289);
    panel.closeSubpath();
    QRadialGradient sky(QPointF(120, 100), 260, QPointF(110, 80));
    sky.setColorAt(0, QColor(0x2e, 0x5a, 0x8f));
    sky.setColorAt(0.55, QColor(0x16, 0x30, 0x58));
    sky.setColorAt(1, QColor(0x0b, 0x16, 0x30));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(panel);
    // a gold edge along the curve
    QPainterPath edge;
    edge.moveTo(262, 0);
    edge.cubicTo(238, 90, 238, 200, 256, 289);
    QLinearGradient gold(QPointF(0, 0), QPointF(0, 289));
    gold.setColorAt(0, alpha(pal::Butter1, 0.2));
    gold.setColorAt(0.5, pal::Orange1);
    gold.setColorAt(1, alpha(pal::Butter1, 0.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(gold), 2));
    p.drawPath(edge);
    p.drawImage(QRect(60, 44, 128, 128), appIcon(128));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setWeight(QFont::ExtraLight);
    f.setPixelSize(34);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    p.setPen(pal::White);
    p.drawText(QRectF(0, 186, 248, 48), Qt::AlignCenter, QStringLiteral("Tervolo"));
    // thin rules framing the place of the lines of text
    QLinearGradient rule(QPointF(280, 0), QPointF(476, 0));
    rule.setColorAt(0, alpha(pal::Blue1, 0.9));
    rule.setColorAt(1, alpha(pal::Blue1, 0));
    p.fillRect(QRectF(280, 20, 196, 1), rule);
    p.fillRect(QRectF(280, 250, 150, 1), rule);
    return img;
}

} // namespace

Pictures developerPictures()
{
    return {{QStringLiteral("developer/picture.png"), developerPicture()}};
}

} // namespace art
