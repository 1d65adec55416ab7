// The "Boat/TGT" page's changes in the running program: stored in the
// settings block and the main settings file, the active range applied to
// the target table at once, sleeping AIS targets beyond both ranges aged
// out, and the choices read back as the page shows them.

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "mainwindow/commands/mouse_hint_panel.h"
#include "mainwindow/commands/position_offset_panel.h"
#include "mainwindow/commands/setup_page.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "platform/sound/sound_sink.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "tests/programs/pelvo3/running_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/frame/program_setup_page.h"
#include "programs/pelvo3/targets/program_target_page.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/position_store.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/target_types.h"
#include "support/installed_databases_stand_in.h"
#include "support/temp_dir.h"

using namespace pelvo3;

using namespace mainwindow;

namespace {

TEST(ProgramTargetPage, RangesActOnTheTargetTableAndAreStored) {
    ProgramContext context = MakeProgramContext();
    for (shell::Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    sensors::OwnShipState& ship = context.records.ownShip;
    const GeoPoint own{deg2nrm(10.0), deg2nrm(59.0)};
    ship.ownPosition = {own.lon, own.lat};
    // A sleeping class-A target 8 NM north, one 2 NM north activated by hand.
    auto place = [&](int slot, double nm, bool locked) {
        shell::Arpa_typ& t = context.records.targets[static_cast<std::size_t>(slot)];
        GeoPoint at;
        RL_DirPosComputation(own, &at, 0.0, nm);
        t.slotInUse = 211000000 + slot;
        t.kind = 4;
        t.lon = at.lon;
        t.lat = at.lat;
        t.range = static_cast<float>(nm);
        t.active = 1;
        t.activeLocked = locked ? 1 : 0;
        t.ageSeconds = 5;
        return &t;
    };
    shell::Arpa_typ* far = place(600, 8.0, false);
    shell::Arpa_typ* near = place(601, 2.0, true);

    TargetPageValues v = TargetPageFromSettings(context);
    v.aisRange = 2;   // 6 NM
    v.aisActive = 5;  // 10 NM: the far target is inside the active range
    ApplyTargetPage(context, v, TargetChoice::kActiveRange);
    EXPECT_EQ(context.records.settings.aisRangeNm, 6);
    EXPECT_EQ(context.records.settingsFile.targets.activeAisRangeNm, 10);
    EXPECT_EQ(far->ageSeconds, 5);
    EXPECT_EQ(far->active, 1);

    v.aisActive = 3;  // 3 NM: the far target sleeps beyond both ranges
    ApplyTargetPage(context, v, TargetChoice::kActiveRange);
    EXPECT_EQ(far->ageSeconds, 600);
    EXPECT_EQ(far->active, 0);
    EXPECT_EQ(near->active, 1);  // activated by hand: the range leaves it

    v.aisActive = 0;  // "off"
    v.aisTrack = 12;  // 12 h.(6m)
    v.cpaPos = 2;     // all active
    v.relativeCog = true;
    ApplyTargetPage(context, v, TargetChoice::kOther);
    EXPECT_EQ(context.records.settings.aisTrack, 12);
    EXPECT_EQ(context.records.settings.aisTrackDel, 5);
    EXPECT_EQ(context.records.settings.aisShowCpa, 1);
    EXPECT_TRUE(context.records.settingsFile.targets.targets_cpa_pos_all);
    EXPECT_TRUE(context.records.settingsFile.targets.targets_show_relcrs);
    EXPECT_EQ(TargetPageFromSettings(context), v);
}

TEST(ProgramTargetPage, LostTargetRangeStoredWithItsIndex) {
    ProgramContext context = MakeProgramContext();
    shell::SettingsRecord& b = context.records.settings;
    TargetPageValues v = TargetPageFromSettings(context);
    // item -> range in NM, as the list shows it
    const int ranges[][2] = {{0, 0}, {1, 1}, {3, 3}, {4, 5}, {5, 10}};
    for (const auto& [item, nm] : ranges) {
        v.aisLost = item;
        ApplyTargetPage(context, v, TargetChoice::kLostRange);
        EXPECT_EQ(b.aisLost, item);
        EXPECT_EQ(b.aisLostTime, nm) << "item " << item;
        EXPECT_EQ(TargetPageFromSettings(context).aisLost, item);
    }

    // At start the restored item sets the range; a damaged item reads as the
    // nearest one in the list.
    const int restored[][3] = {{4, 5, 4}, {2, 2, 2}, {17, 10, 5}, {-3, 0, 0}};
    for (const auto& [stored, nm, item] : restored) {
        b.aisLost = static_cast<int16_t>(stored);
        b.aisLostTime = 77;
        ApplyRestoredTargetSettings(context);
        EXPECT_EQ(b.aisLostTime, nm) << "stored " << stored;
        EXPECT_EQ(b.aisLost, item) << "stored " << stored;
    }
}

// At start-up the restored list items act as the mariner's choice: the
// values that follow from them, the notices of hidden targets and the
// sleeping targets beyond both ranges.
TEST(ProgramTargetPage, RestoredItemsActAsAChoiceAtStart) {
    shell::SettingsBlock = shell::SettingsRecord{};
    ProgramContext context = MakeProgramContext();
    testsupport::RunningAlerts running(context);
    ProgramAlerts& alerts = running.alerts;
    for (shell::Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    const GeoPoint own{deg2nrm(10.0), deg2nrm(59.0)};
    context.records.ownShip.ownPosition = {own.lon, own.lat};
    shell::Arpa_typ& far = context.records.targets[700];
    GeoPoint at;
    RL_DirPosComputation(own, &at, 0.0, 8.0);
    far.slotInUse = 211000700;
    far.kind = 4;
    far.lon = at.lon;
    far.lat = at.lat;
    far.range = 8.0f;
    far.ageSeconds = 5;

    shell::SettingsRecord& b = context.records.settings;
    // Items as a settings file holds them; the values beside them are stale.
    b.aisRange = 2;     // 6 NM
    b.aisRangeNm = 77;
    b.aisActive = 3;    // 3 NM
    b.aisHideB = 1;
    b.aisTrack = 12;    // 12 h.(6m)
    b.aisTrackDel = 0;
    b.safeFwd = 8;      // 5 min.
    b.safeFwdValue = 7;
    b.safeSector = 40;  // beyond the list
    b.boatVector = 99;
    b.boatVectorMinutes = 77;
    ApplyRestoredSettings(context);

    EXPECT_EQ(b.aisRangeNm, 6);
    EXPECT_EQ(context.records.settingsFile.targets.activeAisRangeNm, 3);
    EXPECT_EQ(b.aisTrackDel, 5);
    EXPECT_EQ(b.safeFwdValue, 300);
    EXPECT_EQ(b.safeSector, 11);
    EXPECT_EQ(b.boatVector, 12);
    EXPECT_EQ(b.boatVectorMinutes, 30);
    EXPECT_EQ(far.ageSeconds, 600);  // sleeping beyond both ranges
    const auto notice = [&](int code) -> std::string {
        for (const alerts::TAlarm& a : alerts.manager()->Alerts())
            if (a.code == code && a.active) return a.text;
        return "";
    };
    EXPECT_NE(notice(1028).find("DIST above 6 NM"), std::string::npos) << notice(1028);
    EXPECT_NE(notice(1029).find("DIST above 3 NM"), std::string::npos) << notice(1029);

    // "no limit" and the class-B filter off: both notices go.
    b.aisRange = 8;
    b.aisHideB = 0;
    ApplyRestoredSettings(context);
    EXPECT_EQ(notice(1028), "");
    EXPECT_EQ(notice(1029), "");
    alerts.Stop();
}

}  // namespace

namespace {

TEST(ProgramSetupPage, DraughtVolumeAndSwitchesStored) {
    ProgramContext context = MakeProgramContext();
    shell::SettingsRecord& s = context.records.settings;
    s.draught = 90;
    s.safety = 10;
    s.safetyDepth = 10;
    s.soundMinValue = 10000;
    s.soundMaxValue = 50000;
    s.alarmVolume = 30000;
    SetupPageValues v = SetupPageFromSettings(context);
    EXPECT_EQ(v.alarmPosition, 2);
    v.draughtDm = 124;
    v.safetyContour = 13;
    ApplySetupPage(context, v, SetupChoice::kDraught);
    EXPECT_EQ(+s.draught, 124);
    EXPECT_EQ(+s.safety, 13);
    EXPECT_EQ(+s.safetyDepth, 13);
    v.alarmPosition = 4;
    ApplySetupPage(context, v, SetupChoice::kAlarmVolume);
    EXPECT_EQ(+s.alarmVolume, 50000);
    v.wheelZoom = true;
    ApplySetupPage(context, v, SetupChoice::kSwitches);
    EXPECT_EQ(+s.wheelZoom, 1);
    EXPECT_EQ(SetupPageFromSettings(context), v);
}

// The three alert switches of the page are the settings' and reach the
// running alert manager at once.
TEST(ProgramSetupPage, AlertSwitchesReachTheManager) {
    ProgramContext context = MakeProgramContext();
    settingsfile::SettingsFileValues& f = context.records.settingsFile;
    f.mainWindow.warning_special = true;
    f.mainWindow.warning_navhazards = false;
    f.mainWindow.warning_repeat_60s = true;
    testsupport::RunningAlerts running(context);
    ProgramAlerts& alerts = running.alerts;
    ASSERT_NE(alerts.manager(), nullptr);
    SetupPageValues v = SetupPageFromSettings(context);
    EXPECT_TRUE(v.warnSpecialAreas);
    EXPECT_FALSE(v.warnNavHazards);
    EXPECT_TRUE(v.warnRepeat60s);
    v.warnSpecialAreas = false;
    v.warnNavHazards = true;
    v.warnRepeat60s = false;
    ApplySetupPage(context, v, SetupChoice::kAlertWarnings);
    EXPECT_FALSE(f.mainWindow.warning_special);
    EXPECT_TRUE(f.mainWindow.warning_navhazards);
    EXPECT_FALSE(f.mainWindow.warning_repeat_60s);
    EXPECT_FALSE(alerts.manager()->areaAlertAsWarning);
    EXPECT_TRUE(alerts.manager()->hazardAlertAsWarning);
    EXPECT_EQ(SetupPageFromSettings(context), v);
    context.alerts = nullptr;
    alerts.Stop();
}

}  // namespace

namespace {

TEST(ProgramSetupPage, LoadChartsOpensTheLoaderAndShutsTheChartWindowsWhileItShows) {
    ProgramContext context = MakeProgramContext();
    bool showing = false;
    int shown = 0;
    ChartLoaderLink loader;
    loader.showing = [&] { return showing; };
    loader.show = [&] {
        ++shown;
        showing = true;
        return true;
    };

    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kLoadCharts));  // no loader in this program
    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kChartCatalogue, loader));  // not registered here
    EXPECT_TRUE(OpenSetupMenuWindow(context, SetupMenuEntry::kLoadCharts, loader));
    EXPECT_EQ(shown, 1);
    // While the loader shows, the chart windows stay shut without a notice.
    for (SetupMenuEntry entry : {SetupMenuEntry::kChartCatalogue, SetupMenuEntry::kManualUpdates,
                                 SetupMenuEntry::kChartUpdates, SetupMenuEntry::kEncStatus})
        EXPECT_TRUE(OpenSetupMenuWindow(context, entry, loader));
    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kInt1, loader));  // not a chart window
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// The Setup page in the running program: "Nav. position offset" shows the
// offset panel, whose offset reaches the own ship's fixes only while it
// shows; the auxiliary menu toggles the status bits; the radar selection
// is refused outside service mode.
class ProgramSetupMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell::SettingsBlock = shell::SettingsRecord{};
        sensors::ResetOwnShipState();
        context_.windows = &windows_;
        pages_.notice = [this](const std::string& caption, const std::string& text) {
            notices_.push_back(caption + ": " + text);
        };
        auto* central = new QWidget;
        central->setObjectName("MainPanel");
        auto* column = new QVBoxLayout(central);
        auto* gps = new QWidget(central);
        gps->setObjectName("GpsPanel");
        column->addWidget(gps);
        window_.setCentralWidget(central);
        pages_.Start(folder_.path());
        pages_.ConnectMainWindow(window_);
        window_.show();
        ASSERT_TRUE(pages_.OpenWindow("settings"));
        page_ = windows_.Find("ToolDlg")->findChild<SetupPage*>("TabSetup");
        ASSERT_NE(page_, nullptr);
    }
    void TearDown() override {
        pages_.Stop();
        windows_.CloseAll();
        sensors::navPositionOffset = {};
    }
    template <class W>
    W* Control(const char* name) {
        return page_->findChild<W*>(name);
    }

    testsupport::TempDir folder_;
    ProgramContext context_ = MakeProgramContext();
    WindowRegistry windows_;
    ProgramNetwork network_{context_};
    ProgramSettingsPages pages_{context_, network_};
    QMainWindow window_;
    SetupPage* page_ = nullptr;
    std::vector<std::string> notices_;
};

