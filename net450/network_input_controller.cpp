#include "net450/network_input_controller.h"

#include <cstdio>
#include <exception>
#include <numeric>

#include "net450/capture_drain.h"
#include "net450/exception_text.h"
#include "net450/network_groups.h"
#include "net450/receiver_log.h"

namespace net450 {

using nmea::nmea_error_counts;

namespace {

std::string WithClass(const char* prefix, const std::exception& e) {
    return std::string(prefix) + ExceptionClassName(e);
}

std::string MeanText(const std::deque<double>& samples) {
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", mean);
    return text;
}

}  // namespace

NetworkInputController::NetworkInputController(Net450Environment& environment, std::string logFilePath,
                                               std::unique_ptr<CaptureInput> capture, bool libraryBound)
    : env_(environment),
      clock_([] { return std::time(nullptr); }),
      logFilePath_(std::move(logFilePath)),
      capture_(std::move(capture)),
      captureLibraryBound_(libraryBound) {}

NetworkInputController::~NetworkInputController() = default;

bool NetworkInputController::BackupConfigured() const { return !env_.NetworkSettings().backupIecIp.empty(); }

bool NetworkInputController::Shown(Net450Page page) const {
    return view_ && view_->IsShown() && view_->ActivePage() == page;
}

void NetworkInputController::ReportStatus(const std::string& text, bool toLog) {
    statusCaption_ = " " + text;
    if (view_) view_->ShowStatus(statusCaption_);
    if (!toLog) return;
    try {
        AppendLogEntry(logFilePath_, text, clock_());
        if (Shown(Net450Page::Logs)) TabSheetLogShow();
    } catch (const std::exception& e) { ReportStatus(WithClass("Error TTE-500: ", e), false); }
}

bool NetworkInputController::OpenInput(CaptureMode mode, const std::string& fileName) {
    bool ok = false;
    if (!capture_) {
        ReportStatus("Error TTE-102: Receive thread not running", true);
    } else {
        try {
            const std::string filter = BuildCaptureFilter(receiver_, mode == CaptureLogToFile);
            if (filter.empty()) {
                ReportStatus("Configure a sensor for SF input fully to start reception", false);
            } else {
                inputIdle_ = true;
                const Net450NetworkSettings net = env_.NetworkSettings();
                const bool backup = useBackupInput_ && !net.backupIecIp.empty();
                capture_->SetBufferBytes(net.captureBufferBytes);
                capture_->Start(backup ? net.backupIecIp : net.iecIp, filter, mode, fileName);
                ok = true;
            }
        } catch (const std::exception& e) { ReportStatus(WithClass("Error TTE-100: ", e), true); }
    }
    if (!ok) {
        ++inputFailures_;
        if (BackupConfigured()) useBackupInput_ = !useBackupInput_;
    }
    return ok;
}

void NetworkInputController::StopInput() {
    try {
        if (capture_) {
            capture_->StopCapture();
        } else {
            ReportStatus("Error TTE-107: Receive thread not running", true);
        }
    } catch (const std::exception& e) { ReportStatus(WithClass("Error TTE-106: ", e), true); }
}

void NetworkInputController::Reconfigure() {
    try {
        configLoaded_ = false;
        StopInput();
        openDelay_ = 2;
        inputFailures_ = 0;
    } catch (const std::exception& e) { ReportStatus(WithClass("Error TTE-605: ", e), true); }
}

void NetworkInputController::DrainCapture() {
    if (capture_) DrainCaptureInto(*capture_, receiver_);
}

bool NetworkInputController::ShortenLogFile() {
    try {
        std::vector<std::string> lines;
        try {
            if (!ReadLogLines(logFilePath_, lines)) return true;
        } catch (const std::exception& e) {
            ReportStatus(WithClass("Error TTE-504: ", e), true);
            return false;
        }
        if (lines.size() < static_cast<size_t>(kLogTrimLines)) return true;
        const std::vector<std::string> kept(lines.end() - kLogKeepLines, lines.end());
        try {
            WriteLogLines(logFilePath_, kept);
        } catch (const std::exception& e) {
            ReportStatus(WithClass("Error TTE-505: ", e), true);
            return false;
        }
        char text[64];
        std::snprintf(text, sizeof text, "Log file shortened to %d lines", kLogKeepLines);
        ReportStatus(text, true);
        return true;
    } catch (const std::exception& e) {
        ReportStatus(WithClass("Error TTE-501: ", e), true);
        return false;
    }
}

void NetworkInputController::UpdateStatusTab(bool withRates) {
    try {
        nmea_error_counts c;
        receiver_.GetStatistics(c);
        if (withRates) {
            auto sample = [this](uint32_t now, uint32_t last, std::deque<double>& samples, std::string& label) {
                if (!ratesPrimed_ || now < last) return;
                samples.push_back(static_cast<double>(now - last));
                if (samples.size() > kRateSamples) samples.pop_front();
                label = MeanText(samples);
            };
            const uint32_t ignored = static_cast<uint32_t>(c.ignored);
            const uint32_t forwarded = static_cast<uint32_t>(c.forwarded);
            sample(ignored, lastIgnoredTotal_, ignoredSamples_, ignoredRateText_);
            sample(forwarded, lastProcessedTotal_, processedSamples_, processedRateText_);
            lastIgnoredTotal_ = ignored;
            lastProcessedTotal_ = forwarded;
            ratesPrimed_ = true;
        }
        if (view_) view_->ShowCounters(c, ignoredRateText_, processedRateText_);
    } catch (const std::exception& e) {
        if (view_) view_->AddLogMemoLine(WithClass("Error TTE-510: ", e));
    }
}

void NetworkInputController::ResetRates() {
    lastProcessedTotal_ = 0;
    lastIgnoredTotal_ = 0;
    processedRateText_.clear();
    ignoredRateText_.clear();
    ratesPrimed_ = false;
    processedSamples_.clear();
    ignoredSamples_.clear();
}

void NetworkInputController::LoadConfig() {
    inputReady_ = false;
    ReportStatus("Loading IEC 61162-450 config...", false);
    try {
        const Net450NetworkSettings net = env_.NetworkSettings();
        // The identifier is six characters; anything longer is cut there.
        receiver_.SetOwnSfi(net.systemFunctionId);
        receiver_.allow_missing_group = true;
        receiver_.allow_other_destination = false;
        receiver_.ClearQueues();
        std::string error;
        const int32_t count = SetupReceiverQueues(receiver_, env_.SensorSlots(), error);
        if (count < 0) {
            ReportStatus(error, true);
        } else {
            queueCount_ = count;
        }
        ReportStatus("Config loaded", false);
        configLoaded_ = true;
    } catch (const std::exception& e) {
        ReportStatus(WithClass("Error TTE-802: ", e), true);
        throw;
    }
}

void NetworkInputController::Timer1SecTimer() {
    if (!env_.StartupComplete()) return;
    if (!startupShown_) {
        inputReady_ = false;
        ReportStatus("IEC 61162-450 handler starting...", false);
        startupShown_ = true;
    }
    if (!configLoaded_) {
        try {
            LoadConfig();
        } catch (const std::exception&) {
            return;  // reported; the next tick tries again
        }
    }
    const Net450NetworkSettings net = env_.NetworkSettings();
    if (net.iecIp.empty()) {
        ReportStatus("Please configure network settings", false);
        return;
    }
    if (logTrimSeconds_ >= 0 && --logTrimSeconds_ == 0) {
        ShortenLogFile();
        logTrimSeconds_ = kLogTrimTicks;
    }
    if (!inputConnected_) {
        if (openDelay_ < 0) {
            const int delay = inputFailures_ < 10 ? 10 : inputFailures_ < 20 ? 60 : inputFailures_ < 30 ? 3600 : 86400;
            openDelay_ = delay;
            noDataSeconds_ = BackupConfigured() ? delay + kNoDataSeconds : -1;
        }
        if (openDelay_ >= 0 && --openDelay_ == 0) {
            ReportStatus("Opening input", false);
            inputReady_ = false;
            OpenInput(CaptureLive, "");
        }
    }
    if (!(inputActive_ && inputReady_) && noDataSeconds_ >= 0 && --noDataSeconds_ == 0) {
        inputReady_ = false;
        if (capture_) capture_->StopCapture();
        useBackupInput_ = !useBackupInput_;
        const std::string address = useBackupInput_ ? net.backupIecIp : net.iecIp;
        ReportStatus("TTE-RECV-110: No data, switching input to " + address, true);
        OpenInput(CaptureLive, "");
        return;
    }
    if (!inputConnected_) return;

    if (!inputReady_) {
        ReportStatus("Ready", false);
        inputReady_ = true;
    } else if (dataSeen_) {
        if (!inputActive_) ReportStatus("Active", false);
        inputActive_ = true;
        dataSeen_ = false;
    } else if (inputIdle_ && inputActive_) {
        ReportStatus("Idle", false);
        inputActive_ = false;
    }

    if (Shown(Net450Page::Status)) UpdateStatusTab(true);
    if (Shown(Net450Page::Scan)) view_->RefreshScanPage();

    if (loggingSecondsLeft_ >= 0) {
        --loggingSecondsLeft_;
        if (loggingSecondsLeft_ > 0) {
            char text[80];
            std::snprintf(text, sizeof text, "Logging input to file (%d seconds left)", loggingSecondsLeft_);
            ReportStatus(text, false);
        } else if (loggingSecondsLeft_ == 0) {
            if (view_) view_->ReleaseLogButton();
            OpenInput(CaptureLive, "");
        }
    }
}

void NetworkInputController::Dispatch(int message) {
    switch (message) {
        case WM_CAPTURE_PACKET: OnCapturePacket(); break;
        case WM_CAPTURE_IDLE: OnCaptureIdle(); break;
        case WM_CAPTURE_STARTED: OnCaptureStarted(); break;
        case WM_CAPTURE_STOPPED: OnCaptureStopped(); break;
        case WM_CAPTURE_LOGGING: OnCaptureLogging(); break;
        case WM_CAPTURE_REPORT:
            if (capture_) capture_->DeliverReport();
            break;
        default: break;
    }
}

void NetworkInputController::OnCapturePacket() {
    if (inputIdle_) {
        inputIdle_ = false;
        dataSeen_ = true;
    }
    DrainCapture();
}

void NetworkInputController::OnCaptureIdle() {
    DrainCapture();
    if (!inputIdle_) {
        inputIdle_ = true;
        noDataSeconds_ = NoDataStart();
    }
}

void NetworkInputController::OnCaptureStarted() {
    inputConnected_ = true;
    inputIdle_ = true;
    noDataSeconds_ = NoDataStart();
    inputFailures_ = 0;
    ReportStatus("Input connected", false);
}

void NetworkInputController::OnCaptureStopped() {
    // Datagrams still in the ring belong to this run; take them first.
    DrainCapture();
    inputConnected_ = false;
    inputReady_ = false;
    inputActive_ = false;
    inputIdle_ = true;
    openDelay_ = 2;
    loggingSecondsLeft_ = -1;
    noDataSeconds_ = NoDataStart();
    ReportStatus("Input disconnected", false);
}

void NetworkInputController::OnCaptureLogging() {
    ReportStatus("Logging input to file", false);
    loggingSecondsLeft_ = kLoggingSeconds;
}

void NetworkInputController::CaptureReport(const std::string& text, bool toLog, bool inputFailed) {
    if (!text.empty()) ReportStatus(text, toLog);
    if (inputFailed) {
        ++inputFailures_;
        loggingSecondsLeft_ = -1;
        if (BackupConfigured()) useBackupInput_ = !useBackupInput_;
    }
}

void NetworkInputController::TabSheetStatusShow() {
    try {
        ResetRates();
        UpdateStatusTab(false);
        if (!captureLibraryBound_) ReportStatus("WinPCap is required, please install.", false);
    } catch (const std::exception&) {}
}

void NetworkInputController::ButtonResetClick() {
    ResetRates();
    receiver_.ResetStatistics();
    UpdateStatusTab(false);
}

void NetworkInputController::TabSheetLogShow() {
    if (!view_) return;
    try {
        std::vector<std::string> lines;
        if (!ReadLogLines(logFilePath_, lines) || lines.empty()) {
            view_->ShowLogLines({"No logged events"}, false);
        } else {
            view_->ShowLogLines(lines, true);
        }
    } catch (const std::exception& e) {
        view_->ShowLogLines({}, false);
        view_->AddLogMemoLine(WithClass("Error TTE-508: ", e));
    }
}

void NetworkInputController::TabSheetScanShow() {
    receiver_.ClearAvailableData();
    receiver_.StartScan();
    if (view_) view_->RefreshScanPage();
    Reconfigure();
}

void NetworkInputController::TabSheetScanHide() {
    receiver_.StopScan();
    Reconfigure();
}

}  // namespace net450
