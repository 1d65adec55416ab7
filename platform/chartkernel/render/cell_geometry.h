#pragma once

// A chart cell's geometry made ready for drawing, once per cell and kept:
// every point in Mercator units (longitude in radians east of the cell's own
// reference meridian, isometric latitude), the shapes simplified per scale
// band, a spatial index of the features, a point inside each area for its
// symbol and text, and the coverage rings. Any view reaches pixels from here
// with one affine map, whichever side of 180 degrees it is centred on.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/large_block.h"
#include "platform/chartkernel/plane_shapes.h"
#include "platform/chartkernel/render/feature_texts.h"
#include "platform/chartkernel/render/found_once.h"
#include "platform/chartkernel/render/mercator.h"

namespace chartkernel {

struct ClassPortrayal;

// A position in a cell's Mercator units, east of the meridian `refLon` the short way.
// A loop over vertices passes the table it took once: asked for at each
// vertex, its first-use check keeps the loop from holding the table at hand.
inline NPoint ToCellUnits(const GeoPoint& p, int32_t refLon,
                          const IsometricLatitudes& psi = IsometricLatitudes::Shared()) {
    return {static_cast<double>(lonDelta(refLon, p.lon)) / kChartUnitsPerRadian, psi(p.lat)};
}

// A point of a prepared cell in 8 bytes: its Mercator units (above) as two
// whole numbers of the cell's step east of the reference meridian and north
// of the cell's reference isometric latitude.
struct CellPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// The steps and origin a cell's points are counted in. The step is a power
// of two radians, 2^-31 (a point within 1.5 mm of its position at the
// equator, less towards the poles) for a cell within half a radian of its
// reference in both directions, doubled for each doubling of a larger
// cell's reach (2^-28, within 12 mm, holds any cell); the origin is a whole
// number of 2^-16 radians. A band's grid (2^-24 radians or coarser) is thus
// a whole number of steps: its snapped points are held exactly. The exact
// geometry counts its longitudes in the chart's own units instead
// (InChartUnits): a position's, to the last unit; and its isometric
// latitudes in 2^-32 radians (within 0.75 mm) where its cell lies within a
// quarter radian of its first point (PreparedCell), else in the frame Over
// its whole reach.
struct CellFrame {
    double y0 = 0.0;
    double step = 1.0 / 2147483648.0;
    double perStep = 2147483648.0;  // 1 / step, exactly
    double stepX = step, perStepX = perStep;
    // The frame of a cell reaching `reachX` east and west of its meridian and
    // from isometric latitude `ySouth` to `yNorth`.
    static CellFrame Over(double reachX, double ySouth, double yNorth);
    // The same frame with the east steps in chart units (any longitude fits).
    CellFrame InChartUnits() const {
        CellFrame f = *this;
        f.stepX = 1.0 / kChartUnitsPerRadian;
        f.perStepX = kChartUnitsPerRadian;
        return f;
    }
    NPoint operator()(const CellPoint& p) const { return {p.x * stepX, y0 + p.y * step}; }
    CellPoint operator()(const NPoint& p) const { return {Whole(p.x * perStepX), Whole((p.y - y0) * perStep)}; }
    // The nearest whole number of steps, within the int32 range should a
    // band's snapping reach past the cell's own (the reach leaves twice the
    // room needed).
    static int32_t Whole(double v) {
        // Halves away from zero; clamped as a whole number, without a branch
        // (every value here is finite and far within the int64 range).
        const auto whole = static_cast<int64_t>(v + std::copysign(0.5, v));
        return static_cast<int32_t>(std::clamp<int64_t>(whole, -2147483647, 2147483647));
    }
};

// One feature's shape in a band: its points (all parts in order, or the
// soundings' positions) and its part sizes.
struct NShape {
    uint32_t first = 0;  // into the band's points
    uint32_t count = 0;  // 0: nothing left at this band (a feature smaller than a pixel, of lines and fills alone)
    uint32_t firstPart = 0;
    uint32_t partCount = 0;
};

// The geometry of all features at one simplification.
struct BandGeometry {
    LargeVector<CellPoint> points;
    CellFrame frame;  // the cell's
    LargeVector<uint32_t> parts;
    LargeVector<NShape> shapes;  // one per feature
    double grid = 0.0;           // snapping step in radians, 0 for the exact geometry
    NPoint at(size_t point) const { return frame(points[point]); }
    // A shape's points in Mercator units, into `out` (a scratch kept by the caller).
    const NPoint* unitsOf(const NShape& s, std::vector<NPoint>& out) const;
};

// What a drawing pass needs of every cell before it portrays any: where the
// cell is and has data, its depth values (the safety contour shown is chosen
// over all cells) and which it is. Small beside the prepared form, so that
// a pass over many cells keeps these for all and the prepared forms one at
// a time.
struct CellOutline {
    DataSetInfo info;
    GUID coverageObject = GUID_NULL;  // its first M_COVR feature
    int32_t referenceLon = 0;         // as PreparedCell's
    NBox bounds;                      // of the features and the coverage
    std::vector<std::vector<NPoint>> coverage;
    std::vector<double> depthValues;  // sorted and unique
    // The bounds in the units of a cell whose reference meridian is given.
    NBox BoundsRelativeTo(int32_t otherReferenceLon) const;
    size_t Bytes() const;
};

class PreparedCell : public std::enable_shared_from_this<PreparedCell> {
public:
    // `stamp`: the cell's content and form (IDrawingCells), 0 none known.
    explicit PreparedCell(const CellData& cell, uint64_t stamp = 0);

