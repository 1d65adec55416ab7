#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QDialog>

#include <set>

#include "bridge/skin_art.h"
#include "bridge/ui/autopilot_window.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "bridge/ui/gnss_log_window.h"
#include "bridge/ui/screenshot_window.h"
#include "platform/instruments/instruments.h"
#include "support/temp_dir.h"

namespace bridge::ui {
namespace {

// Grabs the window to "bridge_grabs/<name>.png" in the build folder and counts
// its distinct colours, to tell a drawn window from an empty one.
std::size_t Grab(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    QDir().mkpath(BRIDGE_PNG_DIR);
    img.save(QString(BRIDGE_PNG_DIR "/%1.png").arg(name));
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) colours.insert(img.pixel(x, y));
    return colours.size();
}

GeoPoint Deg(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

TEST(BridgeWindows, CalculatorComputesFromItsFields) {
    NavCalculator calc;
    LopTable table;
    LopPage lops(table, {});
    testsupport::TempDir dir;
    DrLog log(dir.path());
    DrControl dr(lops, log, {});
    CalculatorWindow w(calc, lops, dr);
    w.ownShip = [] { return Deg(54.32, 10.15); };
    w.speedOverGround = [] { return 12.5f; };
    w.show();
    calc.fields.toLat = MaskedLatitude(Deg(55.0, 10.15).lat);
    calc.fields.toLon = MaskedLongitude(Deg(55.0, 10.15).lon);
    w.RefreshCalculation();
    // "Calculate" of the distance, through the window's own button.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Calculate") {
            b->click();
            break;
        }
    EXPECT_NEAR(std::atof(calc.fields.loxDst.c_str()), 40.8, 0.2);
    EXPECT_EQ(calc.fields.loxBrg, "000.0");
    // The masks keep every character in its place: typed digits skip the
    // degree sign and the point, the hemisphere turns upper case.
    auto* toLat = w.findChild<QLineEdit*>("edToLat");
    ASSERT_NE(toLat, nullptr);
    EXPECT_EQ(toLat->displayText(), QString::fromUtf8(" 55\u00B000.000' N"));
    toLat->selectAll();
    for (const char c : std::string("5312345s")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(toLat, &press);
    }
    EXPECT_EQ(toLat->displayText(), QString::fromUtf8(" 53\u00B012.345' S"));
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Calculate") {
            b->click();
            break;
        }
    EXPECT_EQ(ReadMaskedLatitude(calc.fields.toLat), -deg2nrm(53.0 + 12.345 / 60));
    EXPECT_GT(Grab(w, "calculator"), 5u);
    w.Pages()->setCurrentIndex(1);
    lops.AddObdBearing(3, 0, 45, LopShip{Deg(54.32, 10.15), 0, 0, 1080, 100});
    w.RefreshLops();
    EXPECT_GT(Grab(w, "calculator_lops"), 5u);
    // "Minisize": the strip alone, 60 pixels high; "Maxisize" brings the pages back.
    w.findChild<QPushButton*>("btnMini")->click();
    EXPECT_TRUE(w.IsMini());
    EXPECT_EQ(w.height(), 60);
    EXPECT_GT(Grab(w, "calculator_mini"), 5u);
    w.findChild<QPushButton*>("btnMaxi")->click();
    EXPECT_FALSE(w.IsMini());
    EXPECT_EQ(w.height(), 404);
    EXPECT_TRUE(w.Pages()->isVisible());
}

TEST(BridgeWindows, CalculatorMiniAndMaxiPlacement) {
    const QRect main(0, 0, 1600, 1000), chart(200, 50, 1200, 900), right(1400, 50, 200, 900);
    const struct {
        QRect form;
        bool mini;
        QRect right;
        QRect expect;
    } cases[] = {
        {{300, 100, 560, 404}, true, {}, {300, 100, 560, 60}},     // upper half: the top stays
        {{300, 600, 560, 404}, true, {}, {300, 940, 560, 60}},      // lower half: the bottom stays, within the window
        {{300, 944, 560, 60}, false, {}, {300, 596, 560, 404}},     // full size pushed up into the window
        {{100, 10, 560, 60}, false, {}, {200, 50, 560, 404}},       // not above or left of the chart
        {{1000, 100, 560, 60}, false, right, {840, 100, 560, 404}},  // left of the right-hand panel
        {{300, 100, 560, 60}, true, right, {300, 100, 560, 60}},     // mini too: left of the panel already
        {{900, 100, 1500, 60}, true, right, {0, 100, 1400, 60}},     // wider than the room: narrowed to it
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalculatorPlacement(c.form, c.mini, main, chart, c.right), c.expect) << c.form.top() << c.mini;
}

