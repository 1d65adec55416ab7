#pragma once

// The main window's network side in the running program: the UDP sensor
// inputs (an input configured with the address "0.0.0.0"), the heading server
// for conning displays, the line server (screenshots for remote displays,
// route acknowledgements of the other station) and the user-data transfer
// between stations (FTP server receiving uploads, FTP uploads to a peer, the
// peer link on which imported routes are acknowledged). Everything runs on
// the main thread; the one-second tick reopens what is closed.
//
// The transfer's login is the same on every station unless TransferLogin.txt
// in the program folder replaces it; the servers answer only the configured
// peer stations. While routes are synchronised with the second station, a
// changed route arms a countdown in ten-second steps; when it runs out the
// routes marked to be sent go to the second station.

#include <QTcpSocket>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "platform/net/conning_server.h"
#include "platform/net/ftp_server.h"
#include "platform/net/ftp_upload.h"
#include "platform/net/line_server.h"
#include "platform/net/transfer_login.h"
#include "platform/net/udp_sensor_input.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/network/program_server_view.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace userobjects {
class TDbObj;
}

class QWidget;

namespace pelvo3 {

struct ProgramContext;

// The addresses and ports of the network side, from the settings.
struct NetworkConfig {
    std::string localAddress = "0.0.0.0";  // the station's own address: servers listen, clients send from it
    std::string secondStation, thirdStation;
    std::array<std::string, 4> inputAddress{};  // tcp_adr_1..4: "0.0.0.0" listens for UDP
    std::array<int, 4> inputPort{};
    int radarPort = 10028;  // UDP inputs on this port sort radar datagrams by source
    int ftpPort = 21;
    int linePort = 2006;
    int conningPort = 2000;
    bool conning = false;
    std::set<std::string> remoteViewClients;  // remote displays allowed on the line server
    std::set<std::string> conningClients;     // conning displays allowed on the heading server
    bool routeSync = false;                   // routes are synchronised with the second station
    bool unit3 = false;
};

// The configuration from the settings block, the main settings file of the
// program folder and the network file.
NetworkConfig ReadNetworkConfig(const ProgramContext& context, const std::filesystem::path& programFolder);

class ProgramNetwork : public StationTransfer {
public:
    struct Host {
        std::filesystem::path programFolder;
        // A failure the mariner must see (an upload that could not be made).
        std::function<void(const std::string& caption, const std::string& text)> notice;
        // The whole screen as a JPEG picture; empty when none can be had.
        std::function<std::string()> screenshotJpeg;
        // Empty: the settings, read again every second.
        std::function<NetworkConfig()> config;
        // Empty: the program's user-object store.
        std::function<userobjects::TDbObj*()> store;
        // Where the "IP" indicator goes that shows while a remote display's
        // view request is served (at the end of its layout); none: no indicator.
        QWidget* indicatorParent = nullptr;
    };

    static constexpr int kNetworkInputs = 4;
    static constexpr int kSessionSeconds = 60;
    static constexpr int kPeerLinkIdleSeconds = 60;
    static constexpr int kUploadAttempts = 3;
    static constexpr int kRetrySeconds = 10;

    explicit ProgramNetwork(ProgramContext& context);
    ~ProgramNetwork();
    ProgramNetwork(const ProgramNetwork&) = delete;
    ProgramNetwork& operator=(const ProgramNetwork&) = delete;

    // Reads the addresses and the transfer login and opens the sockets.
    // False with the reason when the transfer login cannot be had (the rest runs).
    bool Start(Host host, std::string* problem = nullptr);
    void Tick1s();
    void Stop();

    // Uploads a file to the second (0) or third (1) station. While an upload
    // runs the file waits its turn (once: a file already waiting is not
    // queued again); a failed upload is tried again, and its last failure
    // shown. False when that station has no address.
    bool OpenDataTransfer(const std::filesystem::path& file, int station = 0) override;

    // Route synchronisation: (re)arms the countdown, in ten-second steps; an
    // earlier send already due is never put off by a later, longer arming.
    void ArmRouteSync(int tenSecondSteps);
    int RouteSyncCountdown() const { return syncCountdown_; }

