#pragma once

// What one drawing pass collected: portrayed chart objects in scene pixels,
// ready to be painted in display-priority order and to be hit-tested later.
// Geometry lives in flat point buffers that keep their room from pass to
// pass, so a pass of a known chart allocates nothing while it paints.

#include <QColor>
#include <QPainterPath>
#include <QRegion>
#include <optional>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <type_traits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/chartkernel/render/plain_list.h"

class QImage;
class QPainter;
class QPen;

namespace chartkernel {

enum class ItemKind : uint8_t {
    Fill,      // rings (even-odd) of the item's points
    Stroke,    // each part of the item's points as a line
    Symbol,    // a symbol at `at`
    Text,      // a text at `at`
    PathFill,  // the pass's path `path` (decorations made of cell coverages)
    PathStroke,
};

enum class SymbolKind : uint8_t {
    None,
    Buoy,    // shape = BOYSHP
    Beacon,  // shape = BCNSHP
    LightFlare,
    LightSector,  // angle1..angle2 clockwise from screen up, radius in pixels
    IsolatedDanger,
    Wreck,      // sunken wreck
    WreckHull,  // hull showing
    Rock,
    Obstruction,
    Landmark,
    Circle,
    Islet,
    Question,  // the unknown object
    Glyph,     // one of the drawn symbols of symbol_glyphs.h (shape = glyph)
};

// Topmarks drawn on buoys and beacons, from the class and its category.
enum TopmarkKind : uint8_t {
    kNoTopmark = 0,
    kTopmarkNorth,     // two cones, points up
    kTopmarkEast,      // two cones, base to base
    kTopmarkSouth,     // two cones, points down
    kTopmarkWest,      // two cones, point to point
    kTopmarkTwoBalls,  // isolated danger
    kTopmarkBall,      // safe water
    kTopmarkCross,     // special mark
    kTopmarkCan,       // port hand
    kTopmarkCone,      // starboard hand
};

// Line styles beyond Qt's pens: S-52 complex lines drawn as a dash pattern
// with a mark repeated along the line.
enum class LineMark : uint8_t {
    None,
    Tee,     // short bar across the line (restricted areas)
    Anchor,  // small anchor (anchorage areas)
    Fish,    // fish-like zigzag (fishing areas)
    Cable,   // wave (cables)
    Pipe,    // circle (pipelines)
    Arrow,   // arrow head along the direction (routes, leading lines)
    Cross,   // small cross (boundaries of prohibited areas)
    Rail,    // tie across (railways)
};

// Fill patterns beyond a plain colour.
enum class AreaPattern : uint8_t {
    None,
    Dots,        // dredged areas, sand waves
    Hatch,       // diagonal lines
    CrossHatch,  // unsafe water
    Vertical,    // overscale
    Reeds,       // marsh, vegetation
    Farm,        // marine farms
    Stipple,     // seabed patterns
};

// The chart object an item was drawn for.
struct DrawnObject {
    GUID object;
    GUID dataSet;
    uint16_t classCode = 0;
    uintptr_t database = 0;  // the database that holds it, as a tag
};

// A cell a pass drew: its database (tag as in DrawnObject), its id and the
// scene pixels where it shows (its coverage less better cells drawn over it).
struct DrawnDataSet {
    uintptr_t database = 0;
    GUID dataSet;
    QPainterPath area;      // where the scene shows it (no better cell over it)
    QPainterPath coverage;  // its whole coverage on the scene
};

// A streamed cell's items in a pass, for a chart layer kept from pass to
// pass: where cells came, went or look otherwise the layer is painted anew.
struct DrawnCell {
    uint64_t key = 0;   // the cell's content stamp in its database
    QRectF reach;       // scene pixels its items and its coverage may paint on the layer
    uint64_t look = 0;  // what a move does not carry: its decorations, its thinned symbols
    uint32_t first = 0, last = 0;  // its items in the list
};

// S-52 text groups of the labels, by their place in the placement order.
namespace textgroup {
constexpr uint8_t kNone = 0;  // not a label (soundings)
constexpr uint8_t kImportant = 11;
constexpr uint8_t kPositionNames = 21;
constexpr uint8_t kLightDescription = 23;
constexpr uint8_t kNote = 24;
constexpr uint8_t kSeabed = 25;
constexpr uint8_t kGeographicName = 26;
constexpr uint8_t kVariation = 27;
constexpr uint8_t kHeight = 28;
constexpr uint8_t kBerth = 29;
constexpr uint8_t kCurrent = 30;
constexpr uint8_t kContourLabel = 40;  // depth of a contour (viewing groups 33021, 33022)
}  // namespace textgroup

enum class TextAlign : uint8_t {
    Centre,  // the text's middle at the point
    Start,   // the text's baseline starts at the point
};

// What the scans over a pass's items read (the paint order, the layer's
// items of a region, the picks, the thinning, the overlays and labels)
// comes first, within 64 bytes: a scan in paint order jumps from item to
// item, and reads one or two cache lines of each instead of all of it.
struct DisplayItem {
    uint8_t priority = 0;  // 0..9
    uint8_t layer = 0;     // 0 fill, 1 line, 2 symbol, 3 text: order inside a priority
    ItemKind kind = ItemKind::Stroke;
    SymbolKind symbol = SymbolKind::None;
    Colour colour = Colour::CHBLK;
    bool hittable = true;  // false: decoration a pick does not report
    bool overlay = false;  // drawn for one pass over the chart (highlights), never kept
    // Labels: their text group and how much they matter inside it (more
    // first); placement leaves out a label that meets one placed before, a
    // symbol or sounding of another position, or does not fit the scene or
    // the part of it where its cell shows (its clip).
    // Symbols: false when thinned out (ThinSymbols).
    uint8_t textGroup = textgroup::kNone;
    bool placed = true;
    // A symbol of the "other" category on a cell shown smaller than its
    // compilation scale: ThinSymbols may leave it out where it piles on another.
    bool thinnable = false;
    int16_t clip = -1;    // index into DisplayItems::clips, -1 none
    uint32_t object = 0;  // DisplayItems::ObjectOf
    QRectF bounds;        // on the scene, for hit tests and label placement
    // Fill and Stroke: the points first..first+count of DisplayItems::points
    // in parts firstPart..firstPart+partCount; PathFill: first is the path.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t firstPart = 0;
    uint32_t partCount = 0;
    uint8_t colourCount = 0;  // symbol colours (buoy and beacon bands)
    std::array<Colour, 4> colours{};
    uint8_t shape = 0;
    uint8_t topmark = 0;         // buoys and beacons: TopmarkKind
    bool verticalBands = false;  // colour pattern in vertical stripes
    LineMark mark = LineMark::None;
    AreaPattern pattern = AreaPattern::None;
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    // A label of an area may move by a line or half its width to stay clear.
    bool shiftable = false;
    // The symbol magnification it was portrayed at, in thousandths: the
    // sprite cache keeps its sprites by it.
    uint16_t magnification = 1000;
    Qt::PenStyle penStyle = Qt::SolidLine;
    float width = 1.0f;   // pen width in pixels
    float size = 0.0f;    // symbol size or text height in pixels
    float angle1 = 0.0f;  // degrees (sectors; a symbol's turn)
    float angle2 = 0.0f;
    float importance = 0.0f;
    QPointF at;      // Symbol and Text
    // Symbols and labels: the position they belong to (symbols there do not
    // push a label out; at another scale the mark stands off it as before).
    QPointF anchor;
    // Text: its words, in DisplayItems::TextOf; none otherwise. Kept out of
    // the item, so that lists of hundreds of thousands of items copy and
    // go as plain memory.
    uint32_t text = kNoText;
    static constexpr uint32_t kNoText = UINT32_MAX;
    // Fill and Stroke: the packed run of DisplayItems its points are in
    // (first then indexes the packed points), or kOwnPoints (the list's
    // own points). Read through DisplayItems::PointsOf.
    uint32_t pointRun = kOwnPoints;
    static constexpr uint32_t kOwnPoints = UINT32_MAX;
};

static_assert(std::is_trivially_copyable_v<DisplayItem> && std::is_trivially_destructible_v<DisplayItem>);

// The words of a Text item: the whole part, and subscript digits; and
// where placement moved it (a shiftable label), kept beside the words and
// not in every item of a list.
struct ItemText {
    QString text;
    QString small;
    QPointF shift;
};

// Room that whoever makes it fills (the labels' marks by grid cell): a list
// grown by it constructs nothing there. Hundreds of thousands at once made
// ready one by one cost as much as copying them in.
template <class T>
struct FilledRoom : std::allocator<T> {
    FilledRoom() = default;
    template <class U>
    FilledRoom(const FilledRoom<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A list's own buffer of things (packed points, drawn objects), in a block
// that passes may hold and read. Copying the list copies the block;
// changing a block a pass holds changes a copy of the list's own.
template <class List>
class SharedBlock {
public:
    using value_type = typename List::value_type;
    SharedBlock() = default;
    SharedBlock(const SharedBlock& other) : block_(other.empty() ? nullptr : std::make_shared<List>(*other.block_)) {}
    SharedBlock& operator=(const SharedBlock& other) {
        if (this != &other) {
            SharedBlock copy(other);
            swap(copy);
        }
        return *this;
    }
    SharedBlock(SharedBlock&&) noexcept = default;
    SharedBlock& operator=(SharedBlock&&) noexcept = default;
    size_t size() const { return block_ ? block_->size() : 0; }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return block_ ? block_->capacity() : 0; }
    const value_type* data() const { return block_ ? block_->data() : nullptr; }
    const value_type* begin() const { return data(); }
    const value_type* end() const { return data() + size(); }
    const value_type& operator[](size_t i) const { return (*block_)[i]; }
    // The block to change, this list's alone.
    List& Own() {
        if (!block_)
            block_ = std::make_shared<List>();
        else if (block_.use_count() > 1)
            block_ = std::make_shared<List>(*block_);
        return *block_;
    }
    // Empty: a block held elsewhere is let go of, one's own keeps its room.
    void clear() {
        if (block_ && block_.use_count() > 1)
            block_.reset();
        else if (block_)
            block_->clear();
    }
    void shrink_to_fit() {
        if (block_ && block_.use_count() == 1) block_->shrink_to_fit();
    }
    void swap(SharedBlock& other) noexcept { block_.swap(other.block_); }
    std::shared_ptr<const List> Share() const { return block_; }

private:
    std::shared_ptr<List> block_;
};

// The stage number fired before the items of a display priority are drawn.
constexpr int32_t StageOfPriority(int priority) { return priority * 1000 + 100; }

class DisplayItems {
public:
    void Clear();
    uint32_t AddObject(const DrawnObject& object);
    // A region items may be limited to (scene pixels): where a less detailed
    // cell may show because no more detailed one covers it. -1 when full.
    int16_t AddClip(QPainterPath visible);
    // Limits the items from index `first` on to the region as well.
    void LimitTo(size_t first, const QPainterPath& region);
    void Add(DisplayItem item);
    // A Text item with its words.
    void Add(DisplayItem item, ItemText text);
    // Joins the last item into the one before it, when that one is at or
    // after `from` and both are strokes, or both fills, of one look whose
    // points follow each other (nothing added between them). The last one's
    // object goes with it: the joined item stands for the first one's. An
    // overview's many lines smaller than a pixel are then a few items.
    // Fills are joined even-odd: only areas that do not overlap may be.
    bool JoinLast(size_t from);
    // The words of a Text item of this list (none for others).
    const ItemText& TextOf(const DisplayItem& item) const;
    // Moves every item of another list here (objects, geometry and clips follow).
    void TakeFrom(DisplayItems& other);
    // Empties the other list and, when this one holds nothing, takes its
    // room (buffers grown in earlier passes) in place of this one's, which
    // is freed. A buffer of more than kRoomPastNeed times what this list
    // held when it last handed its items on (TakeFrom) goes back: the room
    // of an overview of 2 000 cells (about a gigabyte) follows a walk down
    // to scales that show a hundred of them, and the first pass that needs
    // it again makes it (Reserve). The other list is mostly emptied already
    // (the view clears the list shown before): what it held says nothing.
    void TakeRoomFrom(DisplayItems& other);
    // Four: a view's passes swing by two or three between a step's stand-in
    // and its final picture or a step in and out; at twice the room was
    // made anew every few passes.
    static constexpr size_t kRoomPastNeed = 4;
    // Buffers of fewer bytes are kept whatever the need.
    static constexpr size_t kKeptRoomBytes = size_t{16} << 20;
    // The same for a list a portrayal made beside this one, whose items'
    // clips are this list's already (it has only items, objects and points).
    void TakePortrayed(DisplayItems& part);
    // A list made as a portrayal's part (kept for later passes) to copy
    // here: its pixels p put at p * scale + shift, each item limited to
    // `clip` and of the database tagged `database`. At another scale the
    // lines and areas stretch with the chart; symbols and labels keep their
    // size and where they stand off their position (DisplayItem::anchor).
    struct KeptPart {
        const DisplayItems* items = nullptr;
        QPointF shift;
        int16_t clip = -1;
        uintptr_t database = 0;
        double scale = 1.0;
    };
    // Copies of such lists, in turn. A pass over an overview copies
    // hundreds of thousands of items: the room for all is made first and
    // the lists are copied into it at once on the paint workers. Their
    // packed points and objects are not copied: this list holds their blocks.
    void AddKept(const std::vector<KeptPart>& parts);
    // What lists to be copied in take, counted before the copies: the room
    // for them is then made once, of their size, instead of doubling as the
    // copies come (a pass over an overview holds hundreds of megabytes).
    struct Room {
        size_t items = 0, objects = 0, points = 0, parts = 0, texts = 0;  // packed points are not copied
        void Add(const DisplayItems& list);
        // What copying it in (AddKept) takes: its objects are referred to.
        void AddKept(const DisplayItems& list);
        void Add(const Room& other);
        // Each count times `share`, rounded up.
        Room Times(double share) const;
    };
    void Reserve(const Room& more);
    // The scene pixels the items first..last may paint on the chart layer
    // (labels and overlays are not on it); null when none.
    QRectF PaintReach(size_t first, size_t last) const;
    // The same for all the items, split into what follows the chart at
    // another scale and what does not: the box of the lines' and areas'
    // bounds and the marks' positions, and how far beyond it any item may
    // paint at most. The items drawn at scale s and shift t paint within
    // that box mapped so, grown by the margin.
    struct ScalableReach {
        QRectF core;
        double margin = -1.0;  // < 0: nothing paints
        QRectF At(double scale, const QPointF& shift) const;
    };
    ScalableReach ReachAtScale() const;
    // The streamed cells of the pass; SealDrawnCells mixes which of each
    // one's symbols are thinned into its look (after the thinning).
    void AddDrawnCell(const DrawnCell& cell) { drawnCells_.push_back(cell); }
    const std::vector<DrawnCell>& drawnCells() const { return drawnCells_; }
    void SealDrawnCells();
    // Bytes held (items, texts, objects, geometry; not the kept lists'
    // packed points its runs refer to), and the spare room let go.
    size_t Bytes() const;
    void ShrinkToFit();
    // Marks the items from index `first` on as overlays of this pass.
    void MarkOverlay(size_t first);
    // What the chart layer shows apart from where: the cells, the settings
    // and filters they were portrayed with, mixed in by each portrayal.
    void AddContent(uint64_t value) { content_ = (content_ ^ value) * 1099511628211ull + 0x9E3779B97F4A7C15ull; }
    uint64_t Content() const { return content_; }

