#include "programs/pelvo3/network/program_network.h"
#include "programs/pelvo3/context/program_mariner_objects.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <syslog.h>

#include <cstring>
#include <string_view>

#include "alerts/alarm_manager.h"
#include "mainwindow/commands/data_transfer.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/net/line_request.h"
#include "platform/net/sensor_read.h"
#include "platform/net/upload_name.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "platform/zip/zip_archive.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_service_mode.h"
#include "routemonitor/socket_upkeep.h"
#include "sensors/own_ship.h"
#include "sensors/input_hooks.h"
#include "sensors/output/heading_forward.h"
#include "sensors/ports/port.h"
#include "sensors/ports/tcp_input.h"
#include "shell/network/network_settings.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/socket_errors.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr int kLostBackupLinkCode = 539;
constexpr int kLostBackupLinkInstance = 1539;

std::string Field(const char (&text)[16]) { return std::string(text, strnlen(text, sizeof text)); }

// The conning server as the heading forwarder's client sink.
class ConningSink : public sensors::output::TcpClientSink {
public:
    explicit ConningSink(net::ConningServer& server) : server_(server) {}
    bool HasClient() const override { return server_.ClientCount() > 0; }
    void SendToClients(const char* text, std::size_t length) override { server_.SendToClients(text, length); }

private:
    net::ConningServer& server_;
};

}  // namespace

NetworkConfig ReadNetworkConfig(const ProgramContext& context, const std::filesystem::path& programFolder) {
    NetworkConfig c;
    const shell::SettingsRecord& s = context.records.settings;
    const settingsfile::SettingsFileValues& file = context.records.settingsFile;
    c.localAddress = file.mainWindow.radar_net_own_ip.empty() ? "0.0.0.0" : file.mainWindow.radar_net_own_ip;
    if (!shell::network::kestraIp.empty()) c.localAddress = shell::network::kestraIp;
    c.secondStation = Field(s.tcpAdr[shell::kSecondStationSlot]);
    c.thirdStation = Field(s.tcpAdr[shell::kThirdStationSlot]);
    for (std::size_t i = 0; i < c.inputAddress.size(); ++i) {
        c.inputAddress[i] = Field(s.tcpAdr[i]);
        c.inputPort[i] = s.tcpPort[i];
    }
    c.radarPort = file.mainWindow.udp_from_radar_port;
    c.conning = s.conningIp != 0;
    // The transfer's port and the remote displays allowed on the line server
    // are settings of this system (port 21 needs a privileged program here).
    const win::IniFile ini(programFolder / settingsfile::kMainSettingsFileName);
    c.ftpPort = ini.ReadInteger("Setup", "transfer_ftp_port", 21);
    c.linePort = ini.ReadInteger("Setup", "line_server_port", net::LineServer::kDefaultPort);
    c.conningPort = ini.ReadInteger("Setup", "conning_port", net::ConningServer::kDefaultPort);
    const auto addressList = [&](const char* key, std::set<std::string>& into) {
        const std::string list = ini.ReadString("Setup", key, "");
        for (std::size_t at = 0; at <= list.size();) {
            std::size_t end = list.find_first_of(", ", at);
            if (end == std::string::npos) end = list.size();
            if (end > at) into.insert(list.substr(at, end - at));
            at = end + 1;
        }
    };
    addressList("remote_view_clients", c.remoteViewClients);
    addressList("conning_clients", c.conningClients);
    c.routeSync = std::filesystem::exists(programFolder / "SetRtReplicateActive.txt");
    return c;
}

