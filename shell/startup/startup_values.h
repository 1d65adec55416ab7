#pragma once

// Values the start-up procedure derives from the settings and the machine:
// the screen check, the tool-bar choice, the alert volume step and the
// workstation's own address on the ship's network.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

// The folders the program keeps its files in, made when missing.
inline constexpr const char* kProgramSubfolders[] = {"Log", "Temp", "Data", "Info", "Screens", "Replay", "Data_A"};

struct StartNotice {
    std::string caption;
    std::string text;
};

// A screen below 1280 x 1024 is named; the start goes on.
std::optional<StartNotice> ScreenCheck(int width, int height);

// [menu_toolbar]: 0 the horizontal tool bar, 1 the vertical one, else the
// vertical one on a screen much wider than high.
bool VerticalToolBar(int32_t menuToolbar, int width, int height);

// The alert volume step of [alarm_volume].
int32_t AlarmVolumeStep(int32_t alarmVolume);

// The own address among the host's addresses: the first that lies in the
// ship's network `network` (whole leading octets, "172.31.3" is
// 172.31.3.0/24), else the last one. Addresses are dotted IPv4 texts; a
// text that only contains the network's digits does not match.
std::string ChooseOwnAddress(const std::vector<std::string>& addresses, std::string_view network = "172.31.3");

// The installation's system number, 0..49999, from the workstation's system
// id (a GUID text that stays from run to run): the same id gives the same
// number on every start, and two stations are unlikely to share one. An
// empty id gives 0.
int32_t SystemNumber(std::string_view systemId);

// Whether the dotted address lies in the network given by its leading octets.
bool InNetwork(std::string_view address, std::string_view network);

}  // namespace startup
