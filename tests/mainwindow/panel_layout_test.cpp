// The main window's panel layout as plain logic: the chart area's edges
// from the tool bars and panels, the stacks along its edges, the wide
// dialogs' span, the bottom dialog and the window centre.
#include "mainwindow/panel_layout.h"

#include <gtest/gtest.h>

namespace mainwindow::panellayout {
namespace {

constexpr int kW = 1280;
constexpr int kH = 1024;

void Add(PanelLayout& l, const char* name, bool visible, int width, int height, int left = 0, int top = 0) {
    Box& b = l[name];
    b.exists = true;
    b.visible = visible;
    b.width = width;
    b.height = height;
    b.left = left;
    b.top = top;
}

LayoutInput Running(int width = kW, int height = kH) {
    LayoutInput in;
    in.width = width;
    in.height = height;
    in.running = true;
    return in;
}

// A window with its horizontal tool bar and the right-hand panel.
PanelLayout Frame() {
    PanelLayout l;
    Add(l, "ToolBar1", true, kW, 30);
    Add(l, "ToolBar2", false, 40, kH);
    Add(l, "MainPanel", true, 270, kH, kW - 270, 30);
    return l;
}

TEST(PanelLayout, NothingMovesUntilTheMainTimersRun) {
    PanelLayout l = Frame();
    Add(l, "TLegend", true, 300, 200, 5, 5);
    LayoutInput in = Running();
    in.running = false;
    const LayoutResult r = l.Run(in);
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.placed.empty());
    EXPECT_EQ(l["TLegend"].left, 5);
}

TEST(PanelLayout, VerticalToolBarMovesTheLeftColumnAndLiftsTheTopRow) {
    PanelLayout l = Frame();
    l["ToolBar2"].visible = true;
    Add(l, "RouteBar", true, 60, 400);
    Add(l, "TPositionDlg", true, 200, 100, 500, 500);
    LayoutInput in = Running();
    in.verticalToolBar = true;
    const LayoutResult r = l.Run(in);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(l["RouteBar"].left, 40);
    EXPECT_EQ(l["RouteBar"].top, 0);
    EXPECT_EQ(l["TPositionDlg"].top, 0);
    EXPECT_EQ(l["TPositionDlg"].left, 100);  // beside the route bar
    EXPECT_EQ(l["MainPanel"].height, kH);
    EXPECT_EQ(r.chartArea, (Rect{100, 0, kW - 270, kH}));

    // Switch off: everything starts below the horizontal bar.
    in.verticalToolBar = false;
    l.Run(in);
    EXPECT_EQ(l["RouteBar"].left, 0);
    EXPECT_EQ(l["TPositionDlg"].top, 30);
    EXPECT_EQ(l["MainPanel"].height, kH - 30);
}

TEST(PanelLayout, DockedConningDisplayPushesTheWideDialogsUpToTheAutopilotPanel) {
    PanelLayout l = Frame();
    l["ToolBar1"].visible = false;
    Add(l, "TDockingForm", true, 200, 600, 700, 300);
    Add(l, "TAPForm", true, 150, 300);
    Add(l, "TCM93Inspector", true, 400, 180);
    Add(l, "TNavtexDlg", false, 400, 180);
    Add(l, "pnVRM1", true, 80, 30);
    const LayoutResult r = l.Run(Running());
    const int autopilotLeft = kW - 270 - 150;
    EXPECT_EQ(l["TDockingForm"].left, 4);
    EXPECT_EQ(l["TDockingForm"].top, 300);  // its height is its own
    EXPECT_EQ(l["TAPForm"].left, autopilotLeft);
    EXPECT_EQ(l["pnVRM1"].left, autopilotLeft - 80);
    for (const char* n : {"TCM93Inspector", "TNavtexDlg"}) {
        EXPECT_EQ(l[n].left, 190) << n;
        EXPECT_EQ(l[n].Right(), autopilotLeft) << n;
    }
    EXPECT_EQ(r.chartArea.left, 190);
    // Alone at the bottom while the alert windows exist and hide.
    EXPECT_EQ(r.chartArea.bottom, kH);
    LayoutInput in = Running();
    in.alertWindowsExist = true;
    const LayoutResult withAlerts = l.Run(in);
    EXPECT_EQ(withAlerts.chartArea.bottom, kH - 180);
    EXPECT_EQ(l["TCM93Inspector"].top, kH - 180);
}

TEST(PanelLayout, FloatingConningDisplayStepsAsideOfTheFirstObjectBar) {
    struct Case {
        int left, top, expectLeft;
    } cases[] = {
        {10, 100, 60},   // over the symbol bar: to its right edge
        {10, 500, 10},   // below it: stays
        {80, 100, 80},   // right of it: stays
    };
    for (const Case& c : cases) {
        PanelLayout l = Frame();
        l["ToolBar1"].visible = false;
        Add(l, "RouteBar", false, 60, 400);
        Add(l, "SymbBar", true, 60, 400);
        Add(l, "TDockingForm", true, 200, 300, c.left, c.top);
        LayoutInput in = Running();
        in.conningFloating = true;
        const LayoutResult r = l.Run(in);
        EXPECT_EQ(l["TDockingForm"].left, c.expectLeft) << c.left << "," << c.top;
        // A floating display leaves the chart area to the object bars.
        EXPECT_EQ(r.chartArea.left, 60);
    }
}

TEST(PanelLayout, OnlyTheFirstBottomDialogSetsTheChartAreasBottom) {
    PanelLayout l = Frame();
    Add(l, "TQueryDlg", true, 500, 150);
    Add(l, "TWpDlg", true, 500, 260, 0, 20);
    Add(l, "TTideWin", true, 300, 100);
    Add(l, "pnEBL1", true, 120, 40);
    Add(l, "pnRadar", true, 90, 50);
    Add(l, "pnRadarMsg", true, 90, 20);
    Add(l, "PanelMessage", true, 400, 60);
    const LayoutResult r = l.Run(Running());
    const int u = kH - 150;
    EXPECT_EQ(r.chartArea.bottom, u);
    EXPECT_EQ(l["TQueryDlg"].top, u);
    EXPECT_EQ(l["TWpDlg"].top, 20);  // not the bottom dialog: keeps its top
    EXPECT_EQ(l["PanelMessage"].Bottom(), u);
    // Tide window, then the EBL panel above it; the radar panels on top.
    EXPECT_EQ(l["TTideWin"].top, u - 100);
    EXPECT_EQ(l["pnEBL1"].top, u - 140);
    EXPECT_EQ(l["pnRadar"].Bottom(), u - 140);
    EXPECT_EQ(l["pnRadarMsg"].left, 90);  // beside the radar panel
}

TEST(PanelLayout, AlertWindowsStackOnTheBottomRight) {
    const int xr = kW - 270;
    {
        // The results dialog alone: the hidden list keeps the place it leaves.
        PanelLayout l = Frame();
        Add(l, "TAlarmList", false, 400, 300);
        Add(l, "TAlarmDlg", true, 350, 200);
        Add(l, "WpErrPanel", true, 300, 25);
        l.Run(Running());
        EXPECT_EQ(l["TAlarmList"].top, kH - 200);
        EXPECT_EQ(l["TAlarmDlg"].top, kH - 200);
        EXPECT_EQ(l["TAlarmDlg"].left, xr - 350);
        EXPECT_EQ(l["WpErrPanel"].top, kH - 225);
    }
    {
        // Both: the dialog directly above the list.
        PanelLayout l = Frame();
        Add(l, "TAlarmList", true, 400, 300);
        Add(l, "TAlarmDlg", true, 350, 200);
        Add(l, "TCM93Inspector", true, 900, 180);
        l.Run(Running());
        EXPECT_EQ(l["TAlarmList"].top, kH - 300);
        EXPECT_EQ(l["TAlarmList"].left, xr - 400);
        EXPECT_EQ(l["TAlarmDlg"].Bottom(), kH - 300);
        // The inspector leaves room for the alert windows.
        EXPECT_EQ(l["TCM93Inspector"].width, xr - 350);
    }
}

TEST(PanelLayout, RightColumnStacksDownFromTheSlavePanel) {
    PanelLayout l = Frame();
    const int xr = kW - 270;
    Add(l, "SlavePanel", true, 200, 50);
    Add(l, "SecSyncPanel", true, 151, 120);
    Add(l, "OffsetPanel", false, 100, 80);
    Add(l, "pnDR", true, 140, 60);
    Add(l, "EtaPanel", true, 160, 70);
    Add(l, "CpaPanel", false, 160, 70);
    Add(l, "pnChkWp", true, 110, 40);
    Add(l, "pnTTWin", false, 200, 90);
    Add(l, "CEBLPanel", true, 130, 30);
    l.Run(Running());
    EXPECT_EQ(l["SecSyncPanel"].top, 80);
    EXPECT_EQ(l["SecSyncPanel"].left, xr - 151);
    EXPECT_EQ(l["OffsetPanel"].top, 200);
    EXPECT_EQ(l["pnDR"].top, 200);  // the hidden panel takes no room
    EXPECT_EQ(l["EtaPanel"].top, 260);
    EXPECT_EQ(l["pnChkWp"].top, 260);
    // The waypoint check beside the ETA panel, at the edge.
    EXPECT_EQ(l["pnChkWp"].left, xr - 110);
    EXPECT_EQ(l["EtaPanel"].Right(), xr - 110);
    EXPECT_EQ(l["CEBLPanel"].top, 300);  // below the waypoint check
}

TEST(PanelLayout, CentreRoundsUpAndHoldsTheScrollPad) {
    PanelLayout l = Frame();
    Add(l, "pnScroll", false, 130, 130);
    LayoutInput in = Running(1281, 1025);
    const LayoutResult r = l.Run(in);
    EXPECT_EQ(r.centreX, 641);
    EXPECT_EQ(r.centreY, 513);
    EXPECT_EQ(l["pnScroll"].left, 641 - 65);
    EXPECT_EQ(l["pnScroll"].top, 513 - 65);
    EXPECT_TRUE(r.miniLayoutPending);
}

TEST(PanelLayout, ChartAreaGoesToTheCompanionsOnlyOnceDrawnWithoutSplash) {
    struct Case {
        bool drawn, splash, post;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        PanelLayout l = Frame();
        LayoutInput in = Running();
        in.chartDrawn = c.drawn;
        in.splashVisible = c.splash;
        const LayoutResult r = l.Run(in);
        EXPECT_EQ(r.postChartArea, c.post);
        EXPECT_EQ(r.chartArea, (Rect{0, 30, kW - 270, kH}));
    }
}

TEST(PanelLayout, OnlyControlsThatExistAreReportedPlaced) {
    PanelLayout l = Frame();
    Add(l, "TLegend", false, 300, 200);
    const LayoutResult r = l.Run(Running());
    EXPECT_TRUE(r.placed.count("TLegend"));
    EXPECT_FALSE(r.placed.count("TReplayDlg"));  // measured as absent only
    EXPECT_FALSE(r.placed.count("pnScroll"));
}

TEST(PanelLayout, WeatherWindowTakesTheFullWidthOnlyInItsFullState) {
    PanelLayout l = Frame();
    Add(l, "TWeatherDlg2", true, 600, 300);
    LayoutInput in = Running();
    l.Run(in);
    EXPECT_EQ(l["TWeatherDlg2"].width, 600);
    in.weatherFullWidth = true;
    in.weatherPagePressed = true;
    const LayoutResult r = l.Run(in);
    EXPECT_EQ(l["TWeatherDlg2"].width, kW - 270);
    EXPECT_EQ(r.chartArea.bottom, kH - 300);
}

}  // namespace
}  // namespace mainwindow::panellayout