    // Geometry of the items being made: points go in, a part is closed with
    // the number of points added since the last one.
    using PointList = PlainList<QPointF>;
    PointList& points() { return points_; }
    const PointList& points() const { return points_; }
    // A kept cell's points in 8 bytes each: their offsets (floats) from an
    // origin of the cell's own, within a few thousand pixels of all of
    // them, so that each lies within a thousandth of a pixel of where it
    // was at any scale it is stretched to. Half the room of the points a
    // view keeps from pass to pass. A pass does not copy them (AddKept): its
    // runs refer to the kept list's block with the origin and scale they
    // are drawn at, and the pass holds the block. An overview of 2 000
    // cells has tens of millions, which the list shown and the one being
    // made each copied. Painting, picks and bounds read an item's points
    // through PointsOf; points() holds only the list's own.
    struct PackedPoint {
        float x = 0.0f, y = 0.0f;
    };
    using PackedList = PlainList<PackedPoint>;
    // The packed points first..first+count, each at offset * scale + origin:
    // of the block `points` (another list's, held by this one), or of this
    // list's own when null.
    struct PackedRun {
        QPointF origin;
        double scale = 1.0;
        uint32_t first = 0, count = 0;
        const PackedPoint* points = nullptr;
    };
    // A list's own packed points, in a block that passes may hold.
    using PackedBlock = SharedBlock<PackedList>;
    // Packs all the list's own points into one run.
    void PackPoints();
    // Makes the packed points the list's own again (items keep their points).
    void UnpackPoints();
    bool PointsPacked() const { return !runs_.empty(); }
    // The number of points, packed or not.
    size_t PointCount() const { return points_.size() + PackedPointCount(); }
    size_t PackedPointCount() const {
        size_t n = 0;
        for (const PackedRun& run : runs_) n += run.count;
        return n;
    }
    // The points of a Fill or Stroke item, item.count of them: the list's
    // own, or its packed ones unpacked into the calling thread's room
    // (good until the thread's next call).
    const QPointF* PointsOf(const DisplayItem& item) const;
    // Point k of an item.
    QPointF PointOf(const DisplayItem& item, uint32_t k) const {
        if (item.pointRun == DisplayItem::kOwnPoints) return points_[item.first + k];
        const PackedRun& run = runs_[item.pointRun];
        return unpacked(run, packedOf(run)[item.first + k]);
    }
    std::vector<uint32_t>& parts() { return parts_; }
    const std::vector<uint32_t>& parts() const { return parts_; }
    // A path of a PathFill or PathStroke item. One with a point that is not
    // finite or lies far beyond any screen is kept empty (not painted) and
    // counted in the drawing faults.
    uint32_t AddPath(QPainterPath path);
    const QPainterPath& Path(uint32_t index) const { return paths_[index]; }