TEST_F(ProgramSetupMenusTest, PositionOffsetActsOnlyWhileItsPanelShows) {
    auto* button = Control<QPushButton>("btnPosOffset");
    ASSERT_NE(button, nullptr);
    PositionOffsetPanel* panel = pages_.OffsetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(pages_.PositionOffsetShown());

    button->click();
    EXPECT_TRUE(pages_.PositionOffsetShown());
    EXPECT_TRUE(button->isChecked());
    for (int i = 0; i < 10; ++i) panel->Step(true, false);
    panel->Step(false, true);
    EXPECT_EQ(panel->findChild<QLineEdit*>("mePosOffsN")->text(), "0.010' S");
    EXPECT_EQ(panel->findChild<QLineEdit*>("mePosOffsE")->text(), "0.001' E");
    const sensors::NavPositionOffset& applied = sensors::navPositionOffset;
    EXPECT_NEAR(applied.latitude, -0.010 / 60.0, 1e-12);
    EXPECT_NEAR(applied.longitude, 0.001 / 60.0, 1e-12);

    // A typed offset; a letter of the other edit's pair changes nothing.
    auto* north = panel->findChild<QLineEdit*>("mePosOffsN");
    north->setText("0.250' N");
    emit north->textEdited(north->text());
    EXPECT_NEAR(applied.latitude, 0.25 / 60.0, 1e-12);
    north->setText("0.300' E");
    emit north->textEdited(north->text());
    EXPECT_NEAR(applied.latitude, 0.25 / 60.0, 1e-12);
    EXPECT_NEAR(applied.longitude, 0.001 / 60.0, 1e-12);

    // Hidden, the fixes are taken as reported; shown again, the offset is back.
    button->click();
    EXPECT_FALSE(pages_.PositionOffsetShown());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(applied.latitude, 0.0);
    EXPECT_EQ(applied.longitude, 0.0);
    panel->show();  // shown from elsewhere: the button follows
    EXPECT_TRUE(button->isChecked());
    EXPECT_NEAR(applied.latitude, 0.25 / 60.0, 1e-12);
}

