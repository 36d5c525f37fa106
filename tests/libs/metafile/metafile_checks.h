#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QSize>

#include <memory>

namespace tervolo::test {

// The text samples of both formats draw the same: blue on an opaque yellow box
// top-left aligned at (10, 10), and transparent red right- and
// baseline-aligned at (180, 150).
void expectAlignedText(const QImage &image);

// A paint device that draws nothing and counts what a rasterizer walks to
// fill: the device rows that each outline, polygon, rectangle and picture
// handed to it spans, wherever the clip lets it show.
class RowCountingDevice : public QPaintDevice {
public:
    explicit RowCountingDevice(QSize size);
    ~RowCountingDevice() override;
    QPaintEngine *paintEngine() const override;
    qint64 rows() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};

} // namespace tervolo::test
