#pragma once

// The chart layer of a drawing object: what its passes portray of the
// cells, painted on a transparent image of its own and laid over the scene.
// When the next pass shows the same chart moved by whole pixels, the layer
// moves with it and only the strips that came into view are painted; the
// scene under it (the view's ground) and the overlays and labels over it
// are the pass's own.

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <cstdint>

#include "platform/chartkernel/render/mercator.h"

namespace chartkernel {

class ChartLayerCache {
public:
    // What the layer shows, apart from where: the chart content and the
    // settings it was portrayed with, the image size, the colour scheme and
    // the rotation (scale and pixel density are in the projection set-up).
    struct Key {
        uint64_t content = 0;
        int width = 0;
        int height = 0;
        int scheme = 0;
        double rotation = 0.0;
        bool operator==(const Key&) const = default;
    };

    // Gets the layer ready for a pass and answers where it must be painted
    // anew (what is there is left as it was):
    // the strips a move by whole pixels brought into view (within a quarter
    // of a pixel over the whole image, however many moves), or all of it.
    QRegion Prepare(const Key& key, const TGeoProjectionInit& init);
    QImage& Layer() { return layer_; }
    // Lays the layer over a scene of its size (source over, as a painter
    // without clip or transform draws it), in row strips on the paint
    // workers; false when the scene is not an image that allows it.
    bool LayOver(QImage& scene) const;
    // Where patterns start: they stay in step with the moved layer.
    QPoint PatternOrigin() const { return origin_; }
    void Forget();

private:
    QImage layer_;
    Key key_;
    TGeoProjectionInit init_;
    QPoint origin_;
    double error_ = 0.0;  // how far the kept layer may be from exact, pixels
    bool valid_ = false;
};

}  // namespace chartkernel
