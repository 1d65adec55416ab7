#include "translator/translator_engine.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <vector>

#include "net450/exception_text.h"
#include "platform/capture/capture_library.h"

using net450::CaptureInput;
using net450::CaptureLive;
using net450::CaptureLogToFile;
using net450::ExceptionClassName;
using net450::OwnerNetworkWindow;
using net450::TPCapReceiveThread;
using net450::WM_CAPTURE_IDLE;
using net450::WM_CAPTURE_LOGGING;
using net450::WM_CAPTURE_PACKET;
using net450::WM_CAPTURE_REPORT;
using net450::WM_CAPTURE_STARTED;
using net450::WM_CAPTURE_STOPPED;

namespace translator {

namespace {

std::string LogTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%y %H:%M", &local);
    return text;
}

}  // namespace

translator_engine::translator_engine(std::filesystem::path folder, std::unique_ptr<CaptureInput> capture)
    : settings(folder), network(folder, &settings), folder_(std::move(folder)), logFileName_(folder_ / kLogFileName) {
    settings.manager = &manager;
    settings.network = &network;
    settings.onRulesLoaded = [this] { UpdateOutputEnables(false); };
    settings.log = [this](const std::string& text) { SetStatus(text, true); };
    captureLibraryLoaded = capture::BindCaptureLibrary();
    capture_ = capture ? std::move(capture) : std::make_unique<TPCapReceiveThread>(this, OwnerNetworkWindow);
}

translator_engine::~translator_engine() {
    // The capture thread posts to this object: it ends first.
    capture_.reset();
    CloseOutputs();
    if (captureLibraryLoaded) capture::UnbindCaptureLibrary();
}

// ---- status line and log ----

void translator_engine::SetStatus(const std::string& text, bool log) {
    status_ = " " + text;
    if (log) {
        try {
            // A log that cannot be opened is skipped; the status still shows.
            std::ofstream file(logFileName_, std::ios::app | std::ios::binary);
            if (file) file << LogTime() << ' ' << text << "\r\n";
        } catch (const std::exception& e) { status_ = " Error TTE-500: " + ExceptionClassName(e); }
    }
    // After the write, so that a window showing the log sees the new line.
    if (onStatus) onStatus(status_, log);
}

bool translator_engine::TrimLogFile() {
    try {
        std::error_code ec;
        if (!std::filesystem::exists(logFileName_, ec)) return true;
        std::vector<std::string> lines;
        {
            std::ifstream in(logFileName_, std::ios::binary);
            if (!in) {
                SetStatus("Error TTE-504: EFOpenError", true);
                return false;
            }
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
            }
        }
        const int max = settings.max_log_lines;
        if (max > 0 && static_cast<int>(lines.size()) < max) return true;
        const int half = max / 2;
        const size_t keep = half > 0 ? std::min(static_cast<size_t>(half), lines.size()) : 0;
        {
            std::ofstream out(logFileName_, std::ios::binary | std::ios::trunc);
            if (!out) {
                SetStatus("Error TTE-505: EFCreateError", true);
                return false;
            }
            for (size_t i = lines.size() - keep; i < lines.size(); ++i) out << lines[i] << "\r\n";
        }
        SetStatus("Log file shortened to " + std::to_string(half) + " lines", true);
        return true;
    } catch (const std::exception& e) {
        SetStatus("Error TTE-501: " + ExceptionClassName(e), true);
        return false;
    }
}

// ---- timers ----

