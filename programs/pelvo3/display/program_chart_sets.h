#pragma once

// The chart-set list in the running program: the installed chart databases
// with a check mark each on the settings pages' Setup page. A check opens
// the database, a cleared one closes it; the list is rebuilt when the
// installed databases change (the mariner's marks kept by name), is
// enabled again after the next drawing, and the "Layers" and "More"
// buttons follow what the checked sets offer. Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/chart_set_list.h"
#include "programs/pelvo3/context/program_services.h"
#include "shell/common/hook_slots.h"

namespace chart::manager {
class MapManager;
}
namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QListWidget;
class QWidget;
namespace mainwindow {
class SetupPage;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

// The installed databases as the list shows them: checked while open.
mainwindow::chartsets::ChartSetList ListedChartSets(const ProgramContext& context);
// The marks of the list (labels and marks in list order) to the chart
// manager: a checked set opens, a cleared one closes, and the main view
// draws again; a set still being loaded stays closed. The list is disabled
// until the next drawing. The selection is kept by database name for the
// main settings file, and "Check non-ENC bases" follows the sets now open.
// True when a database was opened or closed.
bool ApplyChartSetMarks(ProgramContext& context, const std::vector<std::string>& labels, const std::vector<bool>& on);

// With "World" or "Professional+" the only open chart set, "Check non-ENC
// bases" is on and cannot be cleared.
bool NonEncCheckLocked(const ProgramContext& context);
// The box on the settings pages shows that lock: on `pages` while they are
// being made, else on the pages made before, if any.
void ShowNonEncCheckLock(const ProgramContext& context, QWidget* pages = nullptr);

class ProgramChartSets : public shell::HookOwner, public ChartSetList {
public:
    // Offers the list to the other parts (ProgramServices::chartSets) while it lives.
    explicit ProgramChartSets(ProgramContext& context);
    ~ProgramChartSets();
    ProgramChartSets(const ProgramChartSets&) = delete;
    ProgramChartSets& operator=(const ProgramChartSets&) = delete;

    void ConnectMainWindow(mainwindow::MainWindow& window) { window_ = &window; }
    // At start, before the views attach: opens the chart sets the main
    // settings file selects by database name (an older file's positional
    // flags are taken over once and written by name) and tells what could
    // not be opened.
    void OpenSelectedChartSets(chart::manager::MapManager& charts, const std::filesystem::path& programFolder) override;
    // What the start could not open, in warning boxes: the language file's
    // numbered messages, and the box of a set still being loaded.
    PELVO_HOOK_SLOT(numberedMessage, void(const std::string& section, int number, int flags));
    PELVO_HOOK_SLOT(messageBox, void(const std::string& caption, const std::string& text, int flags));
    // The main cycle's rebuild (default mark true): a database installed
    // since the last rebuild gets the default mark and is opened with it,
    // the mariner's marks stay by name. Nothing without the chart manager;
    // the Setup page shows the list when it was made.
    void RebuildChartSetList(bool defaultMark) override;
    // The list as last built (labels, names and marks), page or not.
    const std::vector<mainwindow::chartsets::Item>& Listed() const { return listed_; }
    // After a drawing of the main view: a list disabled while a change was
    // made is enabled again.
    // Not while held.
    void EnableList();
    // The manual update window holds the list disabled while it shows;
    // letting go enables it again.
    void HoldList(bool held) override;
    // A database is being closed or opened: the list takes no marks and
    // repaints greyed until the next drawing of the main view.
    void DisableList() override;
    // "Layers" shown while a checked set has supplementary products; "More"
    // disabled on a chart kernel before 502.
    void LayoutChartSetPanel();

private:
    mainwindow::SetupPage* Page() const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    // The list's items as last built, for the rebuilds before the page is made.
    std::vector<mainwindow::chartsets::Item> listed_;
    bool held_ = false;
};

}  // namespace pelvo3
