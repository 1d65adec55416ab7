// EBL, VRM, readout units and the event mark.

#include "mainwindow/commands/ebl_vrm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace mainwindow::eblvrm;

TEST(Ebl, UpDownKnobAndTypedBearings) {
    EXPECT_DOUBLE_EQ(EblFromUpDown(3600), 359.9);
    EXPECT_DOUBLE_EQ(EblFromUpDown(3599), 359.9);
    EXPECT_DOUBLE_EQ(EblFromUpDown(-5), 0);
    EXPECT_DOUBLE_EQ(EblFromUpDown(1234), 123.4);
    EXPECT_EQ(UpDownFromKnob(12.3), 123);
    EXPECT_EQ(UpDownFromKnob(359.96), 3600);
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(ParseEblEdit("12,34\xB0").value_or(-1), 12.3);
    EXPECT_DOUBLE_EQ(ParseEblEdit("12.36\xC2\xB0").value_or(-1), 12.4);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(ParseEblEdit("-4").value_or(-1), 0);
    for (const char* incomplete : {"", ",5", ".5", "12,", "x"}) EXPECT_FALSE(ParseEblEdit(incomplete)) << incomplete;
}

TEST(Vrm, StepsByRangeAndUnit) {
    struct Case {
        double vrm;
        bool metres;
        double step;
    } cases[] = {
        {0.05, true, 1 / 1852.0}, {0.5, true, 10 / 1852.0}, {3.0, true, 100 / 1852.0},
        {23.99, false, 0.01},     {24.0, false, 0.1},        {240.0, false, 1.0},
        {-0.05, true, 1 / 1852.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VrmStep(c.vrm, +1, c.metres) - c.vrm, c.step, 1e-12) << c.vrm;
        EXPECT_NEAR(c.vrm - VrmStep(c.vrm, -1, c.metres), c.step, 1e-12) << c.vrm;
    }
}

TEST(Vrm, TypedRanges) {
    EXPECT_NEAR(ParseVrmEdit("500", true, false).value_or(-1), 0.26998, 1e-5);
    EXPECT_NEAR(ParseVrmEdit("2", true, true).value_or(-1), 1.0799, 1e-4);
    EXPECT_DOUBLE_EQ(ParseVrmEdit("1,5", false, false).value_or(-1), 1.5);
    EXPECT_DOUBLE_EQ(ParseVrmEdit("-3", false, false).value_or(-1), 0);
    EXPECT_FALSE(ParseVrmEdit("", false, false));
}

TEST(Readouts, RelativeOnlyWithAValidHeading) {
    EXPECT_TRUE(ToggleRelative(false, 5));
    EXPECT_FALSE(ToggleRelative(false, 0));
    EXPECT_FALSE(ToggleRelative(false, -3));
    EXPECT_FALSE(ToggleRelative(true, 5));
}

TEST(EventMark, KeysAndTheSecondPress) {
    const EventMarkState idle;
    EventMark m = ToggleEventMark(121, true, idle, 7, false);
    EXPECT_EQ(m.action, MarkAction::kMarkWithBearing);
    EXPECT_EQ(m.symbolType, 50);
    EXPECT_EQ(m.flag, 1);
    EXPECT_TRUE(m.pressSymbolFilter);
    // A second press within 20 seconds deletes the mark.
    EXPECT_EQ(ToggleEventMark(121, true, {true, 12}, 7, false).action, MarkAction::kDeleteMark);
    EXPECT_EQ(ToggleEventMark(121, true, {true, 0}, 7, false).action, MarkAction::kMarkWithBearing);
    // F11 a mark of type 51 with no bearing; F12 type 50; others the selected type.
    m = ToggleEventMark(122, true, idle, 7, false);
    EXPECT_EQ(m.action, MarkAction::kMarkOnly);
    EXPECT_EQ(m.symbolType, 51);
    EXPECT_EQ(m.flag, 4);
    EXPECT_EQ(ToggleEventMark(123, true, idle, 7, false).symbolType, 50);
    EXPECT_EQ(ToggleEventMark(118, true, idle, 7, false).symbolType, 7);
    EXPECT_FALSE(ToggleEventMark(122, true, idle, 7, true).pressSymbolFilter);
    EXPECT_EQ(ToggleEventMark(121, false, idle, 7, false).action, MarkAction::kNothing);
}

}  // namespace

#include "mainwindow/commands/curved_ebl.h"

namespace {

TEST(CurvedEbl, ModesLimitsAndEntries) {
    using namespace mainwindow::curvedebl;
    EXPECT_EQ(NextMode(kOff, true), kAutopilot);
    EXPECT_EQ(NextMode(kAutopilot, true), kManual);
    EXPECT_EQ(NextMode(kManual, true), kOff);
    EXPECT_EQ(NextMode(kOff, false), kManual);
    EXPECT_EQ(Title(kAutopilot), "Curved EBL - AP");
    EXPECT_FALSE(CourseAndTurnEditable(kAutopilot));
    EXPECT_TRUE(CourseAndTurnEditable(kManual));
    EXPECT_EQ(CoursePosition(-10), 3590);  // 359.0 degrees
    EXPECT_EQ(CoursePosition(3600), 0);
    EXPECT_EQ(TurnPosition(1200), 1000);
    EXPECT_EQ(DistancePosition(-3), 0);
    EXPECT_EQ(CourseText(1234), "123.4\xB0");
    EXPECT_EQ(TurnText(25), "0.25 NM");
    EXPECT_EQ(DistanceText(15), "1.5 NM");
    EXPECT_EQ(ParseDistance("1.5 NM"), 15);
    EXPECT_EQ(ParseDistance("1,5 NM"), 15);
    EXPECT_EQ(ParseTurn("0,25NM"), 25);
    EXPECT_EQ(ParseCourse("123.4\xB0"), 1234);
    EXPECT_FALSE(ParseDistance("NM"));
}

}  // namespace
