#include "mainwindow/commands/data_transfer.h"

#include "platform/isam/isam_engine.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"

namespace mainwindow::datatransfer {

namespace {

constexpr int16_t kSentMark = 27;
constexpr int16_t kConfirmedMark = 28;

std::string StationEntry(const std::string& name, const std::string& fallback) {
    // A name counts when it sorts after a single blank.
    return name > " " ? "to " + name : fallback;
}

}  // namespace

std::vector<std::string> FunctionEntries(const StationNames& stations, const FunctionTexts& texts) {
    std::vector<std::string> entries{texts.toFile, texts.fromFile};
    if (stations.secondAddress.size() >= kMinStationAddressLength) {
        entries.push_back(StationEntry(stations.secondName, texts.toFirst));
        if (stations.thirdAddress.size() >= kMinStationAddressLength)
            entries.push_back(StationEntry(stations.thirdName, texts.toSecond));
    }
    entries.push_back(texts.remove);
    return entries;
}

int FunctionOfEntry(int index, int entryCount) {
    if (entryCount == 3 && index == 2) return kDelete;
    if (entryCount == 5 && index == 3) return kTransfer;
    if (entryCount == 5 && index == 4) return kDelete;
    return index;
}

int StationOfEntry(int index) { return index == 3 ? 1 : 0; }

PanelState UpdateDataCopyOptions(const PanelInput& in) {
    PanelState s;
    const bool copyIn = in.function == kCopyIn;
    const bool open = copyIn || in.allSelected;
    s.kindEnabled[kRoutes] = open || in.activeRouteStored || in.routePickDown;
    s.kindEnabled[kTracks] = open || in.trackToolDown;
    s.kindEnabled[kSymbols] = open || in.symbolToolDown;
    s.kindEnabled[kLines] = s.kindEnabled[kSymbols];
    s.displaySelectionEnabled = !copyIn;
    s.datePickerVisible = !copyIn;
    s.oldFormatVisible = copyIn;
    s.allSelected = in.allSelected;
    if (s.allEnabled && !s.displaySelectionEnabled) s.allSelected = true;
    if (!s.allEnabled) s.allSelected = false;
    s.limitedAreaChecked = in.limitedAreaChecked || in.function == kDelete;
    s.limitedAreaEnabled = in.function != kDelete;
    for (std::size_t k = 0; k < s.kindChecked.size(); ++k) s.kindChecked[k] = in.kindChecked[k] && s.kindEnabled[k];
    return s;
}

int SelectionMask(bool all, bool displaySelection, bool limitedArea) {
    return 4 * (limitedArea ? 1 : 0) + 2 * (displaySelection ? 1 : 0) + (all ? 1 : 0);
}

std::string CopyOutFileName(const std::string& chosen) {
    return chosen.find(".zip") == std::string::npos ? chosen + ".zip" : chosen;
}

int ConfirmAcknowledgedRoutes(userobjects::TDbObj& store, const std::vector<int32_t>& ids, int32_t activeRouteId,
                              int syncCountdown) {
    int confirmed = 0;
    for (const int32_t id : ids) {
        if (id == activeRouteId && syncCountdown >= 1) continue;
        userobjects::ObjectRecord route;
        if (store.ReadObject(userobjects::kRoute, id, &route) != isam::kOk) continue;
        if (route.id != id || route.style != kSentMark) continue;
        route.style = kConfirmedMark;
        if (store.RewriteObject(route) == isam::kOk) ++confirmed;
    }
    return confirmed;
}

}  // namespace mainwindow::datatransfer
