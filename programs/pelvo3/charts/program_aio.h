#pragma once

// The AIO overlay of the running program: the main chart view's AIO layer
// (drawn over the chart when an AIO database is installed, with its cell
// list), a chart click on a notice opening the notice inspector, and the
// inspector window itself. The main window's query command takes the click
// over when it comes.

#include <QPointer>
#include <filesystem>
#include <memory>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QTimer;
namespace razava {
class AioViewLayer;
class AioInspectorWindow;
class AioInspectorChart;
}  // namespace razava

namespace pelvo3 {

struct ProgramContext;

class ProgramAio : public AioDatabase {
public:
    explicit ProgramAio(ProgramContext& context);
    ~ProgramAio();
    ProgramAio(const ProgramAio&) = delete;
    ProgramAio& operator=(const ProgramAio&) = delete;

    void Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window);
    void Stop();
    // A chart click at window pixels: true when it showed AIO notices.
    bool ChartClick(int x, int y);
    razava::AioViewLayer* Layer() const { return layer_.get(); }
    // The chart installer's release of "AIO" before a load replaces the
    // database: the overlay is taken off and the database closed (true when
    // there is an overlay); the reopen reads what is installed then and puts
    // the overlay back on when there is something to show.
    bool ReleaseDatabase() override;
    void ReopenDatabase() override;
    bool OverlayOn() const override;
    void HideInspector() override;
    razava::AioInspectorWindow* Inspector() const;
    // Shows the inspector at the bottom of the main window.
    void ShowInspector();

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* mainWindow_ = nullptr;
    std::shared_ptr<razava::AioViewLayer> layer_;
    std::unique_ptr<razava::AioInspectorChart> chart_;
    QPointer<razava::AioInspectorWindow> inspector_;
    QPointer<QTimer> timer_;
};

}  // namespace pelvo3
