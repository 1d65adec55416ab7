#include "mainwindow/main_window_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/depth_graph.h"
#include "mainwindow/wind_rose.h"

namespace {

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
    ToolButton(bar, "StdBtn", "Std", "Standard display")->setCheckable(true);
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

QWidget* BuildDepthAndWind(QWidget* parent) {
    auto* box = Group("DepthPanel", parent);
    auto* grid = new QGridLayout(box);
    grid->addWidget(Label("txDPTlbl", "Depth", box), 0, 0);
    grid->addWidget(Label("txDpt", "---", box, 12, true), 0, 1);
    grid->addWidget(Label("lbDptUnit", "m", box), 0, 2);
    grid->addWidget(Label("lbWind", "Wind", box), 1, 0);
    grid->addWidget(Label("txWndSpd", "---", box, 12, true), 1, 1);
    grid->addWidget(Label("txWndDir", "---", box), 1, 2);
    // The depth history and the wind rose open below their rows on demand,
    // so the panel keeps its height on a small screen.
    auto* graph = new DepthGraph(box);
    graph->hide();
    auto* rose = new WindRose(box);
    rose->hide();
    const auto expander = [box, grid](const char* name, int row, QWidget* shown) {
        auto* button = Named(new QToolButton(box), name);
        button->setText("+");
        button->setCheckable(true);
        grid->addWidget(button, row, 3);
        QObject::connect(button, &QToolButton::toggled, shown, &QWidget::setVisible);
    };
    expander("btnDepthDn", 0, graph);
    expander("btnWindDn", 1, rose);
    grid->addWidget(graph, 2, 0, 1, 4);
    grid->addWidget(rose, 3, 0, 1, 4, Qt::AlignHCenter);
    return box;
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
    auto* panel = Named(new QWidget(dock), "MainPanel");
    panel->setFixedWidth(kMainPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(BuildAlertBox(panel));
    column->addWidget(BuildGpsPanel(panel));
    column->addWidget(BuildDepthAndWind(panel));
    column->addWidget(BuildClock(panel));
    auto* chartTimer = Label("pnChartTimer", "", panel, 12, true);
    chartTimer->setAutoFillBackground(true);
    chartTimer->hide();
    column->addWidget(chartTimer);
    auto* radarMessage = Label("pnRadarMsg", "", panel);
    radarMessage->setWordWrap(true);
    radarMessage->hide();
    column->addWidget(radarMessage);
    column->addStretch();
    dock->setWidget(panel);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    return panel;
}
