#pragma once

// Stations of the route exchange for tests: a program stand-in with its
// routes, a view that records what it is shown, output sockets that record
// what they send, and a capture that hands in datagrams the test (or a
// UDP socket listening on the loopback interface) delivers.

#include "net450/capture_thread.h"
#include "net450/frame_builder.h"
#include "platform/geodesy/geodesy.h"
#include "platform/net/multicast_socket.h"
#include "rtz/route_transfer.h"
#include "rtz/rtz_manager.h"
#include "rtz/transfer_log.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace transfertest {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

// A route of n waypoints 20 NM apart going north, stored and activated.
inline void MakeRoute(shell::R_typ& r, int32_t id, const char* name, int n) {
    ResetRoute(r);
    r.routeId = id;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.count = n;
    r.mode = 1;
    r.defaultSpeed = 100;
    r.defaultLane = 10;
    r.defaultTurnRadius = 20;
    for (int i = 0; i < n; ++i) {
        r.wp[i].lat = deg2nrm(58.0 + i / 3.0);
        r.wp[i].lon = deg2nrm(10.0);
    }
}

class FakeHost : public rtz::RouteTransferHost {
public:
    explicit FakeHost(rtz::RTZManager& manager) : manager_(manager) {}
    shell::R_typ* PrimaryRoute() override { return primary.get(); }
    shell::R_typ* SecondaryRoute() override { return secondary.get(); }
    shell::R_typ* EditedRoute() override { return edited; }
    int SteeredWaypointIndex() const override { return steered; }
    bool RouteMonitoringShown() const override { return monitoring; }
    void SetRouteExchangeReady(bool ready) override { exchangeReady = ready; }
    bool EndRouteMonitoring() override {
        ++endMonitoringAsked;
        return endMonitoringAnswer;
    }
    // As the route library does: load, convert into the edited route.
    bool ImportRtzFile(const std::string& file) override {
        imported.push_back(file);
        manager_.FreeRTZ();
        const bool ok = manager_.LoadRTZ(file) && manager_.RTZtoRTYP(edited);
        manager_.FreeRTZ();
        return ok;
    }
    void RequestActivation(int index) override {
        pendingActivation = true;
        pendingActivationIndex = index;
    }
    void ShowImportedRoute() override { ++shownImported; }
    void Notice(const std::string& caption, const std::string& text) override {
        notices.push_back(caption + ": " + text);
    }

    std::unique_ptr<shell::R_typ> primary = std::make_unique<shell::R_typ>();
    std::unique_ptr<shell::R_typ> secondary = std::make_unique<shell::R_typ>();
    shell::R_typ* edited = secondary.get();
    int steered = 0;
    bool monitoring = false;
    bool exchangeReady = false;
    int endMonitoringAsked = 0;
    bool endMonitoringAnswer = true;
    std::vector<std::string> imported;
    bool pendingActivation = false;
    int pendingActivationIndex = -1;
    int shownImported = 0;
    std::vector<std::string> notices;

private:
    rtz::RTZManager& manager_;
};

class RecordingView : public rtz::RouteTransferView {
public:
    bool IsShown() const override { return shown; }
    rtz::TransferPage ActivePage() const override { return page; }
    void ShowSendStatus(const std::string& t) override { sendStatus = t; }
    void ShowRecvStatus(const std::string& t) override { recvStatus = t; }
    void ShowRoutes(rtz::TransferPage p, const std::vector<rtz::RouteGridRow>& r, int selected) override {
        (p == rtz::TransferPage::Received ? receivedRows : sentRows) = r;
        (p == rtz::TransferPage::Received ? receivedSelected : sentSelected) = selected;
    }
    void ShowCounts(const std::array<uint32_t, 12>& c) override { counts = c; }
    void ShowLog(const std::vector<std::string>& lines) override { log = lines; }
    void AddLogLine(const std::string& line) override { log.push_back(line); }
    void ShowReceivedButtons(bool import, bool activate, bool checked, bool clear) override {
        importEnabled = import;
        activateEnabled = activate;
        activateChecked = checked;
        receivedClear = clear;
    }
    void ShowSentButtons(bool resend, bool clear) override {
        resendEnabled = resend;
        sentClear = clear;
    }