TEST_F(ProgramSetupMenusTest, AuxiliaryMenuAndRadarSelection) {
    auto* aux = Control<QComboBox>("cmbAux");
    ASSERT_NE(aux, nullptr);
    uint32_t& word = context_.records.ownShip.conningStatusWord;
    word = 0x10;  // a conning display bit stays as it is
    emit aux->activated(static_cast<int>(AuxMenuEntry::kStatusBit0));
    EXPECT_EQ(word, 0x11u);
    emit aux->activated(static_cast<int>(AuxMenuEntry::kStatusBit1));
    emit aux->activated(static_cast<int>(AuxMenuEntry::kStatusBit0));
    EXPECT_EQ(word, 0x12u);
    EXPECT_EQ(aux->currentIndex(), 0);  // back to the title
    EXPECT_EQ(aux->count(), 5);         // no function keys without service mode and a panel

    auto* setup = Control<QComboBox>("cmbSetup");
    emit setup->activated(static_cast<int>(SetupMenuEntry::kRadar));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], "Note !: Option only allowed in Servicemode!");
    // In service mode it is allowed; this station has no radar selection window.
    folder_.write("ordan.xxx", "");
    emit setup->activated(static_cast<int>(SetupMenuEntry::kRadar));
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_NE(notices_[1].find("not available"), std::string::npos) << notices_[1];
}

