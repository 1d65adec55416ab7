#pragma once

// What the running program left unbound: every hook slot of the cycles, the
// language, the alert manager's program inputs and the chart events, each
// command the keys and buttons ask for, each window name the program knows
// or was asked for. The wiring test reads the report a started program
// writes ("PELVO3_WIRING_FILE") against the list of what stays unbound on
// purpose, "wiring_unbound.txt" beside this file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

class WiringReport {
public:
    struct Slot {
        std::string name;  // "<group>.<member>"
        bool bound = false;
    };

    void Add(std::string_view group, std::string_view member, bool bound);
    // Every hook of a struct that lists its hooks (shell/common/hook_slots.h).
    template <class Hooks>
    void AddHooks(std::string_view group, const Hooks& hooks) {
        hooks.ForEachHook([this, group](const char* member, bool set) { Add(group, member, set); });
    }

    const std::vector<Slot>& Slots() const { return slots_; }
    // One slot a line: "<slot> bound" or "<slot> unbound"; written whole.
    bool Write(const std::filesystem::path& file) const;

private:
    std::vector<Slot> slots_;
};

// The hook slots of every window, panel and program part alive
// ("<class>.<hook>", shell/common/hook_slots.h); a hook of a class made
// more than once is bound only when every one has it.
void ReportHookOwners(WiringReport& report);

// The commands the keys and the buttons ask for ("Command.<name>") and the
// window names ("Window.<name>"): the known ones and the ones asked for.
void ReportRegistries(const mainwindow::MainWindow& window, WiringReport& report);

}  // namespace pelvo3
