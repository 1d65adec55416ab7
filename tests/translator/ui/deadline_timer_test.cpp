// The flush of held sentences runs on a timer armed for the engine's due time
// itself, not for that time rounded up to a whole millisecond.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "net450/datagram_builder.h"
#include "translator/nmea_rule.h"
#include "translator/ui/deadline_timer.h"
#include "scripted_capture.h"

using namespace translator;
using translator::ui::DeadlineTimer;

namespace {

using Clock = DeadlineTimer::Clock;

// Runs the event loop until the timer has fired or a second has passed.
bool WaitFired(const int& fired, int count) {
    QElapsedTimer t;
    t.start();
    while (fired < count && t.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return fired >= count;
}

TEST(DeadlineTimer, FiresOnceAtItsDueTimeAndNeverBefore) {
    DeadlineTimer timer;
    int fired = 0;
    Clock::time_point firedAt;
    QObject::connect(&timer, &DeadlineTimer::timeout, [&] {
        ++fired;
        firedAt = Clock::now();
    });
    const auto due = Clock::now() + std::chrono::microseconds(300);
    timer.Start(due);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.Due(), due) << "armed for the due time itself";
    ASSERT_TRUE(WaitFired(fired, 1));
    EXPECT_GE(firedAt, due);
    EXPECT_FALSE(timer.IsActive());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(fired, 1) << "single shot";

    // A due time already past fires at the next turn of the loop.
    timer.Start(Clock::now() - std::chrono::milliseconds(5));
    ASSERT_TRUE(WaitFired(fired, 2));

    // Stopped, or moved later, it does not fire at the first time.
    timer.Start(Clock::now() + std::chrono::microseconds(200));
    timer.Stop();
    timer.Start(Clock::now() + std::chrono::microseconds(100));
    const auto later = Clock::now() + std::chrono::milliseconds(30);
    timer.Start(later);
    ASSERT_TRUE(WaitFired(fired, 3));
    EXPECT_GE(firedAt, later);
}

TEST(FlushTimer, TheWindowArmsItForTheEnginesDueTime) {
    trtest::ScriptedTranslator t;
    translator_engine& engine = t.engine;
    engine.manager.rules = {nmea_rule{}};
    engine.settings.output_enabled[0] = engine.settings.output_hi_speed[0] = true;
    engine.ready = true;
    // Long enough that the second datagram always finds the first flush recent.
    engine.flushDelay = std::chrono::seconds(30);

    const auto feed = [&](int n) {
        t.capture->waiting.push_back(net450test::Datagram(
            {net450test::Line("s:GP0001,n:" + std::to_string(n), "$GPTXT,01,01,02,FLUSH " + std::to_string(n))}));
        engine.PostCaptureMessage(net450::WM_CAPTURE_PACKET);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    feed(1);
    EXPECT_FALSE(engine.FlushDue()) << "after a quiet spell the sentence goes at once";
    feed(2);
    ASSERT_TRUE(engine.FlushDue()) << "the next waits for its turn";
    EXPECT_TRUE(t.main.FlushTimer().IsActive());
    EXPECT_EQ(t.main.FlushTimer().Due(), engine.FlushDue());
}

}  // namespace
