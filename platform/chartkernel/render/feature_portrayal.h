#pragma once

// Turns chart features into display items: the S-52 rules of this kernel
// (depth shading, the safety contour, soundings, dangers, aids to
// navigation, the symbols, lines and fills of every class, the texts of the
// shown text groups) applied at one scene geometry with the mariner's
// settings.

#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/feature_texts.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/scene_geometry.h"
#include "platform/chartkernel/render/viewing_group_set.h"
#include "platform/chartkernel/render/viewport_rotation.h"

namespace chartkernel {

struct PortrayalSettings {
    double shallowContour = 2.0;  // metres
    double safetyContour = 30.0;
    double deepContour = 30.0;
    double safetyDepth = 30.0;    // soundings at or above it stand out
    bool fourShades = false;      // four depth shades instead of two
    bool shallowPattern = false;  // hatch over water shallower than the safety contour
    bool applyScamin = true;      // hide objects beyond their SCAMIN
    // A scene a view keeps: on a cell shown smaller than its own scale, the
    // lines, and the land and depth areas, smaller than a pixel join the
    // item before them of the same look (one item stands for their objects).
    // An object search keeps each object's own items.
    bool joinSmall = false;
    DisplayCategory maxCategory = DisplayCategory::Other;
    // Text groups shown (the view's mask): 0x2 important text, 0x4 names for
    // position reporting, 0x10 light descriptions, 0x20 notes, 0x40 nature
    // of seabed, 0x80 geographic names, 0x100 magnetic variation and swept
    // depth, 0x200 heights, 0x400 berth numbers, 0x800 current velocity.
    uint32_t textFlags = 0;
    const ViewingGroupSet* groups = nullptr;  // null: every group on
    // Update review highlights: an earlier state is outlined dashed, in grey
    // when it is only the earlier state (a previous version) and not also
    // the state an update left (one changed again later).
    bool reviewLater = false;
    bool reviewEarlier = false;
    // Symbol magnification (SymbolScaleOfMetric): point symbols, sounding
    // figures, the marks of complex lines and area patterns are drawn this
    // many times their own size; lines and texts keep theirs.
    double symbolScale = 1.0;
    // The display times (OLE dates) of the date-dependent display; both 0:
    // every object regardless of its dates.
    double displayTimeFirst = 0.0, displayTimeSecond = 0.0;
    bool DateWindowSet() const { return displayTimeFirst != 0.0 || displayTimeSecond != 0.0; }
};

// The symbol metric a presentation is made with (the screen's pixels per
// metre as its symbols see them) as a symbol magnification. The chart
// manager's own metric, that of x1.0 on a monitor at 100 %, draws the
// symbols at their own size; so does a metric of 0 or less (none given).
// The magnification is held within 0.25 to 4.
constexpr int32_t kOwnSizeSymbolMetric = 4900;
constexpr double kLeastSymbolScale = 0.25;
constexpr double kGreatestSymbolScale = 4.0;
double SymbolScaleOfMetric(int32_t metric);

class FeaturePortrayer {
public:
    FeaturePortrayer(const SceneGeometry& scene, const PortrayalSettings& settings);

    // First pass: the depth values of the features that will be drawn, from
    // which the safety contour actually shown is chosen (the shallowest
    // contour at or deeper than the mariner's value), and the depth areas an
    // isolated danger is looked up in. Loose features must outlive the
    // portrayer; so must prepared cells and the cells they were made from.
    void NoteDepths(const Feature& feature);
    void NoteCell(const PreparedCell& cell);
    // A cell's depth values alone (CellOutline::depthValues): for the safety
    // contour, not the dangers' surrounding water.
    void NoteDepthValues(const std::vector<double>& values);
    double SafetyContourShown() const;

