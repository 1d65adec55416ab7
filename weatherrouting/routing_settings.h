#pragma once

// "SWRouting.ini": whether routing is enabled, the exchange directory, the
// request page's values and the manager's limits and direction mode.

#include <filesystem>
#include <optional>
#include <string>

namespace SWRouting {

class SWRoutingManager;

// The request page's values as its controls hold them: edits as typed
// texts, up-downs by position, lists by index.
struct RequestPageValues {
    std::string draught = "9.29", trim = "0", displacement = "40594", lcg = "-5.91", tpi = "58.4";
    std::string containers;  // empty: no count sent
    bool useContainers = false;
    int optimizeFor = 0;  // 0 evaluate, 1 arrival time, 2 sailing time, 3 fuel, 4 total cost
    bool useMaxWaves = false;
    int maxWaves = 16;   // half metres, 0..40
    int speedMin = 160;  // tenths of a knot, 0..400
    int speedMax = 190;
    int accuracy = 2;   // 0 Low, 1 Normal, 2 High
    int geoSpread = 1;  // 0 Narrow, 1 Normal, 2 Wide
    std::string fuelCosts = "0", dayCosts = "0", earlyCosts = "0", lateCosts = "0";
};

struct RoutingSettings {
    bool enabled = false;
    std::string navboxDir;  // as read; never written
    RequestPageValues page;
    std::string readError;  // the file is there but could not be read: what to tell the mariner
};

// A number typed into an edit, with either '.' or ',' as decimal mark;
// nothing when the text does not read as a number.
std::optional<double> ReadTypedNumber(const std::string& text);
// A number as an edit shows it, with the workstation's decimal separator.
std::string NumberText(double value);

// Reads the file (a missing file gives the defaults). With a manager, the
// direction mode and the limits go to it. A file that is there but cannot
// be read gives the defaults with readError set; the manager keeps its values.
RoutingSettings ReadRoutingSettings(const std::filesystem::path& file, SWRoutingManager* manager);
// Writes the values only when the file exists; false when it does not or
// cannot be written. Texts that do not read are written as 0.
bool WriteRoutingSettings(const std::filesystem::path& file, const RoutingSettings& settings,
                          const SWRoutingManager* manager);

// The exchange directory settled from the setting: with a trailing
// separator; demo mode when it names the "Routing Navbox Directory" or when
// neither a setting nor the standard directory exists (the program's own
// folder of that name is created then).
struct ExchangeDirectory {
    std::filesystem::path dir;
    bool demoMode = false;
};
ExchangeDirectory SettleExchangeDirectory(const std::string& setting, const std::filesystem::path& programFolder,
                                          const std::filesystem::path& standardDir);

}  // namespace SWRouting
