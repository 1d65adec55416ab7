#pragma once

// Each cell's portrayed items kept between drawing passes, so that a pan
// over cells drawn before neither reads, prepares nor portrays them again:
// an overview of hundreds of cells then costs what copying their items
// costs. A cell's items are pixels of the scene they were portrayed for;
// they serve another scene of the same scale, settings and turn (none) with
// the same pixels per unit of the chart (its scale on the scene follows the
// latitude of the centre), moved by the shift of the cell's map. Only the
// items of a whole cell are kept: one that lay wholly on its scene, or one
// at an overview's edge portrayed whole on a scene grown to take it in.
// They serve a scene that cuts the cell only where that scene would have
// placed nothing otherwise: no symbol or label of a line or area stands off
// it while its object reaches onto it (such a scene moves them into the part
// on show). A pan east or west finds them. A scene of other pixels per unit
// (a pan that moves the centre's latitude, a zoom step) within the same
// simplification band takes them stretched (for a cell it cuts, where they
// serve it as above), each point put at p * scale + shift: lines and areas
// stretch with the chart, symbols and texts keep their sizes and where they
// stand off their positions, as a portrayal at that scale makes them, while
// no SCAMIN and not the compilation scale lie between the two scales
// (ScaleRange) and, drawn from the exact geometry, no line or area passes
// the size of a pixel (StretchRange). Bounded in bytes, least recently used first out; but the
// items the pass under way or the one before it found or kept stay, and a
// cell with no room left is not kept: a view that changes between two sets
// of more cells than the room holds (two scales, a pan back and forth)
// keeps the first ones of each pass, which the passes after it find again,
// so that what fits serves and a redraw slows in proportion to what does
// not (least recently used alone would let each cell's items go just before
// the next pass asks for them, and keep none). The room follows what the
// view needs (RoomForNeed): the bytes of the cells the passes found or
// portrayed whole.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/room_for_need.h"
#include "platform/chartkernel/render/scene_geometry.h"

namespace chartkernel {

// Everything a cell's items depend on but the cell's place on the scene.
struct PortrayedCellKey {
    uint64_t stamp = 0;            // the cell's content and form (IDrawingCells); 0 never kept
    uint32_t scale = 0;            // the scene's scale (SCAMIN, the thinning of symbols)
    // The cells' map to pixels along x and y (the chart's scale on the
    // scene, which follows the centre's latitude, and the painter's).
    double pixelsPerUnitX = 0.0, pixelsPerUnitY = 0.0;
    int32_t band = 0;              // the simplification band of the geometry
    double rotation = 0.0;         // the scene's turn (symbols' and sectors' angles)
    double pixelsPerMm = 0.0;      // symbol, text and line sizes
    double symbolScale = 0.0;
    double safetyContourShown = 0.0;  // over all cells of the pass
    double shallowContour = 0.0, safetyContour = 0.0, deepContour = 0.0, safetyDepth = 0.0;
    uint32_t flags = 0;      // shades, pattern, SCAMIN, review, display category
    uint32_t textFlags = 0;  // text groups shown
    uint64_t groups = 0;     // the viewing groups on (ViewingGroupSet::Digest, 0 all)
    DayWindow days;          // the date-dependent display's days (0, 0 none)

