#pragma once

// The radar overlay in the running program: the radar overlay manager with
// the program's radar stand-in as the source of both radar slots (land
// from the chart's land areas, the targets of the target table, the own
// ship's fix and heading), its adjustments and sources from the settings,
// the radar picture as a layer over the chart while the "Overlay" button is
// down, the status line of the radar's events, and the radar selection
// window "TRadarDlg".

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_radar_overlay_control.h"
#include "targets/radar_manager.h"
#include "shell/common/hook_slots.h"

class QFrame;
class QSlider;
class QSpinBox;

namespace chartkernel {
struct CellData;
}
namespace mainwindow {
class MainWindow;
}
namespace sensors::output {
struct ConsoleControls;
}

namespace pelvo3 {

struct ProgramContext;

// The land of the chart around a point: the land areas of the cells the
// chart databases have there, loaded again when the point moves away.
class ChartLand {
public:
    explicit ChartLand(ProgramContext& context) : context_(context) {}
    // Loads the land within `radiusNm` of `centre` unless the last load still covers it.
    void Around(const GeoPoint& centre, double radiusNm);
    bool At(const GeoPoint& at) const;
    int Areas() const { return static_cast<int>(areas_.size()); }

private:
    struct Area {
        std::shared_ptr<const chartkernel::CellData> cell;
        size_t feature = 0;
    };
    ProgramContext& context_;
    std::vector<Area> areas_;
    GeoPoint loadedAt_{};
    double loadedRadius_ = -1;
};

// The radar selection window: heading alignment (tenths of a degree),
// range offset and the radar source of the first radar.
class RadarSelectionWindow : public QDialog, public shell::HookOwner {
public:
    RadarSelectionWindow(int headTenths, int rangeOffset, int source, QWidget* parent = nullptr);
    PELVO_HOOK_SLOT(changed, void(int headTenths, int rangeOffset, int source));
    QSlider* head() const { return head_; }
    QSlider* range() const { return range_; }
    QSpinBox* source() const { return source_; }

private:
    void Changed();
    QSlider* head_ = nullptr;
    QSlider* range_ = nullptr;
    QSpinBox* source_ = nullptr;
};

class RadarViewHooks;

class ProgramRadar : public shell::HookOwner, public RadarOverlayControl {
public:
    ProgramRadar(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramRadar() override;
    ProgramRadar(const ProgramRadar&) = delete;
    ProgramRadar& operator=(const ProgramRadar&) = delete;

    // The one-second cycle's radar status (95..99, 0 hides; Part of the cycle).
    PELVO_HOOK_SLOT(setStatus, void(int32_t status));
    // Asks the main cycle to switch the overlay off (after a lost connection).
    PELVO_HOOK_SLOT(requestOff, void());
    // The weather overlay goes off when the radar overlay starts.
    PELVO_HOOK_SLOT(weatherOff, void());

    // Makes the manager with the settings' adjustments and sources, the
    // picture's layer and the selection window. Once.
    void Start();
    void Stop();
    // The "Overlay" button went down or up.
    void RadarButton(bool down) override;
    // The main cycle's request: both overlay buttons up, the overlay off.
    void RadarOff() override;
    // Each second: the heading while the button is down, one antenna turn.
    void Second();
    // The selection window's change: the first radar's adjustment and source, kept in the settings.
    void ApplySelection(int headTenths, int rangeOffset, int source);
    // The radar panel's sliders: echo colours (0 "Rd", 1 "Lo", 2 "Hi") and strength (0..6 for "4".."10").
    void HighlightChanged(int position);
    void StrengthChanged(int position);
    // The function keyboard's echo knob moved the strength to the console's position.
    void KnobEchoLevel(double level) override;
    // The knobs read the panel's state here.
    void SetConsole(sensors::output::ConsoleControls* console);
    bool On() const override;
    // The chart view's radar hooks are registered (only while the overlay is on).
    bool HooksRegistered() const { return hooksRegistered_; }

    targets::RadarManager3* Manager() { return manager_.get(); }
    const ChartLand& Land() const { return land_; }

private:
    int Event(int event, long value1, long value2, const std::string& text);
    std::unique_ptr<radar::RadarSource> ConfiguredSource(int number) const;
    bool OwnShip(GeoPoint* at, double* headingDeg) const;
    std::vector<GeoPoint> Targets() const;
    void SetButtons(bool down);
    void Repaint();
    void BuildPanel();
    void ShowPanel(bool shown);
    void RegisterHooks(bool on);
    void SyncConsole();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    ChartLand land_{context_};
    std::unique_ptr<targets::RadarManager3> manager_;
    std::shared_ptr<RadarViewHooks> hooks_;
    bool hooksRegistered_ = false;
    // The function keyboard's controls: those handed by SetConsole, else the cycles'.
    sensors::output::ConsoleControls* Console() const;
    sensors::output::ConsoleControls* console_ = nullptr;
    QFrame* panel_ = nullptr;
    QFrame* colour_ = nullptr;
    QSlider* highlight_ = nullptr;
    QSlider* strength_ = nullptr;
};

}  // namespace pelvo3