void translator_engine::Tick1s() {
    if (!started) {
        ready = false;
        SetStatus("Ordan Translator starting...", true);
        started = true;
        TrimLogFile();
    }
    if (!configLoaded) {
        try {
            ready = false;
            SetStatus("Loading config...", false);
            std::error_code ec;
            if (!std::filesystem::exists(settings.FileName(), ec) && !settings.Save(false)) {
                const std::string e = settings.GetLastError();
                SetStatus(e.empty() ? "Error TTE-604" : e, true);
            }
            if (settings.Load(false)) {
                SetStatus("Config loaded", false);
            } else {
                const std::string e = settings.GetLastError();
                SetStatus(e.empty() ? "Error TTE-603" : e, true);
            }
            manager.SetOwnIdentifier(settings.system_function_id);
            manager.allow_missing_g_tags = settings.allow_missing_g_tags;
            manager.allow_other_d_tags = settings.allow_other_d_tags;
            for (int i = 0; i < 8; ++i) {
                manager.input_ports[i] = settings.input_port[i];
                manager.output_ports[i] = settings.output_port[i];
            }
            configLoaded = true;
        } catch (const std::exception& e) { SetStatus("Error TTE-802: " + ExceptionClassName(e), true); }
    }
    if (!configLoaded) return;
    if (!captureLibraryLoaded) {
        SetStatus("WinPCap is required, please install.", false);
        return;
    }
    if (settings.input_ip.empty() || settings.output_ip.empty()) {
        SetStatus("Please configure network settings", false);
        return;
    }
    if (logTrimCountdown >= 0) {
        --logTrimCountdown;
        if (logTrimCountdown == 0) {
            TrimLogFile();
            logTrimCountdown = 86400;
        }
    }
    bool allReady = true;
    for (int i = 0; i < kOutputCount; ++i) {
        if (!settings.output_enabled[i] || OutputListening(i)) continue;
        allReady = false;
        int& countdown = outputRetryCountdown[static_cast<size_t>(i)];
        if (countdown < 0) countdown = 10;
        if (--countdown == 0) {
            SetStatus("Opening outputs", false);
            ready = false;
            OpenOutput(i);
        }
    }
    if (!allReady) return;
    if (!inputOpen) {
        allReady = false;
        if (inputRetryCountdown < 0) {
            inputRetryCountdown = inputAttempts < 10 ? 10 : inputAttempts < 20 ? 60 : inputAttempts < 30 ? 3600 : 86400;
            failoverCountdown = settings.backup_input_ip.empty() ? -1 : inputRetryCountdown + 60;
        }
        if (inputRetryCountdown >= 0) {
            --inputRetryCountdown;
            if (inputRetryCountdown == 0) {
                SetStatus("Opening input", false);
                ready = false;
                OpenInput(0, "", -1);
            }
        }
    }
    if ((!active || !ready) && failoverCountdown >= 0) {
        --failoverCountdown;
        if (failoverCountdown == 0) {
            allReady = false;
            ready = false;
            if (capture_) capture_->StopCapture();
            useBackupInput = !useBackupInput;
            SetStatus("TTE-RECV-110: No data, switching input to " +
                          (useBackupInput ? settings.backup_input_ip : settings.input_ip),
                      true);
            OpenInput(0, "", -1);
        }
    }
    if (!allReady) return;
    if (!ready) {
        SetStatus("Ready", false);
        ready = true;
    } else if (dataReceived) {
        if (!active) {
            SetStatus("Active", false);
            active = true;
        }
        dataReceived = false;
    } else if (waitingForData && active) {
        SetStatus("Idle", false);
        active = false;
    }
    for (int i = 0; i < kOutputCount; ++i)
        if (settings.output_enabled[i] && !settings.output_hi_speed[i] && manager.HasOutput(i)) SendOutput(i);
    if (fileLogSeconds >= 0) {
        --fileLogSeconds;
        if (fileLogSeconds > 0) {
            SetStatus("Logging input to file (" + std::to_string(fileLogSeconds) + " seconds left)", false);
        } else if (fileLogSeconds == 0) {
            if (onFileLogEnded) onFileLogEnded();
            OpenInput(0, "", -1);
        }
    }
}

void translator_engine::Tick100ms() {
    PollOutputs();
    if (!ready) return;
    FlushHighSpeedOutputs();
    if (monitorEnabled && monitor_) {
        if (monitor_->show_rejected) {
            nmea_rejected entry;
            while (manager.PopRejected(entry)) {
                char heading[96];
                std::snprintf(heading, sizeof heading, "%s (%d), %s:", nmea_manager::GroupName(entry.group),
                              entry.group, nmea_manager::ReasonText(entry.reason));
                monitor_->AddText(heading);
                monitor_->AddLine(entry.text);
            }
        }
        monitor_->FlushPending();
    }
}

void translator_engine::FlushHighSpeedOutputs() {
    lastFlush_ = std::chrono::steady_clock::now();
    for (int i = 0; i < kOutputCount; ++i)
        if (settings.output_enabled[i] && settings.output_hi_speed[i] && manager.HasOutput(i)) SendOutput(i);
    if (flushDue_) EndFlushWait();
}

void translator_engine::EndFlushWait() {
    flushDue_.reset();
    bool pending = false;
    {
        std::lock_guard<std::mutex> guard(messageLock_);
        holdPacketNotices_ = false;
        pending = !messages_.empty();
    }
    // A notice that came while they were held wakes the thread now.
    if (pending && onCaptureMessage) onCaptureMessage();
}