    // Grown by realloc, as the points: the room a pass takes from the last
    // one keeps the pages that one filled when it grows for more items.
    using ItemList = PlainList<DisplayItem>;
    const ItemList& items() const { return items_; }
    // The objects the items were drawn for: the list's own, then those of
    // kept lists a pass refers to (AddKept), each with the database of the
    // part it came in. An item's object is ObjectOf(item.object).
    using ObjectList = std::vector<DrawnObject>;
    static constexpr uint32_t kReferredObject = 0x80000000u;  // set in the index of a kept list's object
    size_t ObjectCount() const { return objects_.size() + referredObjects_; }
    bool HoldsObject(uint32_t index) const {
        return index & kReferredObject ? (index & ~kReferredObject) < referredObjects_ : index < objects_.size();
    }
    DrawnObject ObjectOf(uint32_t index) const;
    // Each object once, as (index, object): the own first, then the referred.
    template <class F>
    void ForEachObject(F&& f) const {
        for (size_t o = 0; o < objects_.size(); ++o) f(static_cast<uint32_t>(o), objects_[o]);
        for (const ObjectRun& run : objectRuns_)
            for (uint32_t o = 0; o < run.count; ++o) {
                DrawnObject object = run.objects[o];
                object.database = run.database;
                f(kReferredObject | (run.first + o), static_cast<const DrawnObject&>(object));
            }
    }
    // All of them, copied.
    ObjectList Objects() const;
    // Where the items of each clip may show (scene pixels).
    const std::vector<QPainterPath>& clips() const { return clips_; }
    // The cells drawn, in draw order (less detailed first).
    void AddDataSet(DrawnDataSet dataSet) { dataSets_.push_back(std::move(dataSet)); }
    const std::vector<DrawnDataSet>& dataSets() const { return dataSets_; }
    // The safety contour the pass showed (metres); negative when none.
    void SetSafetyContour(double metres) { safetyContour_ = metres; }
    double safetyContour() const { return safetyContour_; }
    // The databases the objects came from (each once, first drawn first).
    void AddDatabase(IUnknown* database);
    const std::vector<ComPtr<IUnknown>>& databases() const { return databases_; }
    bool empty() const { return items_.empty(); }

