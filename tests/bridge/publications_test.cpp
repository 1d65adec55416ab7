#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bridge/publications.h"

namespace bridge {
namespace {

struct FakeObject : PublicationAutomation {
    bool visible = false;
    bool gone = false;  // the publication program went away
    bool Visible(bool* out) noexcept override {
        *out = visible;
        return !gone;
    }
    bool SetVisible(bool on) noexcept override {
        if (gone) return false;
        visible = on;
        return true;
    }
};

struct FakeDesktop : PublicationDesktop {
    std::map<std::string, PublicationWindow> windows;
    int raised = 0;
    bool Find(const std::string& t) noexcept override { return windows.count(t) > 0; }
    void Raise(const std::string&) noexcept override { ++raised; }
    std::vector<PublicationWindow*> Windows(const std::string& t) noexcept override {
        if (!windows.count(t)) return {};
        return {&windows[t]};
    }
};

struct AdpTest : ::testing::Test {
    ADPManager m;
    FakeDesktop desktop;
    FakeObject* tide = nullptr;
    AdpTest() {
        std::array<std::unique_ptr<PublicationAutomation>, kPublications> objects;
        auto t = std::make_unique<FakeObject>();
        tide = t.get();
        objects[0] = std::move(t);
        objects[1] = std::make_unique<FakeObject>();
        m.SetObjects(std::move(objects), &desktop);
        desktop.windows[kPublicationTitles[0]].normal = QRect(500, 300, 400, 300);
        m.SetPlacementPoint(20, 900);
    }
};

TEST_F(AdpTest, ShowRaisePlaceAndHideWhenNotAllowed) {
    EXPECT_FALSE(m.ShowPublication(0, true));  // not allowed yet
    m.SetShowAllowed(true);
    EXPECT_TRUE(m.IsAvailable(-2));
    EXPECT_FALSE(m.IsAvailable(-1));
    EXPECT_FALSE(m.ShowPublication(-1, true));  // "show all" is refused
    ASSERT_TRUE(m.ShowPublication(0, true));
    EXPECT_TRUE(tide->visible);
    const QRect placed = desktop.windows[kPublicationTitles[0]].normal;
    EXPECT_EQ(placed.left(), 20);
    EXPECT_EQ(placed.bottom(), 899);
    EXPECT_EQ(placed.size(), QSize(400, 300));
    EXPECT_TRUE(m.ShowPublication(0, true));  // already visible: only raised
    EXPECT_EQ(desktop.raised, 2);
    // Night palette or an alarm: everything hidden at once.
    m.SetShowAllowed(false);
    EXPECT_FALSE(tide->visible);
    EXPECT_FALSE(m.Shown(0));
    EXPECT_FALSE(m.IsAvailable(0));
}

TEST_F(AdpTest, ShownWindowsAreKeptInTheChartArea) {
    m.SetShowAllowed(true);
    m.ShowPublication(0, true);
    PublicationWindow& w = desktop.windows[kPublicationTitles[0]];
    w.normal = QRect(-200, 50, 400, 300);
    w.state = PublicationWindow::kMaximised;
    m.SetChartArea(QRect(100, 100, 1500, 900));
    EXPECT_EQ(w.normal, QRect(100, 100, 400, 300));
    EXPECT_EQ(w.state, PublicationWindow::kNormal);
    w.normal = QRect(0, 0, 3000, 2000);  // larger than the area: clipped to it
    m.KeepShownInChartArea();
    EXPECT_EQ(w.normal, QRect(100, 100, 1500, 900));
    desktop.windows.clear();  // the program closed
    m.KeepShownInChartArea();
    EXPECT_FALSE(m.Shown(0));
}

TEST_F(AdpTest, AProgramThatWentAwayIsCountedLoggedAndNotShown) {
    std::vector<std::string> logged;
    m.log = [&](const std::string& text) { logged.push_back(text); };
    m.SetShowAllowed(true);
    ASSERT_TRUE(m.ShowPublication(0, true));
    tide->gone = true;
    EXPECT_FALSE(m.ShowPublication(0, true));  // visibility cannot be read
    EXPECT_FALSE(m.Shown(0));
    EXPECT_EQ(m.Failures(), 1u);
    tide->visible = false;
    m.ShowPublication(0, false);
    EXPECT_EQ(m.Failures(), 2u);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], std::string(kPublicationTitles[0]) + ": visibility cannot be read");
    // The other publication goes on working.
    EXPECT_TRUE(m.ShowPublication(1, true));
    EXPECT_EQ(m.Failures(), 2u);
}

TEST(Adp, InertWithoutObjects) {
    ADPManager m;
    m.SetShowAllowed(true);
    EXPECT_FALSE(m.ShowPublication(0, true));
    EXPECT_FALSE(m.IsAvailable(-2));
    EXPECT_FALSE(m.HideAll());
}

}  // namespace
}  // namespace bridge