void translator_engine::FlushOrSchedule() {
    if (!ready) return;
    bool waiting = false;
    for (int i = 0; i < kOutputCount; ++i) {
        if (!settings.output_enabled[i] || !settings.output_hi_speed[i]) continue;
        const int queued = manager.QueuedCount(i);
        if (queued >= kFlushLines) {
            FlushHighSpeedOutputs();
            return;
        }
        waiting = waiting || queued > 0;
    }
    if (!waiting) return;
    // At most one flush per flushDelay: after a quiet spell the sentences
    // go at once, in a stream they wait for the next turn.
    const auto now = std::chrono::steady_clock::now();
    if (!flushDue_) {
        flushDue_ = lastFlush_ + flushDelay;
        if (now >= *flushDue_) {
            FlushHighSpeedOutputs();
            return;
        }
        std::lock_guard<std::mutex> guard(messageLock_);
        holdPacketNotices_ = true;
    }
    if (now >= *flushDue_) FlushHighSpeedOutputs();
}

void translator_engine::FlushDueOutputs() {
    if (!flushDue_ || std::chrono::steady_clock::now() < *flushDue_) return;
    // What came in while the packet notices were held goes out as well.
    PumpCaptureMessages();
    if (!flushDue_) return;
    if (ready)
        FlushHighSpeedOutputs();
    else
        EndFlushWait();
}

void translator_engine::Restart() {
    configLoaded = false;
    try {
        CloseInput();
        CloseOutputs();
        outputRetryCountdown.fill(1);
        inputRetryCountdown = 2;
        inputAttempts = 0;
    } catch (const std::exception& e) { SetStatus("Error TTE-605: " + ExceptionClassName(e), true); }
}

// ---- input ----

bool translator_engine::BuildInputFilter(int portFilter, std::string& filter, bool& portError) {
    filter = "ip and udp and ( ";
    int taken = 0;
    portError = false;
    for (int i = 0; i < 8; ++i) {
        if (!settings.input_selected[i] || (portFilter != -1 && i != portFilter)) continue;
        if (taken > 0) filter += "or ";
        ++taken;
        const int port = settings.input_port[i];
        if (port < 60001 || port > 60016) {
            SetStatus("Error TTE-103: Illegal input port number " + std::to_string(port), true);
            portError = true;
            break;
        }
        const char* address = nmea_manager::GroupAddress(port);
        if (!address || !*address) {
            SetStatus("Error TTE-104: Could not find multicast IP for port " + std::to_string(port), true);
            portError = true;
            break;
        }
        filter += "( dst port " + std::to_string(port) + " and dst host " + address + " ) ";
    }
    filter += ")";
    if (taken == 0) {
        SetStatus("Error TTE-105: No input ports are selected", true);
        return false;
    }
    return !portError;
}

bool translator_engine::OpenInput(int mode, const std::string& fileName, int portFilter) {
    bool result = false;
    try {
        if (!capture_) {
            SetStatus("Error TTE-102: Receive thread not running", true);
        } else {
            std::string filter;
            bool portError = false;
            // A recording goes beside the live feed: every selected group is
            // captured and goes on to the outputs; only the file is of the
            // group chosen.
            if (BuildInputFilter(-1, filter, portError)) {
                waitingForData = true;
                const std::string& address =
                    useBackupInput && !settings.backup_input_ip.empty() ? settings.backup_input_ip : settings.input_ip;
                capture_->SetBufferBytes(settings.capture_buffer_mb << 20);
                std::vector<uint16_t> recorded;
                if (mode == 1 && portFilter >= 0 && portFilter < 8)
                    recorded.push_back(static_cast<uint16_t>(settings.input_port[portFilter]));
                capture_->SetRecordedPorts(std::move(recorded));
                capture_->Start(address, filter, mode == 1 ? CaptureLogToFile : CaptureLive, fileName);
                result = true;
            } else if (portError) {
                // A port that can never work: wait a day before the next try.
                inputAttempts = 30;
                inputRetryCountdown = 86400;
            }
        }
    } catch (const std::exception& e) { SetStatus("Error TTE-100: " + ExceptionClassName(e), true); }
    if (!result) {
        ++inputAttempts;
        if (!settings.backup_input_ip.empty()) useBackupInput = !useBackupInput;
    }
    return result;
}

void translator_engine::CloseInput() {
    try {
        if (capture_)
            capture_->StopCapture();
        else
            SetStatus("Error TTE-107: Receive thread not running", true);
    } catch (const std::exception& e) { SetStatus("Error TTE-106: " + ExceptionClassName(e), true); }
}

