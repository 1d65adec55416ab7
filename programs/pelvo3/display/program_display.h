#pragma once

// The chart display settings of the running program: the five display-mode
// catalogues (read and written with the viewing groups' files), the display
// mode in use, the zoom steps and usage bands of the main view, and the
// push of the settings to the main view, delayed by two seconds after a
// change. ConnectMainWindow binds the zoom, band and display-mode buttons;
// the cycles call SecondTick each second and OnMainViewRedrawn after each
// finished drawing of the main view.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <array>
#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "chart/view/map_view.h"
#include "display/display_push.h"
#include "display/map_configs.h"
#include "display/legend_model.h"
#include "display/legend_status.h"
#include "display/piracy_info.h"
#include "display/chart_settings_periods.h"
#include "shell/route_types.h"
#include "display/light_sectors.h"
#include "display/overlay_colours.h"
#include "display/notice_manager.h"
#include "display/object_query_model.h"
#include "display/user_settings_file.h"
#include "display/view_groups_model.h"
#include "display/zoom_control.h"
#include "platform/geodesy/geodesy.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace chart::manager {
class MapManager;
}
namespace display::ui {
class TChartSettingsPanel;
}
namespace s63loader {
class S63Manager;
}
class QPainter;
namespace chart::view {
class MapView;
class MapViewWidget;
}  // namespace chart::view

