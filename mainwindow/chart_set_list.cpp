#include "mainwindow/chart_set_list.h"

#include <algorithm>
#include <set>

#include "shell/text/text_formats.h"

namespace mainwindow {

namespace chartsets {

bool IsUnlistedBase(const std::string& name) {
    return name == "CHART SUPPLEMENTARY INFORMATION" || name == "ChartletsBase" || name == "TestBase";
}

namespace {

ChartSetList Sized(ChartSetList list, bool volumeControl) {
    const int count = static_cast<int>(list.items.size());
    list.rows = std::min(count, volumeControl ? 5 : 8);
    list.height = list.rows * 16 + 6;
    list.visible = count > 0;
    return list;
}

bool IsNonEncSet(const std::string& label) {
    const std::string name = shell::text::StripBracketSuffix(label);
    return name == "World" || name == "Professional+";
}

}  // namespace

ChartSetList RebuildChartSetList(const std::vector<Item>& current, const std::vector<InstalledBase>& installed,
                                 bool defaultMark, const std::string& overlayProduct, bool volumeControl) {
    // The databases the mariner marked against the default, by name.
    std::set<std::string> turned;
    for (const Item& item : current)
        if (item.checked != defaultMark) turned.insert(shell::text::StripBracketSuffix(item.label));

    ChartSetList list;
    for (const InstalledBase& base : installed) {
        if (base.name.empty() || IsUnlistedBase(base.name) || (!overlayProduct.empty() && base.name == overlayProduct))
            continue;
        const bool checked = turned.count(base.name) ? !defaultMark : defaultMark;
        list.items.push_back({base.label.empty() ? base.name : base.label, base.name, checked});
    }
    return Sized(std::move(list), volumeControl);
}

std::vector<std::string> SelectionFromPositionalFlags(const std::vector<InstalledBase>& installed,
                                                      const std::vector<bool>& flags, const std::string& fallback) {
    std::vector<std::string> names;
    std::size_t k = 0;
    for (const InstalledBase& base : installed) {
        if (IsUnlistedBase(base.name)) continue;
        if (k < flags.size() && flags[k]) names.push_back(base.name);
        ++k;
    }
    if (names.empty() && std::find(flags.begin(), flags.end(), true) == flags.end())
        for (const InstalledBase& base : installed)
            if (base.name == fallback && !fallback.empty()) names.push_back(base.name);
    return names;
}

bool OnlyNonEncSetChecked(const std::vector<Item>& items) {
    int checked = 0;
    bool nonEnc = false;
    for (const Item& item : items) {
        if (!item.checked) continue;
        ++checked;
        nonEnc = nonEnc || IsNonEncSet(item.label);
    }
    return checked == 1 && nonEnc;
}

ChartSetStart StartChartSets(const std::vector<InstalledBase>& installed, const ChartSetStartHost& host,
                             bool volumeControl) {
    using Kind = ChartSetStartMessage::Kind;
    ChartSetStart start;
    if (installed.empty()) start.messages.push_back({Kind::kNoneInstalled, {}});
    for (const InstalledBase& base : installed) {
        if (IsUnlistedBase(base.name)) continue;
        const bool stored = host.selected && host.selected(base.name);
        bool checked = stored;
        if (stored && host.updating && host.updating(base.name)) {
            start.messages.push_back({Kind::kBeingLoaded, base.name});
            checked = false;
        } else if (stored && !(host.open && host.open(base.name))) {
            start.messages.push_back({Kind::kCannotOpen, base.name});
            continue;
        }
        start.list.items.push_back({base.label.empty() ? base.name : base.label, base.name, checked});
        start.selection.emplace_back(base.name, stored);
    }
    if (start.list.items.empty()) start.messages.push_back({Kind::kNoneListed, {}});

    // "World" gives way to "Professional+", which covers it.
    auto checkedNamed = [&](const char* name) {
        return std::find_if(start.list.items.begin(), start.list.items.end(), [name](const Item& item) {
            return item.checked && shell::text::StripBracketSuffix(item.label) == name;
        });
    };
    const auto world = checkedNamed("World");
    if (world != start.list.items.end() && checkedNamed("Professional+") != start.list.items.end()) {
        world->checked = false;
        for (auto& [name, on] : start.selection)
            if (name == world->name) on = false;
        if (!(host.close && host.close(world->name))) start.messages.push_back({Kind::kCannotClose, world->name});
    }
    // Judged on what stays open: "Professional+" left alone locks the box too.
    start.lockNonEncCheck = OnlyNonEncSetChecked(start.list.items);
    start.list = Sized(std::move(start.list), volumeControl);
    return start;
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

}  // namespace mainwindow