// The auxiliary menu's function keys (offered in service mode with a
// keypad or function keyboard) open the assignment panel, whose choice is
// stored at once; "Export DB Status" has the chart kernel write the
// installed databases' status below the program folder behind its wait
// dialog, ignores a second request meanwhile and tells a failure.
TEST_F(ProgramSetupMenusTest, FunctionKeysPanelAndStatusExport) {
    settingsfile::ProgramFileValues& program = context_.records.settingsFile.program;
    program.enable_keypad = true;
    EXPECT_FALSE(FunctionKeysOffered(context_, folder_.path())) << "not outside service mode";
    folder_.write("ordan.xxx", "");
    EXPECT_TRUE(FunctionKeysOffered(context_, folder_.path()));
    program.enable_keypad = false;
    EXPECT_FALSE(FunctionKeysOffered(context_, folder_.path())) << "not without a panel";

    shell::SettingsRecord& s = context_.records.settings;
    s.f1Sel = 4;
    s.f2Sel = 19;
    auto* aux = Control<QComboBox>("cmbAux");
    emit aux->activated(static_cast<int>(AuxMenuEntry::kFunctionKeys));
    FunctionKeyPanel* keys = pages_.KeysPanel();
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->isHidden());
    EXPECT_TRUE(keys->F1Selected());
    auto* actions = keys->findChild<QComboBox*>("cbF1F2");
    EXPECT_EQ(actions->currentIndex(), 4);
    keys->findChild<QRadioButton*>("rbF2")->click();
    EXPECT_EQ(actions->currentIndex(), 19);
    emit actions->activated(20);
    EXPECT_EQ(s.f2Sel, 20);
    EXPECT_EQ(s.f1Sel, 4);

    const std::filesystem::path file = folder_.path() / "Data" / "DBstatus.dix";
    chartkernel::SetChartArea((folder_.path() / "Charts").string());
    chartkernel::ComPtr<chartkernel::IInstalledDatabases> installed;
    ASSERT_EQ(chartkernel::CreateInstance(chartkernel::CLSID_InstalledDatabases, &installed), chartkernel::S_OK);
    ASSERT_EQ(installed->Create("Harbour"), chartkernel::S_OK);
    manualupdate::ui::DbStatusExportDialog* dialog = pages_.ExportDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> failures;
    dialog->failed = [&failures](const std::string& text) { failures.push_back(text); };
    emit aux->activated(static_cast<int>(AuxMenuEntry::kExportDbStatus));
    EXPECT_TRUE(dialog->Running());
    dialog->WaitExported();
    EXPECT_FALSE(dialog->Running());
    EXPECT_NE(testsupport::TempDir::read(file).find("\nDatabase: Harbour\nCells: 0\n"), std::string::npos);
    chartkernel::SetChartArea("");

    {
        // A kernel that fails, held until both requests are in.
        testsupport::StandInForInstalledDatabases failing;
        testsupport::InstalledDatabasesStandIn::release = false;
        emit aux->activated(static_cast<int>(AuxMenuEntry::kExportDbStatus));
        emit aux->activated(static_cast<int>(AuxMenuEntry::kExportDbStatus));
        testsupport::InstalledDatabasesStandIn::release = true;
        dialog->WaitExported();
        EXPECT_EQ(testsupport::InstalledDatabasesStandIn::exports, 1) << "the second request is ignored";
    }
    EXPECT_EQ(failures, std::vector<std::string>{"Database Status Export failed! (HR=0x80004005)"});
    EXPECT_FALSE(dialog->Running());
    EXPECT_TRUE(notices_.empty());
}

}  // namespace


