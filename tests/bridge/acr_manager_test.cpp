#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "bridge/acr_manager.h"
#include "platform/win/ole_date.h"

namespace bridge {
namespace {

AcrRouteData Route(double ttg) { return AcrRouteData{true, true, 123.4567, 45.6789, ttg}; }

TEST(AcrManager, ModesFromTheOutputType) {
    EXPECT_EQ(ACRManager::ModeForOutputType('3'), 1);
    EXPECT_EQ(ACRManager::ModeForOutputType('4'), 2);
    EXPECT_EQ(ACRManager::ModeForOutputType('5'), 3);
    EXPECT_EQ(ACRManager::ModeForOutputType('x'), 0);
    ACRManager m;
    std::string out;
    for (int mode : {0, 1, 4, 5}) {
        m.SetMode(true, mode);
        EXPECT_FALSE(m.BuildSentence(out)) << mode;
    }
    m.SetMode(false, 2);
    EXPECT_FALSE(m.BuildSentence(out));
}

TEST(AcrManager, PnaxFields) {
    ACRManager m;
    m.SetMode(true, 2);
    AcrSensorValues s;
    s.ncsId = 'B';
    s.steeringMode = 'A';  // not a letter the equipment knows: sent as V
    m.SetSensorValues(s);
    std::string out;
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PNAX,B,V,V,,,,,,");  // no route, no wind
    s.steeringMode = 'T';
    s.relativeWindValid = true;
    s.relativeWindAngle = 45.25;
    s.relativeWindSpeed = 7.04;
    m.SetSensorValues(s);
    m.SetRouteData(Route(1.5));
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PNAX,B,T,A,123.457,45.679,120000,001,45.2,7.0");
    m.SetRouteData(AcrRouteData{true, false, 1, 1, 1});  // not engaged
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PNAX,B,T,V,,,,,45.2,7.0");
}

TEST(AcrManager, PkmeFields) {
    ACRManager m;
    m.SetMode(true, 3);
    m.utcNow = [] {
        double t = 0;
        win::EncodeDateTime(2026, 12, 13, 9, 8, 7, 0, &t);
        return t;
    };
    AcrSensorValues s;
    s.sogValid = true;
    s.sog = 12.34;
    s.headingValid = true;
    s.heading = 271.06;
    m.SetSensorValues(s);
    std::string out;
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PKME,090807,13,12,2026,12.3,,,,,271.1,");
    m.SetRouteData(Route(0.0123456));
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PKME,090807,13,12,2026,12.3,,45.679,123.457,17.77,271.1,");
    m.SetRouteData(Route(150));  // 100 days or more: no time to go
    ASSERT_TRUE(m.BuildSentence(out));
    EXPECT_EQ(out, "$PKME,090807,13,12,2026,12.3,,45.679,123.457,,271.1,");
}

// The output thread builds while the main thread updates: each sentence
// holds the values of one update.
TEST(AcrManager, SentenceFromOneConsistentUpdate) {
    ACRManager m;
    m.SetMode(true, 2);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            const double v = i % 2 ? 111.0 : 222.0;
            m.SetRouteData(AcrRouteData{true, true, v, v, 0.5});
        }
    });
    int mixed = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string out;
        ASSERT_TRUE(m.BuildSentence(out));
        if (out.find("111.000,222.000") != std::string::npos || out.find("222.000,111.000") != std::string::npos)
            ++mixed;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace bridge
