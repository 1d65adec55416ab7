#pragma once

// The steps the presentation's drawing of queried cells takes per cell:
// the scale indication of cells of several compilation scales, what a
// cell's kept items serve, a streamed cell portrayed whole or on a grown
// scene, a cell portrayed beside the pass for its kept items, and the
// digest of what a portrayal of queries shows.

#include <functional>
#include <memory>
#include <vector>

#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/portrayed_cells.h"

namespace chartkernel::portrayal_steps {

// Where a scene shows cells of several compilation scales (viewing group
// 21030): a cell shown at twice its compilation scale or more carries the
// overscale pattern over the part where it shows, and a cell drawn over a
// less detailed one has its coverage outlined (the chart scale boundary).
constexpr int32_t kScaleBoundaries = 21030;

void AddScaleIndication(const SceneGeometry& scene, const std::vector<const CellOutline*>& order, size_t index,
                        uintptr_t database, const QPainterPath& shown, double symbolScale, DisplayItems& items);

// A stamp the database gave (not one made up for a cell without).
inline bool KnownStamp(uint64_t stamp) { return (stamp >> 63) == 0; }

// What a cell's items portrayed by `by` serve beyond their own scene: the
// scales and stretches at which a portrayal makes the same choices, while
// the prepared form lives or the database keeps the cell's small form
// (PortrayedCells::Find).
void NoteWhatItServes(PortrayedCell& cell, const FeaturePortrayer& by, const PreparedCell& prepared);

// A streamed cell portrayed whole by `by`, on the scene or on one grown to
// take it in; where that scene would move a symbol or label of it into the
// part on show (ServesScene), portrayed again for the scene itself, and then
// not whole (not worth keeping).
struct WholePortrayal {
    std::shared_ptr<PortrayedCell> cell;
    bool ownBand = false;  // portrayed from the scene's own band
    bool whole = false;
};

WholePortrayal PortrayWhole(FeaturePortrayer& by, bool grown, const SceneGeometry& scene, const QRectF& screen,
                            const PreparedCell& prepared, uintptr_t database, int runs);

// What a pass that drew a streamed cell from another band's items hands to
// the band workers: the cell read again (its form, where that lives), its
// band for the pass's scene made, and portrayed whole for that scene
// (`grown`, when given, taking it in) as the pass's readers portray it, and
// kept for `key` (PortrayedCells::AskPortrayedBeside). It owns what it
// portrays with, the pass being over when it runs; null where the pass's
// portrayer points to features of the pass or the cell cannot be read
// later.
std::function<bool()> PortrayBeside(const FeaturePortrayer& by, std::shared_ptr<const SceneGeometry> scene,
                                    std::shared_ptr<const SceneGeometry> grown, const QRectF& screen,
                                    std::shared_ptr<const ViewingGroupSet> groups, IDrawingCells& cells, uint32_t c,
                                    uint32_t drawScale, bool everyFeature, uintptr_t database,
                                    const PortrayedCellKey& key);

// What the portrayal of queries shows apart from where: the cells (a cell
// imported again is a new object), the settings, viewing groups and kept
// objects. Equal digests let a moved view keep what it already painted.
// Streamed cells of known stamps are not in it: each is a drawn cell of
// the list, and a layer kept from pass to pass is painted anew where one
// came, went or looks otherwise.
template <class Work>
uint64_t ContentOf(const PortrayalSettings& s, const Work& work) {
    Digest d;
    d.MixDouble(s.shallowContour);
    d.MixDouble(s.safetyContour);
    d.MixDouble(s.deepContour);
    d.MixDouble(s.safetyDepth);
    d.MixDouble(s.symbolScale);
    d.Mix((s.fourShades ? 1u : 0u) | (s.shallowPattern ? 2u : 0u) | (s.applyScamin ? 4u : 0u) |
          (s.reviewLater ? 8u : 0u) | (s.reviewEarlier ? 16u : 0u) | (static_cast<uint32_t>(s.maxCategory) << 8));
    // The date-dependent display changes only with its days.
    if (s.DateWindowSet()) {
        const DayWindow days = DayWindowOf(s.displayTimeFirst, s.displayTimeSecond);
        d.Mix(static_cast<uint32_t>(days.first));
        d.Mix(static_cast<uint32_t>(days.last));
    }
    for (const auto& q : work) {
        d.Mix(q.database);
        d.Mix(q.groups ? q.groups->Digest() : 0);
        for (const CellDataPtr& cell : q.cells) d.Mix(reinterpret_cast<uintptr_t>(cell.get()));
        for (uint64_t stamp : q.stamps)
            if (!q.streamed || !KnownStamp(stamp)) d.Mix(stamp);
        for (const auto& kept : q.kept)
            for (size_t i = 0; i < kept.size(); ++i)
                if (kept[i]) d.Mix(i);
    }
    return d.Value() | 1;  // never 0: 0 means nothing to keep
}

}  // namespace chartkernel::portrayal_steps