ProgramNetwork::ProgramNetwork(ProgramContext& context) : context_(context) {
    serverViewTimer_.setInterval(100);
    QObject::connect(&serverViewTimer_, &QTimer::timeout, &serverViewTimer_, [this] { ServerViewStep(); });
    context_.services.stationTransfer = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kNetwork, "network", [this] {
        // Sensor sockets, conning and line servers, the data transfer between stations.
        mainwindow::MainWindow* window = context_.mainWindow;
        Host host;
        host.programFolder = win::ProgramFolder();
        host.notice = ShowNotice;
        host.screenshotJpeg = [window] { return ScreenJpeg(window); };
        host.indicatorParent = window ? shell::NamedChild<QWidget*>(*window, "MainPanel") : nullptr;
        Start(host);
    });
    steps_.Join(steps.second, SecondOrder::kNetwork, "network", [this] { Tick1s(); });
    steps_.Join(steps.stop, StopOrder::kNetwork, "network", [this] { Stop(); });
}

ProgramNetwork::~ProgramNetwork() { Stop(); }

std::string ProgramNetwork::StationAddress(int station) const {
    return station == 1 ? config_.thirdStation : config_.secondStation;
}

void ProgramNetwork::ReadSettings() {
    config_ = host_.config ? host_.config() : ReadNetworkConfig(context_, host_.programFolder);
    // Route synchronisation never runs on the third unit.
    if (config_.unit3) config_.routeSync = false;
}

userobjects::TDbObj* ProgramNetwork::Store() const {
    if (host_.store) return host_.store();
    UserObjectStore* objects = context_.services.userObjectStore;
    return objects ? objects->store() : nullptr;
}

bool ProgramNetwork::Start(Host host, std::string* problem) {
    Stop();
    context_.services.stationTransfer = this;
    host_ = std::move(host);
    started_ = true;
    ReadSettings();
    KeepStoreSyncHooks();
    std::string error;
    loginReady_ = net::LoadTransferLogin(host_.programFolder / net::kTransferLoginFile, login_, error);
    if (!loginReady_) {
        Log("data transfer off: " + error);
        if (problem) *problem = error;
    }

    for (int i = 0; i < kNetworkInputs; ++i)
        udpInputs_[static_cast<std::size_t>(i)].onDatagram = [this, i](std::string_view data, const std::string& from) {
            OnDatagram(i, data, from);
        };

    conning_.onClientsChanged = [](int clients) { sensors::inputFlags.tcpClientConnected = clients > 0; };
    conning_.onRefused = [this](const std::string& address, const std::string& reason) {
        ++counters_.refusals;
        Log("conning server refused " + address + ": " + reason);
    };
    sensors::Hooks().forwardHeading = [this](float heading) {
        if (!started_) return;
        ConningSink adapter(conning_);
        sensors::output::SendHeadingToTcpClients(heading, &adapter, &sensors::ComPorts().OutputLock());
    };

    HookTcpInputs(true);

    line_.onChunk = [this](int client, std::string_view chunk) { OnLineChunk(client, chunk); };
    line_.onClientError = [this](int code, const std::string& text) {
        SocketError("TCP/IP error ServerSocket3!", code, text);
    };
    line_.onRefused = [this](const std::string& address, const std::string& reason) {
        ++counters_.refusals;
        Log("line server refused " + address + ": " + reason);
    };

    MakeRequestIndicator();
    ftp_.SetFolder(host_.programFolder / "Data");
    ftp_.SetLogin(login_);
    ftp_.checkUpload = [](const std::filesystem::path& received, const std::string& storedName) {
        // An archive is taken only when every member reads back with its CRC.
        if (storedName.size() >= 4 && storedName.compare(storedName.size() - 4, 4, ".zip") == 0)
            return platform::zip::TestZip(received) == platform::zip::ZipError::kNone;
        return true;
    };
    ftp_.onRefused = [this](const std::string& address, const std::string& reason) {
        ++counters_.refusals;
        Log("data transfer refused " + address + ": " + reason);
    };
    ftp_.onUploadStored = [this](const net::StoredUpload& upload) { OnUploadStored(upload); };
    KeepOpen();
    return loginReady_;
}

