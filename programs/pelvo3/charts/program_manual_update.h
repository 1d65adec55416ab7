#pragma once

// The manual chart updates of the running program: the one manager and its
// window, made at start-up and kept hidden until opened, docked over the
// bottom of the chart area. The manager reaches the chart databases through
// the chart manager; picks on the main chart view go to it; while the
// window's Metrics page shows, chart clicks edit the vertices and the
// overlay draws them.

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "manualupdate/manual_update_host.h"
#include "programs/pelvo3/context/program_services.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace manualupdate {
class ManualUpdateManager;
class RespondentList;
namespace ui {
class ManualUpdateWindow;
class RespondentDialog;
}  // namespace ui
}  // namespace manualupdate
namespace win {
class Registry;
}
namespace overlay {
struct OverlayCanvas;
}

namespace pelvo3 {

struct ProgramContext;

// Places a chart window as a strip along the bottom of the chart area, its
// full width: the manual update and chart catalogue windows, however opened.
void DockOverChartBottom(mainwindow::MainWindow& window, QWidget& dialog);
// Moves a docked manual update window up to sit directly above the chart
// object inspector while that shows.
void StackAboveInspector(mainwindow::MainWindow& window, QWidget& dialog);

class ProgramManualUpdate : public manualupdate::ManualUpdateHost, public shell::HookOwner, public ServiceModeFollower {
public:
    explicit ProgramManualUpdate(ProgramContext& context);
    ~ProgramManualUpdate() override;
    ProgramManualUpdate(const ProgramManualUpdate&) = delete;
    ProgramManualUpdate& operator=(const ProgramManualUpdate&) = delete;

    // Once, after the chart side started.
    void Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window);
    void Stop();
    // "manualupdate" shows the manual update window docked over the chart,
    // "kernelupdates" the chart kernel's updates window; false for another name.
    bool OpenWindow(const QString& name);
    manualupdate::ui::ManualUpdateWindow* Window() const { return window_; }
    // The program's service mode, copied to the window after each check:
    // only in it may the updates of a whole dataset or object be rejected.
    void SetServiceMode(bool on) override;
    manualupdate::ManualUpdateManager* Manager() const { return manager_.get(); }
    // Message `number` of a section of the language file in use in the
    // localised message box (flags 48: a warning); set by the program.
    PELVO_HOOK_SLOT(numberedMessage, void(std::string_view section, int number, int flags));
    // While the window shows, the chart-set list takes no marks (held),
    // and is given back when it hides.
    PELVO_HOOK_SLOT(holdChartSets, void(bool held));
    // Shows a warning box; a message box over the main window unless set.
    // Test seam: the program leaves it empty.
    std::function<void(const std::string& caption, const std::string& text)> showWarning;

    // ManualUpdateHost
    bool ChartReady() const override;
    std::vector<std::string> DatabaseNames() const override;
    chartkernel::HRESULT GetManualUpdate(const std::string& database,
                                         chartkernel::ComPtr<chartkernel::IManualUpdate>* out) override;
    void RedrawCharts() override;
    void HighlightObject(const chartkernel::GUID* key) override;
    void ShowMessage(const std::string& text) override;
    bool Ask(const std::string& text) override;
    bool AskRespondent(std::string* respondent, std::string* information) override;
    bool ShowChart(const std::string& database, const chartkernel::GUID& cell) override;
    // The legend's dataset in use at its reference point.
    bool CurrentChart(std::string* database, int32_t* agency, std::string* cell) const override;

private:
    // The outline being edited on the metrics page.
    void PaintMetrics(overlay::OverlayCanvas& c) const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* mainWindow_ = nullptr;
    std::unique_ptr<win::Registry> registry_;
    std::unique_ptr<manualupdate::RespondentList> respondents_;
    std::unique_ptr<manualupdate::ManualUpdateManager> manager_;
    manualupdate::ui::ManualUpdateWindow* window_ = nullptr;  // owned by the window registry
    manualupdate::ui::RespondentDialog* respondentDialog_ = nullptr;
    bool serviceMode_ = false;
    WindowOpeners::Handle windowOpener_;
};

}  // namespace pelvo3
