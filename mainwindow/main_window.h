#pragma once

// The main window: a thin Qt shell around the chart area (the main chart
// view's panel), its state, its command handlers by name and the program's
// dialogs by name. Controls fire commands through RunCommand; the handlers
// get the program context and the window's controls, never the window.

#include <QMainWindow>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/command_registry.h"
#include "mainwindow/main_window_layout.h"
#include "mainwindow/main_window_state.h"
#include "mainwindow/qt_controls.h"
#include "mainwindow/window_registry.h"

namespace chart::view {
class MapViewWidget;
}  // namespace chart::view
namespace pelvo3 {
struct ProgramContext;
}  // namespace pelvo3

namespace mainwindow {

class ChartOverlay;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The context the commands run with; commands do nothing until it is set.
    void SetContext(pelvo3::ProgramContext* context) { context_ = context; }

    chart::view::MapViewWidget& ChartArea() { return *chartArea_; }
    // What the program draws over the chart and the chart area's pointer.
    ChartOverlay& Overlay() { return *overlay_; }
    MainWindowState& State() { return state_; }
    CommandRegistry& Commands() { return commands_; }
    const CommandRegistry& Commands() const { return commands_; }
    WindowRegistry& Windows() { return windows_; }
    const WindowRegistry& Windows() const { return windows_; }
    Controls& WindowControls() { return controls_; }
    // Where the panels and dialogs go around the chart area.
    MainWindowLayout& Layout() { return *layout_; }

    // Runs the named handler with the window's controls; false when there is
    // no context, no such handler, or it failed.
    bool RunCommand(std::string_view name);
    // A click on the named button runs the named command.
    bool BindClick(std::string_view control, std::string handler);
    // The commands clicks were bound to, in order (the wiring report checks
    // each has its handler).
    const std::vector<std::string>& ClickCommands() const { return clickCommands_; }

protected:
    // No menu of the bars: a right click on a bar (or on Ais, whose right
    // button is the AIS list) never hides Exit or the zoom.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    MainWindowState state_;
    CommandRegistry commands_;
    WindowRegistry windows_;
    QtControls controls_{*this};
    chart::view::MapViewWidget* chartArea_ = nullptr;
    ChartOverlay* overlay_ = nullptr;
    pelvo3::ProgramContext* context_ = nullptr;
    std::vector<std::string> clickCommands_;
    std::unique_ptr<MainWindowLayout> layout_;
};

}  // namespace mainwindow
