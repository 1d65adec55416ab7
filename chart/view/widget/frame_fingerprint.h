#pragma once

// A paint device that draws nothing: every drawing command a painter sends
// it (what is drawn, where, with which pen, brush, font, transform and clip)
// is folded into one 64-bit value. Two paints of the same picture give the
// same value and nearly any change gives another, at the cost of running
// the painting code without a pixel touched: a cycle that would repaint a
// window "in case" paints here first and repaints only when the value moved.
// Images and pixmaps count by their cache key, which Qt changes whenever
// their pixels are written.
#include <QPaintDevice>
#include <QSize>

#include <cstdint>
#include <memory>

class QPainter;

namespace chart::view {

class FrameFingerprint : public QPaintDevice {
public:
    // `size` and `dpi` as the window the painting is for reports them, so
    // that text and layout come out as they would there.
    FrameFingerprint(QSize size, int dpi);
    ~FrameFingerprint() override;

    QPaintEngine* paintEngine() const override;
    // The value of everything painted since the device was made or cleared.
    uint64_t Value() const;
    void Clear();

    // True when `painter` paints on a fingerprint, not on pixels: a layer
    // that composes in its own image first draws straight on it instead.
    static bool Records(const QPainter& painter);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    int dpi_;
    std::unique_ptr<QPaintEngine> engine_;
};

}  // namespace chart::view
