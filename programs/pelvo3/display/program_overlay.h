#pragma once

// The overlay of the running program: the overlay painting pass with its
// layers (own ship and its past track, targets, the primary and secondary
// routes) painted over the main chart after each paint of the chart area,
// fed each pass from the program's records. The 100 ms main cycle marks the
// next pass cyclic (track recording, capacity alerts) and repaints.

#include <QImage>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/chart_layer_key.h"
#include "overlay/keyboard_lines.h"
#include "overlay/overlay_pass.h"
#include "platform/win/caught_failure.h"
#include "overlay/own_ship_painter.h"
#include "overlay/marks.h"
#include "overlay/own_track.h"
#include "overlay/route_legs.h"
#include "overlay/target_layer.h"
#include "overlay/weather_drawings.h"
#include "programs/pelvo3/context/program_overlay_colours.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/display/program_overlay_readouts.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace shell {
struct SettingsRecord;
}  // namespace shell
namespace settingsfile {
struct SettingsFileValues;
}
namespace weather {
class NavtexWindow;
class WeatherWindow;
}
namespace userobjects {
class UserObjectPainter;
}
namespace interaction {
struct InteractionState;
}
namespace sensors::output {
struct ConsoleControls;
}

namespace pelvo3 {

struct ProgramContext;
class ProgramOwnShip;

// The mariner's target display choices, as the target drawing reads them:
// relative COG vectors, active target names, the CPA display ("Manual",
// "Dangers", "All active"), the ship outline and the INT 1 symbols.
void ApplyTargetDisplayChoices(const shell::SettingsRecord& settings, const settingsfile::SettingsFileValues& file,
                               overlay::TargetView* view, overlay::VectorSettings* vectors);

// The target trails as the settings give them: the dots of the past-track
// choice, the coloured track line in the INT 1 presentation.
overlay::TrailSettings TargetTrailSettings(const shell::SettingsRecord& settings, bool replay);

class ProgramOverlay : public DrawnOverlay {
public:
    explicit ProgramOverlay(ProgramContext& context);
    ~ProgramOverlay();
    ProgramOverlay(const ProgramOverlay&) = delete;
    ProgramOverlay& operator=(const ProgramOverlay&) = delete;

    // Puts the pass on the main window's overlay and its pointer on the targets. Once.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();
    // The main cycle: the next pass is a cyclic one.
    void MainTick();
    // The alarm blink the target drawing alternates with, turned every 10 main cycles.
    bool AlarmBlink() const { return targetView_.alarmBlink; }
    static constexpr int kBlinkTicks = 10;

    // Passes ended by a failure, counted by kind and logged at the pass's edge.
    const win::FailureCounts& Failures() const { return failures_; }
    // How often the routes' chart layer was drawn (not every pass).
    int RouteLayerDraws() const { return routeLayerDraws_; }
    // The cursor readout beside the chart.
    OverlayReadouts& Readouts() { return readouts_; }

