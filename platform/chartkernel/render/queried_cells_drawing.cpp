// The presentation's drawing of the queried cells: each query's cells
// portrayed (kept items taken, streamed cells portrayed whole or beside
// the pass), the scale indication, the no-data fills and the digest of
// what the scene shows.

#include "platform/chartkernel/render/presentation_object.h"
#include "platform/chartkernel/render/portrayal_steps.h"

namespace chartkernel::presentation {

using namespace portrayal_steps;

HRESULT PresentationObject::DrawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                                        const CMDispParams* params) {
    return Guarded([&] { return drawQueries(queries, count, canvas, params); });
}

HRESULT PresentationObject::drawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                                        const CMDispParams* params) {
    if (!canvas || !canvas->dc || !canvas->projection || !canvas->draw) return E_INVALIDARG;
    if (count < 0 || (count > 0 && !queries)) return E_INVALIDARG;
    const std::optional<SceneGeometry> sceneOrNone = SceneOf(*canvas);
    if (!sceneOrNone) return E_FAIL;
    const SceneGeometry& scene = *sceneOrNone;

    PortrayalSettings settings = settingsOf(params);
    // A view's own scene (its display list kept for the window) may join
    // small lines and areas; an object search lists every object's own.
    settings.joinSmall = canvas->displayList != nullptr;
    // A query's cells are streamed when it can give them one at a time and
    // every feature is kept: what all cells are needed for before any is
    // portrayed (where each has data and shows, the depth values) comes from
    // their outlines, kept between passes, and each cell with its prepared
    // form is loaded at its turn and let go after. A pass over hundreds of
    // cells then holds one cell's forms and what the caches keep.
    struct QueryCells {
        ComPtr<IDrawingCells> streamed;  // null: not streamed
        uint32_t drawScale = 0;          // streamed: the scale cells are loaded for, 0 whole
        bool everyFeature = false;       // streamed: the display shows what SCAMIN hides
        // Not streamed: held while drawing (the prepared forms do not hold them).
        std::vector<CellDataPtr> cells;
        std::vector<std::shared_ptr<const PreparedCell>> prepared;
        // Streamed: each cell's stamp (its content and form; 0 unknown).
        std::vector<uint64_t> stamps;
        std::vector<std::shared_ptr<const CellOutline>> outlines;  // per cell, null: not drawn
        std::optional<ViewingGroupSet> groups;
        uintptr_t database = 0;
        // Per cell, the features the query's filter kept; empty when it keeps all.
        std::vector<std::vector<uint8_t>> kept;
    };
    // A content stamp for a cell no stamp was known for: never seen before.
    auto unseen = [] {
        static std::atomic<uint64_t> last{0};
        return (uint64_t{1} << 63) | ++last;
    };
    std::vector<QueryCells> work;
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    FeaturePortrayer portrayer(scene, settings);
    // A streamed cell read for its outline is portrayed at once, with the
    // safety contour of the cells noted so far, and its items wait for its
    // turn: it is read once. They serve when the contour over all cells is
    // the same (else the cell is read again at its turn).
    struct ReadEarly {
        std::shared_ptr<PortrayedCell> cell;
        double safetyContour = 0.0;
        bool ownBand = false;  // portrayed from the scene's own band
        uint64_t stamp = 0;
    };
    std::vector<ReadEarly> early;
    // Before the cells read for their outlines: those portrayed on that
    // read count towards this pass's room for prepared cells.
    BeginPreparedCellPass();
    for (int32_t i = 0; i < count; ++i) {
        if (!queries[i]) continue;
        QueryCells q;
        q.groups = ViewingGroupsOfQuery(queries[i]);
        ComPtr<IGeoDatabase> db;
        if (SUCCEEDED(queries[i]->GetDatabase(db.Put())) && db) {
            q.database = reinterpret_cast<uintptr_t>(db.Get());
            canvas->draw->PendingItems().AddDatabase(db.Get());
        }
        // With every feature kept, cells shown far beyond their scale come
        // in their small forms (read once, then kept): without what SCAMIN
        // hides where it is applied, else with every feature.
        const HRESULT keptAll = queries[i]->GetKeptFeatures(&kept);
        const bool smallForms = keptAll == S_FALSE && settings.applyScamin;
        uint32_t cellCount = 0;
        ComPtr<IDrawingCells> oneAtATime;
        if (keptAll == S_FALSE &&
            SUCCEEDED(queries[i]->QueryInterface(IDrawingCells::kIID, reinterpret_cast<void**>(oneAtATime.Put()))) &&
            oneAtATime && oneAtATime->GetDrawingCellCount(&cellCount) == S_OK) {
            q.streamed = oneAtATime;
            q.drawScale = scene.scale();
            q.everyFeature = !settings.applyScamin;
            // Reads a cell whose outline is not kept: the outline is kept,
            // its depth values noted by `by`, and the cell portrayed by `by`
            // when it meets the scene (its items wait for its turn).
            auto readAnew = [&scene, &q](FeaturePortrayer& by, uint32_t c, uint64_t* stamp,
                                         ReadEarly* read) -> std::shared_ptr<const CellOutline> {
                CellDataPtr cell;
                if (FAILED(q.streamed->GetDrawingCell(c, q.drawScale, q.everyFeature, stamp, &cell)) || !cell)
                    return nullptr;
                const auto prepared = PreparedCell::Of(cell, *stamp);
                auto outline = std::make_shared<const CellOutline>(prepared->Outline());
                KeepCellOutline(*stamp, outline);
                by.NoteDepthValues(outline->depthValues);
                if (CellMeetsScene(scene, *outline)) {
                    read->cell = std::make_shared<PortrayedCell>();
                    read->cell->toPixel = scene.CellTransform(outline->referenceLon);
                    read->safetyContour = by.SafetyContourShown();
                    read->stamp = *stamp;
                    by.SetGroups(q.groups ? &*q.groups : nullptr);
                    by.SetClip(-1);
                    read->ownBand = by.PortrayCell(*prepared, q.database, nullptr, read->cell->items);
                    // Wanted by the next passes as any portrayed at its turn
                    // is: at a first view, the room learns of it here.
                    NotePreparedCellNeeded(*prepared);
                    NoteWhatItServes(*read->cell, by, *prepared);
                    read->cell->reach = read->cell->items.PaintReach(0, read->cell->items.items().size());
                }
                return outline;
            };
            std::vector<uint64_t> stamps(cellCount, 0);
            std::vector<std::shared_ptr<const CellOutline>> outlines(cellCount);
            std::vector<ReadEarly> reads(cellCount);
            std::vector<uint32_t> unknown;
            for (uint32_t c = 0; c < cellCount; ++c) {
                if (SUCCEEDED(q.streamed->GetDrawingCell(c, q.drawScale, q.everyFeature, &stamps[c], nullptr)))
                    outlines[c] = KeptCellOutline(stamps[c]);
                if (!outlines[c]) unknown.push_back(c);
            }
            // More cells never drawn than there are threads (a first view of
            // a large area): they are read on the paint workers, each
            // portrayed with the safety contour its own depths give (its turn
            // reads it again when the pass shows another).
            if (unknown.size() > static_cast<size_t>(PaintWorkers::Shared().Helpers()) + 1) {
                const FeaturePortrayer base = portrayer.Fork();
                std::vector<std::function<void()>> jobs;
                jobs.reserve(unknown.size());
                for (uint32_t c : unknown)
                    jobs.push_back([&, c] {
                        // A worker's edge: what throws is counted with the
                        // drawing's faults, and the cell is read again below.
                        try {
                            FeaturePortrayer own = base.Fork();
                            outlines[c] = readAnew(own, c, &stamps[c], &reads[c]);
                            // Made ready to be kept here rather than at its
                            // turn, on the drawing thread.
                            if (reads[c].cell) ReadyToKeep(*reads[c].cell);
                        } catch (...) {
                            SharedDrawingFaults().failedCalls.Add(win::CurrentFailure().kind);
                            reads[c] = ReadEarly{};
                            outlines[c] = nullptr;
                        }
                    });
                PaintWorkers::Shared().Run(jobs);
            }
            for (uint32_t c = 0; c < cellCount; ++c) {
                if (!outlines[c])
                    outlines[c] = readAnew(portrayer, c, &stamps[c], &reads[c]);
                else
                    portrayer.NoteDepthValues(outlines[c]->depthValues);
                early.push_back(std::move(reads[c]));
                q.stamps.push_back(stamps[c] != 0 ? stamps[c] : unseen());
                q.outlines.push_back(std::move(outlines[c]));
            }
        } else {
            const HRESULT got = smallForms ? queries[i]->GetCellsForDrawing(scene.scale(), &q.cells)
                                           : queries[i]->GetSelectedCells(&q.cells);
            if (FAILED(got)) continue;
            for (const CellDataPtr& cell : q.cells) {
                q.prepared.push_back(PreparedCell::Of(cell));
                q.outlines.push_back(q.prepared.back()
                                         ? std::make_shared<const CellOutline>(q.prepared.back()->Outline())
                                         : nullptr);
                if (q.outlines.back()) portrayer.NoteDepthValues(q.outlines.back()->depthValues);
                early.emplace_back();
            }
        }
        if (keptAll == S_OK) {
            q.kept.resize(q.cells.size());
            for (size_t c = 0; c < q.cells.size(); ++c)
                if (q.cells[c]) q.kept[c].assign(q.cells[c]->features.size(), 0);
            for (const auto& [c, f] : kept)
                if (c < q.kept.size() && f < q.kept[c].size()) q.kept[c][f] = 1;
        }
        work.push_back(std::move(q));
    }
    portrayer.SetGroups(nullptr);
    DisplayItems& items = canvas->draw->PendingItems();
    items.AddContent(ContentOf(settings, work));
    {
        // The safety contour over all cells, which every cell's items follow.
        Digest contour;
        contour.MixDouble(portrayer.SafetyContourShown());
        items.AddContent(contour.Value());
    }
    items.SetScene(scene.pixelArea());
    // Cells in draw order over all queries: a less detailed cell shows only
    // where no more detailed one drawn after it has data.
    std::vector<const CellOutline*> order;
    for (const QueryCells& q : work)
        for (const auto& outline : q.outlines) order.push_back(outline.get());
    // Where each cell shows: its coverage less the better cells drawn over
    // it (none: nothing covers it), and the part of that on the scene.
    std::vector<std::optional<QPainterPath>> visible(order.size());
    std::vector<QPainterPath> shown(order.size());
    // Each cell's whole coverage on the scene: its data set's area, which
    // the view clips a selected object's marker to.
    std::vector<QPainterPath> covered(order.size());
    std::vector<uint32_t> scales;
    // The screen itself, without the margin the view draws round it: a cell
    // that only reaches into that margin is not on show, and the pattern it
    // would turn on would stripe a screen that shows one scale alone.
    QRectF screen = scene.pixelArea();
    if (const QPaintDevice* device = canvas->dc->device()) {
        const QRectF inside = screen.intersected(QRectF(0, 0, device->width(), device->height()));
        if (!inside.isEmpty()) screen = inside;
    }
    {
        // Each cell's part is its own work: an overview's hundreds of cells,
        // each less the better ones over it, are worked out on the paint
        // workers in runs.
        std::vector<uint8_t> onScreen(order.size(), 0);
        auto partOf = [&](size_t at) {
            if (!order[at]) return;
            visible[at] = VisiblePartOfCell(scene, order, at);
            if ((visible[at] && visible[at]->isEmpty()) || !CellMeetsScene(scene, *order[at])) return;
            covered[at] = CoverageOfCell(scene, *order[at]);
            shown[at] = visible[at] ? covered[at].intersected(*visible[at]) : covered[at];
            onScreen[at] = !shown[at].isEmpty() && shown[at].intersects(screen);
        };
        const size_t runs = std::min(order.size() / 8, static_cast<size_t>(PaintWorkers::Shared().Helpers() + 1) * 4);
        if (runs <= 1) {
            for (size_t at = 0; at < order.size(); ++at) partOf(at);
        } else {
            std::vector<std::function<void()>> jobs;
            for (size_t r = 0; r < runs; ++r)
                jobs.push_back([&, r] {
                    // Interleaved: the costly cells (those under many better
                    // ones) come together in the order.
                    for (size_t at = r; at < order.size(); at += runs) partOf(at);
                });
            // What fails is thrown on as the pass's own failure.
            PaintWorkers::Shared().Run(jobs);
        }
        // The scales the screen shows: a cell wholly under a better one
        // shows none, so one cell beyond its scale carries no pattern.
        for (size_t at = 0; at < order.size(); ++at) {
            if (!onScreen[at]) continue;
            const uint32_t scale = order[at]->info.compilationScale;
            if (std::find(scales.begin(), scales.end(), scale) == scales.end()) scales.push_back(scale);
        }
    }
    // What this view's last pass held, and of how many cells (each view
    // draws on a thread of its own).
    struct PassRoom {
        DisplayItems::Room room;
        size_t cells = 0;
    };
    thread_local PassRoom lastPass;
    size_t passCells = 0;
    PortrayedCells& keptItems = PortrayedCells::Shared();
    keptItems.BeginPass();
    // The streamed cells the turns below will read (neither portrayed on
    // their read for the outline nor kept from an earlier pass) are read,
    // prepared and portrayed on threads of their own a few ahead of their
    // turn, each into a list of its own that its turn takes in: the forms
    // of no more cells than there are threads are held at once, and only
    // the items of the others wait. A cell such a read missed is read and
    // portrayed at its turn.
    struct Fetched {
        std::shared_ptr<PortrayedCell> portrayed;
        bool ownBand = false;  // portrayed from the scene's own band
        bool whole = false;    // the whole cell portrayed (worth keeping)
        uint64_t stamp = 0;
    };
    // Where a cell can be portrayed whole: the items of a cell wholly on the
    // scene, or at an overview's edge on a scene grown to take it in, are
    // kept, and serve later passes.
    struct Whole {
        bool keepable = false;
        std::shared_ptr<const SceneGeometry> grown;  // the cell lies partly on the scene
    };
    std::vector<Whole> wholes(order.size());  // per cell in draw order
    auto wholeOf = [&](const QueryCells& q, size_t c) {
        Whole w;
        const CellOutline* outline = q.outlines[c].get();
        if (!q.streamed || !KnownStamp(q.stamps[c]) || !outline) return w;
        if (CellWhollyOnScene(scene, *outline)) {
            w.keepable = true;
        } else if (const auto area = GrownSceneForCell(scene, *outline)) {
            w.keepable = true;
            w.grown = std::make_shared<const SceneGeometry>(scene.WithPixelArea(*area));
        }
        return w;
    };
    // Kept items that serve the scene, from an earlier pass.
    auto servingKept = [&](const std::shared_ptr<const PortrayedCell>& kept, const CellOutline& outline,
                           const Whole& whole) -> std::shared_ptr<const PortrayedCell> {
        if (!kept) return nullptr;
        if (!whole.grown) return kept;
        const PixelStretch stretch = StretchBetween(kept->toPixel, scene.CellTransform(outline.referenceLon));
        return ServesScene(*kept, stretch, scene.pixelArea(), screen) ? kept : nullptr;
    };
    std::vector<Fetched> fetched(order.size());
    // Per cell in draw order, how the database keeps its small form for the
    // pass (IDrawingCells::KeepDrawingCell: S_OK made, kept packed, or
    // S_FALSE none): where it keeps one, the cell's items of another scale
    // serve stretched though its prepared form is gone (PortrayedCells::Find).
    std::vector<HRESULT> smallFormKept(order.size(), S_FALSE);
    struct ToRead {
        size_t at;
        const QueryCells* q;
        uint32_t c;
    };
    std::vector<ToRead> toRead;
    std::vector<size_t> readIndex(order.size(), SIZE_MAX);  // into toRead
    {
        // The items of the cells that come portrayed already, for the room.
        DisplayItems::Room room;
        size_t at = 0;
        for (const QueryCells& q : work) {
            portrayer.SetGroups(q.groups ? &*q.groups : nullptr);
            for (size_t c = 0; c < q.outlines.size(); ++c, ++at) {
                const CellOutline* outline = q.outlines[c].get();
                if (!q.streamed || !outline || (visible[at] && visible[at]->isEmpty())) continue;
                wholes[at] = wholeOf(q, c);
                ++passCells;
                if (early[at].cell && early[at].safetyContour == portrayer.SafetyContourShown()) {
                    room.AddKept(early[at].cell->items);
                    continue;
                }
                if (const Whole& whole = wholes[at]; whole.keepable) {
                    // A cell may draw from its items of another scale,
                    // stretched, where they serve the scene. The next step
                    // of a zoom portrays the cell again: its small form
                    // stays, kept for the pass.
                    smallFormKept[at] =
                        q.streamed->KeepDrawingCell(static_cast<uint32_t>(c), q.drawScale, q.everyFeature);
                    if (const auto kept = servingKept(keptItems.Held(portrayer.KeyOfCell(q.stamps[c]), true,
                                                                     smallFormKept[at] != S_FALSE),
                                                      *outline, whole)) {
                        room.AddKept(kept->items);
                        continue;
                    }
                }
                readIndex[at] = toRead.size();
                toRead.push_back({at, &q, static_cast<uint32_t>(c)});
            }
        }
        portrayer.SetGroups(nullptr);
        // The cells to be portrayed take room too: at a scale not drawn
        // before that is every cell, and the list would grow by doubling,
        // copying what it holds and touching new memory each time. The
        // cells of this view's last pass are a close guess of theirs (room
        // not filled is never touched), up to twice what that pass held: a
        // step out from a few cells drawn whole to hundreds far beyond their
        // scale would guess far too much.
        constexpr double kMostOfLastPass = 2.0;
        if (lastPass.cells > 0 && !toRead.empty())
            room.Add(lastPass.room.Times(
                std::min(kMostOfLastPass, static_cast<double>(toRead.size()) / static_cast<double>(lastPass.cells))));
        items.Reserve(room);
    }
    // Each thread takes the next cell as it finishes one, so none waits
    // for a batch's slowest; a few cells per thread ahead of the turn keep
    // the threads busy while this thread copies, and bound what waits.
    constexpr size_t kCellsAheadPerThread = 4;
    const int readers = toRead.size() > 1 ? PaintWorkers::Shared().Helpers() + 1 : 0;
    // What the pass noted, for the portrayers of the cells read ahead: the
    // pass's own goes on changing its groups and clip meanwhile.
    std::optional<FeaturePortrayer> readBase;
    if (!toRead.empty()) readBase.emplace(portrayer.Fork());
    // The next passes of the view want every cell's prepared form: a cell
    // whose items are kept draws from them at this scale, but the next step
    // of a zoom portrays it again, and a small form serves a factor of two
    // of scales (its prepared form keeps the bands made for them).
    auto readCell = [&](size_t r, bool atTurn) {
        const ToRead& one = toRead[r];
        Fetched& f = fetched[one.at];
        const Whole& whole = wholes[one.at];
        // What throws on a reader is counted at the reader's edge and the
        // cell, left unread, is read again at its turn; what throws at its
        // turn is the pass's own failure.
        // A portrayer of its own: the query's groups, no clip (the turn
        // adds it); on the grown scene for a cell portrayed whole there.
        FeaturePortrayer own = whole.grown ? readBase->Fork(*whole.grown) : readBase->Fork();
        own.SetGroups(one.q->groups ? &*one.q->groups : nullptr);
        own.SetClip(-1);
        CellDataPtr cell;
        uint64_t stamp = 0;
        if (FAILED(one.q->streamed->GetDrawingCell(one.c, one.q->drawScale, one.q->everyFeature, &stamp, &cell)) ||
            !cell)
            return;
        const auto prepared = PreparedCell::Of(cell, stamp);
        if (!prepared) return;
        // Each cell read ahead in one run on its thread; one read at its
        // turn (a cell alone, or one no thread came to) has its features
        // portrayed in runs on the paint workers.
        WholePortrayal made =
            PortrayWhole(own, whole.grown != nullptr, scene, screen, *prepared, one.q->database, atTurn ? 0 : 1);
        NotePreparedCellNeeded(*prepared);
        f.portrayed = std::move(made.cell);
        f.ownBand = made.ownBand;
        f.whole = made.whole;
        f.stamp = stamp;
    };
    // The kept items of the cells taken in so far wait, held, to be copied
    // in at once (AddKept): before anything else goes into the pass's list,
    // before this thread waits for the cells read ahead (the copy goes on
    // while they are portrayed), and whenever they come to many items (what
    // the pass holds stays bounded by its size).
    constexpr size_t kKeptItemsAtOnce = size_t{1} << 17;
    std::vector<DisplayItems::KeptPart> keptParts;
    std::vector<std::shared_ptr<const PortrayedCell>> keptHeld;
    size_t keptWaiting = 0;
    auto copyKept = [&] {
        if (keptParts.empty()) return;
        items.AddKept(keptParts);
        keptParts.clear();
        keptHeld.clear();
        keptWaiting = 0;
    };
    auto takeKept = [&](std::shared_ptr<const PortrayedCell> cell, const QPointF& shift, int16_t clip,
                        uintptr_t database, double scale = 1.0) {
        keptWaiting += cell->items.items().size();
        keptParts.push_back({&cell->items, shift, clip, database, scale});
        keptHeld.push_back(std::move(cell));
        if (keptWaiting >= kKeptItemsAtOnce) copyKept();
    };
    // Where the next item goes.
    auto itemsEnd = [&] { return items.items().size() + keptWaiting; };
    // Declared after all the reads refer to: should the pass end early, it
    // stops them and waits for those under way before those things go.
    ReadAhead reading(toRead.size(), static_cast<size_t>(readers) * kCellsAheadPerThread, readers, readCell);
    auto fetch = [&](size_t at) {
        const size_t r = readIndex[at];
        if (r == SIZE_MAX) return;
        // The copy goes on while the cell is read.
        if (!reading.Ready(r)) copyKept();
        reading.Await(r);
    };
    // Made once for the cells portrayed beside the pass (PortrayBeside).
    std::shared_ptr<const SceneGeometry> sceneBeside;
    size_t index = 0;
    for (const QueryCells& q : work) {
        portrayer.SetGroups(q.groups ? &*q.groups : nullptr);
        std::shared_ptr<const ViewingGroupSet> groupsBeside;
        for (size_t c = 0; c < q.outlines.size(); ++c) {
            const size_t at = index++;
            ReadEarly read = std::move(early[at]);
            const CellOutline* outline = q.outlines[c].get();
            if (!outline) continue;
            if (visible[at] && visible[at]->isEmpty()) continue;  // wholly under better data
            const size_t firstItem = itemsEnd();
            const CellToPixel toPixel = scene.CellTransform(outline->referenceLon);
            // A streamed cell of a known stamp, once its items are in:
            // where they (and its coverage) paint, and how its decorations
            // lie on it.
            size_t ownItems = firstItem;
            // `ownBand`: portrayed from the scene's own band, not from one
            // standing in for it (the chart's layer paints the cell again
            // once its own band is drawn).
            auto drawn = [&](QRectF reach, bool ownBand) {
                if (!q.streamed || !KnownStamp(q.stamps[c])) return;
                Digest key, look;
                key.Mix(q.database);
                key.Mix(q.stamps[c]);
                look.Mix(ownBand ? 1u : 2u);
                reach |= items.PaintReach(firstItem, ownItems);
                for (size_t i = firstItem; i < ownItems; ++i) {
                    const DisplayItem& item = items.items()[i];
                    look.Mix(static_cast<uint64_t>(item.kind));
                    if (item.kind != ItemKind::PathFill && item.kind != ItemKind::PathStroke) continue;
                    const QRectF box = items.Path(item.first).controlPointRect().translated(-toPixel.e, -toPixel.f);
                    for (double v : {box.left(), box.top(), box.right(), box.bottom()})
                        look.Mix(static_cast<uint64_t>(std::llround(v * 64.0)));
                    look.Mix(static_cast<uint64_t>(items.Path(item.first).elementCount()));
                }
                if (!outline->bounds.empty()) {
                    QRectF box;
                    for (const NPoint& corner : {NPoint{outline->bounds.x0, outline->bounds.y0},
                                                 NPoint{outline->bounds.x1, outline->bounds.y0},
                                                 NPoint{outline->bounds.x0, outline->bounds.y1},
                                                 NPoint{outline->bounds.x1, outline->bounds.y1}})
                        box |= QRectF(toPixel.map(corner), QSizeF(0, 0));
                    reach |= box.adjusted(-2, -2, 2, 2);
                }
                items.AddDrawnCell({key.Value(), reach, look.Value(), static_cast<uint32_t>(firstItem),
                                    static_cast<uint32_t>(itemsEnd())});
            };
            if (CellMeetsScene(scene, *outline)) {
                if (scales.size() > 1 && portrayer.GroupShown(kScaleBoundaries)) {
                    copyKept();
                    AddScaleIndication(scene, order, at, q.database, shown[at], settings.symbolScale, items);
                }
                items.AddDataSet({q.database, outline->info.id, std::move(shown[at]), std::move(covered[at])});
            }
            ownItems = itemsEnd();
            auto clip = [&] { return visible[at] ? items.AddClip(std::move(*visible[at])) : int16_t{-1}; };
            // A streamed cell that can be portrayed whole: its items are kept
            // for later passes, and may come from an earlier one.
            const Whole& whole = wholes[at];
            const bool keepable = whole.keepable;
            const PortrayedCellKey key = keepable ? portrayer.KeyOfCell(q.stamps[c]) : PortrayedCellKey{};
            if (read.cell && read.safetyContour == portrayer.SafetyContourShown()) {
                if (const auto form = read.cell->form.lock()) NotePreparedCellNeeded(*form);
                takeKept(read.cell, QPointF(), clip(), q.database);
                drawn(read.cell->reach, read.ownBand);
                // Read for its outline, it was portrayed for the scene itself.
                if (keepable && !whole.grown && read.ownBand && read.stamp == q.stamps[c])
                    keptItems.Keep(key, std::move(read.cell));
                continue;
            }
            read.cell.reset();
            if (keepable) {
                const bool formKept = smallFormKept[at] == S_OK;  // made
                if (const auto before =
                        servingKept(keptItems.Find(key, true, smallFormKept[at] != S_FALSE), *outline, whole)) {
                    // The next step of a zoom portrays the cell again: its
                    // small form (kept above) and prepared form stay.
                    const bool exact = before->toPixel.a == toPixel.a;
                    // Items of the band standing in for the scene's: the
                    // cell is portrayed for this scene beside the passes
                    // (its band made, and read again where its form is
                    // gone), and drawn again once it is.
                    const bool ownBand = before->band == key.band;
                    if (const auto form = before->form.lock()) {
                        NotePreparedCellNeeded(*form);
                    } else if (ownBand && formKept && exact) {
                        // Its prepared form went with the passes at other
                        // scales (a return to the overview after a walk):
                        // made again beside from its small form kept made
                        // (not from a packed one, nor read again), so that the
                        // next step does not make every such cell's on its
                        // way (500 harbour cells: 0.6 s against 0.16 s).
                        // Items stretched to the scene came from a step
                        // within the band, and the view's forms did not all
                        // fit their room: made again, they would go again
                        // before the next band, and the final picture would
                        // wait for them at every step.
                        DrawingCellReader reader;
                        if (SUCCEEDED(q.streamed->GetDrawingCellReader(static_cast<uint32_t>(c), &reader)) && reader)
                            PrepareBeside([reader = std::move(reader), scale = q.drawScale,
                                           everyFeature = q.everyFeature, stamp = q.stamps[c]] {
                                CellDataPtr cell;
                                uint64_t read = 0;
                                if (FAILED(reader(scale, everyFeature, &read, &cell)) || !cell || read != stamp) return;
                                if (const auto prepared = PreparedCell::Of(cell, read))
                                    NotePreparedCellNeeded(*prepared);
                            });
                    }
                    if (!ownBand) {
                        std::function<bool()> portray;
                        if (keptItems.AskPortrayedBeside(key)) {
                            if (!sceneBeside) sceneBeside = std::make_shared<const SceneGeometry>(scene);
                            if (!groupsBeside && q.groups)
                                groupsBeside = std::make_shared<const ViewingGroupSet>(*q.groups);
                            portray = PortrayBeside(portrayer, sceneBeside, whole.grown, screen, groupsBeside,
                                                    *q.streamed, static_cast<uint32_t>(c), q.drawScale,
                                                    q.everyFeature, q.database, key);
                            if (!portray) keptItems.PortrayedBeside(key, nullptr);
                        }
                        DrawnWhileMadeBeside(std::move(portray));
                    }
                    if (exact) {
                        const QPointF shift = ShiftBetween(before->toPixel, toPixel);
                        takeKept(before, shift, clip(), q.database);
                        drawn(before->reach.translated(shift), ownBand);
                    } else {
                        const PixelStretch stretch = StretchBetween(before->toPixel, toPixel);
                        takeKept(before, stretch.shift, clip(), q.database, stretch.scale);
                        drawn(before->scalableReach.At(stretch.scale, stretch.shift), ownBand);
                    }
                    continue;
                }
            }
            // A streamed cell is held from here to the end of its turn.
            CellDataPtr cell;
            std::shared_ptr<const PreparedCell> prepared;
            uint64_t stamp = 0;
            if (q.streamed) {
                fetch(at);
                Fetched ready = std::move(fetched[at]);
                if (ready.portrayed) {
                    takeKept(ready.portrayed, QPointF(), clip(), q.database);
                    drawn(ready.portrayed->reach, ready.ownBand);
                    if (ready.whole && ready.ownBand && ready.stamp == q.stamps[c])
                        keptItems.Keep(key, std::move(ready.portrayed));
                    continue;
                }
                if (FAILED(q.streamed->GetDrawingCell(static_cast<uint32_t>(c), q.drawScale, q.everyFeature, &stamp,
                                                      &cell)) ||
                    !cell)
                    continue;
                prepared = PreparedCell::Of(cell, stamp);
            } else {
                prepared = q.prepared[c];
            }
            if (!prepared) continue;
            if (keepable) {
                std::optional<FeaturePortrayer> onGrown;
                if (whole.grown) onGrown.emplace(portrayer.Fork(*whole.grown));
                FeaturePortrayer& by = onGrown ? *onGrown : portrayer;
                by.SetClip(-1);
                WholePortrayal made = PortrayWhole(by, whole.grown != nullptr, scene, screen, *prepared, q.database, 0);
                takeKept(made.cell, QPointF(), clip(), q.database);
                drawn(made.cell->reach, made.ownBand);
                const bool keep = made.whole && made.ownBand && stamp == q.stamps[c];
                NotePreparedCellNeeded(*prepared);
                if (keep) keptItems.Keep(key, std::move(made.cell));
                continue;
            }
            copyKept();
            portrayer.SetClip(clip());
            const std::vector<uint8_t>* keptHere = q.kept.empty() ? nullptr : &q.kept[c];
            const bool ownBand = portrayer.PortrayCell(*prepared, q.database, keptHere, items);
            NotePreparedCellNeeded(*prepared);
            drawn(items.PaintReach(ownItems, items.items().size()), ownBand);
        }
    }
    reading.Stop();
    copyKept();
    portrayer.SetClip(-1);
    portrayer.SetGroups(nullptr);
    portrayer.Finish(items);
    lastPass = {};
    lastPass.room.Add(items);
    lastPass.cells = passCells;
    items.ThinSymbols();
    items.SetSafetyContour(portrayer.SafetyContourShown());
    return S_OK;
}


}  // namespace chartkernel::presentation