void ProgramNetwork::Stop() {
    // Nothing is sent from here on: the user objects' last writes come after.
    if (context_.services.stationTransfer == this) context_.services.stationTransfer = nullptr;
    // The server view leaves the chart manager before the manager goes.
    serverViewTimer_.stop();
    serverView_.Stop();
    ShowRequestIndicator();
    if (!started_) return;
    started_ = false;
    sensors::Hooks().forwardHeading = nullptr;
    HookTcpInputs(false);
    sensors::inputFlags.tcpClientConnected = false;
    for (auto& input : udpInputs_) input.Close();
    conning_.Close();
    line_.Close();
    ftp_.Close();
    uploader_.Cancel();
    if (peerLink_) {
        peerLink_->abort();
        peerLink_.reset();
    }
    queue_.clear();
    transferCountdown_ = 0;
    syncCountdown_ = 0;
    if (userobjects::TDbObj* store = Store()) store->armSyncCountdown = nullptr;
}

void ProgramNetwork::KeepOpen() {
    ReadSettings();
    const NetworkConfig& c = config_;
    std::string error;
    for (int i = 0; i < kNetworkInputs; ++i) {
        net::UdpSensorInput& input = udpInputs_[static_cast<std::size_t>(i)];
        const std::size_t n = static_cast<std::size_t>(i);
        const bool udp = c.inputAddress[n] == "0.0.0.0" && c.inputPort[n] > 0;
        if (!udp) {
            input.Close();
        } else if (!input.IsOpen() || input.Port() != c.inputPort[n]) {
            if (!input.Open("0.0.0.0", c.inputPort[n], error)) LogOnce("udp" + std::to_string(i), "UDP input " + std::to_string(i + 1) + ": " + error);
        }
        // A connected TCP input gets its keep-alive every second.
        if (sensors::TcpInput* tcp = sensors::TcpInputAt(i); tcp && tcp->Connected())
            tcp->Send(routemonitor::kKeepAliveText);
    }
    if (c.conning && !conning_.IsListening() && !conning_.Listen(c.localAddress, c.conningPort, error))
        LogOnce("conning", "conning server: " + error);
    if (!c.conning && conning_.IsListening()) conning_.Close();

    std::set<std::string> peers = c.remoteViewClients;
    std::set<std::string> stations;
    for (int station = 0; station < 2; ++station)
        if (const std::string a = StationAddress(station); !a.empty()) stations.insert(a);
    peers.insert(stations.begin(), stations.end());
    line_.SetAllowedPeers(peers);
    // Conning displays: those configured for it, and the stations and remote
    // displays this one already trusts.
    peers.insert(c.conningClients.begin(), c.conningClients.end());
    conning_.SetAllowedPeers(peers);
    if (!line_.IsListening() && !line_.Listen(c.localAddress, c.linePort, error)) LogOnce("line", "line server: " + error);

    ftp_.SetAllowedPeers(stations);
    if (loginReady_ && !ftp_.IsListening() && !ftp_.Listen(c.localAddress, c.ftpPort, error))
        LogOnce("ftp", "data transfer server: " + error);
}

void ProgramNetwork::OnDatagram(int input, std::string_view data, const std::string& source) {
    const std::string_view text = net::DatagramSentenceText(data);
    if (text.empty()) {
        ++counters_.datagramsRejected;
        return;
    }
    int target = input;
    if (config_.inputPort[static_cast<std::size_t>(input)] == config_.radarPort) {
        const net::RadarSource radar = net::RadarSourceOf(source);
        if (radar == net::RadarSource::kFirst) target = 4;
        if (radar == net::RadarSource::kSecond) target = 5;
    }
    sensors::TcpInput* buffer = sensors::TcpInputAt(target);
    if (!buffer) return;
    counters_.udpBytesDropped += net::AppendBounded(buffer->Text(), buffer->ReadPosition(), text);
}

