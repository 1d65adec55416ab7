#pragma once

// The chart-set list of the main window: one check box per installed chart
// database, in which the mariner switches databases on and off. Rebuilt
// whenever the installed databases change; the mariner's check marks
// survive by database name, also when a label's part count changes. Plain
// logic; the window shows the items.

#include <string>
#include <vector>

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
