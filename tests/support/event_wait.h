#pragma once

// Running a GUI test's event loop until what it waits for has happened:
// widgets, timers and queued signals act only when the loop gets to them.

#include <QApplication>
#include <chrono>
#include <thread>

namespace testsupport {

// True as soon as `done` holds, false after 20 s without it.
template <class Done>
bool RunEventsUntil(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        QApplication::processEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace testsupport
