#pragma once

#include "libs/metafile/metafile_dc.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>
#include <queue>
#include <vector>

class QPainter;
class QPen;
class QBrush;

namespace tervolo::metafile {

// SaveDC may nest this deep; a deeper file is refused.
inline constexpr int MaxSavedStates = 4096;

struct TextRun {
    QPointF reference; // logical units
    QString text;
    QList<double> advances;     // logical units, one per character; may be empty
    quint32 options = 0;        // ETO_* flags
    std::optional<QRectF> rect; // logical units, for ETO_OPAQUE and ETO_CLIPPED
};

struct Blit {
    QRectF dest;   // logical units; a negative size mirrors the picture
    QRectF source; // pixels of the image, rows counted from the top
    quint32 rop = 0xCC0020;
    const QImage *image = nullptr; // null: the operation uses no source
    int constantAlpha = 255;
    std::optional<QRgb> transparent; // colour that is not copied
};

// The drawing surface the records play onto. It keeps the device context
// (with its SaveDC stack), the object table and the path under construction,
// and turns the GDI model into QPainter calls. Without a painter it is a dry
// run: the records are checked and the extent of what they draw is measured.
class Canvas {
public:
    Canvas(QPainter *painter, const DeviceUnits &units, qsizetype objectSlots);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // Maps the picture frame (device units) onto the target rectangle of the
    // painter and clips there. Only when painting.
    void beginOutput(const QRectF &deviceFrame, const QRectF &target);
    bool painting() const { return m_painter != nullptr; }

    void refuse(const QString &reason);
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    DcState &dc() { return m_dc; }
    const DcState &dc() const { return m_dc; }
    QColor color(quint32 colorRef) const { return m_dc.color(colorRef); }
    QTransform logicalToDevice() const { return m_dc.logicalToDevice(m_units); }
    const DeviceUnits &units() const { return m_units; }
    // GDI draws arcs in the chosen direction as seen on the device, so a
    // mapping that flips an axis turns the logical direction round.
    bool arcClockwise() const { return m_dc.clockwiseArcs != (logicalToDevice().determinant() < 0); }

    // Object table. Out-of-range indexes refuse the file.
    qsizetype objectSlots() const { return qsizetype(m_objects.size()); }
    qsizetype lowestFreeSlot(); // grows the table when it is full
    void storeObject(quint32 index, GdiObject object);
    void selectObject(quint32 index);
    void selectStockObject(quint32 index);
    void deleteObject(quint32 index);
    GdiObject *object(quint32 index);
    void selectValue(const GdiObject &object);

    void saveDc();
    void restoreDc(int which);

    // Drawing, logical units.
    void moveTo(const QPointF &p);
    void lineTo(const QPointF &p);
    // A piece that continues the current figure from the current position
    // (PolylineTo, PolyBezierTo, ArcTo); it ends at the new current position.
    void continueFigure(const QPainterPath &piece);
    void strokeOnly(const QPainterPath &path);
    void fillAndStroke(const QPainterPath &path);
    void fillOnly(const QPainterPath &path, const Brush &brush);
    void fillGradient(const QPainterPath &path, const QBrush &brush);
    void text(const TextRun &given);
    void blit(const Blit &blit);
    void setPixel(const QPointF &p, quint32 colorRef);

    // Path brackets.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    // Clipping.
    void intersectClipRect(const QRectF &logical);
    void excludeClipRect(const QRectF &logical);
    void combineClip(const QPainterPath &given, int mode);
    void resetClip();
    void offsetClip(const QPointF &logical);
    void setMetaRegion();

    // Extent of everything drawn so far, device units (dry runs only).
    std::optional<QRectF> drawnBounds() const { return m_hasBounds ? std::optional<QRectF>(m_bounds) : std::nullopt; }

private:
    void paint(const QPainterPath &logical, bool fill, bool stroke);
    void paintWith(const QPainterPath &logical, const QTransform &toDevice, bool fill, bool stroke, const Brush &brush);
    void paintDevicePath(const QPainterPath &device, bool fill, bool stroke);
    void note(const QRectF &deviceRect);
    bool prepare(const QTransform &toDevice, int rop2);
    void applyClip();
    QPen makePen(const QTransform &full, const QPainterPath &logical) const;
    QBrush makeBrush(const Brush &brush, const QTransform &full) const;
    std::optional<QPainterPath> effectiveClip() const;
    QPainterPath universe() const;
    // Where output can show: the target within the painter's own clip, in
    // the painter's device pixels.
    QRectF visibleOutput() const;
    void drawText(const TextRun &run, const QTransform &toDevice);
    void addTextToPath(const TextRun &run);
    void advancePosition(const TextRun &run, double width);
    void drawBitmap(const Blit &blit, const QTransform &full);
    void patternBlit(const Blit &blit, const QTransform &full);

    QPainter *m_painter;
    DeviceUnits m_units;
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::vector<GdiObject> m_objects;
    std::priority_queue<quint32, std::vector<quint32>, std::greater<quint32>> m_freeSlots;
    bool m_freeSlotsKnown = false;
    qint64 m_clipWork = 0; // path elements combined so far
    QString m_error;

    bool m_pathOpen = false;
    bool m_figureOpen = false;
    QPainterPath m_path; // device units

    QRectF m_bounds;
    bool m_hasBounds = false;
    QRectF m_frame{0, 0, 1, 1};
    QTransform m_output;           // device units to painter units
    QTransform m_painterTransform; // the painter's own transform when play began
    QPainterPath m_baseClip;       // target rectangle within the painter's own clip
    bool m_clipDirty = true;
    bool m_outputBegun = false;
    bool m_rasterOps = false;
};

bool isFinite(const QTransform &t);

} // namespace tervolo::metafile
