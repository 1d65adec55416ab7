#pragma once

// What one drawing pass collected: portrayed chart objects in scene pixels,
// ready to be painted in display-priority order and to be hit-tested later.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/s52_colours.h"

class QPainter;

namespace chartkernel {

enum class ItemKind : uint8_t { Fill, Stroke, Symbol, Text };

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
    Question,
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
    QPainterPath area;
};

struct DisplayItem {
    uint8_t priority = 0;  // 0..9
    uint8_t layer = 0;     // 0 fill, 1 line, 2 symbol, 3 text: order inside a priority
    ItemKind kind = ItemKind::Stroke;
    SymbolKind symbol = SymbolKind::None;
    Colour colour = Colour::CHBLK;
    uint8_t colourCount = 0;  // symbol colours (buoy and beacon bands)
    std::array<Colour, 4> colours{};
    uint8_t shape = 0;
    uint8_t topmark = 0;         // buoys and beacons: TopmarkKind
    bool verticalBands = false;  // colour pattern in vertical stripes
    Qt::PenStyle penStyle = Qt::SolidLine;
    Qt::BrushStyle brush = Qt::SolidPattern;  // Fill
    float width = 1.0f;                       // pen width in pixels
    float size = 0.0f;                        // symbol size or text height in pixels
    float angle1 = 0.0f;                      // degrees
    float angle2 = 0.0f;
    bool bold = false;
    bool hittable = true;  // false: decoration a pick does not report
    QPainterPath path;     // Fill and Stroke
    QPointF at;            // Symbol and Text
    QString text;          // Text: whole part; small: subscript digits
    QString small;
    QRectF bounds;        // on the scene, for hit tests
    uint32_t object = 0;  // index into DisplayItems::objects
    int16_t clip = -1;    // index into DisplayItems::clips, -1 none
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
    // Moves every item of another list here (objects and clips follow).
    void TakeFrom(DisplayItems& other);

    const std::vector<DisplayItem>& items() const { return items_; }
    const std::vector<DrawnObject>& objects() const { return objects_; }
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

    // Paints every item in priority order with the scheme's colours. The
    // stage callback runs before each priority (StageOfPriority) with the
    // painter, whether or not the priority has items.
    void Paint(QPainter& painter, ColourScheme scheme, const std::function<void(int32_t stage)>& onStage = {}) const;

    // Objects drawn within `radius` pixels of the point, topmost first, each once.
    std::vector<DrawnObject> HitTest(const QPointF& point, double radius) const;

private:
    void sortIfNeeded() const;

    mutable std::vector<DisplayItem> items_;
    mutable bool sorted_ = true;
    std::vector<DrawnObject> objects_;
    std::vector<QPainterPath> clips_;
    std::vector<ComPtr<IUnknown>> databases_;
    std::vector<DrawnDataSet> dataSets_;
    double safetyContour_ = -1.0;
};

// Draws one item (used by Paint; exposed for legends and tests).
void PaintItem(QPainter& painter, const DisplayItem& item, ColourScheme scheme);

}  // namespace chartkernel