void translator_engine::PostCaptureMessage(int message) noexcept {
    try {
        bool wake = true;
        {
            std::lock_guard<std::mutex> guard(messageLock_);
            // A packet notice still waiting drains the ring for this packet
            // too: at 100,000 datagrams a second one notice per datagram
            // would only cost the main thread empty drains. While sentences
            // wait for their flush, the flush drains the ring: packets need
            // not wake the main thread before.
            if (message != WM_CAPTURE_PACKET || messages_.empty() || messages_.back() != WM_CAPTURE_PACKET)
                messages_.push_back(message);
            wake = message != WM_CAPTURE_PACKET || !holdPacketNotices_;
        }
        if (wake && onCaptureMessage) onCaptureMessage();
    } catch (...) {
        // Nothing may cross back into the capture thread.
    }
}

int translator_engine::PumpCaptureMessages() {
    int handled = 0;
    for (;;) {
        int message;
        {
            std::lock_guard<std::mutex> guard(messageLock_);
            if (messages_.empty()) break;
            message = messages_.front();
            messages_.pop_front();
        }
        HandleCaptureMessage(message);
        ++handled;
    }
    return handled;
}

void translator_engine::CaptureReport(const std::string& text, bool toLog, bool inputFailed) {
    SetStatus(text, toLog);
    if (inputFailed) {
        ++inputAttempts;
        fileLogSeconds = -1;
        if (!settings.backup_input_ip.empty()) useBackupInput = !useBackupInput;
    }
}

void translator_engine::HandleCaptureMessage(int message) {
    switch (message) {
        case WM_CAPTURE_PACKET:
            if (waitingForData) {
                waitingForData = false;
                dataReceived = true;
            }
            ProcessCapturedData();
            break;
        case WM_CAPTURE_IDLE:
            ProcessCapturedData();
            if (!waitingForData) {
                waitingForData = true;
                failoverCountdown = SixtyOrOff();
            }
            break;
        case WM_CAPTURE_STARTED:
            inputOpen = true;
            waitingForData = true;
            failoverCountdown = SixtyOrOff();
            inputAttempts = 0;
            SetStatus("Input connected", false);
            break;
        case WM_CAPTURE_STOPPED:
            ProcessCapturedData();
            inputOpen = false;
            ready = false;
            active = false;
            waitingForData = true;
            inputRetryCountdown = -1;
            fileLogSeconds = -1;
            failoverCountdown = SixtyOrOff();
            SetStatus("Input disconnected", false);
            break;
        case WM_CAPTURE_LOGGING:
            SetStatus("Logging input to file", false);
            fileLogSeconds = 60;
            break;
        case WM_CAPTURE_REPORT:
            if (capture_) capture_->DeliverReport();
            break;
        default: break;
    }
}

void translator_engine::ProcessCapturedData() {
    if (!capture_) return;
    try {
        const std::function<void(net450::CapturedView&)> take = [this](net450::CapturedView& d) { TakeDatagram(d); };
        // Drain in bounded batches so the outputs get their share.
        while (capture_->ReadBatch(kDrainBatch, take) > 0) FlushOrSchedule();
        // Losses no datagram came with (a burst's tail the kernel dropped).
        manager.CountLostDatagrams(0, capture_->TakeDropped());
    } catch (const std::exception&) {
        // The rest waits for the next notification.
    }
}

void translator_engine::TakeDatagram(net450::CapturedView& d) {
    int slot = -1;
    for (int i = 0; i < 8; ++i) {
        if (static_cast<uint32_t>(manager.input_ports[i]) == d.destinationPort) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // The loss it carries is no less a loss: the first input counts it.
        manager.CountLostDatagrams(0, d.dropped);
        return;
    }
    if (d.payloadOffset > d.length || d.payloadLength > d.length - d.payloadOffset) return;
    char* payload = d.frame + d.payloadOffset;
    if (monitorEnabled && monitor_ && monitor_->show_input &&
        (monitor_->input_filter == -1 || monitor_->input_filter == slot))
        monitor_->AddRawData(payload, d.payloadLength);
    // The manager reads the payload as text: end it where the UDP payload
    // ends, not at the frame's padding (the frame has a byte to spare).
    payload[d.payloadLength] = 0;
    const uint32_t length = d.payloadLength;
    manager.ProcessDatagram(slot, manager.input_ports[slot], payload, &length, d.dropped,
                            d.checksumMissing || d.checksumWrong);
    ++datagrams_;
}

// ---- outputs ----

