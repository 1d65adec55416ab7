#pragma once

// The route transfer window's logic: it exchanges routes with one other
// ECDIS station on the 450 network. A route travels as an RTZ file cut into
// binary file image datagrams (the image sender and receiver), and the two
// stations steer the exchange with route-exchange (RRT) and heartbeat (HBT)
// sentences. The window forwards its timer ticks, socket events, capture
// messages and button clicks here and shows what the view interface gets;
// all of it runs on the main thread. Its timers run whether the window is
// shown or not, so the exchange works in the background.
//
// Owned here: the image sender and receiver (made by the first ticks), the
// two output sockets (images, sentences), the capture of the other station's
// traffic, the send queue, the current route, the sent and received lists,
// the queue of sentences and the transfer log.

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net450/capture_thread.h"
#include "platform/net/multicast_socket.h"
#include "rtz/route_transfer_pages.h"
#include "rtz/route_transfer_route.h"
#include "rtz/rtz450_receiver.h"
#include "rtz/rtz450_sender.h"
#include "shell/common/hook_slots.h"

namespace shell {
struct R_typ;
}  // namespace shell

namespace RTZ {
class route;
}

namespace rtz {

class RTZManager;

// What the program offers the route exchange: its routes, the state of
// route monitoring, the route library's import and the activation request.
class RouteTransferHost {
public:
    virtual ~RouteTransferHost() = default;
    virtual shell::R_typ* PrimaryRoute() = 0;
    virtual shell::R_typ* SecondaryRoute() = 0;
    virtual shell::R_typ* EditedRoute() = 0;
    // Index (from 0) of the waypoint being steered to on the monitored route.
    virtual int SteeredWaypointIndex() const = 0;
    // The route-monitoring panel is shown.
    virtual bool RouteMonitoringShown() const = 0;
    // Tells the rest of the program whether routes may be offered.
    virtual void SetRouteExchangeReady(bool ready) = 0;
    // Ends route monitoring, asking the user when it runs; false when declined.
    virtual bool EndRouteMonitoring() = 0;
    // Imports the file into the edited route and the route library; false
    // when it failed or there is no route library.
    virtual bool ImportRtzFile(const std::string& file) = 0;
    // Asks the main window to activate the route from the waypoint index.
    virtual void RequestActivation(int waypointIndex) = 0;
    // The main window as after an import through the route library.
    virtual void ShowImportedRoute() = 0;
    // A notice that does not wait for the mariner (a full disk).
    virtual void Notice(const std::string& caption, const std::string& text) = 0;
};

enum class TransferPage { Received, Sent, Status, Log };

// The window as the logic sees it.
class RouteTransferView {
public:
    virtual ~RouteTransferView() = default;
    virtual bool IsShown() const = 0;
    virtual TransferPage ActivePage() const = 0;
    virtual void ShowSendStatus(const std::string& text) = 0;
    virtual void ShowRecvStatus(const std::string& text) = 0;
    virtual void ShowRoutes(TransferPage page, const std::vector<RouteGridRow>& rows, int selectedRow) = 0;
    virtual void ShowCounts(const std::array<uint32_t, 12>& counts) = 0;
    virtual void ShowLog(const std::vector<std::string>& lines) = 0;
    virtual void AddLogLine(const std::string& line) = 0;
    // Import, activate, clear and resend controls.
    virtual void ShowReceivedButtons(bool importEnabled, bool activateEnabled, bool activateChecked,
                                     bool clearEnabled) = 0;
    virtual void ShowSentButtons(bool resendEnabled, bool clearEnabled) = 0;
};

// The state of the window's timers; the window applies it after every call.
struct TransferTimers {
    bool sendStep = false;  // 1000 ms
    bool recvStep = false;  // 200 ms
    bool heartbeat = false;
    int heartbeatMs = 30000;
    bool sendImage = false;
    int sendImageMs = 10;
};

// The check boxes of the simulator page.
struct TransferOverrides {
    bool skipPacket1 = false, skipPacket2 = false, skipPacketLast = false;
    bool sendRtzp = false;
    bool skipAutoRrt = false;
    bool skipHbt = false;
};

class RouteTransfer : public shell::HookOwner {
public:
    static constexpr int kMaxListEntries = 5;

