// The target display filter in the running program, seen on the chart and
// through the mouse: the Boat/TGT page's switches take AIS aids to
// navigation, AIS-SART and SAR aircraft off the chart and bring them back;
// sleeping targets beyond the AIS range, and sleeping class B targets beyond
// the active range, stay off the chart also when they arrive after the range
// was chosen; a radar target shown as its AIS partner comes back, drawn and
// clickable, once that partner is lost. The targets' past tracks fill once
// a minute and show as the trails of the targets the filter shows.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "chart/view/map_view.h"
#include "interaction/ui/target_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "overlay/overlay_colours.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "chart/view/widget/map_view_widget.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "shell/globals.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/running_program.h"
#include "sensors/targets/target_sentence_router.h"
#include "support/picture_colours.h"
#include "support/sentence_builders.h"
#include "targets/target_dialog_state.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Until;

namespace {

std::string Lines(const sentencetest::AisBitWriter& w) {
    std::string out;
    for (const std::string& s : sentencetest::VdmSentences(w)) out += s + "\r\n";
    return out;
}

std::string ClassA(uint32_t mmsi, const GeoPoint& at, int navStatus = 0) {
    return Lines(sentencetest::ClassAPosition(mmsi, nrm2deg(at.lon), nrm2deg(at.lat), navStatus, 0, 900, 90));
}

// A class B position report (message 18).
std::string ClassB(uint32_t mmsi, const GeoPoint& at) {
    sentencetest::AisBitWriter w;
    w.Put(18, 6).Put(0, 2).Put(mmsi, 30).Put(0, 8).Put(0, 10).Put(1, 1);
    w.PutSigned(sentencetest::Ten000Min(nrm2deg(at.lon)), 28).PutSigned(sentencetest::Ten000Min(nrm2deg(at.lat)), 27);
    w.Put(900, 12).Put(90, 9).Put(30, 6).Put(0, 29);
    return Lines(w);
}

// A SAR aircraft position report (message 9), 300 m up.
std::string SarAircraft(uint32_t mmsi, const GeoPoint& at) {
    sentencetest::AisBitWriter w;
    w.Put(9, 6).Put(0, 2).Put(mmsi, 30).Put(300, 12).Put(0, 10).Put(1, 1);
    w.PutSigned(sentencetest::Ten000Min(nrm2deg(at.lon)), 28).PutSigned(sentencetest::Ten000Min(nrm2deg(at.lat)), 27);
    w.Put(900, 12).Put(30, 6).Put(0, 34);
    return Lines(w);
}

// An aid-to-navigation report (message 21), a real one on its position.
std::string AidToNavigation(uint32_t mmsi, const GeoPoint& at) {
    sentencetest::AisBitWriter w;
    w.Put(21, 6).Put(0, 2).Put(mmsi, 30).Put(14, 5).PutText("BUOY", 20).Put(1, 1);
    w.PutSigned(sentencetest::Ten000Min(nrm2deg(at.lon)), 28).PutSigned(sentencetest::Ten000Min(nrm2deg(at.lat)), 27);
    w.Put(0, 30).Put(1, 4).Put(30, 6).Put(0, 1).Put(0, 8).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 1);
    return Lines(w);
}

