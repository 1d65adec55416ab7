// The dialogs' keys, section by section, in the order they are read. Every
// dialog is translated whether it is shown or not; rules a row cannot
// express are special steps at their place.

#include <cstdio>

#include "interaction/waypoint_list.h"
#include "mainwindow/language/language_apply.h"

namespace language {

namespace {

// A rebuilt list keeps its selected index.
void StartRebuild(ApplyContext& c, const char* list) {
    c.savedIndex = c.targets().SelectedIndex(c.window(), list);
    c.targets().ClearItems(c.window(), list);
}
void EndRebuild(ApplyContext& c, const char* list) { c.targets().SetSelectedIndex(c.window(), list, c.savedIndex); }

void Refresh(ApplyContext& c, std::string_view window) {
    if (c.hooks().refreshWindow) c.hooks().refreshWindow(window);
}
void RefreshWhenShown(ApplyContext& c, std::string_view window) {
    if (c.targets().IsShown(window)) Refresh(c, window);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The picture button starts with the first of its two captions.
void KeepAddPictureCaption(ApplyContext& c) {
    c.targets().Set(c.Ref("pictureAddCaption", TextKind::kStored), c.Current(c.Ref("FileBtn", TextKind::kCaption)));
}

// The route list shows its sort or search controls again; the copy-date
// picker of the main window shows the sort list's "from" word before the date.
void AfterRouteListTexts(ApplyContext& c) {
    RefreshWhenShown(c, "DbObj");
    const std::string from = Trimmed(c.Current({"DbObj", "cmbSort", TextKind::kItem, 1}));
    c.targets().Set({"", "dtCopyFrom", TextKind::kFormat}, "'" + from + " 'dd.MMM.yy");
}

// The first item is the configured track length with its unit word. One
// significant digit as before for lengths below 10 hours; longer ones are
// written whole (the short form would read "1e+01").
void AddTrackLengthItem(ApplyContext& c) {
    const double hours = c.inputs().trackHours;
    const std::string unit = c.Read(hours > 1.0 ? "23kb" : "23k", "!");
    char text[96];
    if (hours < 9.5)
        std::snprintf(text, sizeof text, "%.1g %s", hours, unit.c_str());
    else
        std::snprintf(text, sizeof text, "%.0f %s", hours, unit.c_str());
    c.targets().AddItem(c.window(), "cbTimeLast", text);
}

// The rate-of-turn column is not translated.
void RateOfTurnColumn(ApplyContext& c) { c.targets().Set(c.Ref("Grid", TextKind::kColumn, interaction::kWpRot), "ROT"); }

// The sensor overview's title names this station's address and says when
// routes are replicated; its base text is kept by the main window.
void SensorOverviewTitle(ApplyContext& c) {
    const std::string base = c.Read("1", "!");
    c.targets().Set({"", "setupPortTitle", TextKind::kStored}, base);
    const std::string title =
        base + " (own IP:" + c.inputs().ownIp + (c.inputs().routeReplication ? ", replication)" : ")");
    c.targets().Set({"SetupPort", "", TextKind::kTitle}, title);
}

// The editor builds its window titles from this base.
void KeepEditorBaseTitle(ApplyContext& c) {
    c.targets().Set(c.Ref("baseTitle", TextKind::kStored), c.Current({"FormMU", "", TextKind::kTitle}));
}

// The export button doubles as the import button, with the route list's word.
void KeepExportImportCaptions(ApplyContext& c) {
    c.targets().Set(c.Ref("exportCaption", TextKind::kStored), c.Current(c.Ref("btnExport", TextKind::kCaption)));
    c.targets().Set(c.Ref("importCaption", TextKind::kStored), c.Current({"DbObj", "btnImport", TextKind::kCaption}));
}

bool ChartEditorTexts(const ApplyContext& c) { return c.inputs().chartEditorTexts; }

// ---------------------------------------------------------------- ArpaDlg (ArpaDlg)
constexpr Row kArpaDlg[] = {
    Hint("2", "edArpaId"), Caption("3", "ckActive"), Hint("h3", "ckActive"),  Caption("4", "Save"),
    Hint("h4", "Save"),    Caption("5", "Delete"),   Hint("h5", "Delete"),    Caption("6", "ckCPA"),
    Hint("h6", "ckCPA"),   Caption("7", "btnMess"),  Hint("h7", "btnMess"),   Hint("h8", "btnAis"),
    Caption("9", "btnOK"), Hint("h9", "btnOK"),      Caption("10", "btnOwn"),
};

// ---------------------------------------------------------------- ListDlg (DbObj)
constexpr Row kListDlg[] = {
    Title("1", ""),
    Caption("2", "btnRetour"),
    Caption("3", "rbSort"),
    Caption("4", "rbSearch"),
    Caption("5", "btnSelect"),
    Caption("6", "btnImport"),
    Caption("7", "btnExport"),
    Item("8a", "cmbSort", 0),
    Item("8b", "cmbSort", 1),
    Item("8c", "cmbSort", 2),
    Item("8d", "cmbSort", 3),
    Item("8e", "cmbSort", 4),
    Item("9a", "cmbSearch", 0),
    Item("9b", "cmbSearch", 1),
    Item("9c", "cmbSearch", 2),
    Item("9d", "cmbSearch", 3),
    Item("9e", "cmbSearch", 4),
    Text("10a"),
    Text("10b"),
    Special(AfterRouteListTexts),
    Title("1", "PositionDlg").Bang().From("PosDlg"),
};

// ---------------------------------------------------------------- QueryDlg (QueryDlg)
constexpr Row kQueryDlg[] = {
    Hint("1", "Text"),
    Hint("2", "ObjInfo"),
    Caption("3", "QueryBtn"),
    Caption("4", "ckWarning"),
    Caption("5", "rbMinutes"),
    Caption("6", "FileBtn").Or("QueryBtn"),
    Special(KeepAddPictureCaption),
    Stored("6b", "pictureShowCaption"),
    Caption("6c", "ObjPic.ButtonRemovePic"),
    Caption("7", "txName"),
};

// ---------------------------------------------------------------- SimDlg (SimDlg)
constexpr Row kSimDlg[] = {
    Title("1", ""),          Caption("2", "txTop"), Caption("3", "txCourse"),
    Caption("4", "txSpeed"), Caption("5", "txAge"), Caption("6", "CancelBtn"),
};

// ---------------------------------------------------------------- SymbolDlg (SymbDlg)
constexpr Row kSymbolDlg[] = {
    Title("1", ""),
    Caption("2", "gbSelection"),
    Hint("h2", "gbSelection"),
    Caption("3", "txFrom"),
    Caption("4", "txTo"),
    Caption("5", "txAfter"),
    Caption("6", "txSelect"),
    Hint("h7", "btnSelect"),
    Hint("h8", "btnPrint"),
    Caption("9", "btnEditSymb"),
    Hint("h9", "btnEditSymb"),
    Caption("10", "btnEditLine"),
    Hint("h10", "btnEditLine"),
    Caption("11", "btnShow"),
    Hint("h11", "btnShow"),
    Caption("12", "btnHide"),
    Hint("h12", "btnHide"),
    Item("14a", "cklSelObjColor", 0),
    Item("14b", "cklSelObjColor", 1),
    Item("14c", "cklSelObjColor", 2),
    Item("14d", "cklSelObjColor", 3),
    Item("14e", "cklSelObjColor", 4),
    Item("14f", "cklSelObjColor", 5),
    Hint("h14", "cklSelObjColor"),
    Caption("15", "ckShowDate").Bang(),
    Hint("h15", "ckShowDate").Bang(),
    Caption("13", "ckAll"),
};

// ---------------------------------------------------------------- TrackDlg (TrackDlg)
constexpr Row kTrackDlg[] = {
    Title("1", ""),
    Caption("7", "txFrom"),
    Caption("8", "txTo"),
    Caption("9", "txAfter"),
    Hint("h11", "btnSelect"),
    Hint("h12", "btnDel"),
    Hint("h13", "btnCut"),
    Caption("21", "btnShow"),
    Hint("h21", "btnShow"),
    Caption("22", "btnHide"),
    Hint("h22", "btnHide"),
    Special([](ApplyContext& c) { StartRebuild(c, "cbTimeLast"); }),
    Stored("23k", "unitHour").Bang(),
    Stored("23kb", "unitHours").Bang(),
    Special(AddTrackLengthItem),
    Added("23l", "cbTimeLast").Bang(),
    Added("23a", "cbTimeLast").Bang(),
    Added("23b", "cbTimeLast").Bang(),
    Added("23c", "cbTimeLast").Bang(),
    Added("23d", "cbTimeLast").Bang(),
    Added("23e", "cbTimeLast").Bang(),
    Added("23f", "cbTimeLast").Bang(),
    Added("23g", "cbTimeLast").Bang(),
    Added("23h", "cbTimeLast").Bang(),
    Caption("27", "gbTrackConv").Bang(),
    Hint("h27", "gbTrackConv").Bang(),
    Caption("28", "ckTrack2Route").Bang(),
    Caption("2", "gbPrimary"),
    Caption("3", "txShow"),
    Caption("4", "ckShowName"),
    Caption("6", "ckShowMark"),
    Caption("10", "txSelect"),
    Caption("14", "gbSecondary"),
    Caption("15", "txShow2"),
    Caption("16", "ckVisible2"),
    Caption("17", "rb1h"),
    Caption("18", "rb12h"),
    Hint("h19", "btnColor").Bang(),
    Hint("h19", "pnColor").Bang(),
    Hint("h19", "pnRed").Bang(),
    Hint("h19", "pnBlue").Bang(),
    Hint("h19", "pnGreen").Bang(),
    Hint("h19", "pnYellow").Bang(),
    Hint("h19", "pnMagenta").Bang(),
    Hint("h19", "pnBlack").Bang(),
    Caption("20", "ckMark2"),
    Added("23j", "cbTimeLast").Bang(),
    Special([](ApplyContext& c) { EndRebuild(c, "cbTimeLast"); }),
};

// ---------------------------------------------------------------- TideDlg (TideWin)
constexpr Row kTideDlg[] = {
    Caption("2", "m_lblMaxTide"),
    Caption("3", "m_lblMinTide"),
    Caption("4", "m_lblTime"),
    Caption("4", "m_lblTime2"),
    Caption("5", "m_lblTide"),
    Caption("6", "m_lblDate"),
    Caption("6", "m_lblDate2"),
    Caption("7", "m_btnClose"),
    Caption("7", "m_btnClose2"),
    Caption("8", "m_lblFloodEbb"),
    Caption("9", "m_lblStreamDirection"),
    Caption("10", "m_lblStreamSpeed"),
};

// ---------------------------------------------------------------- SarDlg (SarDlg)
constexpr Row kSarDlg[] = {
    Caption("1", "rgType"),     Item("2", "rgType", 0),        Item("3", "rgType", 1),   Item("4", "rgType", 2),
    Caption("5", "rgStart"),    Item("6", "rgStart", 0),       Item("7", "rgStart", 1),  Caption("8", "txCourse"),
    Caption("9", "txDistance"), Caption("10", "txIterations"), Caption("11", "txWidth"), Caption("12", "btnRoute"),
    Caption("13", "btnLine"),   Caption("14", "btnCancel"),
};

// ---------------------------------------------------------------- WpDlg (WpDlg)
constexpr Row kWpDlg[] = {
    Caption("3", "ckEditWp"),
    Caption("6", "gbDefault"),
    Caption("7", "txSpd"),
    Caption("8", "txLane"),
    Caption("8", "ckShowLanes").Or("txLane"),
    Caption("9", "txTurn"),
    Caption("10", "txZone"),
    Column("11", "Grid", interaction::kWpCourse),
    Column("12", "Grid", interaction::kWpDistance),
    Column("13", "Grid", interaction::kWpSpeed),
    Column("14", "Grid", interaction::kWpLane),
    Column("15", "Grid", interaction::kWpTurn),
    Special(RateOfTurnColumn),
    Column("16", "Grid", interaction::kWpEta),
    // Delay and notes: the list has no such columns; their keys are read all the same.
    Column("17", "Grid", interaction::kWpColumns),
    Column("18", "Grid", interaction::kWpColumns + 1),
};

// ---------------------------------------------------------------- ReplayDlg (ReplayDlg)
constexpr Row kReplayDlg[] = {
    Caption("1", "btnStart"), Hint("2", "btnStart"), Hint("2", "AisDbDlg.btnShow"),
    Hint("3", "tbSpd"),       Hint("4", "ckDR"),     Hint("5", "btnSpd"),
    Title("6", "ReplayDlg"),  Caption("7", "ckDR"),  Title("8", "AisDbDlg"),
};

// ---------------------------------------------------------------- MarCalc (MarCalc)
constexpr Row kMarCalc[] = {
    Caption("1t", "TabSheet1"),
    Title("1", ""),
    Caption("1", "gbCalc"),
    Caption("2", "gbFrom"),
    Caption("2c", "btnShowFrom"),
    Caption("2d", "btnCenterFrom"),
    Caption("3", "gbTo"),
    Caption("3c", "btnShowTo"),
    Caption("3d", "btnCenterTo"),
    Caption("3e", "btnCalcTo"),
    Caption("4", "gbTime"),
    Caption("4c", "txSpeed"),
    Caption("5", "gbDatum"),
    Caption("6", "gbDist"),
    Caption("6h", "btnCalcDist"),
    Caption("10", "txHeading"),
    Caption("11", "gbBearing"),
    Caption("12", "gbDistance"),
    Caption("13", "ckAutoDr"),
    Caption("14", "btnMarkEP"),
    Caption("15", "btnSetDR"),
    Caption("16", "btnAutoDR"),
    Caption("16", "btnAutoDR2").Or("btnAutoDR"),
    Caption("17", "btnDrOff"),
    Caption("17", "btnDrOff2").Or("btnDrOff"),
    Caption("18", "btnClearLop"),
    Caption("18", "btnClearLop2").Or("btnClearLop"),
    Caption("19", "btnMove1"),
};

// ---------------------------------------------------------------- SetupPort (SetupPort)
constexpr Row kSetupPort[] = {
    Special(SensorOverviewTitle),
    Caption("2", "tx1"),
    Caption("3", "tx2"),
    Caption("4", "ckBoth"),
};

// ---------------------------------------------------------------- WeatherDlg (WeatherDlg2)
constexpr Row kWeatherDlg[] = {
    Title("0", "WeatherDlg2").Bang(),
    Special([](ApplyContext& c) { StartRebuild(c, "cmbGraphType"); }),
    Added("1a", "cmbGraphType").Bang(),
    Added("1b", "cmbGraphType").Bang(),
    Added("1c", "cmbGraphType").Bang(),
    Added("1d", "cmbGraphType").Bang(),
    Added("1e", "cmbGraphType").Bang(),
    Special([](ApplyContext& c) { EndRebuild(c, "cmbGraphType"); }),
    Caption("2", "sbtEasyPres"),
    Caption("3", "sbtEasyWind"),
    Caption("4", "sbtAlarms"),
    Caption("4", "sbtEasyAlarms"),
    Caption("4", "chbCustomAlarms").Or("sbtEasyAlarms"),
    Caption("5", "sbtEasyCyclones"),
    Caption("5", "chbCustomCyclones"),
    Caption("6", "sbtEasyWaves"),
    Caption("7", "sbtEasyTemp"),
    Caption("8", "sbtEasyClouds"),
    Caption("9", "sbtEasyRain"),
    Stored("10c", "viewModeSimpleCaption"),
    Stored("10e", "viewModeCustomCaption"),
    Special([](ApplyContext& c) { StartRebuild(c, "cmbCursorInfo"); }),
    Added("11a", "cmbCursorInfo").Bang(),
    Added("11b", "cmbCursorInfo").Bang(),
    Added("11c", "cmbCursorInfo").Bang(),
    Added("11d", "cmbCursorInfo").Bang(),
    Added("11e", "cmbCursorInfo").Bang(),
    Special([](ApplyContext& c) { EndRebuild(c, "cmbCursorInfo"); }),
    Caption("13", "sbtUnits"),
    Caption("14", "sbtTimeline"),
    Caption("15", "lblRoute1Time"),
    Caption("16", "lblRoute2Time"),
    Caption("17", "LabelGraphDays"),
    Caption("18", "WbtnTimeNow"),
    Caption("19", "lblCursorInfo"),
    Caption("20", "lblCustomArea"),
    Caption("21", "lblCustomValues"),
    Caption("22", "lblCustomLines1"),
    Caption("23", "lblCustomLines2"),
    Caption("24", "lblCustomArrows"),
    Caption("25", "chbCustomWind"),
    Caption("26", "chbCustomTotalWaves"),
    Caption("27", "chbCustomSwell"),
};

// ---------------------------------------------------------------- CRoutesDlg (CRoutesDlg)
constexpr Row kCRoutesDlg[] = {
    Title("1", ""),
    Caption("4", "RadioButtonToCurrent"),
    Caption("6", "RadioButtonToPort"),
    Caption("7", "LabelToPort"),
    Caption("8", "SpeedButtonMore"),
    Caption("9", "ButtonGenerate"),
    Caption("10", "CheckBoxInshore"),
    Caption("11", "CheckBoxRivers"),
    Caption("12", "CheckBoxDeepwater").Bang(),
    Caption("13", "CheckBoxIgnoreDraft"),
    Caption("14", "CheckBoxDefaultDev"),
    Caption("15", "LabelPassages"),
    Caption("16", "ButtonCancel"),
    Caption("17", "LabelRouteName"),
    Caption("18", "PanelGenWait"),
};

// ---------------------------------------------------------------- Docking (DockingForm)
constexpr Row kDocking[] = {
    Hint("h1", "sArrow"),   Hint("h1", "iLabel2"), Hint("h2", "iWind"),   Caption("3", "iLabel3"),
    Caption("4", "slMode"), Hint("h4", "slMode"),  Hint("h5", "ssRange"), Hint("h6", "btnClear"),
    Hint("h7", "btnMove"),  Hint("h8", "iDrift"),  Hint("h9", "iRange"),
};

// ---------------------------------------------------------------- FormMU (FormMU)
constexpr Row kFormMU[] = {
    Title("1", ""),
    Special(KeepEditorBaseTitle),
    Caption("2", "BtnMUAddNew"),
    Caption("3", "BtnMUAttributesEdit"),
    Caption("4", "BtnMUMetricsEdit"),
    Caption("5", "BtnMUDeleteObject"),
    Caption("6", "BtnMUHighlight"),
    Caption("7", "BtnMUReject"),
    Caption("8", "LblMUAttrCaption"),
    Caption("8", "LblMUAttrComplexCaption"),
    Caption("9", "BtnMUAttrSave"),
    Caption("9", "BtnMUMetricsSave"),
    Caption("10", "BtnMUAttrCancel"),
    Caption("10", "BtnMUMetricsCancel"),
    Caption("10", "BtnMUAddCancel"),
    Caption("10", "BtnMUMarinerCancel"),
    Caption("10", "BtnMultiAttrCancel"),
    Caption("11", "BtnMUAttrComplexAdd"),
    Caption("12", "BtnMUAttrComplexDel"),
    Caption("13", "LabelMUAttrValues"),
    Caption("14", "BtnMUAttrValueEdit"),
    Caption("15", "LabelMUMetrics"),
    Caption("16", "LabelMUAddCaption"),
    Caption("17", "RadioMUAddPoint"),
    Caption("18", "RadioMUAddLine"),
    Caption("19", "RadioMUAddArea"),
    Caption("20", "BtnMUAddOk"),
    Caption("21", "CheckMUAddFromNotice"),
    Caption("22", "LabelMUAddFind"),
    Caption("23", "BtnMUAddFind"),
    Caption("24", "LabelMUMarinerCaption"),
    Caption("25", "LabelMUMarinerDatabase"),
    Caption("26", "LabelMUMarinerNotice"),
    Caption("27", "LabelMUMarinerSource"),
    Caption("28", "BtnMUMarinerOk"),
    Caption("29", "BtnMUMarinerShow"),
    Caption("30", "LblMultiAttrCaption"),
    Caption("31", "LblMultiAttrAvailable"),
    Caption("32", "LblMultiAttrSelected"),
};

// ---------------------------------------------------------------- BrgList (BrgList)
constexpr Row kBrgList[] = {
    Column("1", "Grid", 1).Fixed("Note"),
    Column("2", "Grid", 2).Fixed("Timestamp"),
    Column("3", "Grid", 3).Fixed("Bearing"),
    Column("11", "Grid", 4).Fixed("Range"),
    Column("4", "Grid", 5).Fixed("LOP"),
    Caption("5", "btnAll"),
    Caption("6", "btnNone"),
    Caption("7", "btnDelete"),
    Caption("8", "btnSaveEP"),
    Caption("9", "btnExport"),
    Special(KeepExportImportCaptions),
    Caption("10", "btnReAnchor"),
    Caption("10", "MarCalc.btnReAnchor").Or("btnReAnchor"),
    Caption("10", "MarCalc.btnReAnchor2").Or("btnReAnchor"),
    Caption("11", "btnUseRange").Fixed("Range"),
    Special([](ApplyContext& c) { Refresh(c, "BrgList"); }),
};

// ---------------------------------------------------------------- AlarmDlg (AlarmDlg)
constexpr Row kAlarmDlg[] = {
    Column("1", "Grid", 0).Fixed("Alert object type (Right click: Center)"),
    Column("2", "Grid", 1).Fixed("Depth"),
    Column("3", "Grid", 2).Fixed("Chart"),
    Caption("4", "ButtonFirstLeg"),
    Caption("5", "ButtonPrevLeg"),
    Caption("6", "ButtonCurrentLeg"),
    Caption("7", "ButtonNextLeg"),
    Caption("8", "ButtonLastLeg"),
    Special([](ApplyContext& c) { RefreshWhenShown(c, "AlarmDlg"); }),
};

// ---------------------------------------------------------------- ScreenDlg (ScreenDlg)
constexpr Row kScreenDlg[] = {
    Title("1", ""),
    Stored("2", "listHiddenCaption"),
    Stored("3", "listShownCaption"),
    Stored("4", "screenshotCaption"),
    Stored("5", "exportCaption"),
    Caption("6", "ButtonShowScreen"),
    Caption("7", "ButtonClose"),
};

constexpr SectionTable kDialogs[] = {
    {"ArpaDlg", "ArpaDlg", kArpaDlg},
    {"ListDlg", "DbObj", kListDlg},
    {"QueryDlg", "QueryDlg", kQueryDlg},
    {"SimDlg", "SimDlg", kSimDlg},
    {"SymbolDlg", "SymbDlg", kSymbolDlg},
    {"TrackDlg", "TrackDlg", kTrackDlg},
    {"TideDlg", "TideWin", kTideDlg},
    {"SarDlg", "SarDlg", kSarDlg},
    {"WpDlg", "WpDlg", kWpDlg},
    {"ReplayDlg", "ReplayDlg", kReplayDlg},
    {"MarCalc", "MarCalc", kMarCalc},
    {"SetupPort", "SetupPort", kSetupPort},
    {"WeatherDlg", "WeatherDlg2", kWeatherDlg},
    {"CRoutesDlg", "CRoutesDlg", kCRoutesDlg},
    {"Docking", "DockingForm", kDocking},
    {"FormMU", "FormMU", kFormMU, ChartEditorTexts},
    {"BrgList", "BrgList", kBrgList},
    {"AlarmDlg", "AlarmDlg", kAlarmDlg},
    {"ScreenDlg", "ScreenDlg", kScreenDlg},
};

}  // namespace

std::span<const SectionTable> DialogTables() { return kDialogs; }

}  // namespace language