    struct Parts {
        std::filesystem::path programFolder;
        RTZManager* manager = nullptr;  // the program's rtzManager
        RouteTransferHost* host = nullptr;
        RouteTransferView* view = nullptr;  // may be null
        std::unique_ptr<net::MulticastSocket> imageSocket;
        std::unique_ptr<net::MulticastSocket> sentenceSocket;
        std::unique_ptr<net450::CaptureInput> capture;  // null without a capture library
        // Runs a call later on the main thread (a posted window message).
        std::function<void(std::function<void()>)> post;
        std::function<std::time_t()> clock;  // the time of day; default the system's
    };

    explicit RouteTransfer(Parts parts);
    ~RouteTransfer();
    RouteTransfer(const RouteTransfer&) = delete;
    RouteTransfer& operator=(const RouteTransfer&) = delete;

    // ---- offered to the program ----
    bool QueueRouteForSend(const shell::R_typ* route, bool monitored, int nextWaypoint);
    void StartTimers();

    // ---- timers ----
    void SendStep();       // every second
    void SendImageTick();  // every block interval while an image goes out
    void ReceiveStep();    // every 200 ms
    void HeartbeatTick();  // every 30 s, 1 s after the sentence socket opened

    // ---- capture thread (its messages, on the main thread) ----
    void OnCaptureMessage(int message);
    void OnCaptureReport(const std::string& text, bool toLog, bool inputFailed);

    // ---- window ----
    void PageShown(TransferPage page);
    void RefreshActivePage();
    void SelectRow(TransferPage page, int row);
    void SetActivate(bool checked) { activateChecked_ = checked; }
    void ImportClicked();
    void ClearClicked(TransferPage page);
    void ResendClicked();
    void ResetCountsClicked();

    TransferOverrides overrides;
    const TransferTimers& Timers() const { return timers_; }
    PELVO_HOOK_SLOT(onTimersChanged, void());

    // ---- state, for the window and tests ----
    const std::deque<RouteTransferRoute>& SendQueue() const { return sendQueue_; }
    const std::deque<RouteTransferRoute>& SentList() const { return sent_; }
    const std::deque<RouteTransferRoute>& ReceivedList() const { return received_; }
    const RouteTransferRoute& CurrentRoute() const { return current_; }
    RTZ450Sender* Sender() { return sender_.get(); }
    RTZ450Receiver* Receiver() { return receiver_.get(); }
    bool ExchangeReady() const { return exchangeReady_; }
    bool RemoteAbsent() const { return remoteAbsent_; }
    bool CaptureRunning() const { return captureRunning_; }
    const std::filesystem::path& TransferFolder() const { return transferFolder_; }
    const std::filesystem::path& LogPath() const { return logPath_; }
    const std::string& SendStatus() const { return sendStatus_; }
    const std::string& RecvStatus() const { return recvStatus_; }

    // The RRT route name field: the name escaped for the sentence and cut
    // to 30 characters without splitting an escape.
    static std::string RrtNameField(const std::string& name);
    // The name an announcement carried, its escapes resolved.
    static std::string RrtNameText(const std::string& field);

private:
    // An output socket with its opening and sending state.
    struct Output {
        std::unique_ptr<net::MulticastSocket> socket;
        const char* suffix = "";  // marks the sentence socket's texts ("MCE-101n")
        bool open = false;
        int failures = 0;   // opening attempts failed since the last success
        int countdown = 1;  // send steps until the next opening attempt
        bool ready = true;  // the last datagram handed over was reported sent
        int wait = 0;       // ticks (images) or steps (sentences) spent waiting for that report
    };

    // "Error <code> (attempt <n>)".
    static std::string AttemptText(const std::string& code, int attempt);

