#pragma once

// The logic of the network utilities window: it owns the program's 450 input
// (one receiver and one capture), loads the configuration, builds the
// receiver queues, opens the input on the primary adapter address with
// fail-over to the backup, hands every captured datagram to the receiver and
// keeps the status text, the counters and the log file. The window only
// forwards its timer ticks, page changes and capture messages here; all of it
// runs on the main thread.

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net450/capture_thread.h"
#include "net450/queue_setup.h"
#include "net450/t450_receiver.h"

namespace net450 {

// The network configuration record's fields this input reads.
struct Net450NetworkSettings {
    std::string systemFunctionId;  // own source identifier, may be empty
    std::string iecIp;             // primary input adapter; empty: not configured
    std::string backupIecIp;       // backup input adapter; empty: no fail-over
    int captureBufferBytes = 0;    // kernel buffer of the capture; 0: the capture's default
};

// What the program supplies: start-up state, network configuration and the
// network part of the 30 sensor-function slots (the queue set-up writes each
// slot's queue index back).
class Net450Environment {
public:
    virtual ~Net450Environment() = default;
    virtual bool StartupComplete() const = 0;
    virtual Net450NetworkSettings NetworkSettings() const = 0;
    virtual std::span<SensorNetSlot> SensorSlots() = 0;
};

// A fixed environment: tests, and the program until its settings are wired in.
class StaticNet450Environment : public Net450Environment {
public:
    bool StartupComplete() const override { return startupComplete; }
    Net450NetworkSettings NetworkSettings() const override { return settings; }
    std::span<SensorNetSlot> SensorSlots() override { return sensorSlots; }

    bool startupComplete = true;
    Net450NetworkSettings settings;
    std::array<SensorNetSlot, kSensorSlotCount> sensorSlots{};
};

enum class Net450Page { Status, Logs, Scan, Rejected, Tools };

// The window as the logic sees it.
class NetworkInputView {
public:
    virtual ~NetworkInputView() = default;
    virtual bool IsShown() const = 0;
    virtual Net450Page ActivePage() const = 0;
    // The status panels (and the tools page's copy while that page is shown).
    virtual void ShowStatus(const std::string& caption) = 0;
    // Counters 1 to 11 as totals, the two rates as their label texts.
    virtual void ShowCounters(const nmea::nmea_error_counts& counts, const std::string& ignoredRate,
                              const std::string& processedRate) = 0;
    // The Logs page's memo.
    virtual void ShowLogLines(const std::vector<std::string>& lines, bool scrollToEnd) = 0;
    virtual void AddLogMemoLine(const std::string& line) = 0;
    // The tools page's log button comes up without running its handler.
    virtual void ReleaseLogButton() = 0;
    // The available-data page is refreshed.
    virtual void RefreshScanPage() = 0;
};

class NetworkInputController {
public:
    static constexpr int kLogTrimTicks = 86400;
    static constexpr int kLogTrimLines = 1024;
    static constexpr int kLogKeepLines = 512;
    static constexpr int kLoggingSeconds = 60;
    static constexpr int kNoDataSeconds = 60;
    static constexpr size_t kRateSamples = 10;

    // `capture` may be null (no capture thread: the input cannot be opened).
    // `libraryBound` is the result of binding the capture library.
    NetworkInputController(Net450Environment& environment, std::string logFilePath,
                           std::unique_ptr<CaptureInput> capture, bool libraryBound);
    ~NetworkInputController();
    NetworkInputController(const NetworkInputController&) = delete;
    NetworkInputController& operator=(const NetworkInputController&) = delete;

    void SetView(NetworkInputView* view) { view_ = view; }
    // The clock of the log entries (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    // Window operations.
    void ReportStatus(const std::string& text, bool toLog);
    bool OpenInput(CaptureMode mode, const std::string& fileName);
    void StopInput();
    void Reconfigure();
    void DrainCapture();
    bool ShortenLogFile();
    void UpdateStatusTab(bool withRates);
    void ResetRates();

    // Events of the window.
    void Timer1SecTimer();
    // A capture message posted to the window (WM_CAPTURE_*).
    void Dispatch(int message);
    // The capture thread's report, run on the main thread.
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed);
    void TabSheetStatusShow();
    void ButtonResetClick();
    void TabSheetLogShow();
    void TabSheetScanShow();
    void TabSheetScanHide();

    // For the sensor input: while InputReady, read queues 0 .. QueueCount-1.
    T450Receiver& Receiver() { return receiver_; }
    bool InputReady() const { return inputReady_; }
    int QueueCount() const { return queueCount_; }

    // State, for the pages and for tests.
    bool CaptureLibraryBound() const { return captureLibraryBound_; }
    bool InputConnected() const { return inputConnected_; }
    bool InputActive() const { return inputActive_; }
    bool UseBackupInput() const { return useBackupInput_; }
    int InputFailures() const { return inputFailures_; }
    int OpenDelay() const { return openDelay_; }
    int NoDataSeconds() const { return noDataSeconds_; }
    int LoggingSecondsLeft() const { return loggingSecondsLeft_; }
    const std::string& StatusCaption() const { return statusCaption_; }
    const std::string& LogFilePath() const { return logFilePath_; }
    const std::string& IgnoredRateText() const { return ignoredRateText_; }
    const std::string& ProcessedRateText() const { return processedRateText_; }

private:
    bool BackupConfigured() const;
    int NoDataStart() const { return BackupConfigured() ? kNoDataSeconds : -1; }
    void LoadConfig();
    bool Shown(Net450Page page) const;
    void OnCapturePacket();
    void OnCaptureIdle();
    void OnCaptureStarted();
    void OnCaptureStopped();
    void OnCaptureLogging();

    Net450Environment& env_;
    NetworkInputView* view_ = nullptr;
    std::function<std::time_t()> clock_;

    T450Receiver receiver_;
    int inputFailures_ = 0;
    bool useBackupInput_ = false;
    int loggingSecondsLeft_ = -1;
    bool inputReady_ = false;
    int queueCount_ = 0;
    std::string logFilePath_;
    bool startupShown_ = false;
    bool configLoaded_ = false;
    bool inputActive_ = false;
    int logTrimSeconds_ = kLogTrimTicks;
    bool inputConnected_ = false;
    int openDelay_ = 2;
    int noDataSeconds_ = -1;
    std::unique_ptr<CaptureInput> capture_;
    bool dataSeen_ = false;
    bool inputIdle_ = true;
    bool captureLibraryBound_ = false;
    uint32_t lastProcessedTotal_ = 0;
    uint32_t lastIgnoredTotal_ = 0;
    bool ratesPrimed_ = false;
    std::deque<double> processedSamples_;
    std::deque<double> ignoredSamples_;
    std::string ignoredRateText_;
    std::string processedRateText_;
    std::string statusCaption_ = " Starting up...";
};

}  // namespace net450