class TargetFilterRun : public RunningProgramTest {
protected:
    // Position and AIS on TCP input 1.
    void SeedSensor() {
        SeedSettings({{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_12=13\n"
                                   "tcp_adr_1=127.0.0.1\ntcp_port_1=" + std::to_string(sensor.port()) + "\n"}});
    }
    bool Connect(RunningProgram& p) {
        if (!Started(p) || !Until([&] { return sensor.TryAccept(0); }, 30)) return false;
        p.interaction.SetButtonDown("AutoBtn", false);  // the chart stays where it is
        own = p.context.mainView->Centre();
        if (!sensor.Send(GgaFix(own)) || !Until([&] { return p.context.records.ownShip.ownPositionValid; }, 20))
            return false;
        runningprogram::Wait(1500);  // the chart placed around the own ship
        return true;
    }
    // A point `nm` from the own ship where the chart shows it, clear of the
    // edges, of the own ship and of the points taken before with their labels.
    GeoPoint Away(RunningProgram& p, double nm) {
        const QRect area = p.window.ChartArea().rect().adjusted(30, 30, -30, -30);
        if (taken_.empty()) {
            int32_t x = 0, y = 0;
            p.context.mainView->GeoToScreen(own.lat, own.lon, &x, &y);
            taken_.emplace_back(x, y);
        }
        for (int bearing = 0; bearing < 360; bearing += 15) {
            GeoPoint at{};
            RL_DirPosComputation(own, &at, deg2rad(bearing), nm);
            int32_t x = 0, y = 0;
            p.context.mainView->GeoToScreen(at.lat, at.lon, &x, &y);
            const QPoint point(x, y);
            bool clear = area.contains(point);
            for (const QPoint& taken : taken_)
                clear = clear && (std::abs(point.y() - taken.y()) > 30 || std::abs(point.x() - taken.x()) > 100);
            if (!clear) continue;
            taken_.push_back(point);
            return at;
        }
        ADD_FAILURE() << nm << " NM off the own ship is off the chart";
        return own;
    }
    static int SlotOf(RunningProgram& p, uint32_t mmsi) {
        for (int slot = 0; slot < shell::kAgedTargetSlots; ++slot)
            if (p.context.records.targets[static_cast<std::size_t>(slot)].slotInUse == static_cast<int32_t>(mmsi))
                return slot;
        return -1;
    }
    // The slot of the target once the table holds it on the chart.
    static int Arrived(RunningProgram& p, uint32_t mmsi) {
        int slot = -1;
        Until([&] {
            slot = SlotOf(p, mmsi);
            if (slot < 0) return false;
            const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
            return (t.screenX || t.screenY) && p.window.ChartArea().rect().contains(t.screenX, t.screenY);
        }, 20);
        return slot;
    }
    static QPoint ScreenOf(RunningProgram& p, int slot) {
        const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
        return {t.screenX, t.screenY};
    }
    // The chart as the overlay paints it now: the targets' colours at its place.
    static bool Drawn(RunningProgram& p, int slot) {
        runningprogram::Wait(300);  // a main cycle or two: the overlay painted anew
        const QImage image = p.window.ChartArea().grab().toImage();
        const overlay::OverlayColours colours(0);
        const QPoint at = ScreenOf(p, slot);
        EXPECT_TRUE(image.rect().adjusted(8, 8, -8, -8).contains(at)) << "slot " << slot << " at " << at.x() << "," << at.y() << " off the chart of "
                                                                  << image.width() << "x" << image.height();
        int found = 0;
        for (overlay::Token token : {overlay::Token::ARPAT, overlay::Token::DNGHL, overlay::Token::UINFM})
            found += testsupport::ColourNear(image, at, 14, colours.Of(token));
        return found > 0;
    }
    static void Click(RunningProgram& p, QPoint at) {
        QWidget& area = p.window.ChartArea();
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&area, &event);
        }
        runningprogram::Settle();
    }
    // A click on the target selects it in the target dialog.
    static bool Picked(RunningProgram& p, int slot) {
        if (auto* dialog = p.context.targets->Dialog()) dialog->hide();
        Click(p, ScreenOf(p, slot) + QPoint(1, 1));
        return p.context.targets->dialog().selectedTarget == slot && p.context.targets->Dialog()->isVisible();
    }
    // The Boat/TGT page of the Settings window, opened from its tool button.
    static QWidget* TargetPage(RunningProgram& p) {
        QWidget* pages = p.window.Windows().Find("ToolDlg");
        if (!pages || !pages->isVisible()) {
            if (auto* tools = p.window.findChild<QAbstractButton*>("ToolBtn")) tools->click();
            Until([&] {
                pages = p.window.Windows().Find("ToolDlg");
                return pages && pages->isVisible();
            }, 5);
        }
        return pages ? pages->findChild<QWidget*>("TabBoat") : nullptr;
    }
    static void Tick(QWidget* page, const char* name, bool on) {
        auto* box = page->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        if (box->isChecked() != on) box->click();
        ASSERT_EQ(box->isChecked(), on) << name;
    }
    static void Choose(QWidget* page, const char* name, int item) {
        auto* combo = page->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(item);
    }

    LoopbackSensor sensor;
    GeoPoint own{};
    std::vector<QPoint> taken_;
};

