// The start-up screen: its background, the frames of its animation and the
// two looks of its OK button. The window is an ellipse, so is the picture.
#include "kit.h"
#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Window geometry in pixels (the window is 400 x 393 and clipped to the
// ellipse inside (0, 0)-(395, 388)).
const QSize Screen(400, 393);
const QRectF Oval(0, 0, 395, 388);
const QPoint CellOrigin(33, 131);
const QSize Cell(118, 178);
const int Columns = 7, Rows = 3, Cells = 21;
const QPointF ButtonCentre(160 + 40.5, 272 + 21.5);
const QColor Deep{0x0b, 0x16, 0x30}, Mid{0x16, 0x30, 0x58}, Glow{0x2e, 0x5a, 0x8f};

// A fixed sequence, so the picture is the same on every run and machine.
double pseudoRandom(unsigned &state)
{
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xffff) / 65536.0;
}

void wordmark(QPainter &p)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setWeight(QFont::ExtraLight);
    f.setPixelSize(50);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(f);
    const QRectF box(165, 118, 215, 64);
    p.setPen(alpha(pal::Black, 0.45));
    p.drawText(box.translated(1.5, 2), Qt::AlignCenter, QStringLiteral("Tervolo"));
    QLinearGradient ink(box.topLeft(), box.bottomLeft());
    ink.setColorAt(0.2, pal::White);
    ink.setColorAt(1, QColor(0xb9, 0xd2, 0xf0));
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("Tervolo"));
    // a gold rule under the name, fading at both ends
    QLinearGradient rule(QPointF(190, 0), QPointF(355, 0));
    rule.setColorAt(0, alpha(pal::Butter1, 0));
    rule.setColorAt(0.5, alpha(pal::Orange1, 0.9));
    rule.setColorAt(1, alpha(pal::Butter1, 0));
    p.fillRect(QRectF(190, 190, 165, 1), rule);
    p.fillRect(QRectF(190, 191, 165, 1), QBrush(alpha(pal::Black, 0.3)));
}