    // sending (route_transfer_send.cpp)
    void SetSendStatus(const std::string& text, bool log);
    void SetRecvStatus(const std::string& text, bool log);
    void Log(const std::string& text, std::string& statusLine, bool send);
    void FlipInterface() { alternateInterface_ = !alternateInterface_; }
    std::string LocalAddress(const std::string& primary, const std::string& backup) const;
    bool Countdown(int& countdown, int failures, const int (&steps)[4]) const;
    bool OpenOutput(Output& out, const std::function<bool(int&)>& port, const std::function<bool(std::string&)>& group);
    void QueueSentence(const std::string& sentence, bool withDestination);
    void SendNextSentence();
    void CheckExchangeReady();
    void TrimLogFile();
    void FinishImage(bool finished);
    void AddSent(const RouteTransferRoute& r);
    void WireSockets();
    void StopImageTimer();
    void AbandonImage(const std::string& status);
    void TimersChanged();

    // receiving (route_transfer_receive.cpp)
    bool StartCapture();
    void ReadCapturedPackets();
    // A received file lost to a full disk, told to the mariner once until
    // a route file is written again.
    void ReportDiskFull();
    void OnRouteFileReceived();
    void ShowReceivedList();
    void ShowSentList();
    void ShowCounts();
    void ShowLogFile();
    void EvaluateReceivedButtons();
    void EvaluateSentButtons();
    static void ClearRouteList(std::deque<RouteTransferRoute>& list);

    // sentences in (route_transfer_sentences.cpp)
    void ReadSentences();
    void OnRrtReceived(const std::string& sentence);
    void OnHbtReceived(const std::string& sentence);
    void HeartbeatWatchdog();

    std::filesystem::path programFolder_;
    std::filesystem::path transferFolder_;
    std::filesystem::path logPath_;
    std::string networkIni_;
    RTZManager* manager_;
    RouteTransferHost* host_;
    RouteTransferView* view_;
    Output image_;
    Output sentence_;
    std::unique_ptr<net450::CaptureInput> capture_;
    std::function<void(std::function<void()>)> post_;
    std::function<std::time_t()> clock_;

    std::unique_ptr<RTZ450Sender> sender_;
    std::unique_ptr<RTZ450Receiver> receiver_;
    RTZ::route* document_ = nullptr;       // the window's own document slot
    std::unique_ptr<shell::R_typ> scratchRoute_;  // acceptance tests convert into it

    std::deque<RouteTransferRoute> sendQueue_;
    RouteTransferRoute current_;
    std::deque<RouteTransferRoute> sent_;
    std::deque<RouteTransferRoute> received_;
    std::deque<std::string> sentences_;
    uint32_t fileCounter_ = 1;

    bool senderConfigured_ = false, receiverConfigured_ = false;
    // The last settings fault of each side that was logged. A network file
    // that does not load is shown at every step but logged once until its
    // fault changes: retried five times a second it would grow the log
    // without end, which only the sender's settings can trim.
    std::string sendConfigFault_, recvConfigFault_;
    bool firstSendStep_ = true, firstRecvStep_ = true;
    bool alternateInterface_ = false;
    int heartbeatSequence_ = 0;
    int heartbeatWatchdog_ = -1;
    bool remoteAbsent_ = false;
    bool exchangeReady_ = false;
    int logTrimCountdown_ = 30;

    bool diskFullTold_ = false;
    bool captureRunning_ = false;
    int captureFailures_ = 0;
    int captureCountdown_ = 2;
    net450::CapturedDatagram scratch_;

    int lastSelectedReceived_ = -1;
    int selectedReceivedRow_ = 0, selectedSentRow_ = 0;
    int receivedRows_ = 1, sentRows_ = 1;
    bool activateChecked_ = false;
    std::string sendStatus_ = "Starting up...", recvStatus_ = "Starting up...";

    TransferTimers timers_;
};

}  // namespace rtz
