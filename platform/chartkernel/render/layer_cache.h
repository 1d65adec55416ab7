#pragma once

// The chart layer of a drawing object: what its passes portray of the
// cells, painted on a transparent image of its own and laid over the scene.
// When the next pass shows the same chart moved by whole pixels, the layer
// moves with it and only the strips that came into view are painted; the
// scene under it (the view's ground) and the overlays and labels over it
// are the pass's own. The layers shown before the present one (of the other
// colour schemes, or of the scales shown before) are kept beside it, the
// least recently shown let go first: a switch back (day and night in turn,
// a step in and back out, past a scale passed on the way) finds its pixels
// instead of painting them all anew. Each is an ARGB image of the view.

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/chartkernel/render/display_items.h"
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
    // of a pixel over the whole image, however many moves), and where the
    // pass's drawn cells paint that came, went or look otherwise since the
    // last (their reach); or all of it. Cells drawn in both keep their order.
    // A pass the layer shown does not serve (another scheme, scale or
    // chart) takes a kept one where that serves it, and keeps the one shown
    // until now; the least recently shown is let go (its image painted
    // anew) when none serves and all places are taken.
    QRegion Prepare(const Key& key, const TGeoProjectionInit& init, const std::vector<DrawnCell>& cells = {});
    QImage& Layer() { return shown_.layer; }
    // Lays the layer over a scene of its size (source over, as a painter
    // without clip or transform draws it), in row strips on the paint
    // workers; false when the scene is not an image that allows it.
    bool LayOver(QImage& scene) const;
    // Where patterns start: they stay in step with the moved layer.
    QPoint PatternOrigin() const { return shown_.origin; }
    void Forget();

private:
    // Where the cells, came, went or changed since the last pass (layer
    // pixels of now, the kept layer moved by `offset`); false when cells
    // drawn in both do not keep their order (all is painted anew).
    bool changedCells(const std::vector<DrawnCell>& cells, const QPoint& offset, QRegion* changed) const;

    struct Cell {
        uint64_t key = 0;
        uint64_t look = 0;
        QRectF reach;
    };
    struct Slot {
        QImage layer;
        Key key;
        std::vector<Cell> cells;  // its last pass's, in its pixels
        TGeoProjectionInit init;
        QPoint origin;
        double error = 0.0;  // how far the layer may be from exact, pixels
        bool valid = false;
    };
    // Layers kept beside the shown one: two, so that a step back to a
    // scale past the one just before (the overview, then a step in on the
    // way to a closer look) still finds its layer.
    static constexpr size_t kKeptBeside = 2;
    Slot shown_;
    std::vector<Slot> kept_;  // shown before shown_, the most recently shown first
};

}  // namespace chartkernel