TEST(BridgeWindows, BearingListGrid) {
    BearingList list;
    list.now = [] { return 46000.5; };
    BearingInputs in;
    in.ownShip = Deg(54, 10);
    in.cursor = Deg(54.1, 10.1);
    list.AddBearing(kBearingToCursor, 0, in);
    in.radarAntenna = in.ownShip;
    in.radarBearing = 120;
    in.radarRange = 250;
    list.AddBearing(kBearingAndRange, 0, in);
    BearingListWindow w(list);
    w.FillGrid();
    ASSERT_EQ(w.Grid()->rowCount(), 2);
    EXPECT_EQ(w.Grid()->item(0, 1)->text(), "Radar");
    EXPECT_EQ(w.Grid()->item(0, 4)->text(), "2.50 NM");
    // Ticking a row selects its entry.
    w.Grid()->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(list.entries[0].selected);
    EXPECT_GT(Grab(w, "bearing_list"), 5u);
}

TEST(BridgeWindows, ConningDayNightAndAnchorPage) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteDefaultSkinFiles(dir.path()));
    AnchorWatch watch;
    ConningWindow w(watch, dir.file("osv2.dat"));
    ConningValues v;
    v.headingFresh = true;
    v.trueHeading = v.heading = 271.4;
    v.cog = 268;
    v.along = 3.2;
    v.bow = -0.4;
    v.stern = 0.3;
    v.headingRot = 12;
    v.trueWindSpeed = 9.5;
    w.Show(v);
    EXPECT_EQ(w.HeadingCaption(), "HDT");
    EXPECT_EQ(w.ShownWindClass(), 2);  // 9.5 m/s
    EXPECT_NE(WindArrowPicture(2, 0), WindArrowPicture(1, 0));
    EXPECT_NE(WindArrowPicture(2, 0), WindArrowPicture(2, 2));
    w.StepWindUnit();
    EXPECT_NEAR(w.ShownWind(), 9.5 * 1.943846, 1e-9);
    EXPECT_GT(Grab(w, "conning_day"), 5u);
    v.scheme = 2;
    v.headingFresh = false;
    w.Show(v);
    EXPECT_EQ(w.HeadingCaption(), "COG");
    EXPECT_GT(Grab(w, "conning_night"), 5u);
    watch.SetRange(10);
    watch.SetOn(true, Deg(54, 10));
    watch.Update(Deg(54, 10), 0, {}, Deg(54.0004, 10.0003));
    w.SetAnchorMode(true);
    EXPECT_GT(Grab(w, "conning_anchor"), 5u);
    // The wind arrow keeps off the anchor watch's switch and its label.
    const auto* anchorSwitch = w.findChild<QCheckBox*>();
    const auto* arrow = w.findChild<instruments::RotationDisplay*>();
    ASSERT_TRUE(anchorSwitch && arrow);
    EXPECT_FALSE(arrow->geometry().intersects(QRect(anchorSwitch->pos(), anchorSwitch->sizeHint())))
        << "the wind arrow lies over \"Anchor watch\"";
    w.SetAnchorMode(false);
    w.TogglePage();
    EXPECT_GT(Grab(w, "conning_transit"), 5u);
    // The route section: a click on TTG shows DTG instead; elsewhere the page turns.
    ConningRoute r;
    r.shown = true;
    r.waypoint = "To WOL 3 ";
    r.name = "Kiel - Oslo";
    r.cts = "012";
    r.ttg = "01:25";
    r.dtg = "12.5";
    r.turn = "0.50";
    r.rot = "25";
    r.cts2 = "047.5 \u00B0";
    r.etaLabel = "WP 3 ETA";
    r.eta = "13.  15:40";
    w.ShowRoute(r);
    auto mouse = [&w](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    auto click = [&](QPoint at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    };
    click(QPoint(100, 380));  // the TTG value
    EXPECT_TRUE(w.showDtg);
    EXPECT_TRUE(w.transitPage);
    click(QPoint(100, 415));  // the turn radius
    EXPECT_TRUE(w.showRouteRot);
    bool stg = false;
    w.etaShowsStgChanged = [&stg](bool on) { stg = on; };
    click(QPoint(120, 515));  // the ETA: the route monitor shows the speed to go next time
    EXPECT_TRUE(w.etaShowsStg);
    EXPECT_TRUE(stg);
    EXPECT_TRUE(w.transitPage);
    EXPECT_GT(Grab(w, "conning_transit_route"), 5u);
    // A drag moves the window and turns no page.
    const QPoint before = w.pos();
    mouse(QEvent::MouseButtonPress, QPoint(140, 20));
    mouse(QEvent::MouseMove, QPoint(170, 60));
    mouse(QEvent::MouseButtonRelease, QPoint(170, 60));
    EXPECT_TRUE(w.transitPage);
    EXPECT_TRUE(w.userPlaced);
    EXPECT_EQ(w.pos() - before, QPoint(30, 40));
    click(QPoint(140, 20));  // above the route section: back to the docking page
    EXPECT_FALSE(w.transitPage);
    w.show();
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&w, &f4);
    EXPECT_FALSE(w.isVisible());
}

