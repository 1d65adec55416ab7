// The AIS ship database window in the running program: a vessel's static
// message on the AIS input is stored and listed, the window's texts come
// from the language file, and "Show" replays the recorded situation at the
// time of the vessel's record.
#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "reports/replay_record.h"
#include "sensors/ui/replay_dialog.h"
#include "support/sentence_builders.h"
#include "userobjects/ais_database.h"
#include "userobjects/object_store.h"
#include "userobjects/ui/ais_database_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace uo = userobjects;

namespace {

constexpr uint32_t kMmsi = 351759000;

// A published two-part message 5 (static and voyage data) of EVER DIADEM,
// with the transmitter's checksums.
const char* const kStaticMessage[] = {
    "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C\r\n",
    "!AIVDM,2,2,1,A,88888888880,2*25\r\n"};

// The recorded situation at a minute: the own ship and the vessel beside it.
void WriteReplayMinute(const std::filesystem::path& home, const QDateTime& at, const GeoPoint& own,
                       const GeoPoint& vessel) {
    const QDate day = at.date();
    const std::filesystem::path file = reports::ReplayDayFile(home, day.year(), day.month(), day.day());
    std::filesystem::create_directories(file.parent_path());
    std::vector<reports::ReplayRecord> records(2);
    for (reports::ReplayRecord& r : records) r.minute = static_cast<uint16_t>(at.time().hour() * 60 + at.time().minute());
    records[0].tag = reports::kReplayOwnShipTag;
    records[0].a = own.lon;
    records[0].b = own.lat;
    records[1].tag = kMmsi;
    records[1].a = vessel.lon;
    records[1].b = vessel.lat;
    records[1].c = reports::Tenths(8);
    records[1].d = reports::Tenths(90);
    records[1].e = 90;
    // After what the program's own recorder may have written of the day.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (const reports::ReplayRecord& r : records) {
        uint8_t bytes[reports::kReplayRecordBytes];
        reports::EncodeReplayRecord(r, bytes);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
}

class ProgramAisDatabase : public RunningProgramTest {};

// The vessel's position report and then its static message come in on the
// AIS input (TCP input 1, a loopback server here). The record is stored;
// "AIS ships" on the Log page shows the window listing it, with the texts
// of the language file. "Show" presses "Replay", sets the replay window's
// date and time to the record's and shows the positions of that minute;
// the AIS window goes (one button group). Pressed again, it ends the replay.
TEST_F(ProgramAisDatabase, AStaticMessageOnTheInputIsListedAndShowReplaysItsTime) {
    LoopbackSensor ais;
    ASSERT_GT(ais.port(), 0);
    SeedSettings({{"NmeaPort", "sensor_port_12=13\ntcp_adr_1=127.0.0.1\ntcp_port_1=" + std::to_string(ais.port()) + "\n"}});
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return ais.TryAccept(0); }, 30)) << "the AIS input never connected";
        const GeoPoint vesselAt{deg2nrm(-74.02), deg2nrm(40.55)};
        for (const std::string& s :
             sentencetest::VdmSentences(sentencetest::ClassAPosition(kMmsi, nrm2deg(vesselAt.lon), nrm2deg(vesselAt.lat))))
            ASSERT_TRUE(ais.Send(s + "\r\n"));
        for (const char* s : kStaticMessage) ASSERT_TRUE(ais.Send(s));

        uo::TDbObj& store = *p.context.userObjects->store();
        std::optional<uo::AisInfoRecord> stored;
        ASSERT_TRUE(Until([&] {
            stored = uo::FindAisRecord(store.engine(), uo::AisOrder::kMmsi, std::to_string(kMmsi));
            return stored && stored->mmsi == static_cast<int32_t>(kMmsi);
        }, 30)) << "the static message never reached the ship database";
        EXPECT_EQ(uo::AisText(stored->vesselName, sizeof stored->vesselName), "EVER DIADEM");
        EXPECT_EQ(uo::AisText(stored->callSign, sizeof stored->callSign), "3FOF8");
        EXPECT_EQ(int32_t{stored->imo}, 9134270);  // copies: the record is packed
        EXPECT_GT(int32_t{stored->updated}, 0);

        auto* button = p.window.findChild<QAbstractButton*>("btnAisDb");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "AIS ships");
        EXPECT_EQ(button->toolTip(), "Browse the AIS ship database");
        button->click();
        Settle();
        auto* window = p.context.windows->Find<uo::ui::AisDatabaseWindow>(mainwindow::windowname::kAisDatabase);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(window->windowTitle(), "AIS ship database");
        auto* show = window->findChild<QPushButton*>("btnShow");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->toolTip(), "Show the positions of the chosen time");
        QTreeWidget* list = window->list();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = list->topLevelItem(0);
        EXPECT_EQ(row->text(0), "EVER DIADEM");
        EXPECT_EQ(row->text(1), QString::number(kMmsi));
        EXPECT_EQ(row->text(2), "9134270");
        EXPECT_EQ(row->text(3), "3FOF8");
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(window->grab().save(PELVO3_PNG_DIR "/ais_database_program.png"));

        // The situation recorded at the minute of the vessel's record.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(stored->updated);
        const GeoPoint ownAt{deg2nrm(-74.03), deg2nrm(40.54)};
        WriteReplayMinute(home.path(), at, ownAt, vesselAt);
        list->setCurrentItem(list->topLevelItem(0));
        show->click();
        Settle();
        auto* replayButton = p.window.findChild<QAbstractButton*>("btnReplay");
        ASSERT_NE(replayButton, nullptr);
        EXPECT_TRUE(replayButton->isChecked());
        EXPECT_TRUE(p.context.reports->Replaying());
        auto* replay = p.context.windows->Find<sensors::ui::ReplayDialog>(mainwindow::windowname::kReplay);
        ASSERT_NE(replay, nullptr);
        EXPECT_TRUE(replay->isVisible());
        auto* day = replay->findChild<QDateEdit*>();
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->date(), at.date());
        EXPECT_EQ(replay->timeEdit()->time().hour(), at.time().hour());
        EXPECT_EQ(replay->timeEdit()->time().minute(), at.time().minute());
        // The positions of that minute are shown.
        EXPECT_TRUE(Until([&] {
            return p.context.records.ownShip.ownPositionValid && p.context.records.ownShip.ownPosition.lat == ownAt.lat &&
                   p.context.records.ownShip.ownPosition.lon == ownAt.lon;
        }, 10)) << "the own ship of the recorded minute";
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(button->isChecked());

        button->click();
        Settle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(replayButton->isChecked());
        EXPECT_FALSE(p.context.reports->Replaying());
        EXPECT_FALSE(replay->isVisible());
    });
}

}  // namespace
