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

    // The control the screen shows: the horizontal bar's or its twin on the
    // side bar (named with a "2"), whichever the screen's layout shows.
    // The bars are laid out a moment after the start: waits a little for it.
    template <class T>
    static T* Shown(pelvo3::RunningProgram& p, const char* name) {
        T* shown = nullptr;
        Until([&] {
            for (const QString& n : {QString::fromLatin1(name), QString::fromLatin1(name) + "2"})
                for (T* w : p.window.findChildren<T*>(n))
                    if (w->isVisible()) shown = w;
            return shown != nullptr;
        }, 5);
        return shown;
    }
};

}  // namespace runningprogram
