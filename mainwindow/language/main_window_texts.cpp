// The main window's keys, section by section, in the order they are read.
// Rules a row cannot express follow each table as special steps.

#include <array>
#include <cstdio>

#include "mainwindow/language/language_apply.h"

namespace language {

namespace {

// ---------------------------------------------------------------- PopUps, Nmea

constexpr Row kPopUps[] = {
    Hint("h1", "OffsetPanel"), Hint("h2", "pnDR"),     Hint("h3", "EtaPanel"),
    Hint("h4", "edCross"),     Hint("h5", "CpaPanel"),
};

constexpr Row kNmea[] = {
    Hint("1", "GpsPanel"),
    Hint("1", "GpsPanelX").Or("GpsPanel"),
    Caption("2", "ckHideX"),
    Hint("h2", "ckHideX"),
    Hint("h1", "iKnobEBL"),
    Hint("h3", "CursPanel"),
    Hint("h3", "CursPanelB").Or("CursPanel"),
    Hint("h3", "CursPanelX").Or("CursPanel"),
    Hint("h3", "CursPanelY").Or("CursPanel"),
    Hint("h4", "BrgPanel").Or("CursPanel"),
    Hint("h4", "BrgPanelX").Or("CursPanel"),
    Hint("h4", "BrgPanelY").Or("CursPanel"),
    Hint("h3", "SlavePanel"),
    Caption("4", "txCursor"),
    Caption("4", "txCursor2"),
    Caption("4", "txCursor3").Or("txCursor2"),
    Hint("h5", "btnPosition"),
    Hint("h6", "btnBrgNm").Or("btnBrgNmX"),
    Hint("h6", "btnBrgNmB").Or("btnBrgNmY"),
    Hint("h6", "btnBrgNmX"),
    Hint("h6", "btnBrgNmY"),
    Hint("h6", "btnVRM1"),
    Hint("h6", "btnVRM2"),
    Hint("h7", "DepthPanel"),
    Caption("8", "btnTide"),
    Hint("h8", "btnTide"),
    Caption("9", "txWind"),
    Hint("h9", "WindPanel"),
    Hint("h11", "udMiniSpeed"),
    Hint("h11", "edMiniSpeed"),
    Hint("h12", "Notice"),
    Caption("13", "txAlert"),
    Caption("14", "btnAlert"),
    Hint("h14", "btnAlert"),
    Hint("h15", "iOdometer1"),
};

// ---------------------------------------------------------------- ToolBar

// The day/night and orientation lists keep their selection, in both twins.
void SaveSelection(ApplyContext& c, const char* list) { c.savedIndex = c.targets().SelectedIndex("", list); }
void RestoreSelection(ApplyContext& c, const char* list, const char* twin) {
    c.targets().SetSelectedIndex("", list, c.savedIndex);
    c.targets().SetSelectedIndex("", twin, c.savedIndex);
}

// With a video pair or picture-in-picture the radar button also toggles the video.
void RadarButtonHint(ApplyContext& c) {
    const std::string hint = c.inputs().videoPairOrPip ? c.Read("h7c", "Left:Radar overlay, Right:Video toggle")
                                                       : c.Read("h7", c.Current({"", "RadarBtn", TextKind::kHint}));
    c.targets().Set({"", "RadarBtn", TextKind::kHint}, hint);
    c.targets().Set({"", "RadarBtn2", TextKind::kHint}, hint);
}

// The display-category code puts its own words before this hint, so a
// missing key leaves the hints and their base text alone.
void StandardButtonHint(ApplyContext& c) {
    if (!c.Has("h4")) return;
    const std::string hint = c.Read("h4", "");
    for (const char* button : {"StdBtn", "StdBtnX", "StdBtn2"}) c.targets().Set({"", button, TextKind::kHint}, hint);
    c.targets().Set({"", "displayCategoryHint", TextKind::kStored}, hint);
}

// The ARPA hints start with the radar source's name.
void ArpaButtonHints(ApplyContext& c) {
    const char* keys[2] = {"h14", "h15"};
    const char* buttons[2][2] = {{"Arpa1Btn", "Arpa1Btn2"}, {"Arpa2Btn", "Arpa2Btn2"}};
    for (int i = 0; i < 2; ++i) {
        if (!c.Has(keys[i])) continue;
        const std::string hint = c.inputs().arpaSourceName[i] + c.Read(keys[i], "");
        for (const char* button : buttons[i]) c.targets().Set({"", button, TextKind::kHint}, hint);
    }
}

constexpr Row kToolBar[] = {
    Hint("h1", "ExitBtn").Twins("ExitBtn2"),
    Hint("h2", "Daylight").Twins("Daylight2"),
    Special([](ApplyContext& c) { SaveSelection(c, "Daylight"); }),
    Item("2a", "Daylight", 0).Twins("Daylight2"),
    Item("2b", "Daylight", 1).Twins("Daylight2"),
    Item("2c", "Daylight", 2).Twins("Daylight2"),
    Special([](ApplyContext& c) { RestoreSelection(c, "Daylight", "Daylight2"); }),
    Hint("h3", "DispMode").Twins("DispMode2"),
    Special([](ApplyContext& c) { SaveSelection(c, "DispMode"); }),
    Item("3a", "DispMode", 0).Twins("DispMode2"),
    Item("3b", "DispMode", 1).Twins("DispMode2"),
    Item("3c", "DispMode", 2).Twins("DispMode2"),
    Item("3d", "DispMode", 3).Twins("DispMode2"),
    Item("3e", "DispMode", 4).Twins("DispMode2"),
    Special([](ApplyContext& c) { RestoreSelection(c, "DispMode", "DispMode2"); }),
    Special(StandardButtonHint),
    Hint("h5", "UserBtn").Twins("UserBtn2"),
    Hint("h6", "WeatherBtn").Twins("WeatherBtn2"),
    Special(RadarButtonHint),
    Hint("h8", "ZoomInBtn").Twins("ZoomInBtn2"),
    Hint("h9", "ZoomPanel").Twins("ZoomPanel2"),
    Hint("h10", "ZoomOutBtn").Twins("ZoomOutBtn2"),
    Hint("hW", "Wbtn").Twins("Wbtn2"),
    Hint("hA", "Abtn").Twins("Abtn2"),
    Hint("hB", "Bbtn").Twins("Bbtn2"),
    Hint("hC", "Cbtn").Twins("Cbtn2"),
    Hint("hD", "Dbtn").Twins("Dbtn2"),
    Hint("hE", "Ebtn").Twins("Ebtn2"),
    Hint("hF", "Fbtn").Twins("Fbtn2"),
    Hint("hG", "Gbtn").Twins("Gbtn2"),
    Hint("h11", "AutoBtn").Twins("AutoBtn2"),
    Hint("h12", "QueryBtn").Twins("QueryBtn2"),
    Hint("h13", "BearingBtn").Twins("BearingBtn2"),
    Special(ArpaButtonHints),
    Hint("h16", "AisBtn").Twins("AisBtn2"),
    Hint("h17", "EventMarkBtn").Twins("EventMarkBtn2"),
    Hint("h18", "RouteBtn").Twins("RouteBtn2"),
    Hint("h19", "TrackBtn").Twins("TrackBtn2"),
    Hint("h20", "SymbolBtn").Twins("SymbolBtn2"),
    Hint("h21", "ToolBtn").Twins("ToolBtn2,ToolBtnX"),
    Caption("22", "ckHide"),
    Hint("h22", "ckHide").Twins("ckHide2"),
    Hint("h23", "ConningBtn").Twins("ConningBtn2"),
    Hint("h24", "CalcBtn").Twins("CalcBtn2"),
    Hint("h25", "DefBtn").Or("CalcBtn").Twins("DefBtn2"),
};

// ---------------------------------------------------------------- MenuAis

// The CPA-label choice follows the flags its handler keeps.
void SelectCpaLabels(ApplyContext& c) {
    const int index = c.inputs().cpaAllActive ? 2 : c.inputs().cpaLabels ? 1 : 0;
    c.targets().SetSelectedIndex("", "cmbCpaPos", index);
}

constexpr Row kMenuAis[] = {
    Caption("0", "TabAis"),        Caption("1", "txAisRange"),  Caption("2", "gbAis"),
    Hint("h1", "cmbAisRange"),     Caption("3", "txAisActive"), Hint("h3", "cmbAisActive"),
    Caption("4", "ckAisClassB"),   Hint("h4", "ckAisClassB"),   Caption("17", "txAisClassBMore"),
    Caption("5", "ckAisRelCrs"),   Hint("h5", "ckAisRelCrs"),   Caption("6", "gbAisLost"),
    Caption("7", "txAisDist"),     Caption("8", "ckLostAlarm"), Caption("15", "txCpaPos"),
    Hint("h15", "cmbCpaPos"),      Item("15a", "cmbCpaPos", 0), Item("15b", "cmbCpaPos", 1),
    Item("15c", "cmbCpaPos", 2),   Special(SelectCpaLabels),    Caption("16", "ckAssRadarShow"),
    Hint("h16", "ckAssRadarShow"), Caption("18", "ckShowAtoN"), Hint("h18", "ckShowAtoN"),
    Caption("19", "ckShowSART"),   Hint("h19", "ckShowSART"),   Caption("20", "ckTargetNames"),
    Hint("h20", "ckTargetNames"),  Hint("h21", "cmbAisTrack"),
};

// ---------------------------------------------------------------- MenuSafety, MenuLog, MenuBoat, MenuChart

constexpr Row kMenuSafety[] = {
    Caption("1", "TabSafety"),
    Caption("2", "gbSafeContour"),
    Caption("2", "gbSafeDepth"),
    Caption("2b", "lbSafeContour").Or("gbSafeContour"),
    Caption("2c", "lbSafeDepth").Or("gbSafeDepth"),
    Hint("h3", "edSafetyContour"),
    Hint("h3", "udSafetyContour"),
    Hint("h3b", "edSafetyDepth"),
    Hint("h3b", "udSafetyDepth"),
    Caption("6", "gbAntiGrounding"),
    Hint("h7", "cbFwd"),
    Hint("h8", "cbSector"),
    Caption("9", "ckSafeHazards"),
    Hint("h9", "ckSafeHazards"),
    Caption("12", "ckAlarmWp"),
    Hint("h12", "ckAlarmWp"),
    Caption("13", "ckWorldCheck"),
    Hint("h13", "ckWorldCheck"),
    Caption("17", "ckNoAlarm"),
    Hint("h17", "ckNoAlarm"),
    Caption("21", "ckCamera"),
    Hint("h21", "ckCamera"),
    Caption("22", "ckSpesAreWarn"),
    Hint("h22", "ckSpesAreWarn"),
    Caption("23", "btnDangerHighlight"),
    Hint("h23", "btnDangerHighlight"),
    Caption("24", "ckNavHazWarn"),
    Hint("h24", "ckNavHazWarn"),
    Caption("25", "ckShortWarnInterval"),
    Hint("h25", "ckShortWarnInterval"),
};

// The log hours are not translated.
void FillLogHours(ApplyContext& c) {
    c.targets().ClearItems("", "cbLogHr");
    for (int hour = 0; hour < 24; ++hour) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:00", hour);
        c.targets().AddItem("", "cbLogHr", text);
    }
    c.targets().SetSelectedIndex("", "cbLogHr", 0);
}

constexpr Row kMenuLog[] = {
    Caption("1", "TabLog"),         Caption("2", "gbLogFile"),    Caption("21", "gbLogData"),
    Caption("22", "btnLogLog"),     Hint("h22", "btnLogLog"),     Caption("23", "btnLogDetail"),
    Hint("h23", "btnLogDetail"),    Caption("24", "btnLogNoon"),  Hint("h24", "btnLogNoon"),
    Caption("3", "gbHistory"),      Caption("31", "btnReplay"),   Hint("h31", "btnReplay"),
    Caption("4", "gbAisData"),      Caption("41", "btnAisDb"),    Hint("h41", "btnAisDb"),
    Caption("7", "btnScreenshots"), Hint("h7", "btnScreenshots"), Caption("6", "btn12hENC"),
    Hint("h6", "btn12hENC"),        Special(FillLogHours),
};

constexpr Row kMenuBoat[] = {
    Caption("1", "TabBoat"),       Caption("2", "txBoatOff"),        Hint("h2", "tbBoatOff"),
    Caption("3", "txBoatSens"),    Hint("h3", "tbBoatSens"),         Caption("4", "gbBoatVector"),
    Hint("h4", "gbBoatVector"),    Caption("7", "txBoatVector"),     Hint("h7", "cbBoatVector"),
    Caption("8", "ckShipsign"),    Caption("9", "ckShipoutline"),    Caption("10", "ckCurvedVector"),
    Hint("h10", "ckCurvedVector"), Caption("9c", "ckRouteActivate"), Hint("h9c", "ckRouteActivate"),
    Caption("11", "txWheelover"),
};

constexpr Row kMenuChart[] = {
    Caption("1", "TabChart"),     Hint("h2", "pnUser"),       Hint("h3", "btnS52"),       Hint("h4", "btnInt1"),
    Hint("h5", "udXfact"),        Hint("h6", "btnLegend"),    Caption("7", "btnSupData"), Hint("h7", "btnSupData"),
    Caption("9", "btnChartMore"), Hint("h9", "btnChartMore"),
};

// ---------------------------------------------------------------- MenuSetup

// The set-up tools open by item index: the order of the items is the format.
void SelectFirstSetupTool(ApplyContext& c) { c.targets().SetSelectedIndex("", "cmbSetup", 0); }

// The fifth auxiliary function is fixed; the sixth only serves the bridge
// panels in service mode.
void FinishAuxList(ApplyContext& c) {
    c.targets().AddItem("", "cmbAux", "Export DB Status");
    if (c.inputs().serviceMode && c.inputs().keyboardOrKeypad) c.targets().AddItem("", "cmbAux", c.Read("5f", "!"));
    c.targets().SetSelectedIndex("", "cmbAux", 0);
}

constexpr Row kMenuSetup[] = {
    Caption("1", "TabSetup"),
    Clear("cmbSetup"),
    Added("2a", "cmbSetup"),
    Added("2b", "cmbSetup"),
    Added("2h", "cmbSetup").Fixed("Load Charts"),
    Added("2c", "cmbSetup"),
    Added("2d", "cmbSetup"),
    Added("2i", "cmbSetup").Fixed("ENC update status"),
    Added("2e", "cmbSetup"),
    Added("2f", "cmbSetup"),
    Added("2g", "cmbSetup"),
    Special(SelectFirstSetupTool),
    Clear("cmbAux"),
    Added("5a", "cmbAux"),
    Added("5b", "cmbAux"),
    Added("5c", "cmbAux"),
    Added("5d", "cmbAux"),
    Special(FinishAuxList),
    Caption("7", "txDraught"),
    Hint("h7", "txDraught"),
    Hint("h7", "edDraught"),
    Hint("h7", "udDraught"),
    Hint("h3", "edTimeZone"),
    Hint("h3", "udTimeZone"),
    Hint("h4", "cmbLanguage"),
    Caption("9", "btnNmeaData"),
    Caption("10", "btnPosOffset"),
    Caption("6", "ckHints"),
    Hint("h6", "ckHints"),
    Caption("8", "txAlarmVolume"),
    Hint("h8", "tbAlarmVolume"),
    Caption("11", "ckScrollWheel"),
    Hint("h11", "ckScrollWheel"),
};

// ---------------------------------------------------------------- MenuData

// A transfer peer is configured when its address is longer than 9 characters.
bool PeerConfigured(const std::string& address) { return address.size() > 9; }
// A name that compares above a single blank is shown; otherwise the generic text.
bool PeerNamed(const std::string& name) { return name > " "; }

// The transfer functions: to and from file, one item per configured peer,
// delete; the handler takes item 3 as the second peer.
void FillTransferFunctions(ApplyContext& c) {
    TextTargets& t = c.targets();
    const LanguageInputs& in = c.inputs();
    t.ClearItems("", "rgDataData");
    t.AddItem("", "rgDataData", c.Read("2a", "to file"));
    t.AddItem("", "rgDataData", c.Read("2b", "from file"));
    if (PeerConfigured(in.transferPeerAddress[0])) {
        t.AddItem("", "rgDataData",
                  PeerNamed(in.transferPeerName[0]) ? "to " + in.transferPeerName[0] : c.Read("2c", "to 1"));
        if (PeerConfigured(in.transferPeerAddress[1]))
            t.AddItem("", "rgDataData",
                      PeerNamed(in.transferPeerName[1]) ? "to " + in.transferPeerName[1] : c.Read("2cx", "to 2"));
    }
    t.AddItem("", "rgDataData", c.Read("2d", "Delete"));
    t.SetSelectedIndex("", "rgDataData", 1);
}

constexpr Row kMenuData[] = {
    Caption("1", "TabData"),       Hint("h2", "rgDataData"),       Special(FillTransferFunctions),
    Caption("3", "btnDataInfo"),   Hint("h3", "btnDataInfo"),      Caption("5", "gbDataSelection"),
    Hint("h5", "gbDataSelection"), Caption("5a", "rbDataAll"),     Caption("5b", "rbDataShown"),
    Caption("5c", "ckDataArea"),   Caption("5d", "ckOldFormat"),   Hint("h6", "cklDataCopy"),
    Item("6a", "cklDataCopy", 0),  Item("6b", "cklDataCopy", 1),   Item("6c", "cklDataCopy", 2),
    Item("6d", "cklDataCopy", 3),  Caption("7", "btnDataExecute"), Hint("h7", "btnDataExecute"),
};

// ---------------------------------------------------------------- BtnHint, PanelHint

// The pick button also picks past tracks when they may become routes.
void PickRouteHint(ApplyContext& c) {
    const TextRef pick{"", "btnPickRt", TextKind::kHint};
    c.targets().Set(pick, c.Read(c.inputs().tracksToRoutes ? "11b" : "11", c.Current(pick)));
}

constexpr Row kBtnHint[] = {
    Hint("1", "btnPosLine"),
    Hint("2", "btnCurrent1"),
    Hint("3", "btnCurrent2"),
    Hint("4", "btnLine"),
    Hint("5", "btnPoly"),
    Hint("6", "btnCircle"),
    Hint("7", "btnRect"),
    Hint("8", "btnLiRed"),
    Hint("9", "btnPrintRt"),
    Hint("10", "btnAddRt"),
    Special(PickRouteHint),
    Hint("12", "btnDelRt"),
    Hint("12", "btnSyDel"),
    Hint("12", "btnLiDel"),
    Hint("13", "btnChangeRt"),
    Hint("14", "btnDrawRt"),
    Hint("15", "btnRtOk"),
    Hint("15", "btnSyOk"),
    Hint("15", "btnLiOk"),
    Hint("16", "LineBar"),
    Hint("17", "btnLiDraw"),
    Hint("18", "SymbBar"),
    Hint("19", "btnSyEdit"),
    Hint("20", "btnSyDraw"),
    Hint("21", "btnSar"),
    Hint("22", "btnCopyRt"),
    Hint("23", "btnRtDng"),
    Text("23"),
    Text("23b"),
    Hint("24", "btnR1"),
    Hint("25", "btnR2"),
    Hint("26", "btnRx"),
    Hint("27", "btnLiEdit"),
    Hint("28", "btnCalcRt"),
    Hint("29", "btnDrawPlusRt"),
    Hint("30", "btnLiList").Bang(),
    Hint("31", "btnCRoutes").Bang(),
    Hint("32", "btnActivate").Bang(),
    Hint("33", "btnRtIndex").Bang(),
    Hint("34", "btnRtBack").Bang(),
    Hint("35", "btnRtUndo").Bang(),
};

constexpr Row kPanelHint[] = {
    Hint("1", "WpPanel"),  Hint("2", "boxETA"),   Hint("4", "boxCTS"), Hint("4", "boxCTSX").Or("boxCTS"),
    Hint("5", "btnWpEta"), Hint("6", "btnWpSpd"),
};

constexpr SectionTable kBeforeChart[] = {
    {"PopUps", "", kPopUps},         {"Nmea", "", kNmea},
    {"ToolBar", "", kToolBar},       {"MenuAis", "", kMenuAis},
    {"MenuSafety", "", kMenuSafety}, {"MenuLog", "", kMenuLog},
    {"MenuBoat", "", kMenuBoat},     {"MenuChart", "", kMenuChart},
};

constexpr SectionTable kAfterChart[] = {
    {"MenuSetup", "", kMenuSetup},
    {"MenuData", "", kMenuData},
    {"BtnHint", "", kBtnHint},
    {"PanelHint", "", kPanelHint},
};

}  // namespace

std::span<const SectionTable> MainWindowTablesBeforeChart() { return kBeforeChart; }
std::span<const SectionTable> MainWindowTablesAfterChart() { return kAfterChart; }

}  // namespace language