bool translator_engine::OpenOutput(int i) {
    if (i < 0 || i >= kOutputCount) {
        SetStatus("Error TTE-201: Illegal ouput port ID " + std::to_string(i), true);
        return false;
    }
    tcp_output& out = outputs_[static_cast<size_t>(i)];
    if (out.Listening()) return true;
    out.SetAllowedPeers(NetworkPeers(), true);
    std::string error;
    if (!out.Listen(settings.output_ip, settings.output_port[i], error)) {
        char text[256];
        std::snprintf(text, sizeof text, "Error TTE-200 (port %d): %s, %s", i + 1, "ESocketException", error.c_str());
        SetStatus(text, true);
        return false;
    }
    if (onListening) onListening(i, out.ListenFd());
    return true;
}

void translator_engine::CloseOutput(int i) {
    if (i < 0 || i >= kOutputCount) {
        SetStatus("Error TTE-204: Illegal ouput port ID " + std::to_string(i), true);
        return;
    }
    tcp_output& out = outputs_[static_cast<size_t>(i)];
    if (out.Listening() && onListening) onListening(i, -1);
    out.Close();
}

void translator_engine::CloseOutputs() {
    for (int i = 0; i < kOutputCount; ++i) CloseOutput(i);
}

void translator_engine::UpdateOutputEnables(bool all) {
    bool used[kOutputCount] = {};
    for (const nmea_rule& r : manager.rules)
        if (r.output >= 0 && r.output < kOutputCount) used[r.output] = true;
    for (int i = 0; i < kOutputCount; ++i) {
        settings.output_enabled[i] = all || used[i];
        if (!settings.output_enabled[i] && OutputListening(i)) CloseOutput(i);
    }
}

void translator_engine::SendOutput(int i) {
    try {
        if (i < 0 || i >= kOutputCount || !settings.output_enabled[i]) return;
        tcp_output& out = outputs_[static_cast<size_t>(i)];
        // Each block holds whole sentences; the ring is emptied block by
        // block, and each client's own buffer absorbs what its socket
        // cannot take at once.
        while (manager.HasOutput(i)) {
            int32_t size = kOutputBlock;
            if (!manager.ReadOutput(i, outputBuffer_, size)) break;
            if (monitorEnabled && monitor_ && monitor_->show_output &&
                (monitor_->output_filter == -1 || monitor_->output_filter == i))
                monitor_->AddText(std::string(outputBuffer_, static_cast<size_t>(size)));
            out.Send(outputBuffer_, static_cast<size_t>(size));
        }
    } catch (const std::exception& e) { SetStatus("Error TTE-110: " + ExceptionClassName(e), true); }
}

std::vector<uint32_t> translator_engine::NetworkPeers() const {
    std::vector<uint32_t> peers;
    for (const std::string* text : {&settings.output_ip, &settings.input_ip, &settings.backup_input_ip}) {
        in_addr address{};
        if (inet_pton(AF_INET, text->c_str(), &address) == 1) peers.push_back(address.s_addr);
    }
    return peers;
}

void translator_engine::PollOutputs() {
    for (size_t i = 0; i < outputs_.size(); ++i) {
        tcp_output& out = outputs_[i];
        out.Poll();
        for (uint32_t address : out.TakeRefusedPeers()) LogRefusedPeer(static_cast<int>(i), address);
    }
}

int translator_engine::AcceptOutput(int i) {
    if (i < 0 || i >= kOutputCount) return 0;
    tcp_output& out = outputs_[static_cast<size_t>(i)];
    const int taken = out.Accept();
    for (uint32_t address : out.TakeRefusedPeers()) LogRefusedPeer(i, address);
    return taken;
}

uint64_t translator_engine::SlowClientsDropped() const {
    uint64_t total = 0;
    for (const tcp_output& out : outputs_) total += out.SlowClientsDropped();
    return total;
}

void translator_engine::LogRefusedPeer(int output, uint32_t address) {
    // One line a minute per address, so a peer that keeps trying cannot
    // fill the log.
    const auto now = std::chrono::steady_clock::now();
    auto& last = refusedLogged_[address];
    if (last.time_since_epoch().count() != 0 && now - last < std::chrono::minutes(1)) return;
    last = now;
    if (refusedLogged_.size() > 256)
        std::erase_if(refusedLogged_, [&](const auto& e) { return now - e.second >= std::chrono::minutes(1); });
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    SetStatus("TCP output " + std::to_string(output + 1) + " refused " + text +
                  ": not an address of the network configuration",
              true);
}

}  // namespace translator