TEST_F(TargetFilterRun, TheBoatPageSwitchesTakeAidsToNavigationSartAndSarAircraftOffTheChart) {
    ASSERT_GT(sensor.port(), 0);
    SeedSensor();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Connect(p));
        constexpr uint32_t kAton = 992571001, kSart = 970111222, kAircraft = 111257100;
        ASSERT_TRUE(sensor.Send(AidToNavigation(kAton, Away(p, 0.6)) + ClassA(kSart, Away(p, 0.6), 14) +
                                SarAircraft(kAircraft, Away(p, 0.6))));
        const struct {
            const char* what;
            const char* box;
            int slot;
        } kinds[] = {{"aid to navigation", "ckShowAtoN", Arrived(p, kAton)},
                     {"AIS-SART", "ckShowSART", Arrived(p, kSart)},
                     {"SAR aircraft", "ckShowAisSarAir", Arrived(p, kAircraft)}};
        QWidget* page = TargetPage(p);
        ASSERT_NE(page, nullptr);
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.what);
            ASSERT_GE(k.slot, 0);
            EXPECT_TRUE(Drawn(p, k.slot));
            Tick(page, k.box, false);
            EXPECT_FALSE(Drawn(p, k.slot));
            EXPECT_FALSE(Picked(p, k.slot));
            Tick(page, k.box, true);
            EXPECT_TRUE(Drawn(p, k.slot));
            EXPECT_TRUE(Picked(p, k.slot));
        }
    });
}

// AIS range 1 NM, active range off: a sleeping ship 0.6 NM off stays, one
// 1.5 NM off does not, also arriving after the choice; with "Hide class B" a
// sleeping class B target 0.6 NM off goes too, and comes back with the box.
TEST_F(TargetFilterRun, SleepingTargetsBeyondTheRangesStayOffTheChartWhenTheyArriveLater) {
    ASSERT_GT(sensor.port(), 0);
    SeedSensor();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Connect(p));
        QWidget* page = TargetPage(p);
        ASSERT_NE(page, nullptr);
        Choose(page, "cmbAisRange", 0);   // 1 NM
        Choose(page, "cmbAisActive", 0);  // off
        Tick(page, "ckAisClassB", true);
        p.context.targets->Dialog()->hide();

        constexpr uint32_t kNear = 257000001, kFar = 257000002, kClassB = 257000003;
        ASSERT_TRUE(sensor.Send(ClassA(kNear, Away(p, 0.6)) + ClassA(kFar, Away(p, 1.5)) +
                                ClassB(kClassB, Away(p, 0.6))));
        const int near = Arrived(p, kNear), far = Arrived(p, kFar), classB = Arrived(p, kClassB);
        ASSERT_GE(near, 0);
        ASSERT_GE(far, 0) << "1.5 NM off is off the chart at this scale";
        ASSERT_GE(classB, 0);
        const auto& table = p.context.records.targets;
        ASSERT_EQ(table[static_cast<std::size_t>(near)].active, 0) << "sleeping: no active range";
        EXPECT_TRUE(Drawn(p, near));
        EXPECT_FALSE(Drawn(p, far)) << "sleeping beyond the AIS range";
        EXPECT_FALSE(Picked(p, far));
        EXPECT_FALSE(Drawn(p, classB)) << "sleeping class B beyond the active range";

        Tick(page, "ckAisClassB", false);
        EXPECT_TRUE(Drawn(p, classB));
        Choose(page, "cmbAisRange", 8);  // no limit
        EXPECT_TRUE(Drawn(p, far));
        EXPECT_TRUE(Picked(p, far));
    });
}

