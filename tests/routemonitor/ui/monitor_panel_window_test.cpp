// The route-monitoring window: what its model makes of the monitor's texts,
// the off-track question's texts, and the window grabbed to PNG.

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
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
    EXPECT_EQ(v.title, "Route 1: Zig zag") << "the panel names the monitored slot and route";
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
    EXPECT_EQ(model.view().title, "Route 1: Temporary route");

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

    EXPECT_EQ(window.title()->text(), "Route 1: Zig zag");
    int finalRow = -1;
    for (int i = 0; i < static_cast<int>(model.view().rows.size()); ++i)
        if (model.view().rows[static_cast<std::size_t>(i)].caption == "Final WP") finalRow = i;
    ASSERT_GE(finalRow, 0);
    ASSERT_NE(window.value(finalRow), nullptr);
    EXPECT_TRUE(window.value(finalRow)->isVisible());

    // Half the lane to port: the left quarter of the bar is in the alarm
    // colour (off track), the right half is the face of the colour scheme.
    const auto inWindow = [&window](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QRect bar = inWindow(window.crossTrackBar());
    const QColor left = image.pixelColor(bar.x() + bar.width() * 3 / 8, bar.center().y());
    const QColor right = image.pixelColor(bar.x() + bar.width() * 3 / 4, bar.center().y());
    EXPECT_EQ(left, QColor(220, 0, 0));
    EXPECT_EQ(right, window.palette().color(QPalette::Window));
    // The arrow turned 12 degrees to starboard: its tip right of the top centre.
    const QRect arrow = inWindow(window.deviationArrow());
    const int tipX = arrow.x() + 22 + static_cast<int>(17 * std::sin(12 * M_PI / 180));
    EXPECT_EQ(image.pixelColor(tipX, arrow.y() + 22 - 17), window.palette().color(QPalette::WindowText));
}

// The cycle shows its view ten times a second: an unchanged view paints
// nothing again, a changed figure or bar is on the panel at once.
TEST(MonitorPanelWindowTest, AnUnchangedViewIsNotPaintedAgainAChangedOneIs) {
    class PaintCounter : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    Monitored m;
    MonitorPanelModel model;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    ui::MonitorPanelWindow window;
    window.Show(model.view());
    window.show();
    QApplication::processEvents();
    PaintCounter bar;
    window.crossTrackBar()->installEventFilter(&bar);
    for (int tick = 0; tick < 3; ++tick) {
        window.Show(model.view());
        QApplication::processEvents();
    }
    EXPECT_EQ(bar.paints, 0);

    MonitorPanelView moved = model.view();
    moved.crossTrackBar = -0.5f;
    ASSERT_FALSE(moved.rows.empty());
    moved.rows[0].value = "changed";
    window.Show(moved);
    QApplication::processEvents();
    EXPECT_GT(bar.paints, 0);
    EXPECT_FLOAT_EQ(window.shown().crossTrackBar, -0.5f);
    EXPECT_EQ(window.value(0)->text(), "changed");
}

// The waypoint information splits before its first ">" (else its first "<").
TEST(MonitorPanelModelTest, InformationLinesBreakBeforeTheFirstArrow) {
    struct Case {
        std::string info, lines;
        bool broken;
    };
    const Case cases[] = {
        {"Pilot > berth 3", "Pilot \n> berth 3", true},
        {"Tug <2> fast", "Tug <2\n> fast", true},
        {"Anchor <here", "Anchor \n<here", true},
        {"Pilot on board", "Pilot on board", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        bool broken = !c.broken;
        EXPECT_EQ(InformationLines(c.info, &broken), c.lines) << c.info;
        EXPECT_EQ(broken, c.broken) << c.info;
    }
}

// A click on the panel shows the next form: rows, large figures, the
// information, rows again; the ETA box stands at 28 pixels, under the
// information form at 174, and goes back to 28 with the rows. A click on
// the ETA box's first row is the ETA list's, not a change of form.
TEST(MonitorPanelWindowTest, AClickShowsTheNextFormAndMovesTheEtaBox) {
    Monitored m;
    m.state.fromWaypoint = m.state.toWaypoint = 2;
    m.results.nextLegCourse = 45.4f;
    m.route->wp[2].name = "Pilot > berth 3";
    m.state.toWaypointShown = -1;
    MonitorPanelModel model;
    model.Update(*m.route, m.state, m.Texts(), m.options);
    ui::MonitorPanelWindow window;
    int etaClicks = 0;
    window.rowClicked = [&](int row) { etaClicks += row == MonitorPanelView::kEtaBoxFirstRow; };
    window.Show(model.view());
    window.show();
    QDir().mkpath(QStringLiteral(ROUTEMONITOR_UI_PNG_DIR));

    const auto press = [&window](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    };
    const auto label = [&window](const char* name) {
        auto* l = window.findChild<QLabel*>(name);
        return l ? l->text().toLatin1().toStdString() : std::string("(none)");
    };
    struct Step {
        RoutePanelForm form;
        int etaTop;
        const char* png;
    };
    const Step steps[] = {{RoutePanelForm::kLarge, 28, "route_panel_large.png"},
                          {RoutePanelForm::kInfo, 174, "route_panel_information.png"},
                          {RoutePanelForm::kRows, 28, "route_panel_rows.png"}};
    EXPECT_EQ(window.shownForm(), RoutePanelForm::kRows);
    EXPECT_EQ(window.etaBox()->y(), 28);
    for (const Step& step : steps) {
        press(QPoint(window.width() / 2, 10));  // on the title
        EXPECT_EQ(window.shownForm(), step.form);
        for (RoutePanelForm f : {RoutePanelForm::kRows, RoutePanelForm::kLarge, RoutePanelForm::kInfo})
            EXPECT_EQ(window.form(f)->isVisible(), f == step.form) << step.png;
        EXPECT_EQ(window.etaBox()->y(), step.etaTop) << step.png;
        EXPECT_TRUE(window.etaBox()->isVisible());
        // The form and the ETA box never overlap.
        EXPECT_FALSE(window.form(step.form)->geometry().intersects(window.etaBox()->geometry())) << step.png;
        window.grab().save(QStringLiteral(ROUTEMONITOR_UI_PNG_DIR) + "/" + step.png);
    }
    // Each form in its own figures: the next leg's course three ways.
    EXPECT_EQ(label("txCTS2X"), "045\xB0");
    EXPECT_EQ(label("txCTS2Y"), "045");
    EXPECT_EQ(model.view().rows[3].value, "045.4 \xB0");
    EXPECT_EQ(label("boxCTSX"), "To WOL 3");
    EXPECT_EQ(label("lblWpInfoY"), "To 3");
    EXPECT_EQ(label("txWpInfoY"), "Pilot \n> berth 3");
    EXPECT_TRUE(window.findChild<QLabel*>("txWpInfoY")->font().bold());
    // The information form's time to go without the blanks around it.
    const std::string ttg = model.view().rows[5].value;
    EXPECT_EQ(label("txTTGY"), QString::fromLatin1(ttg.c_str()).trimmed().toLatin1().toStdString());
    EXPECT_EQ(label("txTTGX"), ttg);

    const QRect etaRow = window.value(MonitorPanelView::kEtaBoxFirstRow)->geometry().translated(window.etaBox()->pos());
    press(etaRow.center());
    EXPECT_EQ(etaClicks, 1);
    EXPECT_EQ(window.shownForm(), RoutePanelForm::kRows);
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
