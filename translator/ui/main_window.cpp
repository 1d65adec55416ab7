#include "translator/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "translator/ui/config_window.h"
#include "translator/ui/data_monitor_window.h"
#include "translator/ui/log_view_window.h"
#include "translator/ui/net_config_window.h"
#include "translator/ui/rule_config_window.h"
#include "translator/ui/test_window.h"

namespace translator::ui {

namespace {
const char* const kCloseWarning =
    "WARNING: Closing the OrdanTranslator will cause the ECDIS to stop receiving data from network sources!\n\n"
    "Are you sure you want to close OrdanTranslator?";
}

TMainWin::TMainWin(translator_engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setWindowTitle("OrdanTranslator");
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Status:", this));
    panelStatus_ = new QLabel(" Starting up...", this);
    panelStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelStatus_->setMinimumWidth(320);
    row->addWidget(panelStatus_, 1);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("v1.2.4", this));
    bottom->addStretch();
    auto* hide = new QPushButton("&Hide", this);
    hide->setDefault(true);
    connect(hide, &QPushButton::clicked, this, [this] { showMinimized(); });
    bottom->addWidget(hide);
    layout->addLayout(bottom);

    popup_ = new QMenu(this);
    popup_->addAction("&Show Log...", this, &TMainWin::MenuShowLogClick);
    popup_->addAction("&Data Monitor...", this, &TMainWin::MenuDataMonitorClick);
    popup_->addAction("&Configure...", this, &TMainWin::MenuConfigureClick);
    popup_->addAction("Configure networks...", this, &TMainWin::MenuNetConfigClick);
    popup_->addAction("&Rules...", this, &TMainWin::MenuRulesClick);
    popup_->addAction("&Exit", this, &TMainWin::MenuExitClick);

    logView_ = new TLogViewWin(*this);
    monitor_ = new TDataMonitorWin(*this);
    rules_ = new TRuleConfigWin(*this);
    config_ = new TConfigWin(*this);
    tests_ = new TTestWin(*this);
    netConfig_ = new TNetConfigWin(*this);

    engine_.SetMonitor(monitor_);
    engine_.onStatus = [this](const std::string& text, bool logged) {
        panelStatus_->setText(QString::fromLatin1(text.c_str()));
        const QString bottom = " Status: " + panelStatus_->text();
        if (monitor_->isVisible()) monitor_->SetBottomStatus(bottom);
        if (rules_->isVisible()) rules_->SetBottomStatus(bottom);
        panelStatus_->repaint();
        // Only a logged status changes the file the log page shows.
        if (logged && logView_->isVisible() && logView_->LogPageActive()) logView_->TabSheetLogShow();
    };
    engine_.onFileLogEnded = [this] { monitor_->ReleaseFileLog(); };
    // The capture thread only posts; one pending pump at a time is enough.
    engine_.onCaptureMessage = [this] {
        if (!pumpPosted_.exchange(true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pumpPosted_ = false;
                    engine_.PumpCaptureMessages();
                    ArmFlushTimer();
                },
                Qt::QueuedConnection);
    };

    connect(&timer1Sec_, &QTimer::timeout, this, &TMainWin::Timer1SecTimer);
    connect(&timer100ms_, &QTimer::timeout, this, &TMainWin::Timer100msTimer);
    // Clients are accepted and their pending data pushed between the ticks.
    connect(&socketTimer_, &QTimer::timeout, this, [this] { engine_.PollOutputs(); });
    connect(&flushTimer_, &DeadlineTimer::timeout, this, [this] {
        engine_.FlushDueOutputs();
        ArmFlushTimer();
    });
    timer1Sec_.start(1000);
    timer100ms_.start(100);
    socketTimer_.start(20);
}

TMainWin::~TMainWin() {
    engine_.onStatus = nullptr;
    engine_.onCaptureMessage = nullptr;
    engine_.onFileLogEnded = nullptr;
    engine_.SetMonitor(nullptr);
    delete logView_;
    delete monitor_;
    delete rules_;
    delete config_;
    delete tests_;
    delete netConfig_;
}

void TMainWin::SetStatus(const QString& text, bool log) { engine_.SetStatus(text.toStdString(), log); }

QString TMainWin::StatusText() const { return panelStatus_->text(); }

void TMainWin::Timer1SecTimer() {
    engine_.monitorEnabled = monitor_->isVisible();
    engine_.Tick1s();
    if (logView_->isVisible() && !logView_->LogPageActive()) logView_->UpdateCounts(true);
    if (rules_->isVisible()) rules_->FillScanGrid();
}

void TMainWin::Timer100msTimer() { engine_.Tick100ms(); }

void TMainWin::ArmFlushTimer() {
    const auto due = engine_.FlushDue();
    if (!due || flushTimer_.IsActive()) return;
    flushTimer_.Start(*due);
}

void TMainWin::MenuShowLogClick() { logView_->show(); }
void TMainWin::MenuDataMonitorClick() { monitor_->show(); }
void TMainWin::MenuConfigureClick() {
    if (!config_->isVisible() && !netConfig_->isVisible()) config_->show();
}
void TMainWin::MenuNetConfigClick() {
    if (!config_->isVisible() && !netConfig_->isVisible()) netConfig_->show();
}
void TMainWin::MenuRulesClick() { rules_->show(); }

bool TMainWin::AskClose() {
    return QMessageBox::warning(this, "OrdanTranslator WARNING", kCloseWarning, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TMainWin::MenuExitClick() {
    closeConfirmed = AskClose();
    if (!closeConfirmed) return;
    SetStatus("OrdanTranslator closed by operator", true);
    close();
}

void TMainWin::closeEvent(QCloseEvent* event) {
    if (!windowsShuttingDown && !closeConfirmed && !AskClose()) {
        event->ignore();
        return;
    }
    SetStatus("OrdanTranslator shutting down", true);
    for (QWidget* w :
         {static_cast<QWidget*>(logView_), static_cast<QWidget*>(monitor_), static_cast<QWidget*>(rules_),
          static_cast<QWidget*>(config_), static_cast<QWidget*>(tests_), static_cast<QWidget*>(netConfig_)})
        w->hide();
    event->accept();
}

void TMainWin::contextMenuEvent(QContextMenuEvent* event) { popup_->exec(event->globalPos()); }

}  // namespace translator::ui
