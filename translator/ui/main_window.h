#pragma once

// The translator's main window: status line, pop-up menu, the two timers and
// the capture notifications, all handed to the engine. The other windows
// are created with it and live as long as it does.

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <atomic>

#include "translator/translator_engine.h"
#include "translator/ui/deadline_timer.h"
#include "translator/ui/listen_watch.h"

class QMenu;

namespace translator::ui {

class TLogViewWin;
class TDataMonitorWin;
class TRuleConfigWin;
class TConfigWin;
class TTestWin;
class TNetConfigWin;

class TMainWin : public QWidget {
    Q_OBJECT
public:
    explicit TMainWin(translator_engine& engine, QWidget* parent = nullptr);
    ~TMainWin() override;

    translator_engine& Engine() { return engine_; }
    void SetStatus(const QString& text, bool log);
    QString StatusText() const;
    void Restart() { engine_.Restart(); }

    TLogViewWin* LogView() { return logView_; }
    TDataMonitorWin* Monitor() { return monitor_; }
    TRuleConfigWin* Rules() { return rules_; }
    TConfigWin* Config() { return config_; }
    TTestWin* Tests() { return tests_; }
    TNetConfigWin* NetConfig() { return netConfig_; }
    QMenu* PopupMenu() { return popup_; }
    const DeadlineTimer& FlushTimer() const { return flushTimer_; }

    // Set when the session ends (or a timed exit): close without asking.
    bool windowsShuttingDown = false;
    bool closeConfirmed = false;

public slots:
    void MenuShowLogClick();
    void MenuDataMonitorClick();
    void MenuConfigureClick();
    void MenuNetConfigClick();
    void MenuRulesClick();
    void MenuExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Timer1SecTimer();
    void Timer100msTimer();
    // Starts the flush timer for sentences the engine holds back briefly.
    void ArmFlushTimer();
    bool AskClose();

    translator_engine& engine_;
    QLabel* panelStatus_;
    QMenu* popup_;
    QTimer timer1Sec_;
    QTimer timer100ms_;
    QTimer socketTimer_;
    DeadlineTimer flushTimer_;  // when queued sentences are due
    ListenWatch listenWatch_{engine_};  // accepts as a client knocks
    std::atomic<bool> pumpPosted_{false};

    TLogViewWin* logView_ = nullptr;
    TDataMonitorWin* monitor_ = nullptr;
    TRuleConfigWin* rules_ = nullptr;
    TConfigWin* config_ = nullptr;
    TTestWin* tests_ = nullptr;
    TNetConfigWin* netConfig_ = nullptr;
};

}  // namespace translator::ui
