#include "mainwindow/chart_set_list.h"

#include <algorithm>
#include <set>

#include "shell/text/text_formats.h"

namespace chartsets {

ChartSetList RebuildChartSetList(const std::vector<Item>& current, const std::vector<InstalledBase>& installed,
                                 bool defaultMark, const std::string& overlayProduct, bool volumeControl) {
    // The databases the mariner marked against the default, by name.
    std::set<std::string> turned;
    for (const Item& item : current)
        if (item.checked != defaultMark) turned.insert(shell::text::StripBracketSuffix(item.label));

    ChartSetList list;
    for (const InstalledBase& base : installed) {
        if (base.name.empty() || base.name == "CHART SUPPLEMENTARY INFORMATION" || base.name == "ChartletsBase" ||
            base.name == "TestBase" || (!overlayProduct.empty() && base.name == overlayProduct))
            continue;
        const bool checked = turned.count(base.name) ? !defaultMark : defaultMark;
        list.items.push_back({base.label.empty() ? base.name : base.label, base.name, checked});
    }
    const int count = static_cast<int>(list.items.size());
    list.rows = std::min(count, volumeControl ? 5 : 8);
    list.height = list.rows * 16 + 6;
    list.visible = count > 0;
    return list;
}

}  // namespace chartsets

namespace chartsets {

ChartSetButtons PlanChartSetButtons(bool checkedSetHasProducts, int kernelVersion) {
    ChartSetButtons b;
    b.layersVisible = checkedSetHasProducts;
    b.moreWide = !checkedSetHasProducts;
    if (kernelVersion < 502) {
        b.moreDisable = true;
        b.moreHint = "Requires version 4.7.2";
    }
    return b;
}

}  // namespace chartsets
