// The exit command: the questions, the switch-off recorded only on an
// explicit yes, a clean end whatever the answers, and no second exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mainwindow/exit_command.h"
#include "platform/win/switch_off.h"
#include "support/temp_dir.h"

using namespace mainwindow;

namespace {

struct Answers {
    bool exit = true, switchOff = false;
    std::string asked;
    int closes = 0, recorded = 0;
    ExitQuestions Questions() {
        ExitQuestions q;
        q.confirmExit = [this](const std::string& text) {
            asked = text;
            return exit;
        };
        q.confirmSwitchOff = [this] { return switchOff; };
        q.recordSwitchOff = [this] { ++recorded; };
        q.close = [this] { ++closes; };
        return q;
    }
};

TEST(ExitCommand, QuestionsAnswersAndASingleExit) {
    Answers a;
    a.exit = false;
    ExitCommand cancelled;
    EXPECT_EQ(cancelled.Run(true, "Exit Kestra", a.Questions()), ExitCommand::Result::Cancelled);
    EXPECT_EQ(a.asked, "Exit Kestra");
    EXPECT_EQ(a.closes, 0);

    a.exit = true;
    ExitCommand exit;
    EXPECT_EQ(exit.Run(true, "Exit Kestra", a.Questions()), ExitCommand::Result::Closed);
    EXPECT_EQ(a.closes, 1);
    EXPECT_EQ(a.recorded, 0);  // "no" to switching off still ends the program
    EXPECT_EQ(exit.Run(true, "Exit Kestra", a.Questions()), ExitCommand::Result::Refused);

    a.switchOff = true;
    ExitCommand off;
    EXPECT_EQ(off.Run(true, "", a.Questions()), ExitCommand::Result::ClosedForSwitchOff);
    EXPECT_EQ(a.recorded, 1);

    // The system closing the window asks nothing and never switches off.
    ExitCommand system;
    a.asked.clear();
    EXPECT_EQ(system.Run(false, "x", a.Questions()), ExitCommand::Result::Closed);
    EXPECT_TRUE(a.asked.empty());
    EXPECT_EQ(a.recorded, 1);

    // In service mode there is no switch-off question.
    ExitQuestions service = a.Questions();
    service.serviceMode = true;
    ExitCommand serviceExit;
    EXPECT_EQ(serviceExit.Run(true, "", service), ExitCommand::Result::Closed);
}

TEST(ExitCommand, SwitchOffRequestIsRecordedInTheLog) {
    testsupport::TempDir home;
    EXPECT_TRUE(win::RecordSwitchOffRequest(home.path(), "exit button"));
    EXPECT_TRUE(win::RecordSwitchOffRequest(home.path(), "exit button"));
    const std::string log = testsupport::TempDir::read(home.file("Log/switch_off.log"));
    EXPECT_NE(log.find("switch-off requested: exit button\n"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_FALSE(win::RecordSwitchOffRequest({}, "x"));
}

}  // namespace