void ProgramNetwork::OnLineChunk(int client, std::string_view chunk) {
    const net::LineRequest request = net::ParseLineRequest(chunk);
    if (request.kind == net::LineRequestKind::kScreenshot) {
        if (!line_.IsConnected(client)) return;
        line_.SendScreenshot(client, host_.screenshotJpeg ? host_.screenshotJpeg() : std::string());
    }
    userobjects::TDbObj* store = Store();
    if (config_.routeSync && !request.acknowledgedIds.empty() && store) {
        const int32_t active = context_.records.editedRoute ? context_.records.editedRoute->routeId : 0;
        counters_.acknowledged += static_cast<uint64_t>(
            mainwindow::datatransfer::ConfirmAcknowledgedRoutes(*store, request.acknowledgedIds, active, 0));
    }
    // A view request sets the server view up; its picture follows once drawn.
    if (serverView_.Request(request) && !serverViewTimer_.isActive()) serverViewTimer_.start();
    ShowRequestIndicator();
}

void ProgramNetwork::ServerViewStep() {
    if (const auto picture = serverView_.TakePicture()) {
        if (line_.SendToAll(*picture) > 0) ++counters_.viewPictures;
    }
    if (!serverView_.Pending()) serverViewTimer_.stop();
    ShowRequestIndicator();
}

void ProgramNetwork::MakeRequestIndicator() {
    QWidget* parent = host_.indicatorParent;
    if (!parent || (indicator_ && indicator_->parentWidget() == parent)) return;
    delete indicator_;
    indicator_ = new QLabel(QStringLiteral("IP"), parent);
    indicator_->setObjectName(QStringLiteral("IpRqPanel"));
    indicator_->setAlignment(Qt::AlignCenter);
    indicator_->setAutoFillBackground(true);
    QPalette colours = indicator_->palette();
    colours.setColor(QPalette::Window, Qt::yellow);
    colours.setColor(QPalette::WindowText, Qt::red);
    indicator_->setPalette(colours);
    QFont font = indicator_->font();
    font.setBold(true);
    indicator_->setFont(font);
    indicator_->hide();
    // Above the trailing stretch of a panel's column.
    if (auto* column = qobject_cast<QBoxLayout*>(parent->layout()))
        column->insertWidget(column->count() > 0 ? column->count() - 1 : 0, indicator_);
}

void ProgramNetwork::ShowRequestIndicator() {
    if (!indicator_) return;
    const bool serving = serverView_.Pending();
    if (serving == !indicator_->isHidden()) return;
    indicator_->setVisible(serving);
    if (serving) indicator_->raise();
}

void ProgramNetwork::OnUploadStored(const net::StoredUpload& upload) {
    if (alerts::AlarmManager* manager = context_.alarmManager)
        manager->ClearAlert(kLostBackupLinkInstance, kLostBackupLinkCode);
    if (upload.file.filename() != net::kTransferArchiveName) return;
    userobjects::TDbObj* store = Store();
    if (!store) return;
    if (config_.routeSync) ConnectPeerLink();
    userobjects::CopyOptions options;
    options.tracks = options.routes = options.symbols = options.lines = true;
    userobjects::CopyContext copy;
    copy.file = upload.file;
    copy.peerTransferReceiving = true;
    copy.unit3 = config_.unit3;
    copy.fromOtherStation = config_.unit3 || upload.clientAddress != StationAddress(0);
    copy.routeSync = config_.routeSync;
    copy.showMessages = false;
    copy.activeRoute = context_.records.editedRoute;
    copy.primaryRouteId = context_.records.primaryRoute.routeId;
    copy.secondaryRouteId = context_.records.secondaryRoute.routeId;
    copy.sendToPeer = [this](const std::string& text) { return SendToPeer(text); };
    copy.armSyncCountdown = [this](int steps) { ArmRouteSync(steps); };
    const userobjects::CopyResult result = userobjects::CopyUserObjects(*store, options, copy);
    if (UserObjectStore* objects = context_.services.userObjectStore) objects->QueueImportMessage(result.pendingError);
    ++counters_.imported;
    // The chart shows what came in at once.
    if (MarinerObjects* objects = context_.userObjects) objects->RequestRedraw(0);
    if (onImported) onImported();
}

