#pragma once

// Turns chart features into display items: the S-52 rules of this kernel
// (depth shading, the safety contour, soundings, dangers, aids to
// navigation) applied at one scene geometry with the mariner's settings.

#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/render/display_items.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/portrayal_table.h"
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
    DisplayCategory maxCategory = DisplayCategory::Other;
    // Text groups shown (the view's mask): 0x4 names for position reporting,
    // 0x10 light descriptions, 0x40 nature of seabed, 0x80 geographic names,
    // 0x100 magnetic variation and swept depth, 0x200 heights, 0x400 berth
    // numbers, 0x800 current velocity.
    uint32_t textFlags = 0;
    const ViewingGroupSet* groups = nullptr;  // null: every group on
    // Update review highlights: an earlier state is outlined dashed, in grey
    // when it is only the earlier state (a previous version) and not also
    // the state an update left (one changed again later).
    bool reviewLater = false;
    bool reviewEarlier = false;
};

class FeaturePortrayer {
public:
    FeaturePortrayer(const SceneGeometry& scene, const PortrayalSettings& settings);

    // First pass: the depth values of the features that will be drawn, from
    // which the safety contour actually shown is chosen (the shallowest
    // contour at or deeper than the mariner's value), and the depth areas an
    // isolated danger is looked up in. The features must outlive the portrayer.
    void NoteDepths(const Feature& feature);
    double SafetyContourShown() const;

    // Second pass: the items of one feature. False when the feature is not
    // drawn (hidden class, viewing group off, SCAMIN, outside the scene).
    bool Portray(const Feature& feature, const DrawnObject& object, DisplayItems& out);

    // The feature marked as a danger found by a check: its outline, line or
    // position in the danger highlight colour, above everything else.
    bool PortrayHighlight(const Feature& feature, const DrawnObject& object, DisplayItems& out);

    // Adds what waits for all features: the light descriptions, one per
    // position, with the colours of every light there ("Fl(2)WRG.5s").
    void Finish(DisplayItems& out);

    // The viewing groups of the features portrayed next (null: all on).
    void SetGroups(const ViewingGroupSet* groups) { settings_.groups = groups; }
    // The clip of the items portrayed next (DisplayItems::AddClip), -1 none.
    void SetClip(int16_t clip) { clip_ = clip; }

    // The shallowest depth (DRVAL1) of the depth areas at a point; none when
    // no noted depth area holds it.
    std::optional<double> DepthAt(const GeoPoint& p) const;

    // Whether a viewing group and category are shown with these settings.
    bool GroupShown(int32_t group) const;

private:
    bool onScene(const Feature& f) const;
    QPainterPath areaPath(const Feature& f) const;
    QPainterPath linePath(const Feature& f) const;
    QPointF anchor(const Feature& f) const;
    GeoPoint anchorGeo(const Feature& f) const;
    void add(DisplayItems& out, DisplayItem item, uint32_t objectIndex) const;

    bool portrayDepthArea(const Feature& f, uint32_t obj, DisplayItems& out);
    bool portrayContour(const Feature& f, uint32_t obj, DisplayItems& out);
    bool portraySoundings(const Feature& f, uint32_t obj, DisplayItems& out);
    bool portrayDanger(const Feature& f, const ClassPortrayal& row, uint32_t obj, DisplayItems& out);
    bool portrayAid(const Feature& f, const ClassPortrayal& row, uint32_t obj, DisplayItems& out);
    bool portrayLight(const Feature& f, uint32_t obj, DisplayItems& out);
    bool portrayFeature(const Feature& f, const DrawnObject& object, DisplayItems& out);
    // The texts of the feature's class in the shown text groups; the object
    // is added to the list when it has none there yet.
    bool portrayTexts(const Feature& f, const DrawnObject& object, size_t objectsBefore, DisplayItems& out);

    struct LightText {
        QPointF at;
        uint32_t object = 0;
        QString character;
        QString letters;
        QString period;
    };

    const SceneGeometry& scene_;
    std::vector<LightText> lightTexts_;
    PortrayalSettings settings_;
    std::vector<double> contours_;
    std::vector<std::pair<const Feature*, double>> depthAreas_;
    double safetyShown_ = -1.0;
    int16_t clip_ = -1;
    bool safetyKnown_ = false;
};

// Colour of a depth area from its depth range (S-52 seabed rule).
Colour DepthAreaColour(double drval1, double drval2, const PortrayalSettings& settings);

// Light description text ("Fl(2)WRG.10s") of a LIGHTS feature.
QString LightDescription(const Feature& light);
// Its parts: character with group, colour letters, period (".10s").
void LightDescriptionParts(const Feature& light, QString* character, QString* letters, QString* period);

}  // namespace chartkernel
