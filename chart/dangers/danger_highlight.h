#pragma once

// Drawing the danger checks' findings over the chart: which objects are
// highlighted by class (the highlight mask), the objects of a collector's
// lists with highlight pens, dot screens and markers clipped to the searched
// area, and a dot screen over the area of a failed check. Draws on the
// scene's painter in the kernel's device units (centre origin, y up).

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <cstdint>

#include "chart/dangers/zone_danger_objects.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::dangers {

// Mask bits (bit n enables the row n of object classes).
constexpr int32_t kHighlightTrafficZone = 1 << 1;
constexpr int32_t kHighlightRestrictedArea = 1 << 3;
constexpr int32_t kHighlightCautionArea = 1 << 4;
constexpr int32_t kHighlightAreaToBeAvoided = 1 << 6;
constexpr int32_t kHighlightSensitiveArea = 1 << 12;
constexpr int32_t kHighlightNavigationalHazards = 1 << 16;
constexpr int32_t kHighlightSafetyContour = 1 << 17;
constexpr int32_t kHighlightSpecialAreas = 0x1FFE;

// Whether the object's class is enabled in the mask; class 0 reads it from
// the object. True when the class cannot be determined.
bool DangerHighlightBit(chartkernel::IGeoObject* object, int32_t mask, int32_t classCode);
// Whether a list attribute (S-57 'L') holds the value.
bool AttributeListContains(chartkernel::IGeoObject* object, int32_t attributeCode, uint16_t value);

// Millimetres of screen to pixels at a vertical density, truncated.
int32_t HighlightPixels(double millimetres, int32_t pixelsPerMetre);

// A monochrome 8 x 8 dot screen (every second pixel of every second row) in
// the colour; the chart stays visible between the dots.
QBrush DotScreenBrush(const QColor& colour);

// The square marker of side size (halves truncated) round the point.
void DrawDangerMarker(QPainter& dc, const QPoint& centre, int32_t size, const QPen& pen, const QPen* backing,
                      const QBrush* brush);

// The display parameters the kernel's presentation draws highlighted objects
// with, ahead of the pass's own table.
class HighlightDisplayParams {
public:
    // Adding an id already present replaces its value.
    void Add(int32_t id, const chartkernel::Variant& value);
    // The table as the kernel takes it; valid while this object is unchanged.
    chartkernel::CMDispParams Table();
    size_t Count() const { return ids_.size(); }
    const chartkernel::Variant* Find(int32_t id) const;

private:
    std::vector<int32_t> ids_;
    std::vector<chartkernel::Variant> values_;
};
// 122, 65, 72, 75, 14, 110..116 := 1; 17 := 0; 18, 22 := 1; 8, 9, 64, 100 := 0; 10 := 2.
void BuildHighlightDisplayParams(HighlightDisplayParams* out);

// Palette colours of the highlights (S-52 tokens), day values by default.
struct HighlightColours {
    QColor chblk{7, 7, 7};        // backing line of danger highlights (day only)
    QColor chgrf{163, 180, 183};  // dot screen of a failed check's area
    QColor lityw{244, 218, 72};   // danger highlights
    QColor dnghl{255, 44, 44};    // safety-contour highlights
};

class DangerHighlighter {
public:
    // pixelsPerMetre: the view's vertical pixel density; dayPalette: the
    // backing line is drawn only by day.
    DangerHighlighter(chartkernel::GeoCanvas& canvas, int32_t pixelsPerMetre, bool dayPalette,
                      HighlightColours colours = {});

    // The objects of one list (first: outside the danger classes, mask bit
    // 17; second: danger classes, any other bit). Returns how many were drawn.
    int32_t DrawDangerHighlights(const ZoneDangerObjects& collector, bool firstList, int32_t mask);
    // Dot screen over the searched area (a failed check); false when not shown.
    bool DrawZoneHatch(const ZoneDangerObjects& collector);
    // On-screen length of twice the collector's corridor width; 0 when not shown.
    int32_t ZoneCorridorPixels(const ZoneDangerObjects& collector);

    // The searched area on screen: at least 6 x 6 pixels and in the window.
    bool ZoneOnScreen(const ZoneDangerObjects& collector, QPolygonF* zone) const;

private:
    bool ToDevice(const std::vector<GeoPoint>& points, QPolygonF* out) const;

    chartkernel::GeoCanvas& canvas_;
    int32_t ppm_;
    bool day_;
    HighlightColours colours_;
};

}  // namespace chart::dangers
