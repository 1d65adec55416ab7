#pragma once

// The chart-set list in the running program: the installed chart databases
// with a check mark each on the settings pages' Setup page. A check opens
// the database, a cleared one closes it; the list is rebuilt when the
// installed databases change (the mariner's marks kept by name), is
// enabled again after the next drawing, and the "Layers" and "More"
// buttons follow what the checked sets offer. Main thread only.

#include <string>
#include <vector>

#include "mainwindow/chart_set_list.h"

class MainWindow;
class QListWidget;
class SetupPage;
struct ProgramContext;

// The installed databases as the list shows them: checked while open.
chartsets::ChartSetList ListedChartSets(const ProgramContext& context);
// The marks of the list (labels and marks in list order) to the chart
// manager: a checked set opens, a cleared one closes, and the main view
// draws again; a set still being loaded stays closed. The list is disabled
// until the next drawing. True when a database was opened or closed.
bool ApplyChartSetMarks(ProgramContext& context, const std::vector<std::string>& labels, const std::vector<bool>& on);

class ProgramChartSets {
public:
    explicit ProgramChartSets(ProgramContext& context) : context_(context) {}

    void ConnectMainWindow(MainWindow& window) { window_ = &window; }
    // The main cycle's rebuild (default mark true); nothing without the
    // chart manager or before the Setup page was made.
    void RebuildChartSetList(bool defaultMark);
    // After a drawing of the main view: a list disabled while a change was
    // made is enabled again.
    void EnableList();
    // "Layers" shown while a checked set has supplementary products; "More"
    // disabled on a chart kernel before 502.
    void LayoutChartSetPanel();

private:
    SetupPage* Page() const;

    ProgramContext& context_;
    MainWindow* window_ = nullptr;
};