namespace pelvo3 {


struct ProgramContext;
class ProgramViewGroups;

class ProgramDisplay : public shell::HookOwner,
                       public ChartInformation,
                       public RadarRangeZoom,
                       public PictureWindow,
                       public ChartsInUse,
                       public ObjectInspection,
                       public DisplayControl {
public:
    ProgramDisplay(ProgramContext& context, ProgramViewGroups& viewGroups);
    ~ProgramDisplay();
    ProgramDisplay(const ProgramDisplay&) = delete;
    ProgramDisplay& operator=(const ProgramDisplay&) = delete;

    // Before the viewing groups start: the catalogues become their
    // configuration side, so the files load both.
    void Attach();
    // After the chart side started: the zoom steps from the shown scale and a first push.
    void Start();
    void ConnectMainWindow(mainwindow::MainWindow& window);

    void ApplyChartDisplaySettings() override;
    // Checks and locks the automatic danger display while the settings ask for it.
    void ForceAutoDangerDisplay();
    // The chart-settings panel and the Chart page show the configuration
    // again (a switch the program changed, not the mariner).
    void UpdateChartSettingsPanel() override;
    void ApplyZoomLevel(bool keepBandData) override;
    // The mini view to the mini-map zoom step (clamped to the mode's limits).
    void ApplyMiniMapZoom() override;
    // Display mode 0 Base, 1 Standard, 2..4 User 1..3 as the mariner picks it
    // with the detail buttons: catalogue and tree together, the button
    // ticked, and the mode kept as the user display choice.
    void SetDisplayMode(int mode) override;
    // The same, the stored choice left as it is: the standard display of the
    // Std button, the User button's return to the choice.
    void ShowDisplayMode(int mode) override;
    // The Std button's display: the standard mode, its viewing-group tree
    // filled with the standard categories when no file gave it one.
    void SelectStandardDisplay() override;
    bool StandardCategoryShown() const override;
    // The main view, and the mini view while it runs, can take a display change.
    bool ViewsReady() const override;
    // The zoom buttons and the usage-band presets (0 Global .. 7 Plan).
    void ZoomIn() override;
    void ZoomOut() override;
    void SelectBand(int band) override;
    // Auto's state, and the chart centred on the own ship (the bands from
    // Crossing down do it while Auto is down).
    PELVO_HOOK_SLOT(autoDown, bool());
    PELVO_HOOK_SLOT(recentreOnOwnShip, void());
    // A scale a view refused: the chart messages' numbered text (109 the
    // main view, 110 the mini view) in a warning box.
    PELVO_HOOK_SLOT(numberedMessage, void(const std::string& section, int number, int flags));
    // The service key's switch between the product palette and the
    // standard palette file; a palette change restores the product palette.
    // False without a chart manager.
    bool ToggleStandardPalette() override;
    void RestoreOwnPalette() override;
    bool StandardPaletteOn() const { return standardPaletteOn_; }
    void SecondTick();
    void OnMainViewRedrawn();
    // The mini view finished a drawing.
    void OnMiniViewDrawn();
    // Writes the catalogues and trees when anything changed.
    void Save();
    // The palette files of the colour folder from the calibrated tables of
    // the monitor in use; with them in place the chart takes its colours
    // from the calibrated file. Called by the chart manager as it writes its own.
    void WritePalettes(chart::manager::MapManager& manager) override;

    display::TMapConfigs& Configs() override { return configs_; }
    display::ZoomControl& Zoom() override { return zoom_; }
    // The radar's range (from the radar part) for the radar orientations.
    void SetRadarRange(double rangeNm) override { zoom_.RadarRangeScale = static_cast<float>(rangeNm); }
    // The last scale the zoom gave the main view changed it (it draws anew).
    bool ZoomMovedView() const { return zoomMovedView_; }
    display::NoticeManager& Notices() override { return notices_; }
    display::OrdNoticeStates& NoticeStates() override { return noticeStates_; }
    display::LegendModel& Legend() override { return legend_; }
    const std::vector<chart::view::TMapLegendData>& LegendRows() const override { return legend_.Rows(); }
    // The chart status code of the last drawing: 0 charts, 1 non-ENC shown,
    // 2 presentation mode, 3 better ENC, 5 no chart, 7 auxiliary value; -1 none yet.
    int32_t ChartStatusCode() const { return chartStatusCode_; }
    // The piracy incidents found under a chart click: fills the piracy
    // window and shows it; false when there is nothing to show.
    bool ShowPiracyAt(const std::vector<chartkernel::GUID>& objects) override;
    // The language file's words of the chart-settings panel's period lists
    // (its "ChartSettings" section, by key).
    void ApplyLanguageWords(const std::function<std::string(const char* key)>& chartSettingsText) override;
    // Every 200 ms: the lights' flash rhythms and the active-light markers.
    void LightRhythmTick() override;
    const std::vector<display::LightOnScreen>& LightsOnScreen() const override { return lights_; }
    const std::vector<display::NamedLight>& NamedLights() const override { return namedLights_; }
    display::LightSelection& SelectedLights() override { return lightSelection_; }
    const display::OverlayColours& Colours() const override { return overlayColours_; }
    // The overlay's colours from the chart palette of the scheme (0 day, 1 dusk, 2 night).
    void ApplyColourScheme(int scheme);
    // The first departure and the last arrival of the two routes as the
    // waypoint editor gives them; none without it or without times.
    std::optional<display::DayRange> RouteTimeSpan() const;
    // "Default control settings": the operator's chart and control settings
    // back to their defaults, applied at the next second.
    void RestoreDefaults();
    // User settings files; false with the reason, the settings unchanged on a failed load.
    bool SaveUserSettings(const std::filesystem::path& file, std::string* error) override;
    bool LoadUserSettings(const std::filesystem::path& file, std::string* error) override;
    // A user object's linked picture, captioned with its path; "Remove
    // Picture" asks and then calls removeLink.
    bool ShowLinkedPicture(const std::filesystem::path& file, std::function<void()> removeLink,
                           std::string* error) override;
    // A saved screenshot, captioned with its file name; nothing to remove.
    bool ShowScreenshot(const std::filesystem::path& file, std::string* error) override;
    bool PictureShown() const override;
    // Query mode: the chart objects within 10 pixels of the point in the
    // inspector; false when the point is off the chart.
    bool PickAt(int x, int y) override;
    bool PickAtPosition(const GeoPoint& point) override;
    // The inspector on one object named by its identifier and database (an
    // alert's or a check result's object); false when the chart has no such object.
    bool InspectObject(const std::array<uint8_t, 16>& objectId, const std::string& database) override;
    display::ObjectInspectorModel& Inspector() { return inspector_; }
    // The legend rows at the reference point (the chart centre).
    void RefreshLegendRows(bool detail);
    // The highlight notices from the masks and what shows route highlights.
    void UpdateHighlightNotices() override;
    // The route-monitoring panel came or went: the main view's highlight
    // masks again (the route's only while no panel shows the route, or
    // while the route check lists results), then the notices.
    void PushHighlightMasks() override;
    bool LightsOptionOn() const { return lightsOptionOn_; }
    // The mini chart view behind the main window's mini-map box: made and
    // attached to the chart manager, then fed by every display push (without
    // texts and the mariner's selections) and by the zoom steps. False when
    // the chart does not run or the view cannot be made.
    bool StartMiniView(chart::view::MapViewWidget& box);
    void StopMiniView() override;
    // Null while there is none.
    chart::view::MapView* MiniView() const override;
    // Both views take the display times of the date-dependent display: now
    // in UTC and the end of the chosen period (once a minute).
    void GiveDisplayTimes() override;
    // A click on the chart while no chart interaction runs: the notices, the
    // query's pick report, the other windows' tools, then the light sectors;
    // true when taken. With the interaction it takes nothing.
    bool Click(int x, int y);
    static constexpr const char* kNoticesPointer = "notices";
    // Told after every push (the chart-settings panel refreshes from it).
    PELVO_HOOK_SLOT(pushed, void());

private:
    // The chart-settings panel, a floating window here.
    static constexpr char kChartSettingsWindow[] = "pnCSMain";
    // The display-mode buttons, by mode.
    static constexpr const char* kModeButtons[] = {"rbBase", "rbStd", "rbFull1", "rbFull2", "rbFull3"};

    display::DisplayPushSettings PushSettings() const;
    // The course-deviation panel (route monitoring) shows.
    bool DeviationPanelShown() const;
    // The route-check window shows and lists at least one result.
    bool RouteCheckResultsListed() const;
    // The main view draws both routes' dangers while the always-highlight
    // setting is on, the active route's only otherwise.
    void PushAlwaysHighlightRoutes();
    void ShowBands();
    void PaintNotices(QPainter& painter);
    bool ShowPictureWindow(const std::filesystem::path& file, std::function<void()> removeLink,
                           const std::string& caption, std::string* error);
    // The zoom frame, the light sectors and the selected lights over the chart.
    void PaintChartMarks(QPainter& painter);
    void GatherLights();
    void DrawLightLabel(QPainter& painter, const display::LightOnScreen& light);
    void DrawLimitLine(QPainter& painter, const display::LightOnScreen& light, int32_t bearing, int side,
                       uint8_t colour);
    // The chart display and chart information windows, by name.
    void RegisterWindows();
    void RegisterButtonCommands(mainwindow::MainWindow& window);
    void UpdateChartNotices();
    void UpdateBrightnessNotice();
    display::PiracyLinks PiracyLinks();
    display::ChartStatusSources StatusSources();
    const std::map<std::string, display::CellEdition>& S63CellEditions(s63loader::S63Manager& import);
    display::ui::TChartSettingsPanel* ChartSettingsPanel() const;
    std::vector<display::UserSettingKey> UserSettingKeys();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    ProgramViewGroups& viewGroups_;
    std::unique_ptr<chart::view::MapView> miniView_;
    chart::view::MapViewWidget* miniBox_ = nullptr;
    display::TMapConfigs configs_;
    display::ViewGroupsModel viewGroupsModel_;
    display::ZoomControl zoom_;
    bool zoomMovedView_ = false;
    mainwindow::MainWindow* window_ = nullptr;
    display::NoticeManager notices_;
    display::LegendModel legend_;
    display::ObjectInspectorModel inspector_;
    GeoPoint pickPoint_{};
    std::vector<display::LightOnScreen> lights_;
    std::vector<display::NamedLight> namedLights_;
    display::LightRhythms rhythms_;
    int hoveredLight_ = -1;  // the light whose label shows
    display::LightSelection lightSelection_;
    display::OverlayColours overlayColours_;
    int overlayScheme_ = -1;
    display::OrdNoticeStates noticeStates_;
    bool lightsOptionOn_ = false;
    int saveCountdown_ = 0;
    int32_t chartStatusCode_ = -1;  // none evaluated yet
    int lastBacklight_ = 0;
    // Route-check highlights also without the deviation panel: on at every start.
    bool routeHighlightAlways_ = true;
    display::PeriodWords periodWords_;
    std::map<std::string, display::CellEdition> s63Cells_;
    std::optional<std::chrono::steady_clock::time_point> s63CellsRead_;
    bool standardPaletteOn_ = false;
};

}  // namespace pelvo3