    // The prepared form of a cell, made on first use and kept while the cell
    // lives (process-wide, thread-safe). The caller keeps the cell alive
    // while it uses the prepared form; the form does not hold it. A form
    // made with the stamp of the cell's content keeps its simplified bands
    // by that stamp too (KeptBands), so that the same content read again
    // (a small form decoded anew at each step of an overview too large to
    // keep its cells) takes them instead of simplifying again. Where the
    // view's prepared forms are few enough (SetParkedFormsBound), such a form
    // outlives its cell, set aside by the stamp, and the same content read
    // again takes the whole form instead of preparing it again.
    static std::shared_ptr<const PreparedCell> Of(const CellDataPtr& cell, uint64_t stamp = 0);

    const CellData& cell() const { return *cell_.load(std::memory_order_relaxed); }
    uint64_t Stamp() const { return stamp_; }
    int32_t referenceLon() const { return refLon_; }

    // Geographic point to the cell's units and back.
    NPoint ToUnits(const GeoPoint& p) const;

    // The geometry for drawing with `pixelsPerRadian` (one pixel of error at
    // most half a pixel): the exact one at large scales, else a snapped one.
    // A form made by Of() and drawn before makes a band the first time it
    // is asked for on a worker thread and answers meanwhile with the nearest
    // finer band made so far, or the exact geometry: a step to a smaller
    // scale never waits for the simplification. Asked `atOnce` (a cell of
    // an overview), it answers so only with a band one step finer or
    // coarser. Other forms, a form's first drawing, and one asked `atOnce`
    // with no band near, make the band at once. `standIn` tells whether the
    // answer stands in for a band not made yet.
    const BandGeometry& GeometryFor(double pixelsPerRadian, bool* standIn = nullptr, bool atOnce = false) const;
    // The band of a scale (-1 the exact geometry): forms drawn at scales of
    // one band are drawn from the same geometry.
    static int BandOf(double pixelsPerRadian) { return bandOf(pixelsPerRadian); }
    // A band's snapping step in radians (half a pixel at its largest
    // scale); 0 for the exact geometry (-1).
    static double GridOfBand(int band);
    // Whether the band for `pixelsPerRadian` is made (GeometryFor answers it).
    bool BandMade(double pixelsPerRadian) const;
    // Makes the band for `pixelsPerRadian` at once where it is not made (a
    // cell portrayed beside the passes, on a worker thread).
    void MakeBandFor(double pixelsPerRadian) const;
    const BandGeometry& Exact() const { return exact_; }

    // Features whose bounds meet the box (indexes into cell().features,
    // ascending), appended to out.
    void Query(const NBox& box, std::vector<uint32_t>* out) const;
    const NBox& FeatureBox(uint32_t feature) const { return boxes_[feature]; }
    // What a portrayal asks of a feature before anything else: its class's
    // row and its SCAMIN (0 none). An overview leaves most features out by
    // these alone, and reads them here beside the geometry instead of in
    // the features, which lie all over the memory.
    struct Brief {
        const ClassPortrayal* row = nullptr;
        int32_t scamin = 0;
        bool dated = false;  // has dates: the date-dependent display may leave it out
    };
    const Brief& BriefOf(uint32_t feature) const { return briefs_[feature]; }
    // The SCAMIN values of the features, ascending and each once: between
    // two of them every scale shows the same features.
    const std::vector<uint32_t>& ScaminValues() const { return scamins_; }
    // Where a feature's symbol and text go: the point of a point feature, a
    // point inside an area (on its widest span at mid height), the middle
    // point of a line. A line's and an area's are found when first asked
    // for (most of an overview's show neither), once for every thread.
    NPoint Anchor(uint32_t feature) const;

