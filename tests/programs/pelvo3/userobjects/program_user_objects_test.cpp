#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeWidget>

#include <ctime>

#include "platform/geodesy/geodesy.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "support/temp_dir.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/ais_database_window.h"
#include "userobjects/ui/object_info_window.h"

using namespace pelvo3;

using namespace mainwindow;

namespace {

namespace uo = userobjects;

class ProgramUserObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.message = [this](uo::BoxKind, const std::string& caption, const std::string&) {
            captions.push_back(caption);
        };
        host.askYesNo = [](const std::string&, const std::string&) { return false; };
    }
    testsupport::TempDir dir;
    ProgramContext context = MakeProgramContext();
    UserObjectsHost host;
    std::vector<std::string> captions;
};

TEST_F(ProgramUserObjectsTest, TheStoreOpensAtStartAndClosesAtExit) {
    {
        ProgramUserObjects objects(context);
        ASSERT_TRUE(objects.Start(dir.path(), host));
        ASSERT_NE(objects.store(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data_A" / "id.dat"));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "Replay" / "aisinfo.dat"));
        uo::ObjectRecord r;
        r.type = uo::kSymbol;
        r.id = objects.store()->NewObjectId(uo::kSymbol);
        ASSERT_EQ(objects.store()->AddObject(&r), 0);
        objects.Stop();
        EXPECT_EQ(objects.store(), nullptr);
    }
    // Closed: another store object can open the files again.
    uo::StoreSettings s;
    s.programFolder = dir.path();
    uo::TDbObj again(s, {});
    ASSERT_TRUE(again.OpenDatabase());
    uo::ObjectRecord r;
    EXPECT_EQ(again.ReadObject(uo::kSymbol, 20001, &r), 0);
    EXPECT_TRUE(captions.empty());
}

TEST_F(ProgramUserObjectsTest, TheSensorInputReachesTheStoreWhileItRuns) {
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(dir.path(), host));
    targets::TargetSentenceRouter& router = context.sensors.targetRouter;
    ASSERT_TRUE(router.hooks.objectTransfer);
    std::string sentence = "$PODNS 3 1 5930.000 N 01030.000 E";
    sentence.resize(40, ' ');
    router.hooks.objectTransfer(sentence + "Buoy", false);
    int symbols = 0;
    objects.store()->ForEachObject(uo::kSymbol, [&](const uo::ObjectRecord& o) {
        EXPECT_EQ(o.Name(), "Buoy");
        return ++symbols, true;
    });
    EXPECT_EQ(symbols, 1);

    // The ship database and the met store keep what they are given.
    targets::ShipDatabaseRecord ship;
    ship.stat.mmsi = 257123456;
    std::snprintf(ship.stat.shipName, sizeof ship.stat.shipName, "KESTREL");
    ship.imo = 9123456;
    router.in.shipDatabase->Store(257123456, ship);
    targets::ShipDatabaseRecord back;
    ASSERT_TRUE(router.in.shipDatabase->Find(257123456, back));
    EXPECT_STREQ(back.stat.shipName, "KESTREL");
    EXPECT_EQ(back.imo, 9123456);
    EXPECT_FALSE(router.in.shipDatabase->Find(1, back));
    targets::AisMetData met;
    met.windSpeed = 17;
    router.in.metStore->Store(2570001, met);
    targets::AisMetData metBack;
    ASSERT_TRUE(router.in.metStore->Find(2570001, metBack));
    EXPECT_EQ(metBack.windSpeed, 17);

    // The vessel watch's test against the stored danger lines.
    ASSERT_TRUE(router.in.hooks.legCrossesUserLines);
    EXPECT_FALSE(router.in.hooks.legCrossesUserLines(deg2nrm(10), deg2nrm(59), deg2nrm(10.1), deg2nrm(59.1)));

    objects.Stop();
    EXPECT_FALSE(router.hooks.objectTransfer);
    EXPECT_EQ(router.in.shipDatabase, nullptr);
    EXPECT_FALSE(router.in.hooks.legCrossesUserLines);
}

TEST_F(ProgramUserObjectsTest, TheDaysTrackStartsWithAPositionAndTheWindowsOpen) {
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(dir.path(), host));
    EXPECT_FALSE(objects.PositionKnown());
    context.records.ownShip.ownPosition = {deg2nrm(10.5), deg2nrm(59.5)};
    context.records.ownShip.ownPositionValid = true;
    EXPECT_TRUE(objects.PositionKnown());
    // The day's track is the ten-second cycle's: the second keeps no copy of the rule.
    for (int i = 0; i < 10; ++i) objects.Tick1s();
    EXPECT_EQ(objects.store()->CurrentTrackId, 0);
    objects.NewTrackDay();
    ASSERT_NE(objects.store()->CurrentTrackId, 0);
    uo::PointRecord p;
    EXPECT_EQ(objects.store()->ReadPoint(objects.store()->CurrentTrackId, 1, &p), 0);
    for (const char* name : {"routes", "tracks", "lines", "objects", "pasttracks", "viewer"})
        EXPECT_TRUE(objects.OpenWindow(name)) << name;
    EXPECT_FALSE(objects.OpenWindow("nothing"));
    objects.Stop();
    context.records.ownShip.ownPositionValid = false;
}

