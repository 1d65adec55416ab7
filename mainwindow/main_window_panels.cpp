#include "mainwindow/main_window_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/depth_graph.h"
#include "mainwindow/unit_button.h"
#include "mainwindow/wind_rose.h"

namespace mainwindow {

namespace {

// The side panel's column: its width is fixed, so a wrapped text in it (the
// alert box) must not make the scroll area size the panel by height for
// width, which is its full preferred height: the panels at its foot (route
// monitoring, autopilot) would then need scrolling on a screen they fit.
class SidePanelColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* Label(const char* name, const char* text, QWidget* parent, int pointSize = 0, bool bold = false) {
    auto* label = Named(new QLabel(QString::fromLatin1(text), parent), name);
    QFont font = label->font();
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const char* text, const char* hint) {
    auto* button = Named(new QToolButton(bar), name);
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(hint));
    bar->addWidget(button);
    return button;
}

QFrame* Group(const char* name, QWidget* parent) {
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

void BuildToolBar(QMainWindow& window) {
    auto* bar = Named(new QToolBar(&window), "ToolBar1");
    bar->setMovable(false);
    window.addToolBar(Qt::TopToolBarArea, bar);
    ToolButton(bar, "ExitBtn", "Exit", "Exit Kestra");
    bar->addSeparator();
    ToolButton(bar, "btnAlarmList", "Alerts", "Alert list");
    ToolButton(bar, "btnRouteCheck", "Checks", "Route check results");
    ToolButton(bar, "btnSensorStatus", "Sensors", "Nmea data inputs");
    ToolButton(bar, "btnNetwork", "Network", "IEC 61162-450 network");
    // Down while a tide window shows; enabled while tides can be had.
    ToolButton(bar, "btnTide", "Tide", "Tide")->setCheckable(true);
    // Down while the route transfer window shows; shown while the network
    // file switches the route exchange on.
    ToolButton(bar, "sbRTZTransfer", "RTZ", "RTZ Route transfer")->setCheckable(true);
    bar->addSeparator();
    ToolButton(bar, "ZoomInBtn", "+", "Zoom in");
    ToolButton(bar, "ZoomOutBtn", "-", "Zoom out");
    // Down while the chart follows the own ship.
    ToolButton(bar, "AutoBtn", "Auto", "Follow own ship")->setCheckable(true);
    // The usage bands: one is down at a time; a click zooms to the band.
    const char* const bands[][3] = {{"Wbtn", "Global", "Global"},     {"Abtn", "World", "Zone"},
                                    {"Bbtn", "Overview", "Overview"}, {"Cbtn", "Crossing", "General"},
                                    {"Dbtn", "Coastal", "Coastal"},   {"Ebtn", "Approach", "Approach"},
                                    {"Fbtn", "Harbour", "Harbour"},   {"Gbtn", "Plan", "Berthing"}};
    for (const auto& band : bands) {
        QToolButton* button = ToolButton(bar, band[0], band[1], band[2]);
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    bar->addSeparator();
    // The display modes with their catalogues and viewing-group trees.
    auto* modes = new QWidget(bar);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    const char* const modeButtons[][3] = {{"rbBase", "B", "Base"},
                                          {"rbStd", "S", "Standard"},
                                          {"rbFull1", "1", "User 1"},
                                          {"rbFull2", "2", "User 2"},
                                          {"rbFull3", "3", "User 3"}};
    for (const auto& mode : modeButtons) {
        auto* button = Named(new QToolButton(modes), mode[0]);
        button->setText(QString::fromLatin1(mode[1]));
        button->setToolTip(QString::fromLatin1(mode[2]));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        modeRow->addWidget(button);
    }
    bar->addWidget(modes);
    // The symbol magnification, x0.5 to x1.5 (the symbol-set buttons
    // stand on the bar itself, where the side bar mirrors them).
    auto* symbols = new QWidget(bar);
    auto* symbolRow = new QHBoxLayout(symbols);
    symbolRow->setContentsMargins(0, 0, 0, 0);
    auto* magnification = Named(new QLineEdit("x1.0", symbols), "edXfact");
    magnification->setReadOnly(true);
    magnification->setMaximumWidth(40);
    magnification->setToolTip("Symbol magnification");
    symbolRow->addWidget(magnification);
    auto* steps = Named(new QSpinBox(symbols), "udXfact");
    steps->setRange(5, 15);
    steps->setValue(10);
    steps->setToolTip("Symbol magnification");
    symbolRow->addWidget(steps);
    bar->addWidget(symbols);
    ToolButton(bar, "StdBtn", "Std", "Standard display")->setCheckable(true);
    // Down while the display is the mariner's own, not the standard one.
    ToolButton(bar, "UserBtn", "User", "User display")->setCheckable(true);
    ToolButton(bar, "btnChartSettings", "Chart", "Chart display settings")->setCheckable(true);
    ToolButton(bar, "btnChartMore", "More", "Chart viewing groups")->setCheckable(true);
    ToolButton(bar, "btnLegend", "?", "Chart legend")->setCheckable(true);
    ToolButton(bar, "btnSupData", "Layers", "Select chart supplementary data")->setCheckable(true);
    ToolButton(bar, "QueryBtn", "Query", "Chart object query: click an object on the chart")->setCheckable(true);
    ToolButton(bar, "DefBtn", "Default", "Default control settings (right button: user settings files)");
    ToolButton(bar, "btnInt1Dic", "INT-1", "INT-1 Dictionary")->setCheckable(true);
    ToolButton(bar, "btnDangerHighlight", "Highlights", "Select highlighting")->setCheckable(true);
    bar->addSeparator();
    auto* daylight = Named(new QComboBox(bar), "Daylight");
    daylight->addItems({"Day", "Dusk", "Night"});
    bar->addWidget(daylight);
    auto* language = Named(new QComboBox(bar), "cmbLanguage");
    language->setMinimumWidth(100);
    bar->addWidget(language);
}

QWidget* BuildAlertBox(QWidget* parent) {
    auto* box = Group("AlertPanel", parent);
    auto* grid = new QGridLayout(box);
    auto* notice = Label("Notice", "", box, 12, true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMinimumHeight(48);
    notice->setWordWrap(true);
    notice->setAutoFillBackground(true);
    grid->addWidget(notice, 0, 0, 1, 4);
    grid->addWidget(Label("lbAlarms", "Alarms", box), 1, 0);
    grid->addWidget(Label("txAlarms", "0", box, 0, true), 1, 1);
    grid->addWidget(Label("lbWarnings", "Warnings", box), 2, 0);
    grid->addWidget(Label("txCautions", "0", box, 0, true), 2, 1);
    grid->addWidget(Label("lbCautions", "Cautions", box), 3, 0);
    grid->addWidget(Label("txMessages", "0", box, 0, true), 3, 1);
    auto* ack = Named(new QPushButton("Ack", box), "btnAlert");
    ack->setEnabled(false);
    grid->addWidget(ack, 1, 2, 3, 2);
    auto* harbour = Named(new QCheckBox("Harbour mode", box), "ckNoAlarm");
    grid->addWidget(harbour, 4, 0, 1, 4);
    return box;
}

QWidget* BuildGpsPanel(QWidget* parent) {
    auto* box = Group("GpsPanel", parent);
    auto* grid = new QGridLayout(box);
    grid->addWidget(Label("txGPS", "none", box, 0, true), 0, 0);
    grid->addWidget(Label("txSats", "missing", box), 0, 1);
    grid->addWidget(Label("txLat", "---    ", box, 13, true), 1, 0, 1, 2);
    grid->addWidget(Label("txLon", "---    ", box, 13, true), 2, 0, 1, 2);
    grid->addWidget(Label("txCOGlbl", "COG", box), 3, 0);
    grid->addWidget(Label("txCOG", "---", box, 12, true), 3, 1);
    grid->addWidget(Label("txCOGref", "", box), 3, 2);
    grid->addWidget(Label("txSOGlbl", "SOG", box), 4, 0);
    grid->addWidget(Label("txSOG", "---", box, 12, true), 4, 1);
    grid->addWidget(Label("txSOGref", "", box), 4, 2);
    grid->addWidget(Label("txHDG", "HDG", box), 5, 0);
    grid->addWidget(Label("txHDT", "---    ", box, 12, true), 5, 1);
    grid->addWidget(Label("txSTWlbl", "STW", box), 6, 0);
    grid->addWidget(Label("txSTW", "---", box, 12, true), 6, 1);
    auto* log = Label("iOdometer1", "0.0", box);
    log->setToolTip("Distance log, NM");
    grid->addWidget(log, 6, 2);
    return box;
}

QToolButton* Expander(QWidget* box, const char* name, const char* text, const char* hint) {
    auto* button = Named(new QToolButton(box), name);
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

QGridLayout* Grid(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    return grid;
}

// Depth, wind and drift, each as a row and as an expanded form (the depth
// history, the wind rose, the drift in large figures); the program shows
// one of the two and opens the expanded one on its + button.
void BuildDepthWindDrift(QWidget* parent, QBoxLayout* column) {
    auto* depth = Group("DepthPanel", parent);
    auto* d = Grid(depth);
    d->addWidget(Label("txDPTlbl", "Depth", depth), 0, 0);
    d->addWidget(Label("txDpt", "---", depth, 12, true), 0, 1);
    d->addWidget(Label("lbDptUnit", "m", depth), 0, 2);
    d->addWidget(Expander(depth, "btnDepthDn", "+", "Depth history"), 0, 3);
    column->addWidget(depth);

    auto* depthX = Group("DepthPanelX", parent);
    auto* dx = Grid(depthX);
    dx->addWidget(Label("txDPTlblX", "Depth", depthX), 0, 0);
    dx->addWidget(Label("txDptX", "---", depthX, 12, true), 0, 1);
    dx->addWidget(Expander(depthX, "btnDepthUp", "-", "Depth"), 0, 3);
    dx->addWidget(new DepthGraph(depthX), 1, 0, 1, 4);
    depthX->hide();
    column->addWidget(depthX);

    auto* wind = Group("WindPanel", parent);
    auto* w = Grid(wind);
    w->addWidget(Label("lbWind", "Wind", wind), 0, 0);
    w->addWidget(Label("txWndSpd", "---", wind, 12, true), 0, 1);
    auto* windUnit = MakeUnitButton(wind, "btnWindKnot", "m/s");
    windUnit->setToolTip(QStringLiteral("knot or m/s"));
    w->addWidget(windUnit, 0, 2);
    w->addWidget(Label("txWndDir", "---", wind), 0, 3);
    w->addWidget(Expander(wind, "btnWindDn", "+", "Wind rose"), 0, 4);
    wind->hide();
    column->addWidget(wind);

    auto* windX = Group("WindPanelX", parent);
    auto* wx = Grid(windX);
    wx->addWidget(Label("lbWindX", "Wind", windX), 0, 0);
    wx->addWidget(Label("txWndSpdX", "---", windX, 12, true), 0, 1);
    // The rose shows the relative wind ("R", bow up) or the true wind ("T", north up).
    wx->addWidget(Expander(windX, "btnTR", "R", "Relative / true wind"), 0, 2);
    wx->addWidget(Expander(windX, "btnWindUp", "-", "Wind"), 0, 3);
    wx->addWidget(new WindRose(windX), 1, 0, 1, 4, Qt::AlignHCenter);
    windX->hide();
    column->addWidget(windX);

    auto* drift = Group("DriftPanel", parent);
    auto* r = Grid(drift);
    r->addWidget(Label("lbDrift", "Drift", drift), 0, 0);
    r->addWidget(Label("txDriftSpd", "-.-", drift, 12, true), 0, 1);
    r->addWidget(Label("txDriftDir", "---", drift), 0, 2);
    r->addWidget(Expander(drift, "btnDriftDn", "+", "Drift"), 0, 3);
    drift->hide();
    column->addWidget(drift);

    auto* driftX = Group("DriftPanelX", parent);
    auto* rx = Grid(driftX);
    rx->addWidget(Label("lbDriftX", "Drift", driftX), 0, 0);
    rx->addWidget(Expander(driftX, "btnDriftUp", "-", "Drift"), 0, 3);
    rx->addWidget(Label("txDriftSpdX", "-.-", driftX, 20, true), 1, 0, 1, 2);
    rx->addWidget(Label("txDriftDirX", "---", driftX, 20, true), 1, 2, 1, 2);
    driftX->hide();
    column->addWidget(driftX);
}

QWidget* BuildClock(QWidget* parent) {
    auto* box = Group("TimePanel", parent);
    auto* row = new QHBoxLayout(box);
    row->addWidget(Label("TimeDateLabel", "--.--.--", box, 11));
    row->addStretch();
    row->addWidget(Label("TimeHrLabel", "--", box, 14, true));
    row->addWidget(Label("TimeSepLabel", ":", box, 14, true));
    row->addWidget(Label("TimeMinLabel", "--", box, 14, true));
    return box;
}

}  // namespace

QWidget* BuildMainWindowPanels(QMainWindow& window) {
    BuildToolBar(window);

    auto* dock = Named(new QDockWidget(&window), "MainDock");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    auto* panel = Named(new QWidget, "MainPanel");
    panel->setFixedWidth(kMainPanelWidth);
    auto* column = new SidePanelColumn(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(BuildAlertBox(panel));
    column->addWidget(BuildGpsPanel(panel));
    BuildDepthWindDrift(panel, column);
    column->addWidget(BuildClock(panel));
    auto* chartTimer = Label("pnChartTimer", "", panel, 12, true);
    chartTimer->setAutoFillBackground(true);
    chartTimer->hide();
    column->addWidget(chartTimer);
    auto* radarMessage = Label("pnRadarMsg", "", panel);
    radarMessage->setWordWrap(true);
    radarMessage->hide();
    column->addWidget(radarMessage);
    // The mini map fills what the panels above leave; the program starts the
    // second chart view in its box.
    auto* mini = Named(new QWidget(panel), "MiniPanel");
    mini->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    mini->setMinimumHeight(0);
    auto* miniLayout = new QVBoxLayout(mini);
    miniLayout->setContentsMargins(0, 0, 0, 0);
    miniLayout->addWidget(Named(new chart::view::MapViewWidget(mini), "MiniBox"));
    column->addWidget(mini, 1);
    // On a low screen the panel scrolls rather than holding the window
    // taller than the screen.
    auto* scroll = Named(new QScrollArea(dock), "MainPanelScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(panel);
    scroll->setFixedWidth(kMainPanelWidth + scroll->verticalScrollBar()->sizeHint().width());
    dock->setWidget(scroll);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    return panel;
}

}  // namespace mainwindow
