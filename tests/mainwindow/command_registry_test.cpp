// Command handlers by name, driven through controls reached by name.

#include <gtest/gtest.h>

#include <stdexcept>

#include "mainwindow/command_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"
#include "tests/mainwindow/fake_controls.h"

using namespace pelvo3;

namespace {

// A handler of the twin-button kind: the clicked check box's state goes to
// its twin and into the settings.
void AntiGroundingWorldClick(ProgramContext& context, mainwindow::Controls& controls) {
    const bool on = controls.IsChecked("ckAgWorld");
    controls.SetChecked("ckAgWorld2", on);
    context.records.settings.agWorld = on ? 1 : 0;
    controls.SetText("lbAgWorld", on ? "World" : "ENC");
}

void Throws(ProgramContext&, mainwindow::Controls&) { throw std::runtime_error("no chart"); }
void ThrowsOther(ProgramContext&, mainwindow::Controls&) { throw 7; }

class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { shell::SettingsBlock = shell::SettingsRecord{}; }
    void TearDown() override { shell::SettingsBlock = shell::SettingsRecord{}; }

    ProgramContext context_ = MakeProgramContext();
    FakeControls controls_;
    mainwindow::CommandRegistry commands_;
};

TEST_F(CommandRegistryTest, RegisteredHandlerRunsWithTheContextAndTheControls) {
    ASSERT_TRUE(commands_.Register("AgWorldClick", &AntiGroundingWorldClick));
    controls_.Add("ckAgWorld").checked = true;
    controls_.Add("ckAgWorld2");
    controls_.Add("lbAgWorld");

    ASSERT_TRUE(commands_.Run("AgWorldClick", context_, controls_));
    EXPECT_TRUE(controls_.IsChecked("ckAgWorld2"));
    EXPECT_EQ(controls_.Text("lbAgWorld"), "World");
    EXPECT_EQ(shell::SettingsBlock.agWorld, 1);

    controls_.SetChecked("ckAgWorld", false);
    ASSERT_TRUE(commands_.Run("AgWorldClick", context_, controls_));
    EXPECT_FALSE(controls_.IsChecked("ckAgWorld2"));
    EXPECT_EQ(shell::SettingsBlock.agWorld, 0);
}

TEST_F(CommandRegistryTest, NamesAreTakenOnceAndUnknownNamesRunNothing) {
    EXPECT_TRUE(commands_.Register("AgWorldClick", &AntiGroundingWorldClick));
    EXPECT_FALSE(commands_.Register("AgWorldClick", &Throws));
    EXPECT_FALSE(commands_.Register("", &Throws));
    EXPECT_FALSE(commands_.Register("Nothing", nullptr));
    EXPECT_EQ(commands_.Names(), std::vector<std::string>{"AgWorldClick"});
    EXPECT_FALSE(commands_.Run("ZoomInClick", context_, controls_));
    // A handler setting a control the window lacks changes nothing.
    ASSERT_TRUE(commands_.Run("AgWorldClick", context_, controls_));
    EXPECT_FALSE(controls_.Has("ckAgWorld2"));
}

TEST_F(CommandRegistryTest, AThrowingHandlerEndsOnlyItselfAndIsCounted) {
    ASSERT_TRUE(commands_.Register("Broken", &Throws));
    ASSERT_TRUE(commands_.Register("BrokenOther", &ThrowsOther));
    EXPECT_FALSE(commands_.Run("Broken", context_, controls_));
    EXPECT_FALSE(commands_.Run("BrokenOther", context_, controls_));
    EXPECT_FALSE(commands_.Run("Broken", context_, controls_));
    EXPECT_EQ(commands_.failures().standard, 2u);
    EXPECT_EQ(commands_.failures().other, 1u);
    EXPECT_EQ(commands_.failures().last, "Broken: no chart");
}

}  // namespace
