// Dialogs by name: made on first use, shown, hidden and closed as a set.

#include <gtest/gtest.h>

#include <QWidget>

#include "mainwindow/window_registry.h"

namespace {

class WindowRegistryTest : public ::testing::Test {
protected:
    void Register(const std::string& name) {
        ASSERT_TRUE(windows_.Register(name, [this, name] {
            ++made_[name];
            auto w = std::make_unique<QWidget>();
            w->setObjectName(QString::fromStdString(name));
            return w;
        }));
    }

    mainwindow::WindowRegistry windows_;
    std::map<std::string, int> made_;
};

TEST_F(WindowRegistryTest, HideAllHidesEveryWindowAndMakesNone) {
    for (const char* name : {"TAlarmList", "TAlarmDlg", "TSetupPort", "TReplayDlg"}) Register(name);
    for (const char* name : {"TAlarmList", "TAlarmDlg", "TSetupPort"}) ASSERT_TRUE(windows_.Show(name));
    for (const char* name : {"TAlarmList", "TAlarmDlg", "TSetupPort"}) EXPECT_TRUE(windows_.Find(name)->isVisible());

    windows_.HideAll();
    for (const char* name : {"TAlarmList", "TAlarmDlg", "TSetupPort"}) EXPECT_FALSE(windows_.Find(name)->isVisible());
    // A window never used is not made to be hidden.
    EXPECT_EQ(windows_.Find("TReplayDlg"), nullptr);
    EXPECT_EQ(made_["TReplayDlg"], 0);
}

TEST_F(WindowRegistryTest, AWindowIsMadeOnFirstUseOnlyAndAgainAfterCloseAll) {
    Register("TAlarmList");
    EXPECT_EQ(windows_.Find("TAlarmList"), nullptr);
    QWidget* first = windows_.Get("TAlarmList");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows_.Get("TAlarmList"), first);
    EXPECT_TRUE(windows_.Show("TAlarmList"));
    EXPECT_EQ(made_["TAlarmList"], 1);
    EXPECT_TRUE(windows_.Hide("TAlarmList"));
    EXPECT_FALSE(first->isVisible());

    windows_.CloseAll();
    EXPECT_EQ(windows_.Find("TAlarmList"), nullptr);
    ASSERT_NE(windows_.Get("TAlarmList"), nullptr);
    EXPECT_EQ(made_["TAlarmList"], 2);
}

TEST_F(WindowRegistryTest, UnknownNamesAndRefusedRegistrations) {
    Register("TAlarmList");
    EXPECT_FALSE(windows_.Register("TAlarmList", [] { return std::make_unique<QWidget>(); }));
    EXPECT_FALSE(windows_.Register("", [] { return std::make_unique<QWidget>(); }));
    EXPECT_FALSE(windows_.Register("TNothing", nullptr));
    EXPECT_EQ(windows_.Get("TNothing"), nullptr);
    EXPECT_FALSE(windows_.Show("TNothing"));
    EXPECT_FALSE(windows_.Hide("TAlarmList"));  // not made yet
    // A factory that makes nothing leaves the name without a window.
    ASSERT_TRUE(windows_.Register("TEmpty", [] { return std::unique_ptr<QWidget>(); }));
    EXPECT_FALSE(windows_.Show("TEmpty"));
}

}  // namespace
