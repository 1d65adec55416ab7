#include "platform/chartkernel/render/portrayal_steps.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_set>
#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/read_ahead.h"
#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/viewing_group_filter.h"

namespace chartkernel::portrayal_steps {

using draw_support::Guarded;
using draw_support::SceneOf;
using draw_support::SettingsOf;

void AddScaleIndication(const SceneGeometry& scene, const std::vector<const CellOutline*>& order, size_t index,
                        uintptr_t database, const QPainterPath& shown, double symbolScale, DisplayItems& items) {
    const CellOutline& cell = *order[index];
    const uint32_t scale = cell.info.compilationScale;
    const bool overscaled = scale != 0 && static_cast<uint64_t>(scene.scale()) * 2 <= scale && !shown.isEmpty();
    bool overLessDetailed = false;
    for (size_t j = 0; j < index && !overLessDetailed; ++j)
        overLessDetailed = order[j] && order[j]->info.compilationScale > scale &&
                           order[j]->BoundsRelativeTo(cell.referenceLon).meets(cell.bounds);
    if (!overscaled && !overLessDetailed) return;
    // At the largest scales a cell's coverage lies millions of pixels out,
    // which a painter takes slowly or not at all (the list leaves such a
    // path out): the paths are cut far enough out that no cut edge shows.
    constexpr double kReach = 65536.0;  // pixels beyond the scene
    const QRectF reach = scene.pixelArea().adjusted(-kReach, -kReach, kReach, kReach);
    const uint32_t object = items.AddObject({cell.coverageObject, cell.info.id, objclass::M_COVR, database});
    DisplayItem item;
    item.priority = 3;
    item.object = object;
    item.hittable = false;
    if (overscaled) {
        DisplayItem pattern = item;
        pattern.kind = ItemKind::PathFill;
        pattern.pattern = AreaPattern::Vertical;
        pattern.colour = Colour::CHGRF;
        pattern.size = static_cast<float>(scene.pixelsPerMm() * symbolScale);
        QPainterPath area = CutToReach(shown, reach, false);
        pattern.bounds = area.boundingRect();
        pattern.first = items.AddPath(std::move(area));
        items.Add(std::move(pattern));
    }
    if (overLessDetailed) {
        DisplayItem outline = item;
        outline.kind = ItemKind::PathStroke;
        outline.layer = 1;
        outline.colour = Colour::CHGRD;
        outline.width = 1.0f;
        QPainterPath path = CutToReach(CoverageOfCell(scene, cell), reach, true);
        outline.bounds = path.boundingRect();
        outline.first = items.AddPath(std::move(path));
        items.Add(std::move(outline));
    }
}

WholePortrayal PortrayWhole(FeaturePortrayer& by, bool grown, const SceneGeometry& scene, const QRectF& screen,
                            const PreparedCell& prepared, uintptr_t database, int runs) {
    WholePortrayal out;
    auto portray = [&](FeaturePortrayer& with) {
        out.cell = std::make_shared<PortrayedCell>();
        out.cell->toPixel = scene.CellTransform(prepared.referenceLon());
        // Portrayed into room this thread keeps from cell to cell, then
        // copied once at its size: a list grown from empty for each cell,
        // then shrunk to be kept, copied its items twice or more.
        thread_local DisplayItems room;
        room.Clear();
        out.ownBand = with.PortrayCell(prepared, database, nullptr, room, runs);
        out.cell->items = room;
        room.Clear();
        // The room of an unusually large cell is not held on to.
        constexpr size_t kRoomKeptBytes = size_t{16} << 20;
        if (room.Bytes() > kRoomKeptBytes) room = DisplayItems();
        out.cell->reach = out.cell->items.PaintReach(0, out.cell->items.items().size());
    };
    portray(by);
    NoteWhatItServes(*out.cell, by, prepared);
    out.whole = true;
    // Made ready to be kept here: on a worker when the cell is read ahead.
    ReadyToKeep(*out.cell);
    if (grown) {
        if (!ServesScene(*out.cell, PixelStretch{}, scene.pixelArea(), screen)) {
            FeaturePortrayer onScene = by.Fork(scene);
            portray(onScene);
            out.whole = false;
        }
    }
    return out;
}

std::function<bool()> PortrayBeside(const FeaturePortrayer& by, std::shared_ptr<const SceneGeometry> scene,
                                    std::shared_ptr<const SceneGeometry> grown, const QRectF& screen,
                                    std::shared_ptr<const ViewingGroupSet> groups, IDrawingCells& cells, uint32_t c,
                                    uint32_t drawScale, bool everyFeature, uintptr_t database,
                                    const PortrayedCellKey& key) {
    DrawingCellReader reader;
    if (!by.NotedNoFeatures() || FAILED(cells.GetDrawingCellReader(c, &reader)) || !reader) return nullptr;
    auto own = std::make_shared<FeaturePortrayer>(by.Fork(grown ? *grown : *scene));
    own->SetGroups(groups.get());
    own->SetClip(-1);
    // Told done whatever comes of it (let go unrun as well), so that its
    // stand-in ends.
    struct Done {
        explicit Done(const PortrayedCellKey& k) : key(k) {}
        ~Done() {
            if (!told) PortrayedCells::Shared().PortrayedBeside(key, nullptr);
        }
        bool Tell(std::shared_ptr<PortrayedCell> made) {
            told = true;
            return PortrayedCells::Shared().PortrayedBeside(key, std::move(made));
        }
        PortrayedCellKey key;
        bool told = false;
    };
    auto done = std::make_shared<Done>(key);
    return [own, scene, grown, groups, screen, reader = std::move(reader), drawScale, everyFeature, database,
            done] {
        // Portrayed at its turn meanwhile.
        if (!PortrayedCells::Shared().PortrayedBesideWanted(done->key)) return done->Tell(nullptr);
        CellDataPtr cell;
        uint64_t stamp = 0;
        if (FAILED(reader(drawScale, everyFeature, &stamp, &cell)) || !cell || stamp != done->key.stamp)
            return done->Tell(nullptr);
        const auto prepared = PreparedCell::Of(cell, stamp);
        if (!prepared) return done->Tell(nullptr);
        prepared->MakeBandFor(scene->pixelsPerRadian());
        WholePortrayal made = PortrayWhole(*own, grown != nullptr, *scene, screen, *prepared, database, 1);
        return done->Tell(made.whole && made.ownBand ? std::move(made.cell) : nullptr);
    };
}

void NoteWhatItServes(PortrayedCell& cell, const FeaturePortrayer& by, const PreparedCell& prepared) {
    cell.scales = by.ScalesAlike(prepared);
    cell.stretchesAlike = by.StretchesAlike(prepared);
    cell.form = prepared.weak_from_this();
    cell.compilationScale = prepared.cell().info.compilationScale;
}

}  // namespace chartkernel::portrayal_steps