namespace {

// The Data page's limited area: the mariner is asked, the chart's area tool
// is armed, and the request waits for the area; delete stays armed for the
// next area, another function gives the pending area up.
TEST_F(ProgramSetupMenusTest, LimitedAreaWaitsForTheAreaDrawnOnTheChart) {
    bool armed = false;
    int asked = 0;
    std::string question;
    pages_.armAreaSelect = [&](bool on) { armed = on; };
    pages_.askOkCancel = [&](const std::string& caption, const std::string& text) {
        ++asked;
        question = text;
        return caption == "Area";
    };
    // The question is the language's text; the hint panel tells the buttons
    // while the help hints are on.
    pages_.auxText = [](int number) { return number == 8 ? std::string("Draw the area\nwith two clicks") : "!"; };
    context_.records.settings.hints = 1;
    MouseHintPanel* hint = pages_.HintPanel();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->objectName(), "pnBrgHint");
    DataRequest remove;
    remove.function = datatransfer::kDelete;
    remove.kinds = {true, true, true, true};
    EXPECT_FALSE(pages_.Execute(remove));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(question, "Draw the area\nwith two clicks");
    EXPECT_TRUE(armed);
    EXPECT_TRUE(pages_.AreaPending());
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->CentreText(), "Pan");
    EXPECT_EQ(hint->RightText(), "Cancel");
    EXPECT_FALSE(pages_.Execute(remove));  // pressed again: nothing more is asked, the hint goes
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hint->isHidden());
    pages_.AreaDrawn({36000000, 36100000, 6000000, 6100000});
    EXPECT_TRUE(pages_.AreaPending());  // delete waits for the next area
    EXPECT_TRUE(armed);

    DataRequest copyOut;
    copyOut.function = datatransfer::kCopyOut;
    copyOut.selectionMask = 4;
    pages_.askOkCancel = [&](const std::string&, const std::string&) { return false; };  // cancelled
    EXPECT_FALSE(pages_.Execute(copyOut));
    EXPECT_FALSE(pages_.AreaPending());
    EXPECT_FALSE(armed);

    // Without a language text of its own the question still says what to do;
    // without help hints no hint panel.
    pages_.auxText = [](int) { return std::string("!"); };
    context_.records.settings.hints = 0;
    pages_.askOkCancel = [&](const std::string&, const std::string& text) {
        question = text;
        return true;
    };
    EXPECT_FALSE(pages_.Execute(remove));
    EXPECT_NE(question.find("area"), std::string::npos) << question;
    EXPECT_TRUE(hint->isHidden());
}