// A radar target linked to an AIS target gives way to it with "Show
// associated as AIS"; the AIS target no longer reports and is lost: the
// radar target is drawn and can be clicked again. The lost AIS target shown
// in the target dialog goes, with the dialog, once a lost-target range of
// 1 NM leaves it beyond.
TEST_F(TargetFilterRun, ARadarTargetComesBackWhenItsAisPartnerIsLost) {
    ASSERT_GT(sensor.port(), 0);
    SeedSensor();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Connect(p));
        QWidget* page = TargetPage(p);
        ASSERT_NE(page, nullptr);
        Tick(page, "ckAssRadarShow", true);
        p.context.targets->Dialog()->hide();

        constexpr uint32_t kMmsi = 257000010;
        ASSERT_TRUE(sensor.Send(ClassA(kMmsi, Away(p, 1.5))));
        const int ais = Arrived(p, kMmsi);
        ASSERT_GE(ais, 0);
        auto& table = p.context.records.targets;
        // Its static report names the MMSI, and the radar's label links its
        // target 5, a little apart on the chart, to it.
        table[static_cast<std::size_t>(ais)].ais.stat.mmsi = kMmsi;
        constexpr int kRadarSlot = 1990;
        shell::Arpa_typ& radar = table[kRadarSlot];
        radar.slotInUse = 1005;
        radar.kind = 0;
        radar.status = 'T';
        radar.ageSeconds = 0;
        radar.course = radar.speed = 0;
        radar.ais.heading = 4095;
        radar.ais.cog = 3600;
        const GeoPoint at = Away(p, 0.4);
        radar.lon = radar.refLon = at.lon;
        radar.lat = radar.refLat = at.lat;
        ASSERT_EQ(p.context.mainView->GeoToScreen(at.lat, at.lon, &radar.screenX, &radar.screenY), 0);
        radar.ais.stat.mmsi = kMmsi;
        p.context.sensors.targetRouter.in.hooks.updateTarget(kRadarSlot);
        ASSERT_EQ(p.context.targets->Connector().Partner(kRadarSlot), ais);

        EXPECT_FALSE(Drawn(p, kRadarSlot)) << "shown as its AIS target";
        EXPECT_FALSE(Picked(p, kRadarSlot));
        EXPECT_TRUE(Drawn(p, ais));

        // Three minutes without a report: the AIS target is lost.
        table[static_cast<std::size_t>(ais)].ageSeconds = 180;
        ASSERT_TRUE(Until([&] { return table[static_cast<std::size_t>(ais)].status == 'X'; }, 5));
        EXPECT_EQ(p.context.targets->Connector().Partner(kRadarSlot), -1);
        EXPECT_TRUE(Drawn(p, kRadarSlot));
        EXPECT_TRUE(Picked(p, kRadarSlot));

        ASSERT_TRUE(Picked(p, ais));
        Choose(page, "cmbAisLost", 1);  // 1 NM
        ASSERT_TRUE(Until([&] { return table[static_cast<std::size_t>(ais)].slotInUse == -1; }, 5));
        EXPECT_FALSE(p.context.targets->Dialog()->isVisible());
        EXPECT_EQ(p.context.targets->dialog().selectedTarget, -1);
        EXPECT_EQ(p.cycles.UntoldAgeing(), 0);
    });
}

// A seismic streamer (a target of a proprietary target sentence) is not
// drawn while the chart shows the standard display; on the display base it
// is, and back on the standard display it goes again.
TEST_F(TargetFilterRun, ASeismicStreamerIsHiddenOnTheStandardDisplay) {
    ASSERT_GT(sensor.port(), 0);
    SeedSensor();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Connect(p));
        constexpr int kSlot = 1991;
        shell::Arpa_typ& t = p.context.records.targets[kSlot];
        t.slotInUse = 9001;
        t.kind = 8;
        t.status = 'T';
        t.course = t.speed = 0;
        t.ais.heading = 4095;
        t.ais.cog = 3600;
        const GeoPoint at = Away(p, 0.5);
        t.lon = t.refLon = at.lon;
        t.lat = t.refLat = at.lat;
        ASSERT_EQ(p.context.mainView->GeoToScreen(at.lat, at.lon, &t.screenX, &t.screenY), 0);
        const auto button = [&](const char* name) { return p.window.findChild<QAbstractButton*>(name); };
        for (const char* name : {"rbStd", "rbBase"}) ASSERT_NE(button(name), nullptr) << name;
        for (const auto& [mode, standard] : {std::pair{"rbStd", true}, {"rbBase", false}, {"rbStd", true}}) {
            SCOPED_TRACE(mode);
            button(mode)->click();
            ASSERT_TRUE(Until([&] { return p.context.display->StandardCategoryShown() == standard; }, 10));
            EXPECT_EQ(Drawn(p, kSlot), !standard);
        }
    });
}

