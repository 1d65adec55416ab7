#pragma once

// The "IEC 61162-450 network utilities" window: status and counters, the
// receiver log, the available data, the rejected data and the capture-log
// tool. It only wires its controls to NetworkInputController, RejectedView
// and ScanView; it also carries the capture thread's messages and reports
// over to the main thread. The frame is a plain Qt frame.

#include <QWidget>

#include <array>
#include <memory>

#include "net450/capture_thread.h"
#include "net450/network_input_controller.h"
#include "net450/rejected_view.h"
#include "net450/scan_view.h"

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

namespace net450::ui {

class TManage450Win : public QWidget, public NetworkInputView, public RejectedViewSink, public CaptureOwner {
    Q_OBJECT

public:
    // `programFolder` holds the log file "T450Receiver.log".
    TManage450Win(Net450Environment& environment, const QString& programFolder, QWidget* parent = nullptr);
    ~TManage450Win() override;

    // The sensor input reads the receiver's queues through this.
    NetworkInputController& Controller() { return *controller_; }
    RejectedView& Rejected() { return *rejectedView_; }
    ScanView& Scan() { return scanView_; }
    // When set, the window opens at the main window's bottom-left corner.
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    QTabWidget* PageControl() const { return pageControl_; }

    // NetworkInputView
    bool IsShown() const override;
    Net450Page ActivePage() const override;
    void ShowStatus(const std::string& caption) override;
    void ShowCounters(const nmea::nmea_error_counts& counts, const std::string& ignoredRate,
                      const std::string& processedRate) override;
    void ShowLogLines(const std::vector<std::string>& lines, bool scrollToEnd) override;
    void AddLogMemoLine(const std::string& line) override;
    void ReleaseLogButton() override;
    void RefreshScanPage() override;

    // RejectedViewSink
    void SetPauseChecked(bool checked) override;
    void SetTimerEnabled(bool enabled) override;
    void ClearMemo() override;
    void AppendMemo(const std::vector<std::string>& lines) override;

    // CaptureOwner (PostCaptureMessage runs on the capture thread).
    void PostCaptureMessage(int message) noexcept override;
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildStatusPage(QWidget* page);
    void BuildScanPage(QWidget* page);
    void BuildRejectedPage(QWidget* page);
    void BuildToolsPage(QWidget* page);
    void PageShown(int index);
    void PageHidden(int index);
    void CurrentPageChanged(int index);
    void LayoutScanGrid();
    void SaveRejected();
    void FileLogClicked(bool down);

    std::unique_ptr<NetworkInputController> controller_;
    std::unique_ptr<RejectedView> rejectedView_;
    ScanView scanView_;
    bool libraryBound_ = false;
    QWidget* mainWindow_ = nullptr;
    int currentPage_ = 0;

    QTabWidget* pageControl_ = nullptr;
    QLabel* panelStatus_ = nullptr;
    QLabel* panelStatusTools_ = nullptr;
    std::array<QLabel*, 13> counterLabels_{};  // in the order of nmea_error_counts
    QPlainTextEdit* memoLog_ = nullptr;
    QTableWidget* sgScan_ = nullptr;
    QPlainTextEdit* memoOutput_ = nullptr;
    QMenu* popupRejected_ = nullptr;
    QAction* rejectedPause_ = nullptr;
    QToolButton* sbFileLog_ = nullptr;
    QTimer* timer1Sec_ = nullptr;
    QTimer* timer100ms_ = nullptr;
};

}  // namespace net450::ui