    // Second pass: the items of one loose feature. False when the feature is
    // not drawn (hidden class, viewing group off, SCAMIN, outside the scene).
    bool Portray(const Feature& feature, const DrawnObject& object, DisplayItems& out);
    // The features of a prepared cell that meet the scene; `kept` (one flag
    // per feature) leaves out those a query's filter refused. Many features
    // are portrayed in `runs` runs at once on the paint workers (0: as many
    // as suit the workers), each run into a list of its own taken into `out`
    // in turn: the same items in the same order as one run makes. False
    // when the cell was drawn from a finer geometry standing in for the
    // scene's band while that is made (the items are not worth keeping).
    bool PortrayCell(const PreparedCell& cell, uintptr_t database, const std::vector<uint8_t>* kept, DisplayItems& out,
                     int runs = 0);
    // What the items of the cell with this stamp depend on, apart from its
    // place on the scene, when portrayed now (with every feature kept).
    PortrayedCellKey KeyOfCell(uint64_t stamp) const;
    // The scales at which a portrayal of the cell makes the choices it
    // makes at the scene's: what SCAMIN shows, if applied, and whether the
    // cell is shown smaller than its compilation scale.
    ScaleRange ScalesAlike(const PreparedCell& cell) const;
    // The stretches of the scene at which a portrayal of the whole cell puts
    // the same of its lines and areas last as smaller than a pixel.
    StretchRange StretchesAlike(const PreparedCell& cell) const;
    // Whether it noted no loose feature or prepared cell (NoteDepths,
    // NoteCell), which its forks would point to: a fork may outlive them.
    bool NotedNoFeatures() const { return depthAreas_.empty() && cells_.empty(); }
    // A portrayer for another thread with what this one noted (the depths,
    // the safety contour shown, worked out here first), its groups and clip,
    // and scratch of its own.
    FeaturePortrayer Fork() const;
    // The same onto another scene of the same projection (which must
    // outlive it).
    FeaturePortrayer Fork(const SceneGeometry& scene) const;

    // The feature marked as a danger found by a check: its outline, line or
    // position in the danger highlight colour, above everything else.
    bool PortrayHighlight(const Feature& feature, const DrawnObject& object, DisplayItems& out);

    // Adds what waits for all loose features: their light descriptions, one
    // per position with the colours of every light there ("FlWRG.5s").
    void Finish(DisplayItems& out);

    // The viewing groups of the features portrayed next (null: all on).
    void SetGroups(const ViewingGroupSet* groups) {
        settings_.groups = groups;
        groupsDigest_.reset();
    }
    // The clip of the items portrayed next (DisplayItems::AddClip), -1 none.
    void SetClip(int16_t clip) { clip_ = clip; }

    // The shallowest depth (DRVAL1) of the depth areas at a point; none when
    // no noted depth area holds it.
    std::optional<double> DepthAt(const GeoPoint& p) const;

    // Whether a viewing group and category are shown with these settings.
    bool GroupShown(int32_t group) const;

private:
    // One feature's shape as the rules read it.
    struct Shape {
        const Feature* f = nullptr;
        const CellPoint* points = nullptr;  // mapped by pointToPixel
        const uint32_t* parts = nullptr;
        uint32_t partCount = 0;
        uint32_t count = 0;
        NPoint anchor;  // a loose feature's; a prepared cell's feature asks the cell (Anchor)
        NBox box;
        CellToPixel toPixel;
        CellToPixel pointToPixel;  // toPixel for the points' frame
        NBox view;                           // the scene (with its margin) in the shape's units
        const PreparedCell* cell = nullptr;  // null for a loose feature
        uint32_t index = 0;                  // the feature's index in the cell
        const PreparedCell::Text* textsBegin = nullptr;
        const PreparedCell::Text* textsEnd = nullptr;
        const ClassPortrayal* row = nullptr;  // the class's row when known beforehand
        NPoint Anchor() const { return cell ? cell->Anchor(index) : anchor; }
    };
    // The object of the feature in the list, added with its first item.
    struct ObjectSlot {
        DrawnObject object;
        int64_t index = -1;
        uint32_t get(DisplayItems& out);
    };

    bool portrayShape(const Shape& s, ObjectSlot& obj, DisplayItems& out);
    // The cell's features found[from..to) (a run of PortrayCell); those
    // from `joinFrom` on join the item before them where they can.
    void portrayFound(const PreparedCell& cell, const BandGeometry& geometry, uintptr_t database,
                      const std::vector<uint8_t>* kept, const std::vector<uint32_t>& found, size_t from, size_t to,
                      size_t joinFrom, DisplayItems& out);
    // On a cell shown smaller than its own scale (PortrayalSettings::
    // joinSmall), puts the lines and land and depth areas smaller than a
    // pixel last, by class (the paint order does not then follow how the
    // features are split into runs); where they begin (found.size(): none).
    // Within a simplified band a pixel is one at the band's largest scale
    // (smallSize), so that every scale of the band puts the same ones last
    // and a portrayal stretched within it is the one made there.
    double smallSize() const;
    size_t smallLast(const PreparedCell& cell, const CellToPixel& toPixel, std::vector<uint32_t>& found) const;
    bool drawRule(const Shape& s, const ClassPortrayal& row, int32_t group, ObjectSlot& obj, DisplayItems& out);
    void portrayTexts(const Shape& s, ObjectSlot& obj, DisplayItems& out);