    bool shown = true;
    rtz::TransferPage page = rtz::TransferPage::Received;
    std::string sendStatus, recvStatus;
    std::vector<rtz::RouteGridRow> receivedRows, sentRows;
    int receivedSelected = -1, sentSelected = -1;
    std::array<uint32_t, 12> counts{};
    std::vector<std::string> log;
    bool importEnabled = false, activateEnabled = false, activateChecked = false, receivedClear = false;
    bool resendEnabled = false, sentClear = false;
};

// An output socket that keeps what it sends; the test reports them sent.
class RecordingSocket : public net::MulticastSocket {
public:
    bool Open(const net::MulticastSettings& s, std::string& error) override {
        settings = s;
        ++opened;
        if (failOpen) {
            error = "bind failed";
            return false;
        }
        open = true;
        if (events.connected) events.connected();
        return true;
    }
    void Close() override {
        const bool was = open;
        open = false;
        if (was && events.closed) events.closed();
    }
    bool IsOpen() const override { return open; }
    bool Send(const void* data, std::size_t length, std::string&) override {
        sent.emplace_back(static_cast<const char*>(data), length);
        ++unconfirmed;
        return true;
    }
    void Drain() override {}
    // The data-sent events of everything sent so far.
    void ConfirmSent() {
        for (; unconfirmed > 0; --unconfirmed)
            if (events.dataSent) events.dataSent();
    }

    net::MulticastSettings settings;
    std::vector<std::string> sent;
    int unconfirmed = 0;
    int opened = 0;
    bool open = false;
    bool failOpen = false;
};

// A capture whose datagrams come from the test or from UDP sockets joined
// to the filter's groups on the loopback interface. Messages go to the
// owner through post, as the capture thread's posted messages do.
class TestCapture : public net450::CaptureInput {
public:
    using Poster = std::function<void(int)>;
    explicit TestCapture(Poster post, bool listen) : post_(std::move(post)), listen_(listen) {}

    void Start(const std::string& address, const std::string& filter, net450::CaptureMode,
               const std::string&) override {
        this->address = address;
        this->filter = filter;
        ++starts;
        if (listen_) Listen(filter);
        if (startsCapture) post_(net450::WM_CAPTURE_STARTED);
    }
    void StopCapture() override {
        sockets_.clear();
        post_(net450::WM_CAPTURE_STOPPED);
    }
    bool ReadPacket(net450::CapturedDatagram* out, uint32_t& dropped) override {
        dropped = 0;
        if (ring_.empty()) return false;
        *out = ring_.front();
        ring_.pop_front();
        return true;
    }
    void DeliverReport() override {}

    // One datagram to the given UDP port, as the capture stores it.
    void Deliver(int port, const std::string& payload, bool checksumBad = false) {
        const std::vector<uint8_t> frame = net450test::UdpFrame(std::vector<uint8_t>(payload.begin(), payload.end()));
        net450::CapturedDatagram d;
        const size_t n = std::min(frame.size(), sizeof d.frame - 1);
        std::copy(frame.begin(), frame.begin() + static_cast<long>(n), d.frame);
        d.length = static_cast<uint32_t>(n);
        d.payloadOffset = 42;
        d.payloadLength = static_cast<uint32_t>(payload.size());
        d.checksumWrong = checksumBad;
        d.destinationPort = static_cast<uint32_t>(port);
        ring_.push_back(d);
        post_(net450::WM_CAPTURE_PACKET);
    }