    const NetworkConfig& Config() const { return config_; }
    std::string StationAddress(int station) const override;

    struct Counters {
        uint64_t udpBytesDropped = 0;
        uint64_t datagramsRejected = 0;
        uint64_t acknowledged = 0;  // routes confirmed by the other station
        uint64_t imported = 0;      // transfer archives imported
        uint64_t uploadsDone = 0, uploadsFailed = 0;
        uint64_t refusals = 0;  // connections, logins and uploads refused
        uint64_t syncSends = 0;  // synchronisation archives handed to the transfer
        uint64_t viewPictures = 0;  // server view pictures sent
        uint64_t socketErrors = 0;  // client, peer-link and sensor-input errors
    };
    const Counters& counters() const { return counters_; }
    int TransferCountdown() const { return transferCountdown_; }
    bool UploadPending() const { return !queue_.empty() || uploader_.Running(); }

    net::FtpServer& ftpServer() { return ftp_; }
    net::LineServer& lineServer() { return line_; }
    net::ConningServer& conningServer() { return conning_; }
    ProgramServerView& serverView() { return serverView_; }
    // The "IP" indicator; null without a parent for it.
    QLabel* requestIndicator() const { return indicator_; }
    // One look at the server view (the main cycle's step): its picture goes
    // to every connected client once drawn. Runs from its own 100 ms timer
    // while a view request is pending.
    void ServerViewStep();

    // After a transfer archive was imported (tests and the redraw).
    // Test seam: the program leaves it empty.
    std::function<void()> onImported;

private:
    struct Upload {
        std::filesystem::path file;
        int station = 0;
        int attempts = 0;
        int waitSeconds = 0;
    };
    void ReadSettings();
    userobjects::TDbObj* Store() const;
    void KeepOpen();
    void OnDatagram(int input, std::string_view data, const std::string& source);
    void OnLineChunk(int client, std::string_view chunk);
    void OnUploadStored(const net::StoredUpload& upload);
    void ConnectPeerLink();
    bool SendToPeer(const std::string& text);
    void StartNextUpload();
    void UploadDone(const net::FtpUploadResult& result);
    void KeepStoreSyncHooks();
    void RouteSyncStep();
    void Log(const std::string& text) const;
    void LogOnce(const std::string& key, const std::string& text);
    // Logged and counted; shown as a box only in service mode.
    void SocketError(const std::string& caption, int code, const std::string& text);
    void ReportSocketError(const std::string& caption, const std::string& line, bool show);
    // A TCP sensor input's error: each counted and logged, the box shown once
    // for a run of the same error (the input retries every few seconds).
    void TcpInputError(int input, int errnoValue);
    void HookTcpInputs(bool on);
    void MakeRequestIndicator();
    void ShowRequestIndicator();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    Host host_;
    bool started_ = false;
    NetworkConfig config_;
    net::TransferLogin login_;
    bool loginReady_ = false;

    std::array<net::UdpSensorInput, kNetworkInputs> udpInputs_;
    net::ConningServer conning_;
    net::LineServer line_;
    net::FtpServer ftp_;
    net::FtpUploader uploader_;
    ProgramServerView serverView_{context_};
    QTimer serverViewTimer_;
    QPointer<QLabel> indicator_;
    std::unique_ptr<QTcpSocket> peerLink_;
    int peerLinkIdle_ = 0;
    std::deque<Upload> queue_;
    Upload running_;
    int transferCountdown_ = 0;
    int syncCountdown_ = 0;  // ten-second steps until marked routes are sent
    int syncSecond_ = 0;     // seconds into the current ten-second step
    Counters counters_;
    std::map<std::string, std::string> lastProblem_;
    struct TcpInputProblem {
        int errnoValue = 0;
        uint32_t connects = 0;
    };
    std::array<TcpInputProblem, kNetworkInputs> tcpInputProblem_{};
};

// The screen the widget is on as a JPEG picture (the widget alone when the
// screen cannot be grabbed); empty when neither can.
std::string ScreenJpeg(QWidget* widget);

}  // namespace pelvo3