    bool operator==(const PortrayedCellKey&) const = default;
    // The key with the scale and the map's pixels per unit left out: the
    // same cell and settings at any scale of the band.
    PortrayedCellKey AtAnyScale() const {
        PortrayedCellKey k = *this;
        k.scale = 0;
        k.pixelsPerUnitX = k.pixelsPerUnitY = 0.0;
        return k;
    }
};

struct PortrayedCellKeyHash {
    size_t operator()(const PortrayedCellKey& key) const;
};

// The scales above `low` and up to `high` (1:low excluded, 1:high
// included) at which a portrayal makes the same choices as at the one it
// was made for: which objects SCAMIN shows, and whether the cell is shown
// smaller than its compilation scale (minor symbols thinned, the smallest
// lines and areas drawn together).
struct ScaleRange {
    uint32_t low = 0, high = 0;
    bool Holds(uint32_t scale) const { return scale > low && scale <= high; }
};

// The stretches of a portrayal's pixels (new pixels per unit over its own)
// at which the same of its lines and areas lie within a pixel: a cell shown
// smaller than its scale joins those and paints them last.
struct StretchRange {
    double low = 0.0, high = std::numeric_limits<double>::infinity();  // low included, high not
    bool Holds(double stretch) const { return stretch >= low && stretch < high; }
};

// One cell's items as portrayed (a list with items, objects and points of
// its own; clips none) and the cell's map to the pixels they are in.
struct PortrayedCell {
    DisplayItems items;
    CellToPixel toPixel;
    QRectF reach;  // the pixels the items may paint (DisplayItems::PaintReach)
    // Where a scene of another scale of the same band, within `scales` and
    // `stretchesAlike`, draws the cell from these items stretched to it:
    // none of its items is a path (which would not stretch as its points
    // do).
    ScaleRange scales;
    StretchRange stretchesAlike;
    bool stretches = false;
    DisplayItems::ScalableReach scalableReach;
    // The prepared form portrayed: a pass drawing from these items still
    // wants it for the next scale (NotePreparedCellNeeded), while it lives.
    std::weak_ptr<const PreparedCell> form;
    // The cell's compilation scale (0 none): its items stand in for another
    // band only where the cell is drawn from its small form.
    uint32_t compilationScale = 0;
    int32_t band = 0;  // the simplification band it was kept for (PortrayedCellKey::band)
    size_t bytes = 0;  // 0 until ready to be kept
    // The symbols and labels of lines and areas: the position each stands
    // at and where its object reaches (NoteAnchoredMarks).
    struct AnchoredMark {
        QPointF at;
        QRectF reach;
    };
    std::vector<AnchoredMark> anchored;
};

// Notes the anchored marks of a cell's items.
void NoteAnchoredMarks(PortrayedCell& cell);
// Makes a cell ready to be kept: its lists shrunk to their size, its
// anchored marks noted, its bytes counted. Keep does it where it was not
// done before; the thread that portrayed the cell does it beside the pass.
void ReadyToKeep(PortrayedCell& cell);

// Pixels p of one map of a cell lie at p * scale + shift on another.
struct PixelStretch {
    double scale = 1.0;
    QPointF shift;
};

// Whether a whole cell's items, moved by `stretch`, are what a portrayal
// for a scene of these pixels that cuts the cell makes (bar what lies off
// it): none of its anchored marks stands off the scene while its object
// reaches onto the screen, the part of the scene the view shows (a mark
// moved into the rim the scene has round it would show no more than its
// edge). Stretched, an object's reach is taken a little wider: the room
// its bounds keep for the lines' width does not stretch.
bool ServesScene(const PortrayedCell& cell, const PixelStretch& stretch, const QRectF& pixelArea, const QRectF& screen);

// Whether a cell's items can be kept for, or taken from, a scene: the cell
// lies wholly inside the scene's pixels (a pixel to spare) and the scene is
// not turned.
bool CellWhollyOnScene(const SceneGeometry& scene, const CellOutline& cell);

// The pixels a scene grown to take in the whole of a cell reaches over,
// when the cell lies partly on the scene and is no larger than it (a cell at
// an overview's edge); none otherwise (wholly on it or off it, larger, the
// scene turned).
std::optional<QRectF> GrownSceneForCell(const SceneGeometry& scene, const CellOutline& cell);

// How far a cell's pixels move from one of its maps to another of the same
// scale and turn.
QPointF ShiftBetween(const CellToPixel& from, const CellToPixel& to);
// The same between maps of any scale, neither turned: pixels p of `from`
// lie at p * scale + shift on `to`.
PixelStretch StretchBetween(const CellToPixel& from, const CellToPixel& to);

class PortrayedCells {
public:
    // A room of its own between a floor and a ceiling (a fixed one when
    // no ceiling is given).
    explicit PortrayedCells(size_t floorBytes, size_t ceilingBytes = 0) : room_(floorBytes, ceilingBytes) {}

    // The one all drawing passes share.
    static PortrayedCells& Shared();

    // The passes whose needs the room recalls (roomNow): some minutes of
    // a mariner's steps and pans.
    static constexpr size_t kPassesRecalled = 64;

    // `orStretched`: where none is kept for the key itself, the items kept
    // for the same cell and settings at another scale of the key's band
    // that serve the key's scale stretched (PortrayedCell::scales,
    // stretchesAlike and stretches) while their prepared form lives, while
    // the database keeps the cell's small form, made or packed
    // (`smallFormKept`: the caller kept it for the pass,
    // IDrawingCells::KeepDrawingCell), or
    // while the view's small forms are packed (SmallFormRoom::Packing: no
    // prepared form outlives its pass), the nearest scale first; failing
    // those, the same of a band one step finer or coarser, standing in for
    // the key's while the cell is portrayed beside the passes
    // (AskPortrayedBeside).
    std::shared_ptr<const PortrayedCell> Find(const PortrayedCellKey& key, bool orStretched = false,
                                              bool smallFormKept = false);
    // The items kept for the key, not counted as found; those it finds stay
    // for the pass under way, which will ask for them at the cell's turn,
    // and the room grows for them at once: a pass that holds its cells
    // before it portrays the others keeps those beside them (a view come
    // back after a smaller one let the room fall). Each cell counts once a
    // pass towards the room, however often the pass asks for it.
    std::shared_ptr<const PortrayedCell> Held(const PortrayedCellKey& key, bool orStretched = false,
                                              bool smallFormKept = false);
    // Keeps a cell's items (its bytes counted here), making room from the
    // least recently used of the passes before the last; items larger than
    // the ceiling, or with no room left, are not kept.
    void Keep(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell);