QImage background()
{
    QImage img(Screen, QImage::Format_RGB32);
    img.fill(Deep);
    QPainter p(&img);
    prepare(p);
    QPainterPath oval;
    oval.addEllipse(Oval);
    p.setClipPath(oval);
    QRadialGradient sky(QPointF(230, 150), 280, QPointF(250, 120));
    sky.setColorAt(0, Glow);
    sky.setColorAt(0.5, Mid);
    sky.setColorAt(1, Deep);
    p.fillRect(img.rect(), sky);
    // out-of-focus lights in the upper half
    unsigned seed = 20240611u;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 22; ++i) {
        const QPointF c(40 + pseudoRandom(seed) * 320, 20 + pseudoRandom(seed) * 170);
        const double r = 4 + pseudoRandom(seed) * 22;
        const double a = 0.03 + pseudoRandom(seed) * 0.07;
        QRadialGradient light(c, r);
        light.setColorAt(0, alpha(QColor(0xcf, 0xe3, 0xff), a));
        light.setColorAt(0.8, alpha(QColor(0xcf, 0xe3, 0xff), a * 0.8));
        light.setColorAt(1, alpha(QColor(0xcf, 0xe3, 0xff), 0));
        p.setBrush(light);
        p.drawEllipse(c, r, r);
    }
    // a wide arc of light sweeping over the name
    QPen arc(QBrush(alpha(QColor(0x9f, 0xc4, 0xf2), 0.16)), 1.5);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(300, 330), 250, 230);
    p.setPen(QPen(alpha(QColor(0x9f, 0xc4, 0xf2), 0.08), 5));
    p.drawEllipse(QPointF(300, 330), 255, 235);
    wordmark(p);
    // a dark seat under the OK button
    QRadialGradient seat(ButtonCentre + QPointF(0, 3), 56);
    seat.setColorAt(0, alpha(pal::Black, 0.28));
    seat.setColorAt(1, alpha(pal::Black, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(seat);
    p.drawEllipse(ButtonCentre + QPointF(0, 3), 56, 32);
    // the rim of the window, lit from the top left
    p.setClipping(false);
    QLinearGradient metal(QPointF(40, 20), QPointF(340, 380));
    metal.setColorAt(0, QColor(0xe4, 0xec, 0xf6));
    metal.setColorAt(0.45, QColor(0x8a, 0x9c, 0xb8));
    metal.setColorAt(1, QColor(0x2c, 0x3a, 0x55));
    p.setPen(QPen(QBrush(metal), 3));
    p.drawEllipse(Oval.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(alpha(pal::Black, 0.5), 1));
    p.drawEllipse(Oval.adjusted(3.5, 3.5, -3.5, -3.5));
    return img;
}

// One frame of the swing: a photograph hanging from a pin by two strings.
void swingingPrint(QPainter &p, double degrees)
{
    const QPointF pin(59, 14);
    auto drawCard = [&](QPointF offset, bool shadow) {
        p.save();
        p.translate(pin + offset);
        p.rotate(degrees);
        const QRectF card(-35, 40, 70, 84);
        if (shadow) {
            p.setPen(Qt::NoPen);
            for (int i = 3; i >= 0; --i) {
                p.setBrush(alpha(pal::Black, 0.09));
                p.drawRoundedRect(card.adjusted(-i, -i, i, i), 2 + i, 2 + i);
            }
            p.restore();
            return;
        }
        p.setPen(QPen(QColor(0xc8, 0xd3, 0xe0), 1));
        p.drawLine(QPointF(0, 0), QPointF(-26, 40));
        p.drawLine(QPointF(0, 0), QPointF(26, 40));
        QLinearGradient paper(card.topLeft(), card.bottomRight());
        paper.setColorAt(0, pal::White);
        paper.setColorAt(1, QColor(0xe6, 0xe9, 0xee));
        p.setPen(QPen(QColor(0x9a, 0xa6, 0xb6), 1));
        p.setBrush(paper);
        p.drawRect(card);
        landscape(p, QRect(-30, 45, 60, 60));
        p.setPen(QPen(alpha(pal::Black, 0.25), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-30, 45, 60, 60));
        p.restore();
    };
    drawCard(QPointF(2, 4), true);
    drawCard(QPointF(0, 0), false);
    // the pin, a brass head lit from the top left
    QRadialGradient brass(pin - QPointF(1.2, 1.2), 4.5);
    brass.setColorAt(0, pal::Butter1);
    brass.setColorAt(0.6, pal::Butter3);
    brass.setColorAt(1, pal::Choc3);
    p.setPen(QPen(alpha(pal::Black, 0.6), 1));
    p.setBrush(brass);
    p.drawEllipse(pin, 3.5, 3.5);
}

QImage animation(const QImage &back)
{
    QImage sheet(Cell.width() * Columns, Cell.height() * Rows, QImage::Format_RGB32);
    QPainter p(&sheet);
    prepare(p);
    const QImage underlay = back.copy(QRect(CellOrigin, Cell));
    for (int i = 0; i < Cells; ++i) {
        const QPoint at((i % Columns) * Cell.width(), (i / Columns) * Cell.height());
        p.save();
        p.translate(at);
        p.setClipRect(QRect(QPoint(0, 0), Cell));
        p.drawImage(0, 0, underlay);
        // the ends of the swing are the slowest, like a pendulum's
        swingingPrint(p, -10.0 * std::cos(std::numbers::pi * i / (Cells - 1)));
        p.restore();
    }
    return sheet;
}

QImage button(const QImage &back, bool pressed)
{
    QImage img = back.copy(QRect(160, 272, 81, 42));
    QPainter p(&img);
    prepare(p);
    const QRectF body(2.5, 2.5, 76, 38);
    QLinearGradient face(body.topLeft(), body.bottomLeft());
    face.setColorAt(0, pressed ? QColor(0xa4, 0xb4, 0xcc) : pal::White);
    face.setColorAt(0.55, pressed ? QColor(0xcf, 0xd9, 0xe7) : QColor(0xe2, 0xe9, 0xf3));
    face.setColorAt(1, pressed ? QColor(0xe8, 0xee, 0xf6) : QColor(0xb3, 0xc2, 0xd8));
    QLinearGradient rim(body.topLeft(), body.bottomLeft());
    rim.setColorAt(0, pressed ? QColor(0x3a, 0x4a, 0x66) : QColor(0xf4, 0xf7, 0xfb));
    rim.setColorAt(1, pressed ? QColor(0xc9, 0xd4, 0xe4) : QColor(0x5c, 0x6e, 0x8c));
    p.setPen(QPen(QBrush(rim), 1.5));
    p.setBrush(face);
    p.drawEllipse(body);
    if (pressed) {
        // the face sinks: a shadow along the top inside edge
        QLinearGradient sink(body.topLeft(), body.bottomLeft());
        sink.setColorAt(0, alpha(pal::Black, 0.30));
        sink.setColorAt(0.35, alpha(pal::Black, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sink);
        p.drawEllipse(body.adjusted(1, 1, -1, -1));
    } else {
        // a gloss on the upper half, clear of the middle where "OK" goes
        QLinearGradient gloss(QPointF(0, 4), QPointF(0, 16));
        gloss.setColorAt(0, alpha(pal::White, 0.9));
        gloss.setColorAt(1, alpha(pal::White, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(QRectF(12, 4, 57, 14));
    }
    p.setPen(QPen(alpha(pal::Black, 0.55), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 77, 39));
    return img;
}

} // namespace

Pictures startupPictures()
{
    const QImage back = background();
    return {
        {QStringLiteral("startup/background.png"), back},
        {QStringLiteral("startup/animation.png"), animation(back)},
        {QStringLiteral("startup/button-released.png"), button(back, false)},
        {QStringLiteral("startup/button-pressed.png"), button(back, true)},
    };
}

} // namespace art
