#include "display/display_push.h"

#include "chart/manager/object_class_filter.h"
#include "chart/view/display_param_block.h"
#include "chart/view/map_view.h"
#include "chart/viewing_group.h"
#include "display/map_config.h"

namespace display {

namespace {

bool On(const chart::TMapViewingGroup& tree, int32_t group) { return tree.IsOn(group, false); }

void SetCommon(chart::manager::TMapDisplayParams& b, const TMapConfig& c, const DisplayPushSettings& s) {
    chart::view::SetDisplayParam(b, 0, c.GetDouble(cfg::kShallowContour));
    chart::view::SetDisplayParam(b, 1, SafetyContourInUse(s));
    chart::view::SetDisplayParam(b, 2, c.GetDouble(cfg::kDeepContour));
    chart::view::SetDisplayParam(b, 7, s.safetyDepth);
    chart::view::SetDisplayParam(b, 34, 0);
    chart::view::SetDisplayParam(b, 50, 1);
    chart::view::SetDisplayParam(b, 51, c.GetDouble(cfg::kDateDepDateStart));
    chart::view::SetDisplayParam(b, 52, c.GetDouble(cfg::kDateDepDateStop));
}

}  // namespace

double SafetyContourInUse(const DisplayPushSettings& s) {
    return s.standby ? s.harbourSafetyContour : s.safetyContour;
}

void FillMainDisplayParams(chart::manager::TMapDisplayParams& b, const TMapConfig& c,
                           const chart::TMapViewingGroup& tree, const DisplayPushSettings& s) {
    SetCommon(b, c, s);
    chart::view::SetDisplayParam(b, 31, s.connHeight);
    chart::view::SetDisplayParam(b, 8, On(tree, 1100) ? 1 : 0);
    chart::view::SetDisplayParam(b, 11, On(tree, 1220) ? 1 : 0);
    chart::view::SetDisplayParam(b, 74, On(tree, 1232) ? 1 : 0);
    bool otherText = false;
    for (int32_t group : {1211, 1212, 1213, 1231, 1233, 1234, 1235}) otherText = otherText || On(tree, group);
    chart::view::SetDisplayParam(b, 9, otherText ? 1 : 0);
    chart::view::SetDisplayParam(b, 22, otherText && (On(tree, 1212) || On(tree, 1231)) ? 0 : 1);
    chart::view::SetDisplayParam(b, 10, 2);
    chart::view::SetDisplayParam(b, 14, 0);
    chart::view::SetDisplayParam(b, 19, 0);
    chart::view::SetDisplayParam(b, 43, 1);
    chart::view::SetDisplayParam(b, 44, 0);
    chart::view::SetDisplayParam(b, 54, 1);
    chart::view::SetDisplayParam(b, 55, 1);
    chart::view::SetDisplayParam(b, 88, s.zoomStep < 13 ? 1 : 0);
    b.values[chart::view::kDisplayBlockViewSwitchSlot].i = 1;
}

void FillMiniDisplayParams(chart::manager::TMapDisplayParams& b, const TMapConfig& c, const DisplayPushSettings& s) {
    SetCommon(b, c, s);
    chart::view::SetDisplayParam(b, 5, c.GetBool(cfg::kSimplifiedSymbols) ? 1 : 0);
    chart::view::SetDisplayParam(b, 22, 1);
    chart::view::SetDisplayParam(b, 10, 0);
    chart::view::SetDisplayParam(b, 14, 1);
    chart::view::SetDisplayParam(b, 19, s.miniFollowsZoom ? 0 : 1);
    chart::view::SetDisplayParam(b, 40, 0);
    chart::view::SetDisplayParam(b, 41, 0);
    if (s.miniFollowsZoom) chart::view::SetDisplayParam(b, 44, 0);
    chart::view::SetDisplayParam(b, 54, 0);
    chart::view::SetDisplayParam(b, 55, 0);
}

std::array<uint8_t, 9> MainDisplayFlags(const DisplayPushSettings& s) {
    return {0, static_cast<uint8_t>(s.presentationMode == 0 ? 1 : 0), 1, 1,
            static_cast<uint8_t>(s.baseModeChecked ? 0 : 1), 0, 0, 0, 0};
}

std::array<uint8_t, 9> MiniDisplayFlags() { return {0, 0, 1, 0, 0, 0, 0, 0, 0}; }

int32_t RouteMaskToPass(const DisplayPushSettings& s) {
    const bool shown = (s.routeHighlightAlways && !s.deviationPanelShown) || s.routeCheckResultsListed;
    return shown ? s.routeMask : 0;
}

bool LightsOptionOn(const TMapConfig& c) {
    return c.GetBool(cfg::kLightsCursor) || c.GetBool(cfg::kLightsActive) || c.GetBool(cfg::kLightsLeadSectors) ||
           c.GetBool(cfg::kFullLightLines);
}

int32_t DisplayCategoryOf(const chart::TMapViewingGroup& tree) {
    if (!tree.IsOn(20000, false)) return 0;
    return tree.IsOff(30000, true) ? 1 : 2;
}

DisplayCategoryIndicator IndicatorFor(const chart::TMapViewingGroup& tree, int32_t displayMode) {
    DisplayCategoryIndicator d;
    const int32_t category = DisplayCategoryOf(tree);
    if (category == 0) {
        d.image = 38;
        d.hintPrefix = "Base display. ";
    } else if (category == 1) {
        d.image = 39;
        d.hintPrefix = "Standard display. ";
        d.down = displayMode == 1;
    } else {
        d.image = 1;
        d.hintPrefix = "Other display. ";
    }
    return d;
}

PushResult ApplyChartDisplaySettings(chart::view::MapView& main, chart::view::MapView* mini, TMapConfig& config,
                                     const chart::TMapViewingGroup& tree, int32_t displayMode,
                                     const DisplayPushSettings& s) {
    PushResult result;
    main.BeginUpdate();
    chart::manager::TMapDisplayParams block;
    main.GetDefaultDisplayParams(&block);
    FillMainDisplayParams(block, config, tree, s);
    main.SetDisplayParams(&block);
    if (mini) ApplyMiniMapDisplaySettings(*mini, config, s);

    result.indicator = IndicatorFor(tree, displayMode);
    main.SetViewingGroups(&tree);
    result.configSynced = config.SyncFromViewingGroups(tree);

    chart::manager::ObjectClassFilter filter;
    config.ApplyObjectClassFilter(filter);
    int32_t classSlots[228] = {};
    for (int32_t code = 0; code < 60000; ++code) {
        const int32_t slot = chart::view::MapView::ObjectClassSlot(code);
        if (slot >= 0 && slot < 228) classSlots[slot] = filter.Get(code);
    }
    main.SetObjectClassFilter(classSlots);
    config.ApplyDisplayParameters(&main);

    const int32_t review = config.GetInt(cfg::kUpdRevIndex);
    const double reviewStart = config.GetDouble(cfg::kUpdRevDateStart);
    const double reviewEnd = config.GetDouble(cfg::kUpdRevDateStop);
    main.SetUpdateReview(review != 0 ? 1 : 0, &reviewStart, review != 10 ? 1 : 0, &reviewEnd);

    main.Dangers().SetHighlightMasks(s.groundingMask, RouteMaskToPass(s));
    const std::array<uint8_t, 9> flags = MainDisplayFlags(s);
    main.SetDisplayFlags(flags.data());
    main.EndUpdate(false);
    return result;
}

void ApplyMiniMapDisplaySettings(chart::view::MapView& mini, const TMapConfig& config, const DisplayPushSettings& s) {
    mini.BeginUpdate();
    chart::manager::TMapDisplayParams block;
    mini.GetDefaultDisplayParams(&block);
    FillMiniDisplayParams(block, config, s);
    mini.SetDisplayParams(&block);
    chart::TMapViewingGroup tree;
    if (mini.GetViewingGroups(&tree)) {
        // The mini view never shows texts or the mariner's selections.
        tree.SwitchOff(1000, true, false);
        tree.SwitchOff(2000, true, false);
        mini.SetViewingGroups(&tree);
    }
    const std::array<uint8_t, 9> flags = MiniDisplayFlags();
    mini.SetDisplayFlags(flags.data());
    mini.EndUpdate(false);
}

}  // namespace display
