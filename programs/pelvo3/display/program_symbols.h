#pragma once

// The chart's symbol set: the electronic-chart symbols (S-52) or the paper
// chart's (INT 1). The main view draws with the presentation of the set the
// settings hold, from the start on and whenever the mariner switches; the
// set only changes when the view could take it.

#include <cstdint>
#include <string>
#include <vector>

#include "programs/pelvo3/context/program_symbol_sets.h"

namespace mainwindow {
class CommandRegistry;
}  // namespace mainwindow
namespace chart::manager {
class MapManager;
}

namespace pelvo3 {

struct ProgramContext;

// The supplementary product of the piracy layer (one of the paper chart's).
constexpr int32_t kPiracyProduct = 229;

// The supplementary product of the Admiralty Information Overlay on the AIO bases.
constexpr int32_t kAioProduct = 80;

// The names of the chart databases installed with the chart manager.
std::vector<std::string> InstalledChartBases(chart::manager::MapManager& charts);

// The supplementary products that go with a symbol set: the S-52 set
// switches the paper-chart products of the chart product bases off (without
// storing that, so the mariner's choice comes back), INT 1 restores them and
// the AIO product of the AIO bases.
struct SymbolSetProduct {
    std::string database;
    int32_t code = 0;
    bool restore = false;  // false: off for now
};
std::vector<SymbolSetProduct> SymbolSetProducts(int mode, const std::vector<std::string>& installed);

// Puts the main view on the set and stores it; false (the stored set kept)
// without a ready view or when the view could not take it. The products of
// the set follow, the supplementary-data window learns which set is on (and
// closes), and the AIO layer draws with the set.
bool ApplySymbolSet(ProgramContext& context, int mode);
// The stored set onto the main view (at start, once the chart runs).
bool ApplyStoredSymbolSet(ProgramContext& context);

// "btnS52Click" and "btnInt1Click".
void RegisterSymbolSetCommands(mainwindow::CommandRegistry& registry);

}  // namespace pelvo3
