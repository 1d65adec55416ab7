#pragma once

// The chart catalogue of the running program ("Chart Library"): its window,
// made at start-up and hidden until opened, docked over the bottom of the
// chart area; the coverage of the ticked usage bands, drawn over the main
// chart from an immutable snapshot; cells centred and their status
// exported through the chart manager and the kernel; cells removed by the
// chart loader.

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <mutex>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "manualupdate/chart_catalogue_model.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace manualupdate::ui {
class ChartCatalogueWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramChartCatalogue : public shell::HookOwner {
public:
    explicit ProgramChartCatalogue(ProgramContext& context);
    ~ProgramChartCatalogue();
    ProgramChartCatalogue(const ProgramChartCatalogue&) = delete;
    ProgramChartCatalogue& operator=(const ProgramChartCatalogue&) = delete;

    void Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window);
    void Stop();
    // "catalogue" shows the window; false for another name.
    bool OpenWindow(const QString& name);
    manualupdate::CoverageSnapshot Coverage() const;
    // The chart loader's cell deletion (database, cell, reason); set before
    // Start. Without it "Remove Dataset" stays disabled.
    PELVO_HOOK_SLOT(deleteCell, bool(const std::string&, const std::string&, std::string*));

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* mainWindow_ = nullptr;
    WindowOpeners::Handle windowOpener_;
    manualupdate::ui::ChartCatalogueWindow* window_ = nullptr;  // owned by the window registry
    mutable std::mutex coverageLock_;
    manualupdate::CoverageSnapshot coverage_;
};

}  // namespace pelvo3
