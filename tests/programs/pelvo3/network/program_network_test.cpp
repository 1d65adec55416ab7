// The network side of the program on loopback: a UDP sensor source feeding
// an input, the line server answering only configured peers with a JPEG of
// the screen, and two stations with their own program folders exchanging a
// route through the data transfer, acknowledged back over the peer link.

#include "programs/pelvo3/network/program_network.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVBoxLayout>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/geodesy/geodesy.h"
#include "platform/net/transfer_login.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/ports/tcp_input.h"
#include "support/temp_dir.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

using namespace pelvo3;

namespace {

namespace fs = std::filesystem;

// Counts the times a widget was shown.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

template <class Done>
bool Pump(Done done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A port nobody listens on now, for the given address.
int FreePort(const char* address) {
    QTcpSocket probe;
    QTcpServer server;
    server.listen(QHostAddress(address), 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

std::string Jpeg() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

bool HoldsRoute(userobjects::TDbObj& store, const std::string& name) {
    bool found = false;
    store.ForEachObject(userobjects::kRoute, [&](const userobjects::ObjectRecord& r) {
        found = found || r.Name() == name;
        return !found;
    });
    return found;
}

struct Station {
    testsupport::TempDir folder;
    std::unique_ptr<userobjects::TDbObj> store;
    NetworkConfig config;
    ProgramNetwork network;
    std::vector<std::string> notices;
    QWidget* indicatorParent = nullptr;

    Station(ProgramContext& context, const std::string& address) : network(context) {
        userobjects::StoreSettings settings;
        settings.programFolder = folder.path();
        store = std::make_unique<userobjects::TDbObj>(settings, userobjects::StoreHooks{});
        EXPECT_TRUE(store->OpenDatabase());
        config.localAddress = address;
        // Free ports, not the well-known ones: the tests run side by side.
        config.ftpPort = FreePort("127.0.0.1");
        config.linePort = FreePort("127.0.0.1");
    }
    bool Start() {
        ProgramNetwork::Host host;
        host.programFolder = folder.path();
        host.config = [this] { return config; };
        host.store = [this] { return store.get(); };
        host.screenshotJpeg = Jpeg;
        host.indicatorParent = indicatorParent;
        host.notice = [this](const std::string& caption, const std::string& text) {
            notices.push_back(caption + ": " + text);
        };
        return network.Start(host);
    }
    int32_t AddRoute(const std::string& name, int16_t style) {
        userobjects::ObjectRecord r;
        r.type = userobjects::kRoute;
        r.id = store->NewObjectId(userobjects::kRoute);
        r.lat1 = 36000000;
        r.lon1 = 6000000;
        r.time = 1700000000;
        r.style = style;
        r.valueB = 2;
        r.SetName(name);
        EXPECT_EQ(store->AddObject(&r), 0);
        for (int i = 1; i <= 2; ++i) {
            userobjects::PointRecord p;
            p.objectId = r.id;
            p.number = static_cast<int16_t>(i);
            p.lat = 36000000 + i * 1000;
            p.lon = 6000000 + i * 1000;
            store->SavePoint(p);
        }
        return r.id;
    }
    int16_t RouteStyle(int32_t id) {
        userobjects::ObjectRecord r;
        return store->ReadObject(userobjects::kRoute, id, &r) == 0 ? r.style : -1;
    }
    bool HoldsRouteNamed(const std::string& name) { return HoldsRoute(*store, name); }
};

class ProgramNetworkTest : public ::testing::Test {
protected:
    ProgramContext context = MakeProgramContext();
};

TEST_F(ProgramNetworkTest, UdpSourceFeedsItsInput) {
    Station station(context, "127.0.0.1");
    station.config.inputAddress[1] = "0.0.0.0";
    station.config.inputPort[1] = FreePort("0.0.0.0");
    station.Start();
    sensors::TcpInput* input = sensors::TcpInputAt(1);
    input->Text().clear();
    QUdpSocket sender;
    sender.writeDatagram("junk$GPHDT,123.4,T*00\r\n", QHostAddress::LocalHost,
                         static_cast<quint16>(station.config.inputPort[1]));
    sender.writeDatagram("no sentence", QHostAddress::LocalHost, static_cast<quint16>(station.config.inputPort[1]));
    ASSERT_TRUE(Pump([&] { return station.network.counters().datagramsRejected == 1; }));
    EXPECT_EQ(input->Text(), "$GPHDT,123.4,T*00\r\n");
    // A flood never grows the input past its bound.
    const QByteArray sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    QByteArray burst;
    while (burst.size() < 1000) burst += sentence;
    for (int i = 0; i < 400 && station.network.counters().udpBytesDropped == 0; ++i) {
        sender.writeDatagram(burst, QHostAddress::LocalHost, static_cast<quint16>(station.config.inputPort[1]));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Pump([&] { return station.network.counters().udpBytesDropped > 0; }));
    EXPECT_LE(input->Text().size(), 0x20000u);
    input->Text().clear();
}

TEST_F(ProgramNetworkTest, TcpAndUdpSourcesSideBySide) {
    // A TCP source on input 1 and a UDP source on input 2, as the settings give them.
    QTcpServer source;
    ASSERT_TRUE(source.listen(QHostAddress::LocalHost, 0));
    sensors::TcpInput* tcp = sensors::TcpInputAt(0);
    tcp->Configure("127.0.0.1", source.serverPort());
    // "0.0.0.0" names a UDP listener: the TCP side of that input stays off.
    sensors::TcpInput* udp = sensors::TcpInputAt(1);
    udp->Configure("0.0.0.0", 4711);
    EXPECT_FALSE(udp->Configured());
    Station station(context, "127.0.0.1");
    station.config.inputAddress[1] = "0.0.0.0";
    station.config.inputPort[1] = FreePort("0.0.0.0");
    station.Start();
    QTcpSocket* peer = nullptr;
    ASSERT_TRUE(Pump([&] {
        tcp->Poll();
        if (!peer && source.hasPendingConnections()) peer = source.nextPendingConnection();
        return peer != nullptr;
    }));
    peer->write("$HEHDT,10.0,T*00\r\n");
    QUdpSocket sender;
    sender.writeDatagram("$GPVTG,1,T*00\r\n", QHostAddress::LocalHost, static_cast<quint16>(station.config.inputPort[1]));
    ASSERT_TRUE(Pump([&] {
        tcp->Poll();
        return !tcp->Text().empty() && !udp->Text().empty();
    }));
    EXPECT_EQ(tcp->Text(), "$HEHDT,10.0,T*00\r\n");
    EXPECT_EQ(udp->Text(), "$GPVTG,1,T*00\r\n");
    // The connected TCP input gets the keep-alive with each second.
    station.network.Tick1s();
    ASSERT_TRUE(Pump([&] { return peer->bytesAvailable() >= 4; }));
    EXPECT_EQ(peer->readAll().toStdString(), "<<>>");
    tcp->Configure("", 0);
    tcp->Text().clear();
    udp->Text().clear();
}

TEST_F(ProgramNetworkTest, LineServerAnswersOnlyConfiguredPeers) {
    Station station(context, "127.0.0.1");
    station.config.linePort = FreePort("127.0.0.1");
    station.config.remoteViewClients = {"127.0.0.1"};
    station.Start();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.config.linePort));
    client.write("$PODNQ,1\r\n");
    QByteArray got;
    ASSERT_TRUE(Pump([&] {
        got += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    got += client.readAll();
    const int headerEnd = got.indexOf("\r\n");
    ASSERT_TRUE(got.startsWith("$SCDMP,")) << got.left(40).toStdString();
    const QByteArray picture = got.mid(headerEnd + 2);
    EXPECT_EQ(got.mid(7, headerEnd - 7).toInt(), picture.size());
    EXPECT_FALSE(QImage::fromData(picture, "JPEG").isNull());

    // Another address is not answered.
    station.config.remoteViewClients = {"192.0.2.7"};
    station.network.Tick1s();
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.config.linePort));
    stranger.write("$PODNQ,1\r\n");
    ASSERT_TRUE(Pump([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(stranger.readAll().isEmpty());
    EXPECT_GE(station.network.counters().refusals, 1u);
}

TEST_F(ProgramNetworkTest, ConningServerTakesOnlyConfiguredDisplays) {
    testsupport::TempDir folder;
    folder.write("DIDidazo.ini", "[Setup]\r\nconning_clients=127.0.0.1, 127.0.0.5\r\n");
    const NetworkConfig read = ReadNetworkConfig(context, folder.path());
    EXPECT_EQ(read.conningClients, (std::set<std::string>{"127.0.0.1", "127.0.0.5"}));

    Station station(context, "127.0.0.1");
    station.config.conning = true;
    station.config.conningPort = FreePort("127.0.0.1");
    station.config.conningClients = {"127.0.0.1"};
    station.Start();
    const auto port = static_cast<quint16>(station.config.conningPort);
    QTcpSocket display;
    display.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(Pump([&] { return display.bytesAvailable() > 0; }));
    EXPECT_EQ(display.readAll(), "Welcome to TcpSrv\r\n");

    // Another host is closed unanswered.
    QTcpSocket stranger;
    if (!stranger.bind(QHostAddress("127.0.0.2"))) GTEST_SKIP() << "no second loopback address";
    stranger.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(Pump([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(stranger.readAll().isEmpty());
    EXPECT_EQ(station.network.conningServer().ClientCount(), 1);
    EXPECT_GE(station.network.counters().refusals, 1u);
}

// A remote display's view requests: the server view is set up (picture
// size, centre) and its next drawing goes as a JPEG to every connected
// client, each connection closed after it.
TEST_F(ProgramNetworkTest, ViewRequestsGetThePictureOfTheServerView) {
    if (!fs::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir chartHome;
    chart::view::MapViewWidget widget;
    widget.resize(640, 480);
    widget.show();
    ChartDisplay chart(context);
    std::string why;
    ASSERT_TRUE(chart.Start(chartHome.path(), BundledDemoEncRoot(), widget, &why)) << why;
    {
        Station station(context, "127.0.0.1");
        station.config.linePort = FreePort("127.0.0.1");
        station.config.remoteViewClients = {"127.0.0.1"};
        QWidget panel;
        auto* column = new QVBoxLayout(&panel);
        column->addStretch();
        panel.show();
        station.indicatorParent = &panel;
        ASSERT_TRUE(station.Start());
        QLabel* indicator = station.network.requestIndicator();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->text(), "IP");
        EXPECT_TRUE(indicator->isHidden());
        ShowCounter shown;
        indicator->installEventFilter(&shown);
        QTcpSocket first, second;
        for (QTcpSocket* c : {&first, &second})
            c->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.config.linePort));
        ASSERT_TRUE(Pump([&] {
            return first.state() == QAbstractSocket::ConnectedState && second.state() == QAbstractSocket::ConnectedState;
        }));
        ASSERT_TRUE(Pump([&] { return station.network.lineServer().ClientCount() == 2; }));

        // A picture of 320 x 200 pixels in the INT 1 presentation, to both clients.
        first.write("$PODNZ,1,0,0,0,320,200,20000,0\r\n");
        const auto receive = [](std::initializer_list<QTcpSocket*> clients, std::vector<QByteArray>& got) {
            got.assign(clients.size(), {});
            const bool closed = Pump(
                [&] {
                    bool all = true;
                    std::size_t i = 0;
                    for (QTcpSocket* c : clients) {
                        got[i++] += c->readAll();
                        all = all && c->state() == QAbstractSocket::UnconnectedState;
                    }
                    return all;
                },
                20000);
            std::size_t i = 0;
            for (QTcpSocket* c : clients) got[i++] += c->readAll();
            return closed;
        };
        std::vector<QByteArray> got;
        ASSERT_TRUE(receive({&first, &second}, got));
        const QImage picture = QImage::fromData(got[0], "JPEG");
        ASSERT_FALSE(picture.isNull()) << got[0].size() << " bytes";
        EXPECT_EQ(picture.size(), QSize(320, 200));
        EXPECT_EQ(got[1], got[0]);
        EXPECT_EQ(station.network.counters().viewPictures, 1u);
        EXPECT_FALSE(station.network.serverView().Pending());
        // The INT 1 presentation where the chart set offers one (the main view tells).
        const bool int1 = context.chartManager->SetViewPresentation("Z-Ivi", context.mainView) == chartkernel::S_OK;
        EXPECT_EQ(station.network.serverView().View()->presentationName, int1 ? "Z-Ivi" : "S52");
        // The indicator showed while the request was served, and no longer.
        EXPECT_EQ(shown.shows, 1);
        EXPECT_TRUE(indicator->isHidden());

        // Centred on 59.5 N, 10.758333 E.
        QTcpSocket third;
        third.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.config.linePort));
        ASSERT_TRUE(Pump([&] { return station.network.lineServer().ClientCount() == 1; }));
        third.write("$PODNQ,2,2,5930.000,N,01045.500,E\r\n");
        ASSERT_TRUE(receive({&third}, got));
        EXPECT_FALSE(QImage::fromData(got[0], "JPEG").isNull());
        const GeoPoint centre = station.network.serverView().View()->Centre();
        EXPECT_NEAR(nrm2deg(centre.lat), 59.5, 1e-4);
        EXPECT_NEAR(nrm2deg(centre.lon), 10.0 + 45.5 / 60.0, 1e-4);
        station.network.Stop();
    }
    chart.Stop();
}

// A socket that cannot open is logged; a box tells it only in service mode.
TEST_F(ProgramNetworkTest, SocketErrorsAreShownOnlyInServiceMode) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress("127.0.0.1"), 0));
    for (const bool service : {false, true}) {
        Station station(context, "127.0.0.1");
        if (service) station.folder.write("ordan.xxx", "");
        station.config.linePort = taken.serverPort();
        station.Start();
        station.network.Tick1s();  // tried again: told once
        if (!service) {
            EXPECT_TRUE(station.notices.empty()) << station.notices.front();
            continue;
        }
        const auto lineNotices = std::count_if(station.notices.begin(), station.notices.end(), [](const std::string& n) {
            return n.find("line server") != std::string::npos;
        });
        EXPECT_EQ(lineNotices, 1);
        station.network.Stop();
    }
}

// A TCP sensor input's socket errors (a refused connect, a reset
// connection) close it and are counted; in service mode each shows a box,
// a run of the same error once.
TEST_F(ProgramNetworkTest, SensorInputErrorsAreCountedAndShownOnlyInServiceMode) {
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal");
        Station station(context, "127.0.0.1");
        if (service) station.folder.write("ordan.xxx", "");
        station.Start();
        sensors::TcpInput* refused = sensors::TcpInputAt(0);
        sensors::TcpInput* reset = sensors::TcpInputAt(1);
        refused->Configure("127.0.0.1", FreePort("127.0.0.1"));
        QTcpServer source;
        ASSERT_TRUE(source.listen(QHostAddress::LocalHost, 0));
        reset->Configure("127.0.0.1", source.serverPort());
        const uint32_t refusedBefore = refused->Errors(), resetBefore = reset->Errors();
        QTcpSocket* peer = nullptr;
        ASSERT_TRUE(Pump([&] {
            refused->Poll();
            reset->Poll();
            if (!peer && source.hasPendingConnections()) peer = source.nextPendingConnection();
            return refused->Errors() == refusedBefore + 1 && peer != nullptr && reset->Connected();
        }));
        const linger abortive{1, 0};  // closing sends a reset
        ::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        peer->close();
        ASSERT_TRUE(Pump([&] {
            reset->Poll();
            return reset->Errors() == resetBefore + 1;
        }));
        EXPECT_FALSE(reset->Connected());
        refused->onError(ECONNREFUSED);  // the retry fails the same way
        EXPECT_EQ(station.network.counters().socketErrors, 3u);
        const std::vector<std::string> expected =
            service ? std::vector<std::string>{"TCP/IP error WSocket1!: #10061 Connection refused.",
                                               "TCP/IP error WSocket2!: #10054 Connection reset by peer."}
                    : std::vector<std::string>{};
        EXPECT_EQ(station.notices, expected);
        station.network.Stop();
        EXPECT_FALSE(refused->onError);
        refused->Configure("", 0);
        reset->Configure("", 0);
    }
}

// Two stations, each in its own program folder with its own address.
class TwoStations : public ProgramNetworkTest {
protected:
    void SetUp() override {
        a = std::make_unique<Station>(context, "127.0.0.11");
        b = std::make_unique<Station>(context, "127.0.0.12");
        QTcpServer probe;
        if (!probe.listen(QHostAddress("127.0.0.12"), 0)) GTEST_SKIP() << "no second loopback address";
        for (Station* s : {a.get(), b.get()}) {
            s->config.ftpPort = FreePort("127.0.0.12");
            s->config.linePort = s->config.ftpPort + 1;
            s->config.routeSync = true;
        }
        b->config.ftpPort = a->config.ftpPort;
        b->config.linePort = a->config.linePort;
        a->config.secondStation = "127.0.0.12";
        b->config.secondStation = "127.0.0.11";
    }
    // Both stations carry the same changed login.
    void ShareLogin() {
        WriteLogin(*a, "changed on both");
        WriteLogin(*b, "changed on both");
    }
    static void WriteLogin(Station& s, const std::string& password) {
        std::ofstream(s.folder.path() / net::kTransferLoginFile) << "password=" << password << "\n";
    }
    fs::path ExportMarkedRoutes() {
        userobjects::CopyContext copy;
        copy.showMessages = false;
        return userobjects::SendTransferData(*a->store, copy, a->config.secondStation, false);
    }
    std::unique_ptr<Station> a, b;
};

TEST_F(TwoStations, RouteReachesTheOtherStoreAndIsAcknowledged) {
    ShareLogin();
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    const int32_t id = a->AddRoute("Passage east", 27);
    const fs::path archive = ExportMarkedRoutes();
    ASSERT_FALSE(archive.empty());
    ASSERT_TRUE(a->network.OpenDataTransfer(archive, 0));
    ASSERT_TRUE(Pump([&] { return b->network.counters().imported == 1; }, 15000));
    EXPECT_TRUE(b->HoldsRouteNamed("Passage east"));
    EXPECT_TRUE(a->HoldsRouteNamed("Passage east"));
    // The second station acknowledges over its peer link; the first marks the route confirmed.
    ASSERT_TRUE(Pump([&] { return a->RouteStyle(id) == 28; }, 10000));
    EXPECT_TRUE(Pump([&] { return a->network.counters().uploadsDone == 1; }));
}

// The other station as its own process: the real program on its own program
// folder takes the route this station uploads, stores it and acknowledges
// it over its peer link; its store holds the route after the process ends.
TEST_F(TwoStations, RouteReachesTheOtherProgramRunningAsItsOwnProcess) {
    testsupport::TempDir otherHome;
    testsupport::TempDir noCharts;
    const std::string ports = "transfer_ftp_port=" + std::to_string(a->config.ftpPort) +
                              "\nline_server_port=" + std::to_string(a->config.linePort) + "\n";
    otherHome.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n[NmeaPort]\ntcp_adr_6=127.0.0.11\n"
                                    "[Setup]\nradar_net_own_ip=127.0.0.12\n" + ports);
    otherHome.write("SetRtReplicateActive.txt", "");
    ASSERT_TRUE(a->Start());
    const int32_t id = a->AddRoute("Across the harbour", 27);

    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PELVO3_HOME", QString::fromStdString(otherHome.path().string()));
    env.insert("PELVO3_RUNTIME_DIR", QString::fromStdString(otherHome.path().string()));
    env.insert("PELVO3_EXIT_AFTER_MS", "120000");  // a bound only: the test ends it
    env.insert("PELVO3_DEMO_ENC_ROOT", QString::fromStdString((noCharts.path() / "ENC_ROOT").string()));
    env.insert("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE);
    QProcess other;
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(PELVO3_EXE, {"/NOSPLASH"});
    ASSERT_TRUE(other.waitForStarted(10000));
    // Ready once its transfer server answers. The probes connect and drop,
    // possibly while the program is still busy starting: they must not keep
    // the upload that follows out.
    const auto answers = [&] {
        QTcpSocket probe;
        probe.bind(QHostAddress("127.0.0.11"));
        probe.connectToHost(QHostAddress("127.0.0.12"), static_cast<quint16>(a->config.ftpPort));
        if (probe.waitForConnected(500)) return true;
        // Refused at once while the program starts: asked again a little later,
        // not in a tight loop beside the starting program.
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
        return false;
    };
    ASSERT_TRUE(Pump(answers, 60000)) << "the other program's servers never answered";

    ASSERT_TRUE(a->network.OpenDataTransfer(ExportMarkedRoutes(), 0));
    // Its acknowledgement marks the route confirmed here.
    EXPECT_TRUE(Pump([&] { return a->RouteStyle(id) == 28; }, 30000));
    EXPECT_TRUE(Pump([&] { return a->network.counters().uploadsDone == 1; }));
    other.terminate();
    ASSERT_TRUE(other.waitForFinished(20000));

    userobjects::StoreSettings settings;
    settings.programFolder = otherHome.path();
    userobjects::TDbObj otherStore(settings, userobjects::StoreHooks{});
    ASSERT_TRUE(otherStore.OpenDatabase());
    EXPECT_TRUE(HoldsRoute(otherStore, "Across the harbour"));
}

TEST_F(TwoStations, MarkedRoutesGoToTheSecondStationWhenTheSyncCountdownRunsOut) {
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    a->AddRoute("Kept in step", 27);
    a->network.ArmRouteSync(2);
    a->network.ArmRouteSync(3600);  // a later, longer arming does not put the send off
    EXPECT_EQ(a->network.RouteSyncCountdown(), 2);
    for (int second = 0; second < 10; ++second) a->network.Tick1s();
    EXPECT_EQ(a->network.counters().syncSends, 0u);
    for (int second = 0; second < 10; ++second) a->network.Tick1s();
    EXPECT_EQ(a->network.counters().syncSends, 1u);
    EXPECT_EQ(a->network.RouteSyncCountdown(), 0);
    ASSERT_TRUE(Pump([&] { return b->network.counters().imported == 1; }, 15000));
    EXPECT_TRUE(b->HoldsRouteNamed("Kept in step"));
}

TEST_F(TwoStations, WrongLoginIsRefusedAndNothingImported) {
    // The second station's login was changed, the first station's not.
    WriteLogin(*b, "changed on one station only");
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    a->AddRoute("Never sent", 27);
    const fs::path archive = ExportMarkedRoutes();
    ASSERT_TRUE(a->network.OpenDataTransfer(archive, 0));
    ASSERT_TRUE(Pump([&] { return b->network.counters().refusals >= 1; }, 15000));
    Pump([&] { return !a->network.UploadPending() && a->network.counters().uploadsFailed > 0; }, 2000);
    EXPECT_EQ(b->network.counters().imported, 0u);
    EXPECT_FALSE(b->HoldsRouteNamed("Never sent"));
    EXPECT_FALSE(fs::exists(b->folder.path() / "Data" / "TransferData.zip"));
}

TEST_F(TwoStations, UploadFromAnUnconfiguredAddressIsRefused) {
    ShareLogin();
    b->config.secondStation = "127.0.0.13";  // the first station is not its peer
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    a->AddRoute("Stranger", 27);
    ASSERT_TRUE(a->network.OpenDataTransfer(ExportMarkedRoutes(), 0));
    ASSERT_TRUE(Pump([&] { return b->network.counters().refusals >= 1; }, 15000));
    EXPECT_EQ(b->network.counters().imported, 0u);
    EXPECT_FALSE(b->HoldsRouteNamed("Stranger"));
}

// The active route's file reaches the other station under its "Received"
// name and is kept there, not imported. Asked for again while it waits for
// its turn it goes once: a file rewritten on every change does not pile up.
TEST_F(TwoStations, ARouteFileArrivesUnderItsReceivedNameAndAWaitingOneGoesOnce) {
    ShareLogin();
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    const fs::path file = a->folder.path() / "Data" / "SecondaryRoute.lst";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "$PODNR,0,0,Second passage\r\n";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(a->network.OpenDataTransfer(file, 0));
    const fs::path received = b->folder.path() / "Data" / "ReceivedSecondaryRoute.lst";
    ASSERT_TRUE(Pump([&] { return fs::exists(received) && !a->network.UploadPending(); }, 15000));
    EXPECT_EQ(testsupport::TempDir::read(received), "$PODNR,0,0,Second passage\r\n");
    // The first may have started at once; the third found the second waiting.
    EXPECT_GE(a->network.counters().uploadsDone, 1u);
    EXPECT_LE(a->network.counters().uploadsDone, 2u);
    EXPECT_EQ(b->network.counters().imported, 0u);
}

TEST_F(TwoStations, TruncatedArchiveIsRefusedAndNothingImported) {
    ShareLogin();
    ASSERT_TRUE(a->Start());
    ASSERT_TRUE(b->Start());
    a->AddRoute("Cut short", 27);
    const fs::path archive = ExportMarkedRoutes();
    ASSERT_FALSE(archive.empty());
    fs::resize_file(archive, fs::file_size(archive) / 2);
    ASSERT_TRUE(a->network.OpenDataTransfer(archive, 0));
    ASSERT_TRUE(Pump([&] { return b->network.counters().refusals >= 1; }, 15000));
    EXPECT_EQ(b->network.counters().imported, 0u);
    EXPECT_FALSE(b->HoldsRouteNamed("Cut short"));
    EXPECT_FALSE(fs::exists(b->folder.path() / "Data" / "TransferData.zip"));
}

}  // namespace
