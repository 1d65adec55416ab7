#pragma once

// The log and counts window: the counters of one input group or of all,
// with the running rates, and the status log file.

#include <QWidget>

#include "translator/counts_rates.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace translator::ui {

class TMainWin;

class TLogViewWin : public QWidget {
    Q_OBJECT
public:
    explicit TLogViewWin(TMainWin& main);

    void TabSheetLogShow();
    void TabSheetCountsShow();
    void UpdateCounts(bool rates);
    void ResetRates();
    bool LogPageActive() const { return logActive_; }
    // Text of a counter label, by its counter index (0..10), and of the rates.
    QString CounterText(int counter) const;
    QString IgnoredRate() const;
    QString ProcessedRate() const;
    // Frames the capture lost before the translator read them.
    QString CaptureDropsText() const;
    // Clients of the TCP outputs cut off for not reading.
    QString SlowClientsText() const;
    QComboBox* PortList() { return cbPort_; }
    QPushButton* SelfTestsButton() { return selfTests_; }
    QPlainTextEdit* LogMemo() { return memoLog_; }
    QTabWidget* Pages() { return pages_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMainWin& main_;
    QTabWidget* pages_;
    QComboBox* cbPort_;
    QLabel* counters_[11] = {};
    QLabel* ignored_;
    QLabel* processed_;
    QLabel* captureDrops_;
    QLabel* slowClients_;
    QPlainTextEdit* memoLog_;
    QPushButton* selfTests_;
    counts_rates rates_;
    int selection_ = 0;
    bool logActive_ = false;
};

}  // namespace translator::ui
