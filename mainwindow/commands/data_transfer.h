#pragma once

// The "Data" tab's logic: which function an entry of the function list
// means, which kinds of object and which selections the panel offers, the
// selection mask, the name a backup is written under, and the confirmation
// of routes the other station acknowledged. Plain values: the window only
// copies them to its controls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace userobjects {
class TDbObj;
}

namespace mainwindow::datatransfer {

// A station address shorter than this is no address.
constexpr std::size_t kMinStationAddressLength = 10;

enum Function { kCopyOut = 0, kCopyIn = 1, kTransfer = 2, kDelete = 3 };

struct StationNames {
    std::string secondAddress, secondName;
    std::string thirdAddress, thirdName;
};

// The function list's entries ("to file", "from file", the stations, "Delete").
// The texts are the language's, with these defaults.
struct FunctionTexts {
    std::string toFile = "to file", fromFile = "from file", toFirst = "to 1", toSecond = "to 2", remove = "Delete";
};
std::vector<std::string> FunctionEntries(const StationNames& stations, const FunctionTexts& texts = {});

// The function of a list entry, for a list of entryCount entries.
int FunctionOfEntry(int index, int entryCount);
// The station an upload goes to: the third (1) for entry 3, else the second (0).
int StationOfEntry(int index);

// The kinds of object in list order.
enum Kind { kRoutes = 0, kTracks = 1, kSymbols = 2, kLines = 3 };

struct PanelInput {
    int function = kCopyIn;
    bool allSelected = true;
    bool limitedAreaChecked = false;
    std::array<bool, 4> kindChecked{};
    bool activeRouteStored = false;  // the active route has a route id
    bool routePickDown = false, trackToolDown = false, symbolToolDown = false;
};

struct PanelState {
    std::array<bool, 4> kindEnabled{};
    std::array<bool, 4> kindChecked{};
    bool allEnabled = true;
    bool displaySelectionEnabled = true;
    bool allSelected = true;  // else "Display selection"
    bool limitedAreaEnabled = true;
    bool limitedAreaChecked = false;
    bool datePickerVisible = true;
    bool oldFormatVisible = false;
};

// The panel after a function or tool change.
PanelState UpdateDataCopyOptions(const PanelInput& in);

// Bit 0 "All", bit 1 "Display selection", bit 2 "Limited area".
int SelectionMask(bool all, bool displaySelection, bool limitedArea);

// A backup's file name: ".zip" is added unless the name holds ".zip".
std::string CopyOutFileName(const std::string& chosen);

// Marks as confirmed (28) each acknowledged route that the store holds as
// sent and not yet confirmed (27). The active route is left while its
// synchronisation countdown runs. Returns the routes confirmed.
int ConfirmAcknowledgedRoutes(userobjects::TDbObj& store, const std::vector<int32_t>& ids, int32_t activeRouteId,
                              int syncCountdown);

}  // namespace mainwindow::datatransfer