// A look-ahead chosen on the Safety page sets the second chart view's zoom
// step from its table; other changes on the page leave the step alone.
TEST(ProgramSafetyPage, LookAheadSetsTheSecondViewZoomStep) {
    shell::SettingsBlock = shell::SettingsRecord{};
    ProgramContext context = MakeProgramContext();
    ProgramViewGroups groups(context);
    ProgramDisplay display(context, groups);
    context.display = &display;
    SafetyValues values;
    for (const auto& [index, step] : {std::pair{9, 9}, {13, 12}, {0, 3}, {6, 7}}) {
        values.lookAheadIndex = index;
        ApplySafetyPage(context, values);
        EXPECT_EQ(display.Zoom().MiniZoomStep, step) << "look-ahead item " << index;
    }
    display.Zoom().MiniZoomStep = 15;  // zoomed since
    values.sectorIndex = 4;
    ApplySafetyPage(context, values);
    EXPECT_EQ(display.Zoom().MiniZoomStep, 15);
    context.display = nullptr;
}

}  // namespace

namespace {

// The Setup page's alarm volume: position 2 of 0..4 over the mixer range
// 10000..50000 is 30000 on the output and a beep at it, and the monitor's
// buzzer level 5; without the alarm sound on the computer the output volume
// stays.
TEST_F(ProgramSetupMenusTest, AlarmVolumeReachesTheOutputVolume) {
    testsupport::RunningAlerts alerts(context_);
    context_.records.settings.soundMinValue = 10000;
    context_.records.settings.soundMaxValue = 50000;
    context_.records.settings.alarmSoundPc = 1;
    auto* volume = Control<QSlider>("tbAlarmVolume");
    ASSERT_NE(volume, nullptr);
    const uint64_t beepsBefore = alerts.sound.playCount();
    volume->setValue(2);
    EXPECT_EQ(int{context_.records.settings.alarmVolume}, 30000);  // a packed field: read by value
    ASSERT_FALSE(alerts.mixer.requests().empty());
    EXPECT_EQ(alerts.mixer.requests().back().values.front(), 30000u);
    EXPECT_EQ(alerts.sound.playCount(), beepsBefore + 1);
    EXPECT_EQ(alerts.alerts.buzzerLevel(), 5);

    context_.records.settings.alarmSoundPc = 0;
    const std::size_t requests = alerts.mixer.requests().size();
    volume->setValue(4);
    EXPECT_EQ(int{context_.records.settings.alarmVolume}, 50000);
    EXPECT_EQ(alerts.mixer.requests().size(), requests);
    EXPECT_EQ(alerts.alerts.buzzerLevel(), 7);
}

}  // namespace