    // A pass drew the key's cell from the items of a band standing in for
    // its own: the cell is portrayed for the key beside the passes (its band
    // made there too), and those items stand in for it meanwhile, so that a
    // step to a band not drawn yet costs what a step within one does. True
    // the first time: the caller has it done and tells PortrayedBeside.
    // Once done, they stand in no more until the cell's own band has served
    // a pass (so that a view whose room lets the items go does not ask again
    // and again): the cell is portrayed at its turn instead.
    bool AskPortrayedBeside(const PortrayedCellKey& key);
    // Whether the cell asked for is still to be portrayed (a pass may have
    // portrayed it at its turn meanwhile).
    bool PortrayedBesideWanted(const PortrayedCellKey& key) const;
    // The cell asked for, portrayed beside the passes (null: it could not
    // be): kept as Keep keeps, counted as what the view needs (its next
    // pass draws it). Whether it was kept.
    bool PortrayedBeside(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell);
    // A drawing pass starts: what passes before the last found or kept may
    // make room, and the room follows what the last pass needed.
    void BeginPass();
    void Clear();

    struct Statistics {
        size_t cells = 0;
        size_t bytes = 0;
        uint64_t hits = 0;
        uint64_t misses = 0;
        size_t budget = 0;   // the room now
        uint64_t refused = 0;  // cells not kept for lack of room
        uint64_t stretched = 0;  // of hits, those found at another scale
        // Of misses, those with items at another scale that would have
        // served stretched but for their forms gone.
        uint64_t formGone = 0;
    };
    Statistics Stats() const;

private:
    using Order = std::list<PortrayedCellKey>;  // most recently used first
    struct Entry {
        std::shared_ptr<const PortrayedCell> cell;
        Order::iterator at;
        uint64_t pass = 0;  // the last pass that found or kept it
    };
    // Lets the least recently used go until `bytes` more fit; false when
    // what is left serves this pass or the last.
    bool MakeRoom(size_t bytes);
    // The pass under way uses the entry: the first time, its bytes are
    // needed too.
    void touch(Entry& entry);
    // Under lock_: the entry for the key, or one stretched to it.
    // `formGone`: set when items kept were refused only for their form.
    Entry* entryFor(const PortrayedCellKey& key, bool orStretched, bool smallFormKept, bool* stretched = nullptr,
                    bool* formGone = nullptr);
    // Under lock_: the nearest kept for the key's cell and settings in
    // `band` that serves the key stretched: the key's own band, or one
    // standing in for it (AskPortrayedBeside).
    Entry* stretchedFrom(const PortrayedCellKey& key, int band, bool smallFormKept, bool* formGone = nullptr);
    // Under lock_: whether the items of another band may stand in for the
    // key's cell: not once it was portrayed beside the passes, until its own
    // band serves (AskPortrayedBeside).
    bool standsInBeside(const PortrayedCellKey& key) const;
    // Under lock_: Keep's work (the view needs the items).
    bool keep(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell);
    void erase(std::unordered_map<PortrayedCellKey, Entry, PortrayedCellKeyHash>::iterator it);

    // The room now: what RoomForNeed gives (twice the largest need of its
    // last passes), or, when more, the largest need of the passes recalled
    // beside that of its last passes. A mariner looks at a harbour for a
    // while and back at the overview: the overview's cells stay kept
    // beside the harbour's, at no more room than the overview itself took.
    size_t roomNow() const;

    mutable std::mutex lock_;
    RoomForNeed room_;
    // The needs of the last passes recalled, in turn (0: none).
    std::array<size_t, kPassesRecalled> recalled_{};
    size_t recalledAt_ = 0;
    size_t recalledLargest_ = 0;
    size_t bytes_ = 0;
    uint64_t hits_ = 0, misses_ = 0, refused_ = 0, stretchedHits_ = 0, formGone_ = 0;
    uint64_t pass_ = 0;
    Order order_;
    std::unordered_map<PortrayedCellKey, Entry, PortrayedCellKeyHash> entries_;
    // The keys kept by their key of no scale (AtAnyScale).
    std::unordered_multimap<PortrayedCellKey, PortrayedCellKey, PortrayedCellKeyHash> byCell_;
    // The cells asked to be portrayed beside the passes, by their key of no
    // scale, until their own band serves a pass.
    enum class Beside { Asked, Done };
    std::unordered_map<PortrayedCellKey, Beside, PortrayedCellKeyHash> beside_;
};

}  // namespace chartkernel
