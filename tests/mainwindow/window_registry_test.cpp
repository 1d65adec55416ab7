// Dialogs by name: made on first use, shown, hidden and closed as a set.

#include <gtest/gtest.h>

#include <QWidget>

#include "mainwindow/window_keeper.h"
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

namespace {

// A window's button: the first press shows it, the next closes it.
TEST_F(WindowRegistryTest, ToggleShowsAHiddenWindowAndClosesAShownOne) {
    Register("TManage450Win");
    EXPECT_TRUE(windows_.Toggle("TManage450Win"));
    EXPECT_TRUE(windows_.Find("TManage450Win")->isVisible());
    EXPECT_FALSE(windows_.Toggle("TManage450Win"));
    EXPECT_FALSE(windows_.Find("TManage450Win")->isVisible());
    EXPECT_TRUE(windows_.Toggle("TManage450Win"));
    EXPECT_EQ(made_["TManage450Win"], 1);
}

// Where a window goes: left alone when clear of the bars and on the screen,
// else into the room below and beside them, cut to the screen.
TEST(WindowKeeper, AWindowOverTheBarsOrOffTheScreenMovesIntoTheRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect room(60, 80, 1500, 1000);  // below the top bar, right of the side bar
    const std::vector<QRect> bars = {QRect(0, 0, 1920, 80), QRect(0, 80, 60, 1000)};
    struct Case {
        QRect frame, expected;
        const char* what;
    } cases[] = {
        {QRect(300, 300, 400, 200), QRect(300, 300, 400, 200), "clear already"},
        {QRect(0, 0, 400, 200), QRect(60, 80, 400, 200), "over both bars at the corner"},
        {QRect(0, 827, 1105, 253), QRect(60, 827, 1105, 253), "over the side bar at the foot"},
        {QRect(300, 900, 400, 300), QRect(300, 780, 400, 300), "reaching below the screen"},
        {QRect(300, 10, 400, 1200), QRect(300, 80, 400, 1000), "taller than the screen"},
        {QRect(1700, 300, 400, 200), QRect(1160, 300, 400, 200), "reaching off the right edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainwindow::WindowKeeper::ClearPlace(c.frame, room, bars, screen), c.expected) << c.what;
}

}  // namespace

// A window too large for the room is cut by what its frame overhangs; a
// frame the window manager has not settled (no edges, or edges of half the
// screen) cuts nothing, or the window would shrink to a pixel.
TEST(WindowKeeper, AWindowIsCutOnlyBySettledFrameEdges) {
    const QSize client(400, 1175);
    struct Case {
        QRect to, frame;
        QSize expected;
        const char* what;
    } cases[] = {
        {QRect(60, 80, 402, 1000), QRect(0, 0, 402, 1200), QSize(400, 975), "taller than the room: cut"},
        {QRect(60, 80, 402, 1200), QRect(0, 0, 402, 1200), QSize(), "fits: kept"},
        {QRect(60, 80, 400, 1000), QRect(0, 0, 400, 1175), QSize(400, 1000), "no frame yet, no edges: cut as it is"},
        {QRect(60, 80, 1500, 1000), QRect(-900, -600, 2400, 1900), QSize(), "edges not settled: kept"},
        {QRect(60, 80, 300, 1000), QRect(0, 0, 300, 1000), QSize(), "a frame smaller than the window: kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainwindow::WindowKeeper::CutSize(c.to, c.frame, client), c.expected) << c.what;
}
