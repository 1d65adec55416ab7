#pragma once

// The whole program as a watch runs it: with the bundled tide file, and the
// demo voyage or the splash when asked. Its test targets name both.

#include "programs/pelvo3/running_program.h"

namespace runningprogram {

class WatchedProgramTest : public RunningProgramTest {
protected:
    using RunningProgramTest::Run;
    // `act` runs once the window shows, then the window closes.
    int Run(bool demo, const std::function<void(pelvo3::RunningProgram&)>& act, bool splash = false) {
        ::setenv("PELVO3_RUNTIME_DIR", home.path().c_str(), 1);
        ::setenv("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE, 1);
        if (demo)
            ::setenv("PELVO3_DEMO_VOYAGE", PELVO_DEMO_VOYAGE_DIR, 1);
        else
            ::unsetenv("PELVO3_DEMO_VOYAGE");
        pelvo3::whenRunning = [&act](pelvo3::RunningProgram& program) {
            act(program);
            program.window.close();
        };
        char name[] = "pelvo3";
        char noSplash[] = "/NOSPLASH";
        char* argv[] = {name, splash ? nullptr : noSplash, nullptr};
        const int result = pelvo3::RunProgram(splash ? 1 : 2, argv);
        pelvo3::whenRunning = nullptr;
        ::unsetenv("PELVO3_DEMO_VOYAGE");
        return result;
    }
};

}  // namespace runningprogram
