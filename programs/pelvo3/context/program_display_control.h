#pragma once

// The chart display as the other parts use it: the display-mode catalogues
// and the zoom steps they change, the pushes that bring a change to the
// views, the mini view, the notices and lights over the chart, and the
// display buttons' commands. The context holds it while the display runs.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct GeoPoint;
namespace chart::manager {
class MapManager;
}
namespace chart::view {
class MapView;
}
namespace display {
class TMapConfigs;
class ZoomControl;
class NoticeManager;
struct OrdNoticeStates;
class LegendModel;
struct OverlayColours;
struct LightOnScreen;
struct NamedLight;
class LightSelection;
}  // namespace display

namespace pelvo3 {

class DisplayControl {
public:
    // The catalogues and the zoom steps; a change reaches the views with
    // the push or the zoom call after it.
    virtual display::TMapConfigs& Configs() = 0;
    virtual display::ZoomControl& Zoom() = 0;
    // The current catalogue pushed to the views now.
    virtual void ApplyChartDisplaySettings() = 0;
    // The chart-settings panel shows a switch the program changed.
    virtual void UpdateChartSettingsPanel() = 0;
    virtual void ApplyZoomLevel(bool keepBandData) = 0;
    virtual void ApplyMiniMapZoom() = 0;
    // The main view, and the mini view while it runs, can take a display change.
    virtual bool ViewsReady() const = 0;
    // Display mode 0 Base, 1 Standard, 2..4 User 1..3: picked (and kept as
    // the user display choice), or only shown.
    virtual void SetDisplayMode(int mode) = 0;
    virtual void ShowDisplayMode(int mode) = 0;
    // The Std button's display: the standard mode with its standard categories.
    virtual void SelectStandardDisplay() = 0;
    // The main chart shows the standard display category now.
    virtual bool StandardCategoryShown() const = 0;
    // The zoom buttons and the usage-band presets (0 Global .. 7 Plan).
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SelectBand(int band) = 0;
    // The service key's palette switch; false without a chart manager.
    virtual bool ToggleStandardPalette() = 0;
    virtual void RestoreOwnPalette() = 0;
    // The calibrated palette files, written as the chart manager writes its own.
    virtual void WritePalettes(chart::manager::MapManager& manager) = 0;
    // Null while there is no mini view.
    virtual chart::view::MapView* MiniView() const = 0;
    virtual void StopMiniView() = 0;
    // Once a minute: the views' date-dependent display.
    virtual void GiveDisplayTimes() = 0;
    // Every 200 ms: the lights' flash rhythms.
    virtual void LightRhythmTick() = 0;
    virtual const std::vector<display::LightOnScreen>& LightsOnScreen() const = 0;
    virtual const std::vector<display::NamedLight>& NamedLights() const = 0;
    virtual display::LightSelection& SelectedLights() = 0;
    virtual display::NoticeManager& Notices() = 0;
    virtual display::OrdNoticeStates& NoticeStates() = 0;
    // The highlight notices again, and the main view's highlight masks
    // after the route-monitoring panel came or went.
    virtual void UpdateHighlightNotices() = 0;
    virtual void PushHighlightMasks() = 0;
    virtual display::LegendModel& Legend() = 0;
    virtual const display::OverlayColours& Colours() const = 0;
    // The language file's words of the chart-settings panel's period lists, by key.
    virtual void ApplyLanguageWords(const std::function<std::string(const char* key)>& chartSettingsText) = 0;
    // Query mode's pick at a screen point or a position; false off the chart.
    virtual bool PickAt(int x, int y) = 0;
    virtual bool PickAtPosition(const GeoPoint& point) = 0;
    // User settings files; false with the reason, the settings unchanged on a failed load.
    virtual bool SaveUserSettings(const std::filesystem::path& file, std::string* error) = 0;
    virtual bool LoadUserSettings(const std::filesystem::path& file, std::string* error) = 0;

protected:
    virtual ~DisplayControl() = default;
};

}  // namespace pelvo3
