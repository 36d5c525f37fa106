/*
 * Shared helpers for the metafile tests. expectAlignedText probes a rendered text sample for blue,
 * yellow and red pixels inside and outside fixed areas. RowCountingDevice is a QPaintDevice whose
 * engine draws nothing. The engine sums, for each primitive, the device rows its transformed
 * bounding box spans. A QPainter opened on the device hands every primitive to that engine, and
 * rows() reads the running total once painting ends.
 */
#include "metafile_checks.h"

#include "support/metafile/metafile_fixtures.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>

namespace tervolo::test {
namespace {

// Takes every primitive untransformed, with the painter's transform in its
// state, so that each is measured where it lands on the device.
class RowCountingEngine : public QPaintEngine {
public:
    // Claiming every feature stops QPainter from emulating any of them, so primitives arrive as
    // drawn and the transform stays in the state.
    RowCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // State changes need no handling here, because count reads the current transform from state
    // each time it is called.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    // The control point rectangle bounds a curve's control points too, so it can be taller than
    // the curve itself. The rows counted are therefore never fewer than the rows the outline
    // covers.
    void drawPath(const QPainterPath &path) override { count(path.controlPointRect()); }
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode) override
    {
        count(QPolygonF(QList<QPointF>(points, points + pointCount)).boundingRect());
    }
    void drawRects(const QRectF *rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i)
            count(rects[i]);
    }
    void drawPixmap(const QRectF &target, const QPixmap &, const QRectF &) override { count(target); }
    void drawImage(const QRectF &target, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        count(target);
    }

    qint64 rows = 0;

private:
    // Maps the area onto the device and rounds its height up. A height of 0.2 counts 1 row, 10.5
    // counts 11, and an area of zero height counts none.
    void count(const QRectF &area) { rows += qint64(std::ceil(state->transform().mapRect(area).height())); }
};

} // namespace

void expectAlignedText(const QImage &image)
{
    ASSERT_FALSE(image.isNull());
    // Blue text and the yellow box behind it must show near (10, 10), while the 9-pixel strips
    // along the top and left edges hold neither colour. Red must show left of and above (180, 150)
    // but never right of it or below it.
    EXPECT_GT(countNear(image, QRect(10, 10, 90, 50), Qt::blue), 100);
    EXPECT_GT(countNear(image, QRect(10, 10, 90, 50), Qt::yellow), 100);
    EXPECT_EQ(countNear(image, QRect(0, 0, 192, 9), Qt::blue), 0);
    EXPECT_EQ(countNear(image, QRect(0, 0, 9, 192), Qt::yellow), 0);
    EXPECT_GT(countNear(image, QRect(110, 110, 70, 40), Qt::red), 100);
    EXPECT_EQ(countNear(image, QRect(182, 100, 10, 92), Qt::red), 0);
    EXPECT_EQ(countNear(image, QRect(100, 152, 92, 40), Qt::red), 0);
}

// The engine is created with the device and owned by it, so paintEngine() returns the same engine
// for as long as the device lives.
RowCountingDevice::RowCountingDevice(QSize size) : m_size(size), m_engine(std::make_unique<RowCountingEngine>()) {}

RowCountingDevice::~RowCountingDevice() = default;

QPaintEngine *RowCountingDevice::paintEngine() const { return m_engine.get(); }

// The cast holds because m_engine is set only here, in the constructor, to a RowCountingEngine.
qint64 RowCountingDevice::rows() const { return static_cast<const RowCountingEngine &>(*m_engine).rows; }

// Reports a 96 dpi device of m_size pixels. Millimetres use 25.4 per inch and are truncated, so
// 192 pixels gives int(50.8) = 50 mm.
int RowCountingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    case PdmWidthMM: return int(m_size.width() * 25.4 / 96);
    case PdmHeightMM: return int(m_size.height() * 25.4 / 96);
    case PdmNumColors: return 0;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

} // namespace tervolo::test