    // The scene (pixels) the labels must fit in; the painter's device when
    // none is set.
    void SetScene(const QRectF& scene) { scene_ = scene; }
    // Places the labels: by text group, then importance; a label that meets
    // one placed before or a symbol or sounding that shows, or reaches out
    // of the scene or of where its cell shows, is left out. Done once per
    // pass (again only after items are added).
    void PlaceLabels(const QRectF& scene) const;
    // Leaves out the thinnable symbols that lie mostly on a symbol kept
    // before them (higher priority first): at scales smaller than a cell's
    // own, its minor symbols would otherwise pile into blots. A symbol its
    // clip hides leaves out none.
    void ThinSymbols();

    // Paints every item in priority order with the scheme's colours, labels
    // last. The stage callback runs before each priority (StageOfPriority)
    // with the painter, whether or not the priority has items.
    void Paint(QPainter& painter, ColourScheme scheme, const std::function<void(int32_t stage)>& onStage = {}) const;
    // The same in two steps (without stage events): the chart's items but
    // the overlays and texts, onto a layer of their own and only within
    // `region` (answers how many were painted); then, over the scene that
    // shows the layer, the overlays and the labels. The region is cleared
    // (transparent) before it is painted. A large region is
    // painted in `strips` horizontal strips at once (0: as many as there are
    // paint workers), each clipped to its rows: the same pixels as one;
    // the labels are placed meanwhile for the layer's scene.
    size_t PaintChartLayer(QImage& layer, ColourScheme scheme, const QRegion& region, const QPoint& patternOrigin,
                           int strips = 0) const;
    void PaintOverlaysAndLabels(QPainter& painter, ColourScheme scheme) const;

