#pragma once

// The demo voyage of the running program: when a demo folder is named (the
// environment variable PELVO3_DEMO_VOYAGE, set by scripts/run.sh), its
// route becomes the primary route (route monitoring activates it) and its
// recorded log is played through the replay reader, one recorded minute
// every second, from the start again at its end. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include "programs/pelvo3/context/program_steps.h"
#include "shell/route_types.h"

namespace pelvo3 {

struct ProgramContext;

// "name;latitude;longitude" lines (degrees), each with an optional fourth
// field "lane" (NM either side of the leg from that waypoint, 0.01 to 1;
// narrow harbour legs need their own), into the route: 2 to 500
// waypoints, a stored route of its own (id 1) with 8 kn, a 0.15 NM lane and
// a 0.2 NM turn radius. False with the reason, the route untouched, for a
// bad line, a position out of range or too few or too many waypoints.
bool ReadDemoRoute(std::string_view text, shell::R_typ& route, std::string* why);

class ProgramDemo {
public:
    static constexpr int kYear = 2026, kMonth = 12, kDay = 1, kFirstMinute = 8 * 60;

    explicit ProgramDemo(ProgramContext& context);
    ~ProgramDemo();
    ProgramDemo(const ProgramDemo&) = delete;
    ProgramDemo& operator=(const ProgramDemo&) = delete;

    // Loads the route and opens the log; the program is in replay mode from
    // now on. False with the reason when either cannot be used.
    bool Start(const std::filesystem::path& folder, std::string* why);
    void Stop();
    // Every second: the next recorded minute.
    void SecondTick();
    bool running() const { return running_; }

private:
    bool Rewind();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::filesystem::path log_;
    bool running_ = false;
};

}  // namespace pelvo3