    // The data coverage rings (outer rings of M_COVR with CATCOV 1) and their bounds.
    const std::vector<std::vector<NPoint>>& Coverage() const { return coverage_; }
    const NBox& Bounds() const { return bounds_; }
    // The bounds in the units of a cell whose reference meridian is given.
    NBox BoundsRelativeTo(int32_t referenceLon) const;

    // Depth values of contours and depth areas, sorted and unique (the safety
    // contour shown is chosen from them), and the depth areas (feature
    // indexes) with their shallowest depth.
    const std::vector<double>& DepthValues() const { return depthValues_; }
    struct DepthArea {
        uint32_t feature;
        double drval1;
    };
    const std::vector<DepthArea>& DepthAreas() const { return depthAreas_; }
    // The shallowest depth area at a point; false when none holds it.
    bool ShallowestDepthAt(const NPoint& p, double* depth) const;
    // The same at a rock's, wreck's or obstruction's anchor, found once.
    bool DepthAround(uint32_t feature, double* depth) const;

    // The texts a feature can carry (light descriptions on the first light
    // of each position), and how much a text matters among its group
    // (geographic names of larger areas first).
    struct Text {
        FeatureText text;
        float importance = 0.0f;
    };
    const Text* TextsBegin(uint32_t feature) const { return texts_.data() + textStart_[feature]; }
    const Text* TextsEnd(uint32_t feature) const { return texts_.data() + textStart_[feature + 1]; }

    // The lines, and the land and depth areas, that carry no text, in the
    // order a portrayal joins those of them smaller than a pixel: by class,
    // depth areas by their depths (unknown ones first), then as they come.
    // It depends on no scale: made when first asked for, once for every
    // thread, and kept with the form.
    const std::vector<uint32_t>& JoinOrder() const;

    // Bytes held, the simplified bands included.
    size_t Bytes() const;
    // Those of the simplified bands alone.
    size_t BandBytes() const;
    CellOutline Outline() const;

private:
    struct Node {
        NBox box;
        uint32_t first;  // children (inner) or features (leaf) in order_/nodes_
        uint32_t count;
        bool leaf;
    };
    // The edges of a large depth area by horizontal band, so that a point
    // test looks only at the edges that cross its band.
    struct EdgeBands {
        double y0 = 0.0, step = 1.0;
        std::vector<uint32_t> start;                       // per band, and one past the last
        std::vector<std::pair<uint32_t, uint32_t>> edges;  // point indexes into exact_.points
    };
    // The bytes of all but the bands, which do not change once made (a
    // pass's sweep of the kept forms asks every form's bytes).
    size_t fixedBytes() const;
    // The tree, when a box first holds less than every feature (a cell on
    // the scene's edge): one wholly on the scene, as at an overview, needs none.
    void buildIndex() const;
    void buildTexts();
    void buildDepthAreaEdges();
    void bandDepthAreaEdges(size_t area) const;  // by the thread that claimed it
    bool depthAreaHolds(size_t area, const NPoint& p) const;
    BandGeometry simplify(double grid) const;
    static int bandOf(double pixelsPerRadian);
    // The band one step finer, else coarser, made (not the exact geometry
    // standing in); -2 none.
    int nearBandOf(int band) const;
    // Keeps a made band (under bandLock_): the exact geometry stands in for
    // one that gains little.
    void keepBand(int band, std::shared_ptr<const BandGeometry> made) const;
    void makeBand(int band) const;
    // Under bandLock_: the band kept by this content's stamp, if any, taken.
    bool takeKeptBand(int band) const;

    // The cell it was made of, or the one of the same content (the stamp)
    // that took it once that one went: set only while the cache alone
    // holds the form, under its lock.
    mutable std::atomic<const CellData*> cell_;
    uint64_t stamp_ = 0;
    size_t fixedBytes_ = 0;
    int32_t refLon_ = 0;
    BandGeometry exact_;
    LargeVector<NBox> boxes_;
    FoundOnce<NPoint> anchors_;  // per feature
    std::vector<std::vector<NPoint>> coverage_;
    NBox bounds_;
    std::vector<double> depthValues_;
    std::vector<DepthArea> depthAreas_;
    mutable std::vector<EdgeBands> depthAreaEdges_;  // per depth area; empty for small ones and until banded
    // Per depth area, how far its edges are banded (depthAreaHolds).
    static constexpr uint8_t kEdgesNotAsked = 0, kEdgesAskedOnce = 1, kEdgesBanding = 2, kEdgesBanded = 3;
    std::unique_ptr<std::atomic<uint8_t>[]> edgeState_;
    mutable std::atomic<size_t> edgeBytes_{0};  // of the edges banded since the form was made
    // The isolated dangers (features, ascending) and the depth around each,
    // found when first asked for (most of an overview's are not drawn).
    std::vector<uint32_t> dangers_;
    FoundOnce<std::optional<double>> dangerDepths_;  // per danger; none where no depth area holds it
    std::vector<Text> texts_;
    std::vector<uint32_t> textStart_;  // per feature, and one past the last
    mutable std::once_flag joinOrdered_;
    mutable std::vector<uint32_t> joinOrder_;
    mutable std::once_flag indexBuilt_;
    mutable std::vector<Node> nodes_;  // packed R-tree, root last
    mutable std::vector<uint32_t> order_;
    // The features with a box, ascending, and the box of them all: the
    // answer to a box that holds it.
    std::vector<uint32_t> indexed_;
    NBox indexedBox_;
    LargeVector<Brief> briefs_;
    std::vector<uint32_t> scamins_;

