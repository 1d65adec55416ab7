#include "interaction/toolbar_commands.h"

#include <string>

namespace interaction {

ToolbarCommands::ToolbarCommands(InteractionState& state, ChartHost& host, EditCommands& edits, RouteSlots routeSlots)
    : s_(state), host_(host), edits_(edits), slots_(routeSlots) {
    for (std::size_t i = 0; i < pictureOfButton.size(); ++i) pictureOfButton[i] = static_cast<int>(i);
}

void ToolbarCommands::QueryOff() {
    if (!host_.IsDown("QueryBtn")) return;
    host_.SetDown("QueryBtn", false);
    host_.RunCommand("QueryExecute");
}

void ToolbarCommands::FinishRouteEdit() {
    if (!host_.IsShown("RouteBar")) return;
    host_.Press("btnRtOk", "RtOkExecute");
    host_.SetShown("RouteBar", false);
}

void ToolbarCommands::FinishSymbolEdit() {
    if (!host_.IsShown("SymbBar")) return;
    host_.SetDown("btnSyOk", true);
    edits_.SyOkExecute();
    host_.SetShown("SymbBar", false);
    host_.SetShown("SymbSelection", false);
    host_.SetDown("SymbSelBtn", false);
}

void ToolbarCommands::FinishLineEdit() {
    if (!host_.IsShown("LineBar")) return;
    host_.SetDown("btnLiOk", true);
    edits_.LiOkExecute();
    host_.SetShown("LineBar", false);
}

void ToolbarCommands::RouteExecute(bool sender) {
    host_.SetShown("TDbObj", false);
    if (!host_.IsShown("RouteBar")) {
        host_.SetDown("RouteBtn", true);
        FinishSymbolEdit();
        FinishLineEdit();
        host_.SetShown("RouteBar", true);
        s_.editActive = false;
        if (slots_.primary && slots_.primary->routeId != 0 && !s_.monitoringActive) slots_.primary->recompute = 1;
        QueryOff();
        s_.deleteMode = 0;
        return;
    }
    s_.editActive = false;
    if (*slots_.active) (*slots_.active)->loadPending = 0;
    if (*slots_.active == slots_.secondary) edits_.Rt1Execute();
    if (slots_.secondary->routeId != 0) {
        // Closing empties route 2 first; the toolbar stays for route 1.
        ResetRoute(*slots_.secondary);
        slots_.secondary->loadPending = 0;
        host_.SetDown("RouteBtn", true);
    } else if (slots_.primary->routeId == 0) {
        host_.SetShown("RouteBar", false);
        host_.SetDown("RouteBtn", false);
    } else if (!endRouteMonitoring || endRouteMonitoring()) {
        slots_.primary->loadPending = 0;
        host_.SetShown("RouteBar", false);
        host_.SetDown("RouteBtn", false);
    } else if (sender) {
        host_.SetDown("RouteBtn", true);
    }
    s_.redrawRequested = true;
    s_.pointCount = 0;
    if (s_.selectMode == 2) {
        s_.selectMode = 0;
        s_.routeToExtend = 0;
        for (const char* b : {"btnDelRt", "btnPickRt", "btnAddRt"}) host_.SetDown(b, false);
    }
    host_.SetShown("TAlarmDlg", false);
}

void ToolbarCommands::TrackExecute() {
    QueryOff();
    s_.trackCutMode = s_.trackColourMode = false;
    host_.SetDown("TrackBtn", true);
    host_.SetShown("TTrackDlg", true);
}

void ToolbarCommands::SymbolExecute() {
    FinishSymbolEdit();
    FinishLineEdit();
    host_.SetShown("TDbObj", false);
    if (s_.selectMode == 2) {
        s_.selectMode = 0;
        s_.routeToExtend = 0;
        s_.editActive = false;
    }
    QueryOff();
    host_.SetDown("SymbolBtn", true);
    host_.SetShown("TSymbDlg", true);
}

void ToolbarCommands::EditSymbols() {
    FinishRouteEdit();
    FinishLineEdit();
    host_.SetShown("SymbBar", true);
    s_.redrawRequested = true;
}

void ToolbarCommands::EditLines() {
    FinishRouteEdit();
    FinishSymbolEdit();
    host_.SetShown("LineBar", true);
    s_.redrawRequested = true;
}

void ToolbarCommands::ToolsExecute() {
    const bool down = host_.IsDown("ToolBtn");
    host_.SetShown("ToolDlg", down);
    host_.SetShown("ToolBtnX", !down);
}

void ToolbarCommands::MarkButton(int n) {
    if (n < 1 || n > 4) return;
    s_.symbolCode = 49 + n;
    s_.symbolColour = 4;
    host_.SetDown("btnSyYellow", true);
    host_.SetShown("SymbSelection", false);
    host_.SetDown("SymbSelBtn", false);
}

void ToolbarCommands::PictureButton(int n) {
    if (n < kFirstPictureButton || n > kLastPictureButton) return;
    symbolButtonTag = n;
    const int image = pictureOfButton[static_cast<std::size_t>(n - kFirstPictureButton)];
    if (image >= 0 && image < static_cast<int>(kSymbolOfImage.size()))
        s_.symbolCode = kSymbolOfImage[static_cast<std::size_t>(image)];
    for (int b = 1; b <= 4; ++b) {
        if (!host_.IsDown("SyBtn" + std::to_string(b))) continue;
        host_.SetShown("SymbSelection", false);
        host_.SetDown("SymbSelBtn", false);
        break;
    }
}

void ToolbarCommands::SelectPicture(int image) {
    if (symbolButtonTag < kFirstPictureButton || image < 0 || image >= static_cast<int>(kSymbolOfImage.size()))
        return;
    pictureOfButton[static_cast<std::size_t>(symbolButtonTag - kFirstPictureButton)] = image;
    PictureButton(symbolButtonTag);
}

void ToolbarCommands::SyChange() {
    const bool show = !host_.IsShown("SymbSelection");
    host_.SetShown("SymbSelection", show);
    host_.SetDown("SymbSelBtn", show);
}

void ToolbarCommands::SymbolColour(int colour) {
    if (colour >= 1 && colour <= 6) s_.symbolColour = colour;
}

void ToolbarCommands::LineKind(int kind) {
    if (kind < 0 || kind > 6) return;
    s_.lineType = kind;
    if (kind >= 4) {
        s_.lineColour = 4;
        host_.SetDown("btnLiYellow", true);
    }
}

void ToolbarCommands::LineColour(int colour) {
    if (colour >= 1 && colour <= 6) s_.lineColour = colour;
}

bool KeepNewObjectsShown(int64_t from, int64_t to, int64_t* after, int64_t now) {
    if (*after <= now || (from <= now && now <= to)) return false;
    *after = now;
    return true;
}

void ToolbarCommands::btnLiListClick() { host_.SetShown("LineList", host_.IsDown("btnLiList")); }

}  // namespace interaction
