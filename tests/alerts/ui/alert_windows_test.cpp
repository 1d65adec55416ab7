#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTableWidget>
#include <filesystem>

#include "alerts/alarm_manager.h"
#include "alerts/ui/alert_list_window.h"
#include "alerts/ui/route_check_window.h"

namespace {

double clockNow = 46000.5;

QString PngPath(const char* name) {
    const QString dir = QStringLiteral(ALERTS_UI_PNG_DIR);
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// Share of pixels close to the colour.
double ShareOf(const QImage& img, QColor c) {
    int hits = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 8 && std::abs(p.green() - c.green()) < 8 &&
                std::abs(p.blue() - c.blue()) < 8)
                ++hits;
        }
    return double(hits) / (img.width() * img.height());
}

TEST(AlertWindows, AlertListWithSeveralAlerts) {
    alerts::AlertHooks hooks;
    hooks.now = [] { return clockNow; };
    alerts::AlarmManager m(false, hooks);
    m.RaiseAlert(1261, 261);
    clockNow += 5.0 / 86400;
    m.RaiseAlert(1558, 558);
    clockNow += 5.0 / 86400;
    m.RaiseAlert(1259, 259, "CPA 0.2 NM TCPA 4 min");
    m.AcknowledgeAlert(1259, 259);
    clockNow += 5.0 / 86400;
    m.RaiseAlert(2026, 1026);
    m.RaiseAlert(1263, 263);
    m.SilenceByNumber(263);

    alerts::ui::AlertListWindow w(m);
    w.FillGrid();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->rowCount(), 5);
    EXPECT_EQ(w.grid()->item(4, 1)->text(), "OFF TRACK");
    EXPECT_EQ(w.grid()->item(0, 2)->text(), "Silenced");
    const QImage img = w.grab().toImage();
    EXPECT_TRUE(img.save(PngPath("alert_list.png")));
    EXPECT_GT(ShareOf(img, w.colours.alarm[0].background), 0.02) << "unacknowledged alarms in alarm colours";
    EXPECT_GT(ShareOf(img, w.colours.warning[0].background), 0.01);

    int ownShip = 0;
    QObject::connect(&w, &alerts::ui::AlertListWindow::ownShipResultsRequested, [&] { ++ownShip; });
}

alerts::RouteCheckRecord Rec(int leg, int cls, bool danger, bool turn, uint8_t id) {
    alerts::RouteCheckRecord r;
    r.leg = leg;
    r.objectClass = cls;
    r.isDanger = danger;
    r.inTurn = turn;
    r.part = turn ? 0 : 1;
    r.objectId[0] = id;
    r.databaseName = "NO4D0613";
    r.valueText = danger ? "3.1 m" : "";
    return r;
}

TEST(AlertWindows, RouteCheckWindowWithManyResultsAndTooMany) {
    alerts::ui::RouteCheckWindow w;
    auto& r = w.results();
    r.mode = 1;
    const int classes[] = {86, 153, 159, 112, 27, 129, 42, alerts::kCheckFailureClass};
    for (int i = 0; i < 40; ++i) {
        const int cls = classes[i % 8];
        auto rec = Rec(i / 6, cls, cls == 86 || cls == 153 || cls == 159 || cls == 129, i % 5 == 0, uint8_t(i));
        (rec.isDanger ? r.routeDangers1 : r.routeAreas1).push_back(rec);
    }
    alerts::RouteCheckResults::FillContext ctx;
    ctx.waypointCount = 9;
    std::vector<uint8_t> flags;
    w.FillResults(ctx, &flags);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->rowCount(), 40);
    EXPECT_TRUE(w.routeWalkPanel()->isVisible());
    EXPECT_TRUE(w.grab().toImage().save(PngPath("route_check_many.png")));

    for (int i = 0; i < 5001; ++i) r.routeDangers1.push_back(Rec(0, 86, true, false, uint8_t(i)));
    w.FillResults(ctx, &flags);
    QApplication::processEvents();
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), "Too many results to list");
    const QImage img = w.grab().toImage();
    EXPECT_TRUE(img.save(PngPath("route_check_too_many.png")));
    EXPECT_GT(ShareOf(img, QColor(230, 30, 30)), 0.01) << "drawn in alarm colours";

    r.mode = 0;
    w.FillResults(ctx, nullptr);
    EXPECT_FALSE(w.routeWalkPanel()->isVisible());
}

}  // namespace
