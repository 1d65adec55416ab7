#pragma once

// What the tide tests share: dates as date-times, servers over the
// generated demo harmonics file, and a main window that counts the chart
// data worker's notices.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/tide/tide_server.h"
#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace tides::testing {

inline double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    double t = 0;
    EXPECT_TRUE(win::EncodeDateTime(y, mo, d, h, mi, s, 0, &t));
    return t;
}

#ifdef PELVO_DEMO_TIDE_FILE
// A new server over the demo file each call (one per thread).
inline std::unique_ptr<tide::TotalTideServer> DemoServer() {
    std::string error;
    auto server = tide::CreateTotalTideServer(PELVO_DEMO_TIDE_FILE, &error);
    EXPECT_NE(server, nullptr) << error;
    return server;
}
#endif

struct PostCounter : TTMainWindowLink {
    void PostMapData() override {
        std::lock_guard<std::mutex> lock(mu);
        ++posts;
        cv.notify_all();
    }
    // False when fewer than n notices came within the limit.
    bool WaitFor(int n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mu);
        return cv.wait_for(lock, limit, [&] { return posts >= n; });
    }
    std::mutex mu;
    std::condition_variable cv;
    int posts = 0;
};

}  // namespace tides::testing