void ProgramNetwork::ConnectPeerLink() {
    if (peerLink_ && peerLink_->state() != QAbstractSocket::UnconnectedState) return;
    const std::string peer = StationAddress(0);
    if (peer.empty()) return;
    peerLink_ = std::make_unique<QTcpSocket>();
    QObject::connect(peerLink_.get(), &QAbstractSocket::stateChanged, peerLink_.get(),
                     [this](QAbstractSocket::SocketState) { peerLinkIdle_ = kPeerLinkIdleSeconds; });
    QObject::connect(peerLink_.get(), &QAbstractSocket::errorOccurred, peerLink_.get(),
                     [this](QAbstractSocket::SocketError e) {
                         peerLinkIdle_ = 0;
                         SocketError("TCP/IP error WSocket6!", static_cast<int>(e),
                                     peerLink_ ? peerLink_->errorString().toStdString() : std::string());
                     });
    if (config_.localAddress != "0.0.0.0")
        peerLink_->bind(QHostAddress(QString::fromStdString(config_.localAddress)));
    peerLink_->connectToHost(QString::fromStdString(peer), static_cast<quint16>(config_.linePort));
    peerLinkIdle_ = kPeerLinkIdleSeconds;
}

bool ProgramNetwork::SendToPeer(const std::string& text) {
    if (!peerLink_ || peerLink_->state() == QAbstractSocket::UnconnectedState) return false;
    return peerLink_->write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

bool ProgramNetwork::OpenDataTransfer(const std::filesystem::path& file, int station) {
    if (StationAddress(station).size() < mainwindow::datatransfer::kMinStationAddressLength) return false;
    // A file still waiting goes once, as it is when its turn comes: a route
    // file rewritten on every change does not pile up while the peer is away.
    for (const Upload& waiting : queue_)
        if (waiting.file == file && waiting.station == station) return true;
    queue_.push_back(Upload{file, station, 0, 0});
    StartNextUpload();
    return true;
}

void ProgramNetwork::StartNextUpload() {
    if (uploader_.Running() || queue_.empty() || !loginReady_) return;
    if (queue_.front().waitSeconds > 0) return;
    running_ = queue_.front();
    queue_.pop_front();
    ++running_.attempts;
    net::FtpUploadRequest request;
    request.host = StationAddress(running_.station);
    request.port = config_.ftpPort;
    request.localAddress = config_.localAddress;
    request.file = running_.file;
    request.login = login_;
    request.totalSeconds = kSessionSeconds;
    transferCountdown_ = kSessionSeconds;
    uploader_.Start(request, [this](const net::FtpUploadResult& result) { UploadDone(result); });
}

void ProgramNetwork::UploadDone(const net::FtpUploadResult& result) {
    transferCountdown_ = 0;
    if (result.ok) {
        ++counters_.uploadsDone;
    } else if (running_.attempts < kUploadAttempts) {
        Log("data transfer to " + StationAddress(running_.station) + " failed, trying again: " + result.error);
        running_.waitSeconds = kRetrySeconds;
        queue_.push_front(running_);
    } else {
        ++counters_.uploadsFailed;
        Log("data transfer to " + StationAddress(running_.station) + " failed: " + result.error);
        if (host_.notice)
            host_.notice("Data transfer", "The data could not be sent to " + StationAddress(running_.station) +
                                              ":\n" + result.error);
    }
    StartNextUpload();
}

void ProgramNetwork::Tick1s() {
    if (!started_) return;
    KeepOpen();
    KeepStoreSyncHooks();
    if (++syncSecond_ >= 10) {
        syncSecond_ = 0;
        RouteSyncStep();
    }
    serverView_.SecondTick();
    ShowRequestIndicator();
    if (transferCountdown_ > 0) --transferCountdown_;
    for (Upload& u : queue_)
        if (u.waitSeconds > 0) --u.waitSeconds;
    StartNextUpload();
    if (peerLinkIdle_ > 0 && --peerLinkIdle_ == 0 && peerLink_) peerLink_->abort();
}

void ProgramNetwork::ArmRouteSync(int tenSecondSteps) {
    if (tenSecondSteps <= 0) return;
    if (syncCountdown_ <= 0 || tenSecondSteps < syncCountdown_) syncCountdown_ = tenSecondSteps;
}

void ProgramNetwork::KeepStoreSyncHooks() {
    // Routes the store takes in (RTZ import, transfer import) are marked for
    // the second station while synchronisation is on; the setting is read
    // again every second.
    userobjects::TDbObj* store = Store();
    if (!store) return;
    store->routeSync = config_.routeSync;
    store->armSyncCountdown = [this](int steps) { ArmRouteSync(steps); };
}

void ProgramNetwork::RouteSyncStep() {
    if (!config_.routeSync) {
        syncCountdown_ = 0;
        return;
    }
    if (syncCountdown_ <= 0 || --syncCountdown_ > 0) return;
    userobjects::TDbObj* store = Store();
    if (!store) return;
    userobjects::CopyContext copy;
    copy.showMessages = false;
    copy.routeSync = true;
    const std::filesystem::path archive = userobjects::SendTransferData(*store, copy, StationAddress(0), false);
    if (archive.empty()) return;  // no second station, or no route marked to be sent
    if (OpenDataTransfer(archive, 0)) ++counters_.syncSends;
}

void ProgramNetwork::Log(const std::string& text) const { syslog(LOG_WARNING, "pelvo3 network: %s", text.c_str()); }

void ProgramNetwork::LogOnce(const std::string& key, const std::string& text) {
    // A socket that cannot open is tried every second: its reason is logged
    // (and in service mode shown) once.
    std::string& last = lastProblem_[key];
    if (last == text) return;
    last = text;
    Log(text);
    if (host_.notice && ServiceModeOn(host_.programFolder)) host_.notice("TCP/IP error", text);
}

void ProgramNetwork::SocketError(const std::string& caption, int code, const std::string& text) {
    ReportSocketError(caption, "#" + std::to_string(code) + " " + text, true);
}

void ProgramNetwork::ReportSocketError(const std::string& caption, const std::string& line, bool show) {
    ++counters_.socketErrors;
    Log(caption + " " + line);
    // The mariner is not troubled with network errors; the service engineer is.
    if (show && host_.notice && ServiceModeOn(host_.programFolder)) host_.notice(caption, line);
}

void ProgramNetwork::HookTcpInputs(bool on) {
    for (int i = 0; i < kNetworkInputs; ++i) {
        sensors::TcpInput* input = sensors::TcpInputAt(i);
        if (!input) continue;
        if (on)
            input->onError = [this, i](int errnoValue) { TcpInputError(i, errnoValue); };
        else
            input->onError = nullptr;
        tcpInputProblem_[static_cast<std::size_t>(i)] = TcpInputProblem{};
    }
}

void ProgramNetwork::TcpInputError(int input, int errnoValue) {
    const sensors::TcpInput* socket = sensors::TcpInputAt(input);
    TcpInputProblem& last = tcpInputProblem_[static_cast<std::size_t>(input)];
    const uint32_t connects = socket ? socket->Connects() : 0;
    // Shown again once the input was connected in between or fails otherwise.
    const bool show = last.errnoValue != errnoValue || last.connects != connects;
    last = TcpInputProblem{errnoValue, connects};
    ReportSocketError("TCP/IP error WSocket" + std::to_string(input + 1) + "!",
                      shell::text::SocketErrnoText(errnoValue), show);
}

std::string ScreenJpeg(QWidget* widget) {
    QPixmap picture;
    if (widget && widget->screen()) picture = widget->screen()->grabWindow(0);
    if (picture.isNull() && widget) picture = widget->grab();
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG")) return {};
    return bytes.toStdString();
}

}  // namespace pelvo3