    // Objects drawn within `radius` pixels of the point, topmost first, each once.
    std::vector<DrawnObject> HitTest(const QPointF& point, double radius) const;

    // How many magenta question marks (unknown objects) the items hold.
    size_t QuestionMarks() const;

private:
    // Takes the other list's objects (own and referred) after this one's:
    // the other's indexes of them are then Moved.
    struct ObjectBases {
        uint32_t own = 0, referred = 0;
        uint32_t Moved(uint32_t index) const { return index + (index & kReferredObject ? referred : own); }
    };
    ObjectBases takeObjects(DisplayItems& other);
    // Frees each buffer of more than kRoomPastNeed times `need` (the list is empty).
    void letGoOfRoomPast(const Room& need);
    // The pixels one item may paint on the chart layer (PaintReach).
    QRectF reachOf(const DisplayItem& item) const;
    void sortIfNeeded() const;
    // `rows`: the rows of a strip the painter is limited to (lines and
    // areas may then draw only what reaches them); null for the whole device.
    void paintItem(QPainter& painter, const DisplayItem& item, ColourScheme scheme, const QRect* rows = nullptr) const;
    // `pen`: the line's, which the painter has.
    void strokeParts(QPainter& painter, const DisplayItem& item, const QPen& pen, const QRect* rows) const;
    struct LayerStrip;
    // An item that may paint in a region, with what the strips and the cuts
    // ask of it, worked out once for all strips: a strip reads the (large)
    // item only when it paints it.
    struct LayerItem {
        uint32_t index;
        QRect box;    // its bounds in whole pixels (null when it has none)
        QRect reach;  // a line or an area: its box with room for the marks along a line
        float load;   // what painting it costs along each row of its box, for the cuts
        bool bounded;  // it has bounds
        bool shape;    // a line or an area with bounds: all it paints is within `reach`
    };
    // The items that may paint in a region, in paint order, in runs each
    // found by a thread of its own; the load along the region's rows as
    // its changes from row to row (the bounds' top first).
    struct LayerItems {
        std::vector<std::vector<LayerItem>> runs;
        std::vector<double> step;
        size_t size = 0;
    };
    // With `clips` the clips of every item are made into regions as well
    // (the strips and the label placement beside them then only read them).
    LayerItems layerItems(const QRect& bounds, bool clips) const;
    // Where to cut the rows into strips of about equal work: strips + 1
    // rows, the first the bounds' top, the last its bottom.
    std::vector<int> balancedCuts(const QRect& bounds, int strips, const LayerItems& items) const;
    // Of each strip's rows (null: none) and each run of the items, the
    // places in the run of those that may paint in the rows (a symbol's by
    // its sprite in the scheme).
    std::vector<std::vector<std::vector<uint32_t>>> stripPicks(const LayerItems& items,
                                                               const std::vector<QRect>& rows,
                                                               ColourScheme scheme) const;
    // The chart items within `region` onto the layer, painted only within
    // `rows` when `strip` is set; marks each one painted.
    void paintLayerPart(QPainter& painter, const LayerStrip* strip, const LayerItems& items,
                        ColourScheme scheme, const QRegion& region,
                        const QPoint& patternOrigin, std::vector<uint8_t>* painted) const;
    const QRegion& clipRegion(int16_t clip) const;
    // No items, nor their objects, geometry, clips or texts.
    bool holdsNoItems() const;
    // A pass over the scene: the painter saved and set up, the labels placed.
    void beginScenePass(QPainter& painter) const;
    // Paints an item within its clip; `clip` is the one the painter has.
    void paintClipped(QPainter& painter, const DisplayItem& item, ColourScheme scheme, int16_t* clip) const;
    void paintLabels(QPainter& painter, ColourScheme scheme, int16_t* clip) const;

