#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <string>
#include <tuple>
#include <vector>

#include "sensors/ui/replay_controller.h"
#include "sensors/ui/replay_dialog.h"

using namespace sensors::ui;

struct ReplayTest : ::testing::Test {
    int seekYear = 0, seekMonth = 0, seekDay = 0;
    int seekMinute = -1;
    bool seekResult = true;
    int minutesLeft = 100;
    int played = 0, stops = 0, clears = 0;
    ReplayHooks Hooks() {
        ReplayHooks h;
        h.clearTargets = [this] { ++clears; };
        h.seek = [this](int year, int month, int day, int minute) {
            seekYear = year;
            seekMonth = month;
            seekDay = day;
            seekMinute = minute;
            return seekResult;
        };
        h.playMinute = [this] {
            ++played;
            return --minutesLeft > 0;
        };
        h.stop = [this] { ++stops; };
        return h;
    }
};

TEST_F(ReplayTest, SpeedStepsMultiplyToSixty) {
    ReplayController c(Hooks());
    for (int p = 0; p < kReplaySpeedSteps; ++p) {
        c.SetSpeedStep(p);
        EXPECT_EQ(c.speedMultiplier() * c.secondsPerMinute(), 60) << p;
    }
    c.SetSpeedStep(10);
    EXPECT_EQ(c.SpeedText(), " x 60");
    EXPECT_FALSE(c.useDrEnabled());
    c.SetSpeedStep(0);
    EXPECT_TRUE(c.useDrEnabled());
}

TEST_F(ReplayTest, ShowPositionsThenRunPlaysAMinutePerStep) {
    ReplayController c(Hooks());
    c.Shown();
    EXPECT_FALSE(c.startEnabled());
    c.ShowPositions(2026, 12, 3, 14, 35);
    EXPECT_EQ(std::tie(seekYear, seekMonth, seekDay), std::make_tuple(2026, 12, 3));
    EXPECT_EQ(seekMinute, 14 * 60 + 35);
    EXPECT_EQ(played, 1);  // the chosen minute is shown at once
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(c.startEnabled());
    EXPECT_FALSE(c.running());
    EXPECT_EQ(c.DayText(), "03.12.26");

    c.SetStartDown(true);
    EXPECT_FALSE(c.positionControlsEnabled());
    EXPECT_EQ(c.KeyPressed(13), ReplayController::KeyAction::None);  // no new position while playing
    c.SetSpeedStep(10);
    int time = 0;
    for (int i = 0; i < 3; ++i) c.SecondTick(time);
    EXPECT_EQ(played, 4);  // one minute per second at step 10

    c.SetSpeedStep(0);
    for (int i = 0; i < 59; ++i) c.SecondTick(time);
    EXPECT_EQ(played, 4);
    EXPECT_EQ(time, 59);  // "Use DR" moves the clock between minutes
    c.SecondTick(time);
    EXPECT_EQ(played, 5);
}

TEST_F(ReplayTest, FailedSeekOrEndOfFileStopsAndDisablesStart) {
    ReplayController c(Hooks());
    seekResult = false;
    c.ShowPositions(2026, 1, 1, 25, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(c.startEnabled());
    EXPECT_EQ(c.KeyPressed(32), ReplayController::KeyAction::None);

    seekResult = true;
    minutesLeft = 1;  // a time after the last record: ends at once
    c.ShowPositions(2026, 1, 1, 23, 59);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(c.startEnabled());
}

TEST_F(ReplayTest, NewTimeNeedsShowPositionsAgain) {
    ReplayController c(Hooks());
    c.ShowPositions(2026, 1, 1, 10, 0);
    EXPECT_TRUE(c.startEnabled());
    c.TimeChanged();
    EXPECT_FALSE(c.startEnabled());
    EXPECT_EQ(c.KeyPressed(13), ReplayController::KeyAction::ShowPositions);
}

TEST_F(ReplayTest, SpeedChangeKeepsTheCounterInsideTheMinute) {
    ReplayController c(Hooks());
    int time = 0;
    for (int i = 0; i < 30; ++i) c.SecondTick(time);
    c.SetSpeedStep(10);
    EXPECT_EQ(c.tickCounter(), 0);
    c.SetSpeedStep(0);
    for (int i = 0; i < 45; ++i) c.SecondTick(time);
    c.SetSpeedStep(1);
    EXPECT_GE(c.tickCounter(), 0);
    EXPECT_LT(c.tickCounter(), 30);
}

TEST_F(ReplayTest, DialogEnablesControlsByState) {
    ReplayDialog dialog(Hooks());
    dialog.show();
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_TRUE(dialog.showButton()->isEnabled());
    dialog.SetReplayTime(QDate(2026, 12, 3), QTime(8, 15));
    dialog.ShowPositions();
    EXPECT_EQ(std::tie(seekYear, seekMonth, seekDay), std::make_tuple(2026, 12, 3));
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    dialog.startButton()->click();
    EXPECT_TRUE(dialog.controller().running());
    EXPECT_FALSE(dialog.showButton()->isEnabled());
    EXPECT_EQ(dialog.startButton()->text(), "Pause");
    dialog.speedBar()->setValue(6);
    EXPECT_EQ(dialog.speedText()->text(), " x 10");
    EXPECT_FALSE(dialog.useDrBox()->isEnabled());
    dialog.SecondTick();
    EXPECT_EQ(dialog.timeEdit()->time(), QTime(8, 15, 10));
    dialog.Stopped();
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.startButton()->isChecked());
    EXPECT_TRUE(dialog.showButton()->isEnabled());
}
