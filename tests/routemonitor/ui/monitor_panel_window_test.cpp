// The route-monitoring window: what its model makes of the monitor's texts,
// the off-track question's texts, and the window grabbed to PNG.

#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "routemonitor/monitor_panel_view.h"
#include "routemonitor/route_fixture.h"
#include "routemonitor/ui/monitor_panel_window.h"

namespace routemonitor {
namespace {

struct Monitored {
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    MonitorState state;
    MonitorResults results;
    OwnShipInput own;
    MonitorSettings settings;
    PanelOptions options;

    // On the last leg, heading for the final waypoint.
    Monitored() {
        testing::MakeZigZag(*route);
        state.monitoring = true;
        state.fromWaypoint = 3;
        state.toWaypoint = 3;
        results.crossTrack = 0.1;  // to port, half the 0.2 NM lane
        results.courseDeviation = 12;
        results.distanceToWheelOver = 4.25f;
        results.distanceToGo = 4.25f;
        results.nextLegCourse = -1;
        own.sog = 12;
    }
    MonitorPanelTexts Texts() { return BuildPanelTexts(*route, state, results, own, settings, options); }
};

const PanelRow* Row(const MonitorPanelView& v, const std::string& caption) {
    for (const PanelRow& r : v.rows)
        if (r.caption == caption) return &r;
    return nullptr;
}

TEST(MonitorPanelModelTest, FinalStopRouteTitleAndWaypointInformation) {
    Monitored m;
    MonitorPanelModel model;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    const MonitorPanelView& v = model.view();
    EXPECT_TRUE(v.finalStop);
    EXPECT_EQ(v.title, "Zig zag");
    ASSERT_NE(Row(v, "Final WP"), nullptr);
    ASSERT_NE(Row(v, "XTE"), nullptr);
    EXPECT_EQ(Row(v, "XTE")->value, "185 m");
    EXPECT_EQ(Row(v, "Next course")->value, "---");
    EXPECT_FLOAT_EQ(v.crossTrackBar, 0.5f);

    // The language's text for the last waypoint; a temporary route's title.
    m.options.finalWaypointText = "Last WP";
    m.route->routeId = 0xFFFF;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    EXPECT_NE(Row(model.view(), "Last WP"), nullptr);
    EXPECT_EQ(model.view().title, "Temporary route");

    // Waypoint information stays the title until the next stop changes.
    m.route->routeId = 7;
    m.route->wp[3].name = "Pilot on board";
    m.state.toWaypointShown = -1;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    EXPECT_EQ(model.view().title, "Pilot on board");
    EXPECT_TRUE(model.view().titleIsWaypointInfo);
    model.Update(*m.route, m.state, m.Texts(), m.options);  // same stop: no new information
    EXPECT_EQ(model.view().title, "Pilot on board");
    model.Clear();
    EXPECT_FALSE(model.view().monitoring);
    EXPECT_TRUE(model.view().title.empty());

    // Heading for an earlier stop: "wp N".
    m.route->wp[3].name.clear();
    m.state.fromWaypoint = m.state.toWaypoint = 2;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    EXPECT_FALSE(model.view().finalStop);
    EXPECT_NE(Row(model.view(), "wp 3"), nullptr);
}

TEST(MonitorPanelModelTest, OffTrackQuestionTextsFromTheLanguageOrBuiltIn) {
    struct Case {
        std::string caption, text;  // what the language file gives
        std::string wantCaption, wantText;
    };
    const Case cases[] = {
        {"Reitti", "Alus on reitin ulkopuolella", "Reitti", "Alus on reitin ulkopuolella"},
        {"", "!", "Route monitoring", "The ship is off the route.\nContinue monitoring?"},
    };
    for (const Case& c : cases) {
        const QuestionTexts q = OffTrackQuestion([&](int key) { return key == 20 ? c.caption : c.text; });
        EXPECT_EQ(q.caption, c.wantCaption);
        EXPECT_EQ(q.text, c.wantText);
    }
    EXPECT_EQ(OffTrackQuestion(nullptr).caption, "Route monitoring");
}

TEST(MonitorPanelWindowTest, ShowsTheRowsTheBarAndTheArrow) {
    Monitored m;
    MonitorPanelModel model;
    m.state.offTrackAlert = true;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    ui::MonitorPanelWindow window;
    window.Show(model.view());
    window.show();
    const QImage image = window.grab().toImage();
    QDir().mkpath(QStringLiteral(ROUTEMONITOR_UI_PNG_DIR));
    image.save(QStringLiteral(ROUTEMONITOR_UI_PNG_DIR) + "/monitor_panel_window.png");

    EXPECT_EQ(window.title()->text(), "Zig zag");
    int finalRow = -1;
    for (int i = 0; i < static_cast<int>(model.view().rows.size()); ++i)
        if (model.view().rows[static_cast<std::size_t>(i)].caption == "Final WP") finalRow = i;
    ASSERT_GE(finalRow, 0);
    ASSERT_NE(window.value(finalRow), nullptr);
    EXPECT_TRUE(window.value(finalRow)->isVisible());

    // Half the lane to port: the left quarter of the bar is in the alarm
    // colour (off track), the right half is the face of the colour scheme.
    const QRect bar = window.crossTrackBar()->geometry();
    const QColor left = image.pixelColor(bar.x() + bar.width() * 3 / 8, bar.center().y());
    const QColor right = image.pixelColor(bar.x() + bar.width() * 3 / 4, bar.center().y());
    EXPECT_EQ(left, QColor(220, 0, 0));
    EXPECT_EQ(right, window.palette().color(QPalette::Window));
    // The arrow turned 12 degrees to starboard: its tip right of the top centre.
    const QRect arrow = window.deviationArrow()->geometry();
    const int tipX = arrow.x() + 22 + static_cast<int>(17 * std::sin(12 * M_PI / 180));
    EXPECT_EQ(image.pixelColor(tipX, arrow.y() + 22 - 17), window.palette().color(QPalette::WindowText));
}

// Without a position the window shows that it has none: one row, no
// cross-track bar and no deviation arrow.
TEST(MonitorPanelWindowTest, WithoutAPositionShowsNoFigures) {
    Monitored m;
    MonitorPanelModel model;
    model.Update(*m.route, m.state, NoPositionPanelTexts(*m.route, m.state, m.options), m.options);
    ASSERT_TRUE(model.view().noPosition);
    ui::MonitorPanelWindow window;
    window.Show(model.view());
    window.show();
    ASSERT_NE(window.value(0), nullptr);
    EXPECT_EQ(window.value(0)->text(), kNoPositionText);
    EXPECT_EQ(window.value(1), nullptr);
    EXPECT_FALSE(window.crossTrackBar()->isVisible());
    EXPECT_FALSE(window.deviationArrow()->isVisible());
}

}  // namespace
}  // namespace routemonitor
