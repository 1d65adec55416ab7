#pragma once

// The chart-set list of the main window: one check box per installed chart
// database, in which the mariner switches databases on and off. Rebuilt
// whenever the installed databases change; the mariner's check marks
// survive by database name, also when a label's part count changes. Plain
// logic; the window shows the items.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mainwindow {

namespace chartsets {

struct Item {
    std::string label;  // the database name, with " [parts]" for a database of several parts
    std::string name;   // the database name
    bool checked = false;
};

struct InstalledBase {
    std::string name;
    std::string label;
};

struct ChartSetList {
    std::vector<Item> items;
    int rows = 0;    // rows shown without scrolling
    int height = 0;  // pixels
    bool visible = false;
};

// The list again for the installed databases: a database gets the default
// mark, or the other one when the mariner had given it the other one;
// the supplementary-information, chartlet and test databases and the
// overlay product chosen on the main window are not listed. With the alarm
// volume control the list shows 5 rows at most, else 8.
ChartSetList RebuildChartSetList(const std::vector<Item>& current, const std::vector<InstalledBase>& installed,
                                 bool defaultMark, const std::string& overlayProduct, bool volumeControl);

}  // namespace chartsets

namespace chartsets {

// The buttons beside the chart-set list: "Layers" only while a checked set
// has supplementary products, then "More" at half width; "More" needs
// chart kernel 502 or later.
struct ChartSetButtons {
    bool layersVisible = false;
    bool moreWide = true;      // "More" takes the room "Layers" leaves
    bool moreDisable = false;  // disabled with the hint below; else left as it is
    const char* moreHint = "";
};
ChartSetButtons PlanChartSetButtons(bool checkedSetHasProducts, int kernelVersion);

}  // namespace chartsets

namespace chartsets {

// The databases that are never listed as chart sets.
bool IsUnlistedBase(const std::string& name);

// An older settings file kept the selection as flags by list position:
// flag k belongs to the k-th listed installed database, so a database
// installed before the others shifts them. The flags are read once, in the
// order of the databases then installed, and turned into the names they
// meant. With no flag set the program had opened its own demo database
// (`fallback`), which stays selected when installed.
std::vector<std::string> SelectionFromPositionalFlags(const std::vector<InstalledBase>& installed,
                                                      const std::vector<bool>& flags, const std::string& fallback);

// "World" and "Professional+" are overview sets without ENC quality: with
// one of them the only checked set, the anti-grounding check must look at
// non-ENC bases.
bool OnlyNonEncSetChecked(const std::vector<Item>& items);

struct ChartSetStartHost {
    std::function<bool(const std::string& name)> selected;  // the stored selection
    std::function<bool(const std::string& name)> updating;  // still being loaded by the chart loader
    std::function<bool(const std::string& name)> open;
    std::function<bool(const std::string& name)> close;
};

struct ChartSetStartMessage {
    enum class Kind {
        kNoneInstalled,  // no chart database installed
        kCannotOpen,     // a selected database could not be opened (`name`)
        kNoneListed,     // nothing to list
        kBeingLoaded,    // a selected database is still being loaded (`name`)
        kCannotClose,    // "World" could not be closed beside "Professional+" (`name`)
    };
    Kind kind;
    std::string name;
};

struct ChartSetStart {
    ChartSetList list;
    std::vector<ChartSetStartMessage> messages;
    // "Check non-ENC bases" is forced on and cannot be cleared.
    bool lockNonEncCheck = false;
    // The selection to store, by name: a database still being loaded keeps
    // the mariner's choice although it is not open.
    std::vector<std::pair<std::string, bool>> selection;
};

// The chart sets at start: each installed database is listed, the selected
// ones opened; a selected one that is being loaded is listed unchecked, one
// that cannot be opened is not listed. "World" and "Professional+" both
// selected: "World" is closed again, and "Professional+" alone then locks
// "Check non-ENC bases" as it would when chosen alone.
ChartSetStart StartChartSets(const std::vector<InstalledBase>& installed, const ChartSetStartHost& host,
                             bool volumeControl);

}  // namespace chartsets

}  // namespace mainwindow
