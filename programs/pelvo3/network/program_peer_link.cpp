#include "programs/pelvo3/network/program_peer_link.h"

#include "alerts/alarm_manager.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace pelvo3 {

namespace {

constexpr int32_t kLinkAlertInstance = 1547;
constexpr int32_t kLinkAlertCode = 547;
// The link watched is the one to the other ECDIS: the second station.
constexpr int kPeerAddressSlot = shell::kSecondStationSlot;

}  // namespace

PeerProbe::PeerProbe() {
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, [this] { Finish(false); });
}

PeerProbe::~PeerProbe() {
    timeout_.stop();
    if (socket_) socket_->disconnect();
}

void PeerProbe::Start(const std::string& host, uint16_t port, int timeoutMs) {
    timeout_.stop();
    if (socket_) socket_->disconnect();
    socket_ = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = socket_.get();
    QObject::connect(socket, &QTcpSocket::connected, [this] { Finish(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        // A refusal comes from the peer itself: it is there.
        Finish(error == QAbstractSocket::ConnectionRefusedError);
    });
    timeout_.start(timeoutMs);
    socket->connectToHost(QString::fromStdString(host), port);
}

void PeerProbe::Finish(bool answered) {
    timeout_.stop();
    answer_ = answered;
    // The socket is not deleted inside its own signal.
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
        socket_.release()->deleteLater();
    }
}

std::optional<bool> PeerProbe::TakeAnswer() { return std::exchange(answer_, std::nullopt); }

void ProgramPeerLink::Tick() {
    const shell::SettingsRecord& settings = context_.records.settings;
    const char* address = settings.tcpAdr[kPeerAddressSlot];
    const std::string host =
        cycles::PeerHost(std::string_view(address, strnlen(address, sizeof settings.tcpAdr[kPeerAddressSlot])));
    cycles::PeerLinkSupervision::Input in;
    in.peerConfigured = !host.empty();
    std::optional<bool> answer = probe_.TakeAnswer();
    // An answer about another address says nothing about this one.
    if (host != probedHost_) answer.reset();
    in.peerAnswered = answer;
    const auto action = supervision_.Step(in);
    alerts::AlarmManager* manager = context_.alarmManager;
    if (manager && action == cycles::PeerLinkSupervision::Action::Raise)
        manager->RaiseAlert(kLinkAlertInstance, kLinkAlertCode);
    if (manager && action == cycles::PeerLinkSupervision::Action::Clear)
        manager->ClearAlert(kLinkAlertInstance, kLinkAlertCode);
    probedHost_ = host;
    if (!host.empty()) probe_.Start(host, port, timeoutMs);
}

}  // namespace pelvo3