    static constexpr int kBands = 24;
    mutable std::mutex bandLock_;
    mutable std::shared_ptr<const BandGeometry> bands_[kBands];
    mutable std::atomic<const BandGeometry*> ready_[kBands] = {};
    mutable bool asked_[kBands] = {};  // under bandLock_: handed to the worker
    mutable std::atomic<bool> drawn_{false};
    std::vector<uint8_t> shaped_;      // per feature: a line or an area, simplified
};

// The bands asked for of the worker threads and not made yet (and the
// other work of DrawnWhileMadeBeside).
size_t BandsPending();
// How many times, over the process, a band drew standing in for one not
// made, and how many bands the worker threads made.
uint64_t StandInsDrawn();
uint64_t BandsMadeBeside();
// A pass drew something standing in for what the worker threads make
// beside the passes: counted as a stand-in drawn, and `make` (none when
// asked for already) runs on a worker thread, below the passes' priority,
// counted as made when it answers true. A view that drew it draws again
// once the work asked for is done, as for bands. Such work ends with the
// last view that listens (RemoveBandsMadeListener): what waits is let go
// unrun, and the one under way is waited for.
void DrawnWhileMadeBeside(std::function<bool()> make);
// Work beside the passes that draws nothing (no stand-in drawn, no view
// drawn again for it): a cell's prepared form made again for the next step,
// ending as that work does.
void PrepareBeside(std::function<void()> prepare);
// A drawing pass is under way (a view's thread holds one while it draws):
// meanwhile only the worker threads below the passes' priority work, so that
// none takes a core from the pass; between passes, as many more as the paint
// workers, at the program's own, so that the final picture (every cell from
// its own band) does not wait for cores a busy machine never leaves idle.
class DrawingPassUnderWay {
public:
    DrawingPassUnderWay();
    ~DrawingPassUnderWay();
    DrawingPassUnderWay(const DrawingPassUnderWay&) = delete;
    DrawingPassUnderWay& operator=(const DrawingPassUnderWay&) = delete;
};
// `made` is called on a worker thread each time the last band asked for is
// made (a view that drew stand-ins draws again). Once Remove returns it is
// not called again.
uint64_t AddBandsMadeListener(std::function<void()> made);
void RemoveBandsMadeListener(uint64_t token);
// How many listen now (the program's wiring report: every chart view's drawing thread does).
size_t BandsMadeListeners();

// What the prepared cells hold now: cells kept and bytes, and their room.
struct PreparedCellStatistics {
    size_t cells = 0;
    size_t bytes = 0;
    size_t bandBytes = 0;  // of bytes, the simplified bands'
    size_t keptBandBytes = 0;  // of bytes, those kept by stamp (KeptBands) that no prepared cell holds
    size_t parkedCells = 0;    // of cells, the forms whose cells went, kept by stamp for the same content
    size_t parkedBytes = 0;    // and their bytes (of bytes)
    size_t room = 0;
};
PreparedCellStatistics PreparedCellCacheStatistics();
// The room of the prepared cells follows what the drawing passes need
// (RoomForNeed): a pass begins, and notes each form the next passes of the
// view will want (once a pass is enough).
void BeginPreparedCellPass();
void NotePreparedCellNeeded(const PreparedCell& form);
// The largest need of the view (the bytes of its prepared forms) at which
// the forms of cells that went are set aside for the same content (0:
// never). Tests reach a view of hundreds of megabytes with small bounds;
// the program keeps the fixed one.
void SetParkedFormsBound(size_t viewNeedBytes);

// The outlines of cells by the stamp their database gave them
// (IGeoDatabaseQuery::GetDrawingCell), kept for later passes: a pass finds
// them without loading the cells (bounded, process-wide, thread-safe). A
// stamp of 0 is never kept.
std::shared_ptr<const CellOutline> KeptCellOutline(uint64_t stamp);
void KeepCellOutline(uint64_t stamp, std::shared_ptr<const CellOutline> outline);


}  // namespace chartkernel