TEST(BridgeWindows, AutopilotPanelKnobSendsThroughThePanel) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteDefaultSkinFiles(dir.path()));
    PilotValues values;
    values.course = 355;
    std::vector<std::pair<unsigned, float>> sent;
    AutopilotPanel panel(values, [&](unsigned k, float c) { sent.emplace_back(k, c); });
    AutopilotWindow w(panel, dir.file("osv2.dat"));
    w.SetHeading(354.6);
    w.KnobWidget()->SetPosition(1);  // arms
    w.KnobWidget()->SetPosition(8);
    EXPECT_EQ(values.setCourse, 3);
    for (int i = 0; i < 7; ++i) panel.Tick100();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(2u, 3.0f));
    EXPECT_GT(Grab(w, "autopilot_panel"), 5u);
}

TEST(BridgeWindows, ScreenshotWindowListsAndExports) {
    testsupport::TempDir shots, out;
    ScreenshotWindow w(shots.path());
    int taken = 0;
    w.takeScreenshot = [&] {
        shots.write("2612131015" + std::to_string(10 + taken++) + ".jpg", "jpeg");
        return true;
    };
    std::vector<std::string> messages;
    w.message = [&](const std::string&, const std::string& t) { messages.push_back(t); };
    w.askTarget = [&](const std::string&) { return out.file("picked.jpg").string(); };
    w.show();
    w.TakeOrExport();
    w.TakeOrExport();
    ASSERT_EQ(w.Entries().size(), 2u);
    w.ToggleList();
    w.List()->selectAll();
    w.TakeOrExport();  // now "Export"
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2 screenshots successfully exported.");
    EXPECT_TRUE(std::filesystem::exists(out.file("261213101510.jpg")));
    EXPECT_GT(Grab(w, "screenshots"), 3u);
}

TEST(BridgeWindows, GnssLogNewestFirst) {
    ZUderidSyncManager m;
    m.utcNow = [] { return 46000.25; };
    m.AddLogLine("first");
    m.AddLogLine("second");
    GnssLogWindow w(m);
    w.Refresh();
    EXPECT_EQ(w.Grid()->item(0, 2)->text(), "second");
    EXPECT_EQ(w.Grid()->item(0, 1)->text(), "06:00:00");
    EXPECT_GT(Grab(w, "gnss_log"), 3u);
}

}  // namespace
}  // namespace bridge::ui

#include "bridge/ui/dialog_frame.h"
#include "bridge/ui/frame_painter.h"

namespace bridge::ui {
namespace {

TEST(FramePainter, DrawsOnlyWhileTheLookIsOnAndRecordsHitAreas) {
    QImage img(300, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    FrameLook look;
    look.Attach(BorderStyle::kSingle, {});
    look.active = true;
    {
        QPainter p(&img);
        EXPECT_FALSE(PaintFrame(p, look, img.size(), "Bearing list"));
    }
    EXPECT_EQ(img.pixel(150, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(look.HitTest(150, 10), kHitNowhere);  // no layout yet
    FrameLook::Enabled() = true;
    {
        QPainter p(&img);
        EXPECT_TRUE(PaintFrame(p, look, img.size(), "A caption far too long to fit beside the three caption buttons"));
        EXPECT_FALSE(PaintFrame(p, look, img.size(), "x", false, true));  // minimised: nothing
    }
    FrameLook::Enabled() = false;
    EXPECT_NE(img.pixel(150, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(look.HitTest(300 - 3 - 24 + 3, 8), kHitClose);
    QDir().mkpath(BRIDGE_PNG_DIR);
    img.save(BRIDGE_PNG_DIR "/frame.png");
}

TEST(BridgeWindows, DialogsTakeTheFrameWhileTheLookIsOn) {
    QDialog plain;
    EXPECT_FALSE(DialogFrame::Attach(&plain));  // the look is off: an ordinary dialog
    FrameLook::Enabled() = true;
    struct LookOff {
        ~LookOff() { FrameLook::Enabled() = false; }
    } lookOff;
    QObject owner;
    WatchDialogs(&owner);
    QDialog d;
    d.setWindowTitle("Bearing list");
    auto* column = new QVBoxLayout(&d);
    column->addWidget(new QPushButton("OK"));
    d.resize(300, 200);
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    DialogFrame* frame = DialogFrame::Of(&d);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(DialogFrame::Attach(&d));  // once only
    EXPECT_GE(d.contentsMargins().top(), frame->look().captionHeight);
    const QImage img = d.grab().toImage();
    img.save(BRIDGE_PNG_DIR "/dialog_frame.png");
    EXPECT_NE(img.pixel(150, 12), img.pixel(150, 150));  // the caption bar over the face
    // The close button acts on release over it.
    const QPoint close = frame->look().closeRect.center();
    ASSERT_TRUE(frame->look().closeRect.isValid());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(close), d.mapToGlobal(QPointF(close)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &e);
    }
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
}  // namespace bridge::ui
