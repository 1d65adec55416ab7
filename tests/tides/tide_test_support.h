#pragma once

// What the tide tests share: dates as date-times, and servers over the
// generated demo harmonics file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/tide/tide_server.h"
#include "platform/win/ole_date.h"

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

}  // namespace tides::testing