    std::string address, filter;
    int starts = 0;
    bool startsCapture = true;

private:
    void Listen(const std::string& filter) {
        static const std::regex pair(R"(dst port (\d+) and dst host ([0-9.]+))");
        for (std::sregex_iterator it(filter.begin(), filter.end(), pair), end; it != end; ++it) {
            const int port = std::stoi((*it)[1]);
            const QHostAddress group(QString::fromStdString((*it)[2]));
            auto s = std::make_unique<QUdpSocket>();
            if (!s->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port),
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
                continue;
            s->joinMulticastGroup(group, QNetworkInterface::interfaceFromName("lo"));
            QUdpSocket* raw = s.get();
            QObject::connect(raw, &QUdpSocket::readyRead, raw, [this, raw, port] {
                while (raw->hasPendingDatagrams()) {
                    const QNetworkDatagram d = raw->receiveDatagram();
                    Deliver(port, d.data().toStdString());
                }
            });
            sockets_.push_back(std::move(s));
        }
    }

    Poster post_;
    bool listen_;
    std::deque<net450::CapturedDatagram> ring_;
    std::vector<std::unique_ptr<QUdpSocket>> sockets_;
};

// A random station identifier, so parallel runs on one machine do not take
// each other's traffic.
inline std::string RandomSfi() {
    static std::mt19937 random(std::random_device{}());
    char text[8];
    std::snprintf(text, sizeof text, "EI%04u", static_cast<unsigned>(random() % 10000));
    return text;
}

inline std::string NetworkIni(const std::string& own, const std::string& other, const std::string& extra = "") {
    return "[Network]\r\nsystem_function_id=" + own +
           "\r\niec_ip=127.0.0.1\r\n[RTZ]\r\nmulticast_port=60021\r\n"
           "rrt_multicast_port=60004\r\ndestination_sfi=" +
           other + "\r\nimage_device=1\r\nimage_channel=1\r\n" + extra;
}

// One station: its program folder, manager, host, view and transfer logic.
struct Station {
    Station(const std::string& own, const std::string& other, bool realSockets, const std::string& extra = "")
        : manager(dir.path()), host(manager) {
        dir.write("Network.ini", NetworkIni(own, other, extra));
        rtz::RouteTransfer::Parts parts;
        parts.programFolder = dir.path();
        parts.manager = &manager;
        parts.host = &host;
        parts.view = &view;
        if (realSockets) {
            parts.imageSocket = net::MakeMulticastSocket();
            parts.sentenceSocket = net::MakeMulticastSocket();
        } else {
            auto image = std::make_unique<RecordingSocket>();
            auto sentence = std::make_unique<RecordingSocket>();
            imageSocket = image.get();
            sentenceSocket = sentence.get();
            parts.imageSocket = std::move(image);
            parts.sentenceSocket = std::move(sentence);
        }
        auto capture = std::make_unique<TestCapture>(
            [this](int m) { posted.push_back([this, m] { transfer->OnCaptureMessage(m); }); }, realSockets);
        this->capture = capture.get();
        parts.capture = std::move(capture);
        parts.post = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
        parts.clock = [this] { return now; };
        transfer = std::make_unique<rtz::RouteTransfer>(std::move(parts));
    }
    ~Station() { transfer.reset(); }

    // Runs what was posted (the window's message queue).
    void RunPosted() {
        while (!posted.empty()) {
            auto call = std::move(posted.front());
            posted.pop_front();
            call();
        }
    }
    std::vector<std::string> LogLines() const { return rtz::ReadTransferLog(transfer->LogPath()); }
    bool Logged(const std::string& text) const {
        for (const std::string& l : LogLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir dir;
    rtz::RTZManager manager;
    FakeHost host;
    RecordingView view;
    RecordingSocket* imageSocket = nullptr;
    RecordingSocket* sentenceSocket = nullptr;
    TestCapture* capture = nullptr;
    std::deque<std::function<void()>> posted;
    std::time_t now = 1800000000;
    std::unique_ptr<rtz::RouteTransfer> transfer;
};

}  // namespace transfertest
