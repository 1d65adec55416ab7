// The function-key assignment panel: each key shows and takes its own
// action; a stored action outside the list shows as the first entry
// without being rewritten; "X" closes the panel.
#include "mainwindow/commands/function_key_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include <vector>

namespace {

TEST(FunctionKeyPanel, EachKeyShowsAndTakesItsOwnAction) {
    mainwindow::FunctionKeyPanel panel;
    auto* f1 = panel.findChild<QRadioButton*>("rbF1");
    auto* f2 = panel.findChild<QRadioButton*>("rbF2");
    auto* actions = panel.findChild<QComboBox*>("cbF1F2");
    ASSERT_TRUE(f1 && f2 && actions);
    ASSERT_EQ(actions->count(), mainwindow::functionkeys::kActionCount);
    EXPECT_EQ(actions->itemText(0), "Scale W 1:100M");
    EXPECT_EQ(actions->itemText(20), "Position Mark");
    std::vector<mainwindow::functionkeys::Choice> told;
    panel.changed = [&told](const mainwindow::functionkeys::Choice& c) { told.push_back(c); };

    panel.Open({3, 250});
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(panel.F1Selected());
    EXPECT_EQ(actions->currentIndex(), 3);
    f2->click();
    EXPECT_EQ(actions->currentIndex(), 0) << "a stored action outside the list shows as the first";
    EXPECT_TRUE(told.empty()) << "choosing the key changes no action";
    actions->activated(17);  // "Toggle Display Video" for F2
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), (mainwindow::functionkeys::Choice{3, 17}));
    f1->click();
    EXPECT_EQ(actions->currentIndex(), 3);
    actions->activated(9);
    EXPECT_EQ(told.back(), (mainwindow::functionkeys::Choice{9, 17}));

    // Opened again it starts on F1 with what it is given.
    f2->click();
    panel.Open({1, 2});
    EXPECT_TRUE(panel.F1Selected());
    EXPECT_EQ(actions->currentIndex(), 1);
    panel.findChild<QToolButton*>("btnX")->click();
    EXPECT_TRUE(panel.isHidden());
}

}  // namespace