// Past tracks "6 min." and every target active: the minute's step gives a
// ship and an AIS-SART a point of their track at each minute gone by, with
// the position, the course and speed in tenths and the time. The ship's
// trail shows a dot at its last point but the newest, where it was a minute
// ago; the SART, switched off on the Boat/TGT page, takes its points all
// the same but shows no dot, until it is switched on again.
TEST_F(TargetFilterRun, ThePastTracksFillOnceAMinuteAndShowAsTrailsOfTheTargetsShown) {
    ASSERT_GT(sensor.port(), 0);
    SeedSensor();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Connect(p));
        QWidget* page = TargetPage(p);
        ASSERT_NE(page, nullptr);
        Choose(page, "cmbAisActive", 8);  // no limit: every target active
        Choose(page, "cmbAisTrack", 2);   // "6 min.": six dots, a point a minute
        Tick(page, "ckShowSART", false);
        p.context.targets->Dialog()->hide();
        ASSERT_TRUE(p.interaction.ButtonDown("AisBtn"));

        constexpr uint32_t kShip = 257000020, kSart = 970111224;
        auto& table = p.context.records.targets;
        const auto at = [&](int slot) -> shell::Arpa_typ& { return table[static_cast<std::size_t>(slot)]; };
        // Both targets at their next places; true once the table holds them there.
        int ship = -1, sart = -1;
        const auto moveTo = [&](const GeoPoint& shipAt, const GeoPoint& sartAt) {
            if (!sensor.Send(ClassA(kShip, shipAt) + ClassA(kSart, sartAt, 14))) return false;
            if (ship < 0) ship = Arrived(p, kShip);
            if (sart < 0) sart = Arrived(p, kSart);
            const auto near = [](const shell::Arpa_typ& t, const GeoPoint& g) {
                return std::abs(t.lat - g.lat) < 100 && std::abs(t.lon - g.lon) < 100;
            };
            return ship >= 0 && sart >= 0 && Until([&] { return near(at(ship), shipAt) && near(at(sart), sartAt); }, 10);
        };
        // The minute's work once more, a minute after the last points.
        const auto nextMinute = [&] {
            const int before[] = {at(ship).historyCount, at(sart).historyCount};
            for (int slot : {ship, sart})
                if (const int n = at(slot).historyCount; n > 0) at(slot).storedTrack[n - 1].time -= 60;
            p.cycles.RedoMinuteWork();
            return Until([&] { return at(ship).historyCount > before[0] && at(sart).historyCount > before[1]; }, 5);
        };
        // The track's newest point is where the target is now, taken at about `from`.
        const auto newestHere = [&](int slot, std::time_t from) {
            const shell::Arpa_typ& t = at(slot);
            const int n = t.historyCount;
            ASSERT_GE(n, 1);
            EXPECT_EQ(t.history[n - 1][0], t.lon);
            EXPECT_EQ(t.history[n - 1][1], t.lat);
            EXPECT_EQ(t.storedTrack[n - 1].a, 0);    // 0 kn
            EXPECT_EQ(t.storedTrack[n - 1].b, 900);  // 90 degrees
            EXPECT_GE(t.storedTrack[n - 1].time, from - 1);
            EXPECT_LE(t.storedTrack[n - 1].time, std::time(nullptr) + 1);
        };

        const GeoPoint shipA = Away(p, 0.5), shipB = Away(p, 0.5), shipC = Away(p, 0.5);
        const GeoPoint sartA = Away(p, 0.9), sartB = Away(p, 0.9), sartC = Away(p, 0.9);
        ASSERT_TRUE(moveTo(shipA, sartA));
        ASSERT_NE(at(ship).active, 0);
        ASSERT_NE(at(sart).active, 0);
        std::time_t from = std::time(nullptr);
        ASSERT_TRUE(nextMinute()) << "no point for a target that arrived";
        newestHere(ship, from);
        newestHere(sart, from);

        ASSERT_TRUE(moveTo(shipB, sartB));
        from = std::time(nullptr);
        ASSERT_TRUE(nextMinute()) << "no point a minute on";
        newestHere(ship, from);
        newestHere(sart, from);
        EXPECT_GE(at(ship).historyCount, 2);

        ASSERT_TRUE(moveTo(shipC, sartC));
        const overlay::OverlayColours colours(0);
        const auto dotAt = [&](const GeoPoint& g) {
            int32_t x = 0, y = 0;
            p.context.mainView->GeoToScreen(g.lat, g.lon, &x, &y);
            runningprogram::Wait(300);  // a main cycle or two: the overlay painted anew
            const QImage image = p.window.ChartArea().grab().toImage();
            return testsupport::ColourNear(image, QPoint(x, y), 3, colours.Of(overlay::Token::ARPAT)) > 0;
        };
        EXPECT_TRUE(dotAt(shipB)) << "the ship's trail";
        EXPECT_TRUE(Drawn(p, ship));
        EXPECT_FALSE(dotAt(sartB)) << "a dot of a target the filter hides";
        EXPECT_FALSE(Drawn(p, sart));

        Tick(page, "ckShowSART", true);
        EXPECT_TRUE(dotAt(sartB)) << "the SART's trail, shown again";
        EXPECT_TRUE(Drawn(p, sart));
    });
}

}  // namespace