namespace {

// Typed draught and wheel-over: the draught in metres to whole decimetres
// rounded down, either decimal separator; the wheel-over in hundredths of a
// mile, dashes alone switching it off.
TEST_F(ProgramSetupMenusTest, TypedDraughtAndWheelOverReachTheSettings) {
    auto* draught = Control<QLineEdit>("edDraught");
    ASSERT_NE(draught, nullptr);
    draught->setText("9,57");
    emit draught->editingFinished();
    EXPECT_EQ(context_.records.settings.draught, 95);

    QWidget* tool = windows_.Find("ToolDlg");
    ASSERT_NE(tool, nullptr);
    auto* wheel = tool->findChild<QLineEdit*>("edWheelover");
    auto* spin = tool->findChild<QSpinBox*>("udWheelover");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(spin, nullptr);
    for (const auto& [typed, hundredths] : {std::pair{"0,25 m.", 25}, {"0.257", 25}, {"3", 100}, {" - ", -1}}) {
        emit wheel->textEdited(QString::fromLatin1(typed));
        EXPECT_EQ(spin->value(), hundredths) << typed;
        EXPECT_EQ(context_.records.settings.wolDist, hundredths) << typed;
    }
}

}  // namespace

namespace {

// The sentence readers take the settings as the pages leave them: a draught
// typed on the Setup page moves the next depth, and the wheel-over a type 2
// autopilot reports in track mode is the one route monitoring works with.
class SettingsReachTheReaders : public ProgramSetupMenusTest {
protected:
    void SetUp() override {
        ProgramSetupMenusTest::SetUp();
        sensors::ResetSensorSources();
        sensors::ResetAssemblers();
        sensors::ResetSentenceHandlers();
        sensors::InstallOwnShipHandlers();
    }
    void TearDown() override {
        sensors::ResetSentenceHandlers();
        sensors::ResetSensorSources();
        sensors::inputFlags.startupCompleted = false;
        ProgramSetupMenusTest::TearDown();
    }
    static void Feed(int slot, std::string body) {
        sensors::AppendNmeaChecksum(body);
        sensors::ParseInputBytes(slot, -1, body.data(), static_cast<int>(body.size()));
    }
};

TEST_F(SettingsReachTheReaders, TheDraughtTypedOnTheSetupPageMovesTheNextDepth) {
    sensors::sensorSources[sensors::kFnDepth].port = 1;
    sensors::sensorSources[sensors::kFnDepth].kind = 31;  // DBT
    auto* draught = Control<QLineEdit>("edDraught");
    ASSERT_NE(draught, nullptr);
    for (const auto& [typed, depth] : {std::pair{"5,0", 20.0f}, {"7.5 m", 22.5f}}) {
        draught->setText(QString::fromLatin1(typed));
        emit draught->editingFinished();
        Feed(0, "$SDDBT,,f,15.0,M,,F");
        EXPECT_FLOAT_EQ(sensors::ownShip.depth, depth) << typed;
    }
}

TEST_F(SettingsReachTheReaders, TheAutopilotsWheelOverReachesRouteMonitoring) {
    ProgramRouteMonitor monitor(context_);
    QWidget* tool = windows_.Find("ToolDlg");
    ASSERT_NE(tool, nullptr);
    auto* spin = tool->findChild<QSpinBox*>("udWheelover");
    ASSERT_NE(spin, nullptr);
    spin->setValue(30);
    EXPECT_EQ(monitor.Settings().wheelOverDistance, 30);

    context_.records.settings.tcApType = 2;
    sensors::sensorSources[sensors::kFnTrackControl].port = 5;
    sensors::inputFlags.startupCompleted = true;
    sensors::routeMonitorLink = sensors::RouteMonitorLink{};
    // Track mode, 2000 m to the wheel-over: (2000 - 0) x 0.054 = 108.
    Feed(4, std::string("$PANZSTA,A,T,0,0,0,A,0,") + context_.records.settingsFile.trackControl.tc_ap_authorisation + ",2000");
    ASSERT_EQ(sensors::ownShip.autopilotMode, 'T');
    EXPECT_EQ(monitor.Settings().wheelOverDistance, 108);
}

}  // namespace