    // Geometry into the list, cut to the scene with a margin; false when
    // nothing of it is on the scene.
    bool emitRings(const Shape& s, DisplayItem& item, DisplayItems& out);
    bool emitLines(const Shape& s, DisplayItem& item, DisplayItems& out);
    // `text`: a Text item's words.
    void add(DisplayItems& out, DisplayItem item, uint32_t objectIndex, ItemText text = {}) const;
    QPointF pixel(const Shape& s, const NPoint& p) const { return s.toPixel.map(p); }
    QPointF pixel(const Shape& s, const CellPoint& p) const { return s.pointToPixel.mapKept(p); }
    // Where an area's symbol and text go: its anchor when on the scene, else
    // a point inside the part of it on the scene; false when none.
    bool areaAnchor(const Shape& s, const DisplayItem& rings, const DisplayItems& out, QPointF* at) const;
    QPointF anchorPixel(const Shape& s) const { return pixel(s, s.Anchor()); }
    bool onScene(const Shape& s) const;
    // Whether the shape lies wholly inside the cut area (nothing to cut).
    bool wholeOnScene(const Shape& s) const;

    bool portrayDepthArea(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out);
    bool portrayContour(const Shape& s, ObjectSlot& obj, DisplayItems& out);
    bool portraySoundings(const Shape& s, ObjectSlot& obj, DisplayItems& out);
    bool portrayDanger(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out);
    bool portrayAid(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out);
    bool portrayLight(const Shape& s, ObjectSlot& obj, DisplayItems& out);
    bool portrayGeneric(const Shape& s, const ClassPortrayal& row, const ClassLook& look, Colour colour, int glyph,
                        ObjectSlot& obj, DisplayItems& out);
    // The viewing group a feature is drawn in (conditional rules choose it).
    int32_t groupOf(const Shape& s, const ClassPortrayal& row) const;
    bool isDanger(const Shape& s, const ClassPortrayal& row, bool* dry) const;

    Shape looseShape(const Feature& f);
    void noteContour(double value);

    // A size of the symbolisation (symbols, figures, line marks, patterns)
    // at the magnification.
    double sym(double pixels) const { return pixels * settings_.symbolScale; }

    const SceneGeometry& scene_;
    PortrayalSettings settings_;
    double mm_ = 3.78;               // pixels per millimetre
    uint16_t magnification_ = 1000;  // settings_.symbolScale in thousandths, for the items
    QRectF clipArea_;                // the scene with a margin
    std::vector<double> contours_;  // the depths noted, ascending, each once (noteContour)
    std::vector<std::pair<const Feature*, double>> depthAreas_;
    std::vector<const PreparedCell*> cells_;
    double safetyShown_ = -1.0;
    bool safetyKnown_ = false;
    int16_t clip_ = -1;
    mutable std::optional<uint64_t> groupsDigest_;  // of settings_.groups, for the keys of cells
    bool thinnable_ = false;  // the symbols of the feature being portrayed may be thinned

    // Loose features: their units, and the lights waiting for Finish.
    std::vector<NPoint> loosePoints_;
    std::vector<CellPoint> looseKept_;  // loosePoints_ as a shape's points
    std::vector<uint32_t> looseParts_;
    struct LooseLight {
        QPointF at;
        uint32_t object = 0;
        std::vector<const Feature*> lights;
    };
    std::vector<LooseLight> looseLights_;

    // Scratch of the geometry cutting.
    std::vector<QPointF> ring_;
    std::vector<QPointF> scratch_;
    std::vector<uint32_t> found_;
    std::vector<uint32_t> shown_;  // of a run: the features its scene may show
};

// Colour of a depth area from its depth range (S-52 seabed rule).
Colour DepthAreaColour(double drval1, double drval2, const PortrayalSettings& settings);

}  // namespace chartkernel
