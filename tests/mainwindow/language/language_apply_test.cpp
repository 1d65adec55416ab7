// Applying a language file to windows without widgets: fallbacks, twins,
// rebuilt lists, keys chosen by state, line breaks and the message texts.

#include <gtest/gtest.h>

#include "mainwindow/language/language.h"
#include "mainwindow/language/language_apply.h"
#include "platform/win/ini_file.h"
#include "support/temp_dir.h"
#include "tests/mainwindow/language/fake_text_targets.h"

namespace {

using language::LanguageHooks;
using language::LanguageInputs;
using language::LngTextTable;
using language::TextKind;

struct Applied {
    FakeTextTargets targets;
    LngTextTable texts;
    std::vector<std::string> notices;
    std::vector<std::string> refreshed;
    int languageChanged = 0;
};

class LanguageApply : public ::testing::Test {
protected:
    // Applies `content` as a language file (no file when null).
    void Apply(const char* content, LanguageInputs inputs = {}) {
        const auto file = content ? dir.write("test.lng", content) : dir.file("missing.lng");
        const win::IniFile ini(file);
        LanguageHooks hooks;
        hooks.noticeText = [this](int n, const std::string& text, const std::string& hint) {
            out.notices.push_back(std::to_string(n) + "=" + text + (hint.empty() ? "" : "?"));
        };
        hooks.refreshWindow = [this](std::string_view w) { out.refreshed.emplace_back(w); };
        hooks.languageChanged = [this] { ++out.languageChanged; };
        language::ApplyLanguageFile(ini, out.targets, inputs, hooks, out.texts);
    }
    std::vector<std::string> Items(std::string_view window, std::string_view list) const {
        const auto* l = out.targets.FindList(window, list);
        return l ? l->items : std::vector<std::string>{"<none>"};
    }
    int Selected(std::string_view window, std::string_view list) const {
        return out.targets.SelectedIndex(window, list);
    }