    // Growing it by a size (resize) leaves the new items to be made in
    // place: only AddKept does, and fills them before it returns.
    ItemList items_;
    PointList points_;  // grown as the items are (AddKept)
    PackedBlock packed_;  // the own packed points of runs_ (PackPoints)
    std::vector<PackedRun> runs_;
    // The blocks of other lists that runs_ refer to.
    std::vector<std::shared_ptr<const PackedList>> heldPacked_;
    const PackedPoint* packedOf(const PackedRun& run) const { return run.points ? run.points : packed_.data(); }
    // How many points of the run's block an item of it may read.
    size_t packedHeld(const PackedRun& run) const {
        return run.points ? size_t{run.first} + run.count : packed_.size();
    }
    static QPointF unpacked(const PackedRun& run, const PackedPoint& p) {
        return QPointF(p.x * run.scale + run.origin.x(), p.y * run.scale + run.origin.y());
    }
    std::vector<uint32_t> parts_;
    std::vector<QPainterPath> paths_;
    std::vector<ItemText> texts_;  // of the Text items
    mutable std::vector<uint32_t> order_;  // items in paint order
    // Ordering by counts (false: it cannot, and the comparison sort orders).
    bool countingSort() const;
    mutable bool sorted_ = true;
    mutable bool placed_ = true;
    mutable QRectF placedFor_;
    // What label placement works in: kept from pass to pass by the thread
    // that places (an overview's takes tens of megabytes, which made afresh
    // for every placement were as many page faults). One for all the lists
    // a thread places: a view draws into its two lists in turn, each list
    // held a room of its own as large, and the other list's first placement
    // made it afresh (21 000 faults at an overview with every object shown).
    struct Placement {
        // A label being placed: what placement reads of it, side by side.
        struct Label {
            QRectF bounds;
            QPointF anchor;
            QPointF shift;
            uint32_t object = 0;
            uint32_t index = 0;  // into items_
            int16_t clip = -1;
            bool shiftable = false;
            bool placed = true;
        };
        // A symbol or sounding the labels keep clear of, in a grid cell it
        // reaches: its box rounded outwards to floats, its place and its
        // object, which settle most marks near a label without going to the
        // item (an overview of 2 000 cells has a million marks, reaching two
        // or three cells each, and a copy of each one's box, position and
        // object per cell held 170 MB). Made only by filling it in: the
        // cells' lists grow by millions at once.
        struct Mark {
            float left, top, right, bottom;
            float x, y;       // where it is, to within a float's step
            uint32_t item;    // into items_
            uint32_t object;  // the item's: a label's own symbols are no bar
        };
        // Lets go of room far beyond what the last placement used.
        void LetGoOfSpareRoom();

