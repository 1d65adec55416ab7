// The target dialog over a target table, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

#include "interaction/ui/target_dialog.h"
#include "platform/geodesy/geodesy.h"

namespace interaction::ui::test {
namespace {

QString TargetDialogPicture(const char* name) {
    QString dir = qEnvironmentVariable("PELVO_TEST_PNG_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + "/" + name;
}

struct TargetDialogTest : ::testing::Test {
    TargetDialogTest() : table(shell::kTargetSlots) {
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
        shell::Arpa_typ& ais = table[7];
        ais.slotInUse = 257123000;
        ais.kind = 4;
        ais.ais.mmsi = 257123000;
        std::snprintf(ais.name, sizeof ais.name, "NORDIC STAR");
        std::snprintf(ais.ais.stat.callSign, sizeof ais.ais.stat.callSign, "LAXY4");
        std::snprintf(ais.ais.stat.destination, sizeof ais.ais.stat.destination, "BERGEN");
        ais.lat = deg2nrm(60 + 24.5 / 60);
        ais.lon = deg2nrm(5 + 18.25 / 60);
        ais.course = 123.4f;
        ais.speed = 11.2f;
        ais.ais.heading = 1250;
        ais.range = 2.345f;
        ais.bearing = 45.0f;
        ais.cpa = 0.42f;
        ais.tcpa = 12.5f;
        shell::Arpa_typ& radar = table[9];
        radar.slotInUse = 1012;
        radar.kind = 0;
        radar.cpa = 1023;
        radar.tcpa = 1023;
        radar.storedTrackCount = 6;
        hooks.saveTrack = [this](int slot) { return saved.push_back(slot), true; };
        hooks.removeTarget = [this](int slot) { table[static_cast<std::size_t>(slot)].slotInUse = -1; };
        hooks.showOwnShip = [this] {
            state.selectedTarget = targets::kOwnShipSelection;
            dialog->ShowTarget();
        };
        hooks.changed = [this] { ++changes; };
        dialog = std::make_unique<TargetDialog>(table, state, hooks);
    }
    std::vector<shell::Arpa_typ> table;
    targets::TargetDialogState state;
    TargetDialog::Hooks hooks;
    std::unique_ptr<TargetDialog> dialog;
    std::vector<int> saved;
    int changes = 0;
};

TEST_F(TargetDialogTest, ShowsTheSelectedAisTargetAndRefreshesItsValues) {
    state.selectedTarget = 7;
    dialog->ShowTarget();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->idField()->text(), "AIS target");
    EXPECT_EQ(dialog->Value("Name"), "NORDIC STAR");
    EXPECT_EQ(dialog->Value("MMSI"), "257123000");
    EXPECT_EQ(dialog->Value("Call sign"), "LAXY4");
    EXPECT_EQ(dialog->Value("Latitude"), QString::fromLatin1(" 60\xB0 24.500' N"));
    EXPECT_EQ(dialog->Value("Longitude"), QString::fromLatin1("005\xB0 18.250' E"));
    EXPECT_EQ(dialog->Value("COG"), QString::fromLatin1("123.4\xB0"));
    EXPECT_EQ(dialog->Value("Heading"), QString::fromLatin1("125\xB0"));
    EXPECT_EQ(dialog->Value("CPA"), "0.42 NM");
    EXPECT_EQ(dialog->Value("TCPA"), "12.5 min");
    EXPECT_EQ(dialog->Value("Destination"), "BERGEN");
    EXPECT_FALSE(dialog->saveButton()->isEnabled());  // an AIS target has no radar history
    EXPECT_TRUE(dialog->grab().save(TargetDialogPicture("target_dialog.png")));
    table[7].cpa = 0.1f;
    dialog->Update();
    EXPECT_EQ(dialog->Value("CPA"), "0.10 NM");
    // Activated by hand: the range rule leaves it active.
    dialog->activeBox()->setChecked(true);
    EXPECT_EQ(table[7].active, 1);
    EXPECT_EQ(table[7].activeLocked, 1);
    dialog->cpaBox()->setChecked(true);
    EXPECT_TRUE(dialog->CpaShown());
    EXPECT_GE(changes, 3);
}

TEST_F(TargetDialogTest, RadarTargetsKeepTheirHistoryAndCanBeRemoved) {
    state.selectedTarget = 9;
    dialog->ShowTarget();
    EXPECT_EQ(dialog->idField()->text(), "Radar 1 target 12");
    EXPECT_EQ(dialog->Value("CPA"), "---");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    dialog->saveButton()->click();
    EXPECT_EQ(saved, std::vector<int>{9});
    dialog->deleteButton()->click();
    EXPECT_EQ(table[9].slotInUse, -1);
    EXPECT_FALSE(dialog->isVisible());
    // A target gone from the table shows nothing, and nothing acts on it.
    dialog->ShowTarget();
    EXPECT_EQ(dialog->idField()->text(), "");
    EXPECT_FALSE(dialog->activeBox()->isEnabled());
}

TEST_F(TargetDialogTest, OwnShipAndTheSafetyMessagePage) {
    state.selectedTarget = 7;
    dialog->ShowTarget();
    dialog->findChild<QPushButton*>("btnOwn")->click();
    EXPECT_EQ(state.selectedTarget, targets::kOwnShipSelection);
    EXPECT_EQ(dialog->idField()->text(), "Own ship");
    EXPECT_FALSE(dialog->activeBox()->isEnabled());
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());

    state.AddTextMessage(7, "13.12.2026 10:00  257123000 Ad.Safe", "ICE IN FAIRWAY");
    state.AddTextMessage(7, "13.12.2026 10:05  257123000 Bd.Safe", "BUOY OFF STATION");
    dialog->ShowMessages(true);
    EXPECT_TRUE(dialog->messageButton()->isChecked());
    EXPECT_EQ(dialog->messageList()->count(), 2);
    EXPECT_EQ(dialog->messageText()->toPlainText(), "BUOY OFF STATION");
    EXPECT_FALSE(state.HasUnreadMessage());
    dialog->messageList()->setCurrentIndex(0);
    EXPECT_EQ(dialog->messageText()->toPlainText(), "ICE IN FAIRWAY");
    QCoreApplication::processEvents();  // rows added while shown appear with the next events
    EXPECT_TRUE(dialog->grab().save(TargetDialogPicture("target_dialog_messages.png")));
}

}  // namespace
}  // namespace interaction::ui::test