    // The console whose knobs turn the function keyboard's EBLs and VRMs.
    void SetConsole(sensors::output::ConsoleControls* console) { console_ = console; }
    // The own-ship update whose reference position the own ship is drawn at,
    // the point the chart views were given. Without one the fix itself.
    void SetOwnShipUpdate(const ProgramOwnShip* update) { ownShipUpdate_ = update; }
    // Where the own ship stands; false while it has no position.
    bool OwnShipAt(GeoPoint* at) const override;
    // Moves the mouse pointer to a chart-area point; empty: the real pointer.
    // Test seam: the program leaves it empty.
    std::function<void(QPoint)> moveCursor;
    // The EBL and VRM keys: 10 and 30 off/select, 11 and 31 on/next, 21
    // the offset (or, with nothing selected, the chart centred on the cursor).
    void KeyboardLineKey(int code) override;
    const overlay::KeyboardLines& KeyboardLines() const override { return keyboardLines_; }
    // The labels written along lines by the last drawing of the chart layer.
    const std::vector<overlay::InfoLabel>& InfoLabels() const override { return infoLabels_; }
    // The pass, for the layers other parts of the program draw.
    overlay::OverlayPass& Pass() override { return pass_; }
    // How the routes are drawn and the display measures of the last pass:
    // the editing overlays draw the legs of a route being edited alike.
    const overlay::RouteLegSettings& LegSettings() const override { return legs_.settings; }
    const overlay::DisplayMeasures& LastMeasures() const override { return lastMeasures_; }
    // The symbol sheet of the program folder, or the plain one in the scheme's colours.
    const QImage& SymbolSheet(const overlay::OverlayColours& colours) override;

private:
    void Paint(QPainter& widgetPainter);
    bool PointerMove(int x, int y);
    void FillInputs();
    void AdvanceCursorWhileDrawing();
    void DrawNavtex(overlay::OverlayCanvas& c);
    void DrawBearingTool(overlay::OverlayCanvas& c);
    void DrawReceivedBearing(overlay::OverlayCanvas& c);
    void DrawIndexLine(overlay::OverlayCanvas& c);
    void DrawWeatherLegs(overlay::OverlayCanvas& c);
    void DrawNorthArrow(overlay::OverlayCanvas& c);
    void DrawGrid(overlay::OverlayCanvas& c);
    void RegisterKeyboardLineCommands(mainwindow::MainWindow& window);
    void SyncKeyboardLines();
    void DrawKeyboardLines(overlay::OverlayCanvas& c, bool rings);
    void DrawKeyboardLinePanels(overlay::OverlayCanvas& c);
    void DrawHoveredLabel(overlay::OverlayCanvas& c);
    void DrawPickedPosition(overlay::OverlayCanvas& c);
    // The store's objects of the given drawing codes onto the chart layer.
    void DrawStoredObjects(overlay::OverlayCanvas& layer, std::initializer_list<int> codes);
    userobjects::UserObjectPainter* ObjectPainter() const;
    uint64_t ObjectsFingerprint() const;
    weather::NavtexWindow* NavtexWindow();
    overlay::ChartLayerKey RouteLayerKey(const overlay::OverlayCanvas& c) const;
    // The chart interaction's editing state; null without the interaction.
    const interaction::InteractionState* EditState() const;
    overlay::TargetButtons TargetButtonsDown() const;
    // The display filter with the target buttons as they are down now.
    bool TargetShownNow(int slot, bool ignoreHorizontal) const;
    static constexpr uint64_t kNoRoutes = 0;
    static constexpr uint64_t kNoObjects = 0;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    overlay::OverlayPass pass_;
    overlay::SpeedVectorPainter vectors_;
    overlay::OwnShipPainter ownShipPainter_{vectors_};
    overlay::OwnTrack track_;
    overlay::TargetPainter targetPainter_;
    overlay::TargetLayer targets_;
    overlay::RouteLegPainter legs_;
    overlay::TimeMarks timeMarks_;

    overlay::OwnShip ship_;
    overlay::OwnShipOptions shipOptions_;
    overlay::VectorSettings vectorSettings_;
    overlay::TrackInputs trackInputs_;
    overlay::TargetView targetView_;
    overlay::PassState state_;
    bool noMotionData_ = true;

    QImage work_;
    QImage routeLayer_;
    overlay::ChartLayerKey routeKey_;
    overlay::DisplayMeasures lastMeasures_;
    uint64_t routeTurnInputs_[2] = {0, 0};  // what the secondary's and primary's turns were computed from
    int routeLayerDraws_ = 0;
    bool cyclicPending_ = false;
    int hoveredSlot_ = -1;
    int blinkTicks_ = 0;
    int lastPointCount_ = 0;  // points placed on the line or route being drawn
    QPointer<weather::NavtexWindow> navtexWindow_;
    QPointer<weather::WeatherWindow> weatherWindow_;
    std::vector<overlay::WeatherLegPoint> weatherLegPoints_;
    int indexLineMode_ = 0;
    std::vector<overlay::InfoLabel> infoLabels_;
    overlay::KeyboardLines keyboardLines_;
    // The function keyboard's controls: those handed by SetConsole, else the cycles'.
    sensors::output::ConsoleControls* Console() const;
    sensors::output::ConsoleControls* console_ = nullptr;
    const ProgramOwnShip* ownShipUpdate_ = nullptr;
    int indexEndSelector_ = 0;
    QImage symbolSheet_;
    int sheetScheme_ = -1;
    win::FailureCounts failures_;
    OverlayReadouts readouts_{context_};
};

}  // namespace pelvo3