        std::vector<Label> labels;
        std::vector<std::pair<uint64_t, uint32_t>> order;  // placement order: key, label
        std::vector<std::vector<QRectF>> grid;              // the placed labels by grid cell
        std::vector<Mark> found;
        // The marks of grid cell c are marks[markStart[c] .. markStart[c + 1]).
        std::vector<Mark, FilledRoom<Mark>> marks;
        std::vector<uint32_t> markStart;
    };
    // This thread's (PlaceLabels runs on the thread that asks for it).
    static Placement& placementRoom();
    QRectF scene_;
    SharedBlock<ObjectList> objects_;  // the own (AddObject, TakeFrom, TakePortrayed)
    // Kept lists' objects a pass refers to: the referred indexes
    // first..first+count are the block `objects` (held in heldObjects_), of
    // the database tagged `database`.
    struct ObjectRun {
        const DrawnObject* objects = nullptr;
        uint32_t first = 0, count = 0;
        uintptr_t database = 0;
    };
    std::vector<ObjectRun> objectRuns_;  // by first
    uint32_t referredObjects_ = 0;
    std::vector<std::shared_ptr<const ObjectList>> heldObjects_;
    std::vector<QPainterPath> clips_;
    mutable std::vector<std::optional<QRegion>> clipRegions_;
    std::vector<ComPtr<IUnknown>> databases_;
    std::vector<DrawnDataSet> dataSets_;
    std::vector<DrawnCell> drawnCells_;
    std::vector<uint32_t> thinned_;  // symbols ThinSymbols left out
    double safetyContour_ = -1.0;
    uint64_t content_ = 0;
    // What this list held when it last handed items on (TakeFrom): the
    // need of the last pass that drew any. None before the first.
    std::optional<Room> lastNeed_;
};

// A colour token of a scheme as a Qt colour.
QColor ChartColour(ColourScheme scheme, Colour token);

// Draws one symbol item (legends and sprites use it). A painter clipped to
// `rows` (a strip of a layer) fills only the share of a light sector's arc
// that reaches them.
void PaintSymbol(QPainter& painter, const DisplayItem& item, ColourScheme scheme, const QRect* rows = nullptr);

// The points of an area that a fill clipped to `rows` needs, in `*out`
// (points of the calling thread, good until its next call): a run of
// points beyond the rows, above or below, keeps only its ends, and the
// pixels in the rows stay the same.
int WithinRows(const QPointF* points, int count, const QRect& rows, const QPointF** out);

}  // namespace chartkernel
