#include "mainwindow/panel_layout.h"

#include <algorithm>
#include <initializer_list>

namespace mainwindow::panellayout {

namespace {
using Names = std::initializer_list<std::string_view>;
}  // namespace

Box& PanelLayout::operator[](std::string_view name) {
    auto it = boxes_.find(name);
    if (it == boxes_.end()) it = boxes_.emplace(std::string(name), Box{}).first;
    return it->second;
}

const Box* PanelLayout::Find(std::string_view name) const {
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : &it->second;
}

int PanelLayout::WidthIfVisible(std::string_view name) {
    const Box& b = (*this)[name];
    return b.visible ? b.width : 0;
}

int PanelLayout::HeightIfVisible(std::string_view name) {
    const Box& b = (*this)[name];
    return b.visible ? b.height : 0;
}

int PanelLayout::Below(std::string_view other) {
    const Box& b = (*this)[other];
    return b.top + (b.visible ? b.height : 0);
}

void PanelLayout::SetLeft(std::string_view name, int left) {
    (*this)[name].left = left;
    result_->placed.emplace(name);
}

void PanelLayout::SetTop(std::string_view name, int top) {
    (*this)[name].top = top;
    result_->placed.emplace(name);
}

void PanelLayout::SetWidth(std::string_view name, int width) {
    (*this)[name].width = std::max(width, 0);
    result_->placed.emplace(name);
}

LayoutResult PanelLayout::Run(const LayoutInput& in) {
    LayoutResult result;
    if (!in.running) return result;
    result.ran = true;
    result_ = &result;
    const int W = in.width;
    const int H = in.height;

    // The measures: the chart area's edges and the wide dialogs' span.
    const int y0 = !in.verticalToolBar && Visible("ToolBar1") ? (*this)["ToolBar1"].height : 0;
    const int x0 = in.verticalToolBar && Visible("ToolBar2") ? (*this)["ToolBar2"].width : 0;
    const bool objectBar = Visible("RouteBar") || Visible("SymbBar") || Visible("LineBar");
    const int x1 = x0 + (objectBar ? (*this)["RouteBar"].width : 0);
    const Box& conning = (*this)["TDockingForm"];
    const bool conningDocked = conning.visible && !in.conningFloating;
    const int x2 = x0 + (conningDocked ? conning.width - 10 : 0);
    const int xa = conningDocked ? x2 : x1;
    const int xr = Visible("MainPanel") ? (*this)["MainPanel"].left : W;
    const int l = xr - WidthIfVisible("TAPForm");

    // Top row.
    for (std::string_view n : Names{"TPositionDlg", "TArpaDlg", "TSarDlg", "TDbObj", "RouteBar", "SymbBar", "LineBar",
                                    "MainPanel", "SlavePanel", "F1Panel", "pnBrill", "pnChartTimer", "TCRoutesDlg"})
        SetTop(n, y0);
    if (in.routingRequestPage) SetTop("TSWRoutingDlg", y0);
    SetTop("pnBrgHint", y0 + 22);
    (*this)["MainPanel"].height = H - y0;
    result.miniLayoutPending = true;

    // Right column, top down.
    const int y1 = y0 + HeightIfVisible("SlavePanel");
    SetTop("SecSyncPanel", y1);
    SetTop("OffsetPanel", Below("SecSyncPanel"));
    SetTop("pnDR", Below("OffsetPanel"));
    SetTop("EtaPanel", Below("pnDR"));
    SetTop("CpaPanel", Below("pnDR"));
    const int etaTop = (*this)["EtaPanel"].top;
    if (Visible("AdpPanel")) {
        SetTop("AdpPanel", etaTop);
        SetTop("pnChkWp", Below("AdpPanel"));
    } else {
        SetTop("pnChkWp", etaTop);
    }
    if (Visible("pnTTWin")) SetTop("pnTTWin", Below("pnChkWp"));
    if (Visible("CEBLPanel")) {
        if (Visible("pnTTWin")) SetTop("CEBLPanel", Below("pnTTWin"));
        else if (Visible("pnChkWp")) SetTop("CEBLPanel", Below("pnChkWp"));
        else SetTop("CEBLPanel", etaTop);
    }

    // Left column: the object bars, and the conning display beside them.
    for (std::string_view n : Names{"RouteBar", "SymbBar", "LineBar"}) SetLeft(n, x0);
    if (!in.conningFloating) {
        SetLeft("TDockingForm", x0 + 4);
    } else {
        for (std::string_view n : Names{"RouteBar", "SymbBar", "LineBar"}) {
            const Box& bar = (*this)[n];
            if (!bar.visible) continue;
            Box& c = (*this)["TDockingForm"];
            if (c.left < bar.Right() && c.top < bar.Bottom()) SetLeft("TDockingForm", bar.Right());
            break;
        }
    }

    // Beside the object bars.
    for (std::string_view n : Names{"TPositionDlg", "TArpaDlg", "TSarDlg", "TDbObj", "F1Panel", "pnBrill",
                                    "pnChartTimer", "SymbSelection", "TCRoutesDlg"})
        SetLeft(n, x1);
    if (in.routingRequestPage) SetLeft("TSWRoutingDlg", x1);
    SetLeft("pnBrgHint", x1 + 85);
    {
        // The route generation dialog stays inside the chart area.
        Box& r = (*this)["TCRoutesDlg"];
        const int top = std::max(r.top, y0);
        int left = std::max(r.left, x0);
        int width = r.width;
        if (left + width > xr) left = xr - width;
        if (left < 0) {
            left = 0;
            width = xr;
        }
        SetTop("TCRoutesDlg", top);
        SetLeft("TCRoutesDlg", left);
        if (width != r.width) SetWidth("TCRoutesDlg", width);
    }

    // The wide dialogs, beside a docked conning display.
    for (std::string_view n : Names{"TCM93Inspector", "TRazavaAIOInspector", "TQueryDlg", "TWpDlg", "TNavtexDlg",
                                    "TTideWin", "TRadarDlg", "pnEBL1", "pnEBL2", "pnRadar"})
        SetLeft(n, x2);
    if (!in.routingRequestPage) SetLeft("TSWRoutingDlg", x2);
    if (in.calculatorCalculations) SetLeft("TMarCalc", x2);
    SetLeft("pnRadarMsg", x2 + WidthIfVisible("pnRadar"));

    // Right alignment against the chart area's right edge.
    const auto alignRight = [this, xr](std::string_view n) { SetLeft(n, xr - (*this)[n].width); };
    for (std::string_view n : Names{"SecSyncPanel", "OffsetPanel", "pnDR", "EtaPanel", "CpaPanel", "AdpPanel"})
        alignRight(n);
    const int besideEta = Visible("AdpPanel") ? (*this)["AdpPanel"].width : WidthIfVisible("pnChkWp");
    SetLeft("EtaPanel", (*this)["EtaPanel"].left - besideEta);
    SetLeft("CpaPanel", (*this)["CpaPanel"].left - besideEta);
    for (std::string_view n : Names{"pnChkWp", "pnTTWin", "TLegend", "TReplayDlg", "TAisDbDlg", "TBrgList",
                                    "TMSecSyncLogDlg", "TAisListDlg", "TAlarmDlg", "TAlarmList", "TSetupPort",
                                    "CEBLPanel"})
        alignRight(n);

    // The autopilot panel at the right, the range rings' panels beside it.
    SetLeft("TAPForm", l);
    for (std::string_view n : Names{"pnVRM1", "pnVRM2"}) SetLeft(n, l - (*this)[n].width);

    // Width of the wide dialogs: up to the autopilot panel.
    int w = l;
    if (in.verticalToolBar) w -= (*this)["ToolBar2"].width;
    if (conningDocked) w += 10 - conning.width;
    for (std::string_view n : Names{"TCM93Inspector", "TRazavaAIOInspector", "TQueryDlg", "TWpDlg", "TNavtexDlg"})
        SetWidth(n, w);
    if (!in.routingRequestPage) SetWidth("TSWRoutingDlg", w);
    if (Visible("TWeatherDlg2") && in.weatherFullWidth) SetWidth("TWeatherDlg2", w);
    if (Visible("TAlarmDlg") || Visible("TAlarmList"))
        SetWidth("TCM93Inspector", w - (*this)["TAlarmDlg"].width);

    // The dialog along the bottom sets the chart area's bottom.
    const char* bottom = nullptr;
    if (Visible("TQueryDlg")) bottom = "TQueryDlg";
    else if (Visible("TCM93Inspector") && in.alertWindowsExist && !Visible("TAlarmDlg") && !Visible("TAlarmList"))
        bottom = "TCM93Inspector";
    else if (Visible("TRazavaAIOInspector")) bottom = "TRazavaAIOInspector";
    else if (Visible("TWpDlg")) bottom = "TWpDlg";
    else if (Visible("TWeatherDlg2") && in.weatherPagePressed) bottom = "TWeatherDlg2";
    else if (Visible("TPiracyInfo")) bottom = "TPiracyInfo";
    const int u = bottom ? H - (*this)[bottom].height : H;
    // It sits on the window's bottom edge.
    if (bottom) SetTop(bottom, u);

    // Stacks on the chart area's bottom edge.
    if (Visible("PanelMessage")) SetTop("PanelMessage", u - (*this)["PanelMessage"].height);
    int v = u;
    for (std::string_view n : Names{"TTideWin", "pnEBL2", "pnEBL1"}) {
        if (!Visible(n)) continue;
        v -= (*this)[n].height;
        SetTop(n, v);
    }
    for (std::string_view n : Names{"pnRadar", "pnRadarMsg"}) SetTop(n, v - (*this)[n].height);
    int c = u;
    if (Visible("TAlarmList")) {
        c -= (*this)["TAlarmList"].height;
        SetTop("TAlarmList", c);
    } else if (Visible("TAlarmDlg")) {
        // The hidden list keeps the place the dialog leaves, the dialog takes it.
        c -= (*this)["TAlarmDlg"].height;
        SetTop("TAlarmList", c);
        SetTop("TAlarmDlg", c);
    }
    for (std::string_view n : Names{"pnVRM2", "pnVRM1", "AlarmOffPanel", "WpErrPanel", "ServiceModePanel"}) {
        if (!Visible(n)) continue;
        c -= (*this)[n].height;
        SetTop(n, c);
    }

    // The window centre (halves rounded up), and the scroll pad on it.
    result.centreX = (W + 1) / 2;
    result.centreY = (H + 1) / 2;
    SetLeft("pnScroll", result.centreX - 65);
    SetTop("pnScroll", result.centreY - 65);

    result.chartArea = Rect{xa, y0, xr, u};
    result.postChartArea = in.chartDrawn && !in.splashVisible;

    // The results dialog directly above the alert list.
    if (Visible("TAlarmList") && Visible("TAlarmDlg"))
        SetTop("TAlarmDlg", (*this)["TAlarmList"].top - (*this)["TAlarmDlg"].height);

    // Boxes that do not exist were only measured.
    for (auto it = result.placed.begin(); it != result.placed.end();) {
        const Box* b = Find(*it);
        it = b && b->exists ? std::next(it) : result.placed.erase(it);
    }
    result_ = nullptr;
    return result;
}

}  // namespace mainwindow::panellayout
