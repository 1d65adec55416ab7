#pragma once

// What the translator's main window does, without the window: the status
// line and status log, the start-up state machine of the one-second tick,
// the 100 ms tick, the input capture with retries and fail-over, the TCP
// outputs and the program-wide settings, network file and manager. The Qt
// window only forwards its timers and the capture notifications here.

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net450/capture_thread.h"
#include "translator/config_manager.h"
#include "translator/network_config.h"
#include "translator/nmea_manager.h"
#include "translator/tcp_output.h"

namespace translator {

// The data monitor as the engine feeds it.
class monitor_sink {
public:
    virtual ~monitor_sink() = default;
    bool show_input = false;
    bool show_output = false;
    bool show_rejected = false;
    int input_filter = -1;
    int output_filter = -1;
    virtual void AddRawData(const char* data, size_t length) = 0;
    virtual void AddText(const std::string& text) = 0;
    virtual void AddLine(const std::string& text) = 0;
    virtual void FlushPending() = 0;
};

class translator_engine final : public net450::CaptureOwner {
public:
    static constexpr const char* kLogFileName = "OrdanTranslator.log";
    static constexpr int kOutputBlock = 4800;

    // capture: the input to use; null builds the capture thread.
    translator_engine(std::filesystem::path folder, std::unique_ptr<net450::CaptureInput> capture = nullptr);
    ~translator_engine() override;
    translator_engine(const translator_engine&) = delete;
    translator_engine& operator=(const translator_engine&) = delete;

    config_manager settings;
    network_config network;
    nmea_manager manager;

    // Status line and log.
    void SetStatus(const std::string& text, bool log);
    const std::string& StatusText() const { return status_; }
    const std::filesystem::path& GetLogFileName() const { return logFileName_; }
    bool TrimLogFile();
    // The window shows the text (called after the log line is written);
    // logged says whether the log file gained a line.
    std::function<void(const std::string&, bool logged)> onStatus;

    // Timers.
    void Tick1s();
    void Tick100ms();
    void Restart();

    // Input.
    // Mode 0 captures live; mode 1 also writes the frames of the input
    // slot portFilter (-1: of every group) to fileName, while every
    // selected group goes on to the outputs as in mode 0.
    bool OpenInput(int mode, const std::string& fileName, int portFilter);
    void CloseInput();
    void ProcessCapturedData();
    // Datagrams taken from the capture between two turns of the outputs.
    static constexpr size_t kDrainBatch = 256;
    // Builds the filter of the selected slots; false with the error logged.
    bool BuildInputFilter(int portFilter, std::string& filter, bool& portError);
    // Capture notifications: queued from the capture thread, handled by
    // PumpCaptureMessages on the main thread. onCaptureMessage tells the
    // window that messages wait (called on the capture thread).
    void PostCaptureMessage(int message) noexcept override;
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed) override;
    int PumpCaptureMessages();
    std::function<void()> onCaptureMessage;

    // Outputs.
    bool OpenOutput(int i);
    void CloseOutput(int i);
    void CloseOutputs();
    void UpdateOutputEnables(bool all);
    void SendOutput(int i);
    // High-speed outputs send what is queued at most once per kFlushDelay,
    // at once when a block's worth is waiting: the sends to every client,
    // not the sentences, are what a busy output costs, so in a stream a few
    // sentences wait for company rather than going out one by one (the 100
    // ms tick would make them wait far longer). Meanwhile new packets do not
    // wake the main thread: the flush drains them too. FlushDue says when
    // the window must call FlushDueOutputs; empty when nothing waits.
    static constexpr std::chrono::microseconds kFlushDelay{500};
    static constexpr int kFlushLines = 64;
    std::chrono::microseconds flushDelay = kFlushDelay;
    std::optional<std::chrono::steady_clock::time_point> FlushDue() const { return flushDue_; }
    void FlushDueOutputs();

    // Accepts clients and pushes pending data; the window calls it often.
    // Refused clients are logged.
    void PollOutputs();
    // Accepts the clients waiting at output i (its listening socket is
    // readable); refused ones are logged. The connections taken.
    int AcceptOutput(int i);
    // An output began listening on fd, or (fd -1) is about to close it: the
    // window watches the socket to accept as soon as a client knocks.
    std::function<void(int output, int fd)> onListening;
    // Clients of every output cut off for not reading.
    uint64_t SlowClientsDropped() const;
    // The addresses the outputs accept besides loopback: the ECDIS addresses
    // of the network configuration (output, input and backup input).
    std::vector<uint32_t> NetworkPeers() const;
    tcp_output& Output(int i) { return outputs_[static_cast<size_t>(i)]; }
    bool OutputListening(int i) const { return outputs_[static_cast<size_t>(i)].Listening(); }

    void SetMonitor(monitor_sink* monitor) { monitor_ = monitor; }
    bool monitorEnabled = false;

    // State, readable for windows and tests.
    bool started = false;
    bool configLoaded = false;
    bool ready = false;
    bool active = false;
    bool dataReceived = false;
    bool waitingForData = true;
    bool useBackupInput = false;
    int logTrimCountdown = 86400;
    int fileLogSeconds = -1;
    bool captureLibraryLoaded = false;
    bool inputOpen = false;
    int inputRetryCountdown = 2;
    int inputAttempts = 0;
    int failoverCountdown = -1;
    std::array<int, kOutputCount> outputRetryCountdown{1, 1, 1, 1, 1, 1, 1, 1};
    // Called when file logging ends so the monitor releases its button.
    std::function<void()> onFileLogEnded;

    net450::CaptureInput* Capture() { return capture_.get(); }
    uint64_t DatagramsProcessed() const { return datagrams_; }

private:
    void HandleCaptureMessage(int message);
    void TakeDatagram(net450::CapturedView& d);
    int SixtyOrOff() const { return settings.backup_input_ip.empty() ? -1 : 60; }
    void FlushHighSpeedOutputs();
    void FlushOrSchedule();
    void EndFlushWait();
    void LogRefusedPeer(int output, uint32_t address);

    std::filesystem::path folder_;
    std::filesystem::path logFileName_;
    std::string status_ = " Starting up...";
    std::unique_ptr<net450::CaptureInput> capture_;
    std::array<tcp_output, kOutputCount> outputs_;
    monitor_sink* monitor_ = nullptr;
    char outputBuffer_[kOutputBlock + 1] = {};
    uint64_t datagrams_ = 0;

    std::optional<std::chrono::steady_clock::time_point> flushDue_;
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::time_point::min();
    std::map<uint32_t, std::chrono::steady_clock::time_point> refusedLogged_;

    std::mutex messageLock_;
    std::deque<int> messages_;
    bool holdPacketNotices_ = false;  // a flush is due: it drains the ring
};

}  // namespace translator
