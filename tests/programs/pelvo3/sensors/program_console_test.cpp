// The bridge watch alarm's operator activity: a key press in any window of
// the program after a long idle time resets the idle count and asks for the
// watch-alarm reset; without actions the count runs out to "idle".
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "programs/pelvo3/sensors/program_console.h"
#include "programs/pelvo3/context/program_context.h"

using namespace pelvo3;

namespace {

TEST(ProgramConsole, KeyPressAfterIdleTimeResetsTheWatchAlarm) {
    ProgramContext context = MakeProgramContext();
    ProgramConsole console(context);
    console.Start();
    EXPECT_EQ(console.Activity().idleCounter(), -1);  // idle from the start

    QWidget window;
    window.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(console.Activity().idleCounter(), 0);
    EXPECT_TRUE(console.WatchAlarmReset().exchange(false));

    for (int i = 0; i < 5; ++i) console.SecondTick();
    QApplication::sendEvent(&window, &press);  // active again within 10 s: no reset
    EXPECT_FALSE(console.WatchAlarmReset().load());
    for (int i = 0; i < 30; ++i) console.SecondTick();
    EXPECT_EQ(console.Activity().idleCounter(), -1);
    console.Stop();
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(console.Activity().idleCounter(), -1);  // no longer watched
}

}  // namespace
