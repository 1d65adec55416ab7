#pragma once

// The route transfer window " RTZ Route Transfers": received routes with
// import and activation, sent routes with resend, status and error counts,
// and the transfer log. It only wires its controls, timers, sockets and the
// capture thread's messages to RouteTransfer, which holds the logic. It is
// made at start-up and lives to the end; its timers run whether it is shown
// or not.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

#include "net450/capture_thread.h"
#include "rtz/route_transfer.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace rtz {

class TRTZTransferDlg : public QDialog, public RouteTransferView, public net450::CaptureOwner {
    Q_OBJECT

public:
    // Makes the capture of the other station's traffic; the default binds
    // the capture library and starts the capture thread, null without it.
    using CaptureMaker = std::function<std::unique_ptr<net450::CaptureInput>(net450::CaptureOwner* owner)>;

    TRTZTransferDlg(RTZManager& manager, RouteTransferHost& host, const std::filesystem::path& programFolder,
                    QWidget* mainWindow = nullptr, CaptureMaker makeCapture = {});
    ~TRTZTransferDlg() override;

    RouteTransfer& Transfer() { return *transfer_; }
    // The main window's one-second timer calls this on every tick.
    void StartTimers() { transfer_->StartTimers(); }
    bool QueueRouteForSend(const shell::R_typ* route, bool monitored, int nextWaypoint) {
        return transfer_->QueueRouteForSend(route, monitored, nextWaypoint);
    }

    QTabWidget* PageControl() const { return pages_; }
    // Shows the page (Received, Sent, Status, Log).
    void ShowPage(TransferPage page);

    // RouteTransferView
    bool IsShown() const override;
    TransferPage ActivePage() const override;
    void ShowSendStatus(const std::string& text) override;
    void ShowRecvStatus(const std::string& text) override;
    void ShowRoutes(TransferPage page, const std::vector<RouteGridRow>& rows, int selectedRow) override;
    void ShowCounts(const std::array<uint32_t, 12>& counts) override;
    void ShowLog(const std::vector<std::string>& lines) override;
    void AddLogLine(const std::string& line) override;
    void ShowReceivedButtons(bool importEnabled, bool activateEnabled, bool activateChecked,
                             bool clearEnabled) override;
    void ShowSentButtons(bool resendEnabled, bool clearEnabled) override;

    // CaptureOwner
    void PostCaptureMessage(int message) noexcept override;
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed) override;

signals:
    // The window was hidden: the main window releases its button.
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildRoutePage(TransferPage page);
    QWidget* BuildStatusPage();
    QWidget* BuildSimulatorPage();
    void ApplyTimers();

    QWidget* mainWindow_;
    bool captureLibraryBound_ = false;
    std::unique_ptr<RouteTransfer> transfer_;

    QTabWidget* pages_ = nullptr;
    QTableWidget* sgRecv_ = nullptr;
    QTableWidget* sgSent_ = nullptr;
    QPushButton* buttonRecvSave_ = nullptr;
    QCheckBox* cbRecvActivate_ = nullptr;
    QPushButton* buttonRecvClear_ = nullptr;
    QPushButton* buttonReSend_ = nullptr;
    QPushButton* buttonSendClear_ = nullptr;
    QLabel* lbSendStatus_ = nullptr;
    QLabel* lbRecvStatus_ = nullptr;
    std::array<QLabel*, 12> counters_{};
    QPlainTextEdit* memoLog_ = nullptr;
    int simPage_ = -1;

    QTimer* timerSendStep_ = nullptr;
    QTimer* timerRecvStep_ = nullptr;
    QTimer* timerHeartbeat_ = nullptr;
    QTimer* timerSendImage_ = nullptr;
    bool filling_ = false;  // grids being refilled: their selection signals are not the user's
};

}  // namespace rtz