TEST_F(ProgramUserObjectsTest, TheWindowsAreInTheProgramsRegistryAndAnEditIsWrittenAtExit) {
    WindowRegistry windows;
    context.windows = &windows;
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(dir.path(), host));
    for (const char* name : {windowname::kRouteList, windowname::kMarinerObjects, windowname::kPastTracks,
                             windowname::kObjectInfo, windowname::kTextViewer})
        EXPECT_TRUE(windows.IsRegistered(name)) << name;

    uo::ObjectRecord r;
    r.type = uo::kSymbol;
    r.id = objects.store()->NewObjectId(uo::kSymbol);
    r.SetName("Buoy");
    ASSERT_EQ(objects.store()->AddObject(&r), 0);
    objects.store()->PickBuffer = r;
    ASSERT_TRUE(objects.OpenWindow("info"));
    auto* info = windows.Find<uo::ui::ObjectInfoWindow>(windowname::kObjectInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    auto* text = info->findChild<QPlainTextEdit*>("ObjInfo");
    ASSERT_NE(text, nullptr);
    text->setPlainText("Lost pot line");
    // The program ends with the window still open: the text is kept.
    objects.Stop();
    EXPECT_FALSE(windows.IsRegistered(windowname::kObjectInfo));
    context.windows = nullptr;
    uo::StoreSettings s;
    s.programFolder = dir.path();
    uo::TDbObj again(s, {});
    ASSERT_TRUE(again.OpenDatabase());
    EXPECT_EQ(again.ReadInfo(r.id, 0), "Lost pot line");
}

}  // namespace

namespace {

// An AIS static message reaches the ship database and the database window
// lists the vessel; typing its MMSI selects it.
TEST_F(ProgramUserObjectsTest, AnAisStaticMessageShowsInTheAisDatabaseWindow) {
    WindowRegistry windows;
    context.windows = &windows;
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(dir.path(), host));
    targets::TargetSentenceRouter& router = context.sensors.targetRouter;
    // What the target store writes when a vessel's static message comes in.
    ASSERT_NE(router.in.shipDatabase, nullptr);
    targets::ShipDatabaseRecord ship;
    ship.stat.mmsi = 351759000;
    std::snprintf(ship.stat.shipName, sizeof ship.stat.shipName, "EVER DIADEM");
    ship.imo = 9134270;
    router.in.shipDatabase->Store(351759000, ship);
    ship.stat.mmsi = 211000001;
    std::snprintf(ship.stat.shipName, sizeof ship.stat.shipName, "ALBATROS");
    ship.imo = 0;
    router.in.shipDatabase->Store(211000001, ship);

    ASSERT_TRUE(windows.Show(windowname::kAisDatabase));
    auto* window = windows.Find<uo::ui::AisDatabaseWindow>(windowname::kAisDatabase);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "AisDbDlg");
    QTreeWidget* list = window->list();
    // By name first.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "ALBATROS");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "EVER DIADEM");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "351759000");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "9134270");
    auto* mmsi = window->findChild<QLineEdit*>("edMmsi");
    ASSERT_NE(mmsi, nullptr);
    for (const char c : std::string("351759000")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(mmsi, &key);
    }
    ASSERT_EQ(mmsi->text(), "351759000");
    EXPECT_EQ(window->SelectedMmsi(), 351759000);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "211000001");  // now in MMSI order

    // "Show" asks for replay at the moment the record was written.
    int64_t asked = 0;
    window->showReplayAt = [&](int64_t seconds) { asked = seconds; };
    window->findChild<QPushButton*>("btnShow")->click();
    EXPECT_GT(asked, 0);
    objects.Stop();
    EXPECT_FALSE(windows.IsRegistered(windowname::kAisDatabase));
    context.windows = nullptr;
}

}  // namespace