    testsupport::TempDir dir;
    Applied out;
};

TEST_F(LanguageApply, MissingKeysKeepTextsAndRebuiltListsShowBangs) {
    out.targets.Put("", "ExitBtn", TextKind::kHint, "Exit");
    out.targets.Put("", "ExitBtn2", TextKind::kHint, "old twin");
    out.targets.Put("", "TabAis", TextKind::kCaption, "AIS");
    out.targets.Put("", "btnLiList", TextKind::kHint, "Line list");  // a "!" hint
    for (const char* list : {"cmbSetup", "cmbAux", "cbLogHr", "F1Text"}) out.targets.AddList("", list, {"x"}, 0);
    Apply(nullptr);

    EXPECT_EQ(out.targets.Text("", "ExitBtn", TextKind::kHint), "Exit");
    EXPECT_EQ(out.targets.Text("", "ExitBtn2", TextKind::kHint), "Exit");  // the twin copies the first
    EXPECT_EQ(out.targets.Text("", "TabAis", TextKind::kCaption), "AIS");
    EXPECT_EQ(out.targets.Text("", "btnLiList", TextKind::kHint), "!");
    EXPECT_EQ(Items("", "cmbSetup"),
              (std::vector<std::string>{"!", "!", "Load Charts", "!", "!", "ENC update status", "!", "!", "!"}));
    EXPECT_EQ(Selected("", "cmbSetup"), 0);
    EXPECT_EQ(Items("", "cmbAux"), (std::vector<std::string>{"!", "!", "!", "!", "Export DB Status"}));
    ASSERT_EQ(Items("", "cbLogHr").size(), 24u);
    EXPECT_EQ(Items("", "cbLogHr")[23], "23:00");
    EXPECT_EQ(Selected("", "cbLogHr"), 0);
    EXPECT_EQ(Items("", "F1Text"), std::vector<std::string>(42, "!"));
    EXPECT_EQ(out.targets.height("F1Panel"), 697);

    // Message texts: "!" or their English text; notices their English text.
    EXPECT_EQ(out.texts.Get("AuxText", 9), "!");
    EXPECT_EQ(out.texts.Get("AuxText", 40), "The route has been saved as");
    EXPECT_EQ(out.texts.Get("ListDlg", "10b"), "map center");
    EXPECT_EQ(out.texts.Get("OrdanSync", 3), "Update now");
    ASSERT_EQ(out.notices.size(), 11u);
    EXPECT_EQ(out.notices[0], "1=No ENC available");
    EXPECT_EQ(out.notices[4], "8=Overlap");
    EXPECT_EQ(out.notices[5], "7=Non-ENC data");
    EXPECT_EQ(out.languageChanged, 1);
}

TEST_F(LanguageApply, KeysReachTheirTargetsTwinsAndNoticeNumbers) {
    out.targets.Put("", "ExitBtn", TextKind::kHint, "Exit");
    out.targets.Put("", "ExitBtn2", TextKind::kHint, "Exit");
    out.targets.Put("", "DefBtn", TextKind::kHint, "defaults");
    out.targets.Put("", "CalcBtn", TextKind::kHint, "calc");
    out.targets.Put("", "GpsPanel", TextKind::kHint, "gps");
    out.targets.Put("", "GpsPanelX", TextKind::kHint, "gps x");
    out.targets.Put("DbObj", "", TextKind::kTitle, "Routes");
    out.targets.Put("PositionDlg", "", TextKind::kTitle, "Position");
    Apply(
        "[ToolBar]\nh1=Avslutt\nh24=Kalkulator\n"
        "[Nmea]\n1=Posisjon\n"
        "[ListDlg]\n1=Ruter\n"
        "[PosDlg]\n1=Posisjon\n"
        "[Notice]\n7=Overlapp\n8=Ikke ENC\n");
    EXPECT_EQ(out.targets.Text("", "ExitBtn2", TextKind::kHint), "Avslutt");
    // A missing key takes another control's current text where the table says so.
    EXPECT_EQ(out.targets.Text("", "DefBtn", TextKind::kHint), "Kalkulator");
    EXPECT_EQ(out.targets.Text("", "GpsPanelX", TextKind::kHint), "Posisjon");
    EXPECT_EQ(out.targets.Text("DbObj", "", TextKind::kTitle), "Ruter");
    EXPECT_EQ(out.targets.Text("PositionDlg", "", TextKind::kTitle), "Posisjon");
    EXPECT_EQ(out.notices[4], "8=Overlapp");
    EXPECT_EQ(out.notices[5], "7=Ikke ENC");
}

TEST_F(LanguageApply, DayNightAndOrientationListsKeepTheirSelectionInBothTwins) {
    out.targets.AddList("", "Daylight", {"a", "b", "c"}, 2);
    out.targets.AddList("", "Daylight2", {"a", "b", "c"}, 0);
    out.targets.AddList("", "DispMode", {"1", "2", "3", "4", "5"}, 3);
    out.targets.AddList("", "DispMode2", {"1", "2", "3", "4", "5"}, 0);
    out.targets.AddList("", "cmbCpaPos", {"m", "d", "a"}, 0);
    LanguageInputs in;
    in.cpaLabels = true;
    Apply("[ToolBar]\n2a=Dag\n2b=Skumring\n2c=Natt\n3a=Nord opp\n3e=Radar\n", in);
    EXPECT_EQ(Items("", "Daylight"), (std::vector<std::string>{"Dag", "Skumring", "Natt"}));
    EXPECT_EQ(Items("", "Daylight2"), Items("", "Daylight"));
    EXPECT_EQ(Selected("", "Daylight"), 2);
    EXPECT_EQ(Selected("", "Daylight2"), 2);
    EXPECT_EQ(Items("", "DispMode2"), (std::vector<std::string>{"Nord opp", "2", "3", "4", "Radar"}));
    EXPECT_EQ(Selected("", "DispMode2"), 3);
    EXPECT_EQ(Selected("", "cmbCpaPos"), 1);  // from the CPA-label flags
}

TEST_F(LanguageApply, TransferFunctionsFollowTheConfiguredPeers) {
    const char* file = "[MenuData]\n2a=Til fil\n2c=Til stasjon 1\n2cx=Til stasjon 2\n";
    struct Case {
        const char* address1;
        const char* name1;
        const char* address2;
        const char* name2;
        std::vector<std::string> items;
    } cases[] = {
        {"", "", "", "", {"Til fil", "from file", "Delete"}},
        {"10.0.0.100", " ", "", "", {"Til fil", "from file", "Til stasjon 1", "Delete"}},
        {"10.0.0.100", "Bridge", "10.0.0.101", "", {"Til fil", "from file", "to Bridge", "Til stasjon 2", "Delete"}},
        // The second peer is offered only with the first.
        {"10.0.0.1", "", "10.0.0.101", "Aft", {"Til fil", "from file", "Delete"}},
    };
    for (const Case& c : cases) {
        out.targets.AddList("", "rgDataData", {"old"}, 0);
        LanguageInputs in;
        in.transferPeerAddress[0] = c.address1;
        in.transferPeerName[0] = c.name1;
        in.transferPeerAddress[1] = c.address2;
        in.transferPeerName[1] = c.name2;
        Apply(file, in);
        EXPECT_EQ(Items("", "rgDataData"), c.items) << c.address1 << " " << c.address2;
        EXPECT_EQ(Selected("", "rgDataData"), 1);
    }
}

TEST_F(LanguageApply, KeysChosenByTheProgramsState) {
    const char* file =
        "[ToolBar]\nh7=Radar\nh7c=Radar og video\nh14=: ARPA\n"
        "[BtnHint]\n11=Hent rute\n11b=Hent rute eller spor\n"
        "[MenuSetup]\n5f=Tastatur\n";
    out.targets.Put("", "RadarBtn2", TextKind::kHint, "");
    out.targets.Put("", "Arpa1Btn2", TextKind::kHint, "");
    out.targets.Put("", "Arpa2Btn", TextKind::kHint, "second");
    out.targets.Put("", "StdBtn", TextKind::kHint, "std");
    out.targets.Put("", "btnPickRt", TextKind::kHint, "");
    out.targets.AddList("", "cmbAux");

    LanguageInputs in;
    in.arpaSourceName[0] = "Radar 1";
    Apply(file, in);
    EXPECT_EQ(out.targets.Text("", "RadarBtn2", TextKind::kHint), "Radar");
    EXPECT_EQ(out.targets.Text("", "Arpa1Btn2", TextKind::kHint), "Radar 1: ARPA");
    EXPECT_EQ(out.targets.Text("", "Arpa2Btn", TextKind::kHint), "second");  // no "h15": kept
    EXPECT_EQ(out.targets.Text("", "StdBtn", TextKind::kHint), "std");       // no "h4": kept
    EXPECT_EQ(out.targets.Text("", "btnPickRt", TextKind::kHint), "Hent rute");
    EXPECT_EQ(Items("", "cmbAux").size(), 5u);

    in.videoPairOrPip = true;
    in.tracksToRoutes = true;
    in.serviceMode = true;
    in.keyboardOrKeypad = true;
    Apply(file, in);
    EXPECT_EQ(out.targets.Text("", "RadarBtn2", TextKind::kHint), "Radar og video");
    EXPECT_EQ(out.targets.Text("", "btnPickRt", TextKind::kHint), "Hent rute eller spor");
    EXPECT_EQ(Items("", "cmbAux").back(), "Tastatur");
}

TEST_F(LanguageApply, BarsBreakLinesOnlyInMarkedMessageTexts) {
    out.targets.Put("", "TabAis", TextKind::kCaption, "");
    out.targets.Put("", "btnBrgNm", TextKind::kHint, "");
    Apply("[AuxText]\n1=Vis|meter\n21=Avslutt|overvaking\n[ListDlg]\n10a=endret|dato\n[MenuAis]\n0=AIS|mal\n");
    EXPECT_EQ(out.texts.Get("AuxText", 21), "Avslutt\r\n overvaking");
    EXPECT_EQ(out.texts.Get("ListDlg", "10a"), "endret|dato");
    EXPECT_EQ(out.targets.Text("", "TabAis", TextKind::kCaption), "AIS|mal");
    // The unit hints are set before the breaks and keep the bar.
    EXPECT_EQ(out.targets.Text("", "btnBrgNm", TextKind::kHint), "!");  // nautical miles shown: key "2"
    LanguageInputs metres;
    metres.bearingMetres = true;
    Apply("[AuxText]\n1=Vis|meter\n", metres);
    EXPECT_EQ(out.targets.Text("", "btnBrgNm", TextKind::kHint), "Vis|meter");
}

TEST_F(LanguageApply, TrackLengthListStartsWithTheConfiguredLength) {
    const char* file = "[TrackDlg]\n23k=time\n23kb=timer\n23l=Siste|time\n23j=Alle\n";
    struct Case {
        double hours;
        const char* first;
    } cases[] = {{1.0, "1 time"}, {0.5, "0.5 time"}, {1.5, "2 timer"}, {12.0, "12 timer"}, {48.0, "48 timer"}};
    for (const Case& c : cases) {
        out.targets.AddList("TrackDlg", "cbTimeLast", {"a", "b", "c", "d"}, 3);
        LanguageInputs in;
        in.trackHours = c.hours;
        Apply(file, in);
        const auto items = Items("TrackDlg", "cbTimeLast");
        ASSERT_EQ(items.size(), 11u);
        EXPECT_EQ(items[0], c.first);
        EXPECT_EQ(items[1], "Siste|time");
        EXPECT_EQ(items[2], "!");
        EXPECT_EQ(items[10], "Alle");
        EXPECT_EQ(Selected("TrackDlg", "cbTimeLast"), 3);
    }
}

TEST_F(LanguageApply, SensorOverviewTitleNamesTheStation) {
    out.targets.Put("SetupPort", "", TextKind::kTitle, "");
    LanguageInputs in;
    in.ownIp = "10.0.0.5";
    Apply("[SetupPort]\n1=NMEA-innganger\n", in);
    EXPECT_EQ(out.targets.Text("SetupPort", "", TextKind::kTitle), "NMEA-innganger (own IP:10.0.0.5)");
    in.routeReplication = true;
    Apply("", in);
    EXPECT_EQ(out.targets.Text("SetupPort", "", TextKind::kTitle), "! (own IP:10.0.0.5, replication)");
}

TEST_F(LanguageApply, DialogRefreshesAndSkippedEditor) {
    out.targets.Put("FormMU", "", TextKind::kTitle, "Manual updates");
    out.targets.Put("WpDlg", "Grid", TextKind::kColumn, "", 9);
    out.targets.Show("AlarmDlg");
    out.targets.Show("QueryDlg");
    LanguageInputs in;
    in.chartEditorTexts = false;
    Apply("[FormMU]\n1=Manuelle rettelser\n", in);
    EXPECT_EQ(out.targets.Text("FormMU", "", TextKind::kTitle), "Manual updates");
    EXPECT_EQ(out.targets.Text("WpDlg", "Grid", TextKind::kColumn, 9), "ROT");
    // Shown dialogs are laid out again; the bearing list always refills.
    EXPECT_EQ(out.refreshed, (std::vector<std::string>{"BrgList", "AlarmDlg", "QueryDlg"}));
}

TEST_F(LanguageApply, SpeedPanelAndSafetyNote) {
    out.targets.Put("", "btnWpSpd", TextKind::kCaption, "");
    out.targets.Put("", "AlarmOffTxt", TextKind::kCaption, "");
    LanguageInputs in;
    in.plannedSpeed = true;
    in.safetyContourMetres = 12;
    Apply("[AuxText]\n31=Aktuell fart\n32=Planlagt|fart\n", in);
    EXPECT_EQ(out.targets.Text("", "btnWpSpd", TextKind::kCaption), "Planlagt\r\n fart");
    EXPECT_EQ(out.targets.Text("", "AlarmOffTxt", TextKind::kCaption), "Safety contour 12 m");
}

}  // namespace
