#include "mainwindow/main_window.h"

#include <QAbstractButton>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/main_window_panels.h"
#include "shell/lookups/named_child.h"

namespace mainwindow {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    chartArea_ = new chart::view::MapViewWidget(this);
    chartArea_->setObjectName("MapBox");
    setCentralWidget(chartArea_);
    overlay_ = new ChartOverlay(*chartArea_);
    BuildMainWindowPanels(*this);
    BuildFramePanels(*this);
    layout_ = std::make_unique<MainWindowLayout>(*this, windows_);
    windows_.KeepClearOf(*this);
}

// The layout stops watching first; the dialogs go before the chart area
// and the rest of the window.
MainWindow::~MainWindow() {
    layout_.reset();
    windows_.CloseAll();
}

bool MainWindow::RunCommand(std::string_view name) { return context_ && commands_.Run(name, *context_, controls_); }

bool MainWindow::BindClick(std::string_view control, std::string handler) {
    auto* button = shell::NamedChild<QAbstractButton*>(
        *this, QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size())));
    if (!button) return false;
    clickCommands_.push_back(handler);
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { RunCommand(handler); });
    return true;
}

}  // namespace mainwindow
