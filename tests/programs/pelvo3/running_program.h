#pragma once

// The whole program run in the test's process on a fresh program folder,
// from its own start to its own exit, with a test acting on it meanwhile.

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/program_main.h"
#include "support/temp_dir.h"

namespace runningprogram {

template <class Done>
bool Until(Done&& done, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The event loop runs on for a while, whatever happens.
inline void Wait(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void Settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class RunningProgramTest : public ::testing::Test {
protected:
    // The folder's main settings file before the first start: the bundled
    // one with these lines added at the top of their sections.
    void SeedSettings(const std::vector<std::pair<std::string, std::string>>& sections) {
        std::ifstream in(std::filesystem::path(PELVO_DEFAULTS_DIR) / "DIDidazo.ini");
        std::stringstream text;
        text << in.rdbuf();
        std::string ini = text.str();
        for (const auto& [name, lines] : sections) {
            const std::string section = "[" + name + "]\n";
            auto at = ini.find(section);
            if (at == std::string::npos) {
                ini += "\n" + section;
                at = ini.size() - section.size();
            }
            ini.insert(at + section.size(), lines);
        }
        std::ofstream(home.file("DIDidazo.ini")) << ini;
    }

    // The main settings file with a GPS on COM2, the serial device `device`:
    // position (sensor function 1) and course and speed (function 3).
    void SeedGpsOnCom2(const std::string& device) {
        SeedSettings({{"NmeaPort", "sensor_port_1=2\nsensor_id_1=1\nsensor_port_3=2\nsensor_id_3=10\nport_active_2=1\n"},
                      {"SerialDevices", "COM2=" + device + "\n"}});
    }

    // Starts the program, runs `act` once its window shows, closes it and
    // waits until the whole program has ended; the program's exit code.
    int Run(const std::function<void(pelvo3::RunningProgram&)>& act) {
        ::setenv("PELVO3_RUNTIME_DIR", home.path().c_str(), 1);
        ::unsetenv("PELVO3_DEMO_VOYAGE");
        pelvo3::whenRunning = [&act](pelvo3::RunningProgram& program) {
            act(program);
            program.window.close();
        };
        char name[] = "pelvo3";
        char noSplash[] = "/NOSPLASH";
        char* argv[] = {name, noSplash, nullptr};
        const int result = pelvo3::RunProgram(2, argv);
        pelvo3::whenRunning = nullptr;
        return result;
    }

    static bool Started(pelvo3::RunningProgram& p) {
        return Until([&p] {
            return p.context.records.inputFlags.startupCompleted && p.context.mainView && p.context.mainView->IsReady();
        });
    }

    testsupport::TempDir home;
    FreshProgram fresh{home.path()};
};

}  // namespace runningprogram
