// The user-data transfer's FTP server and upload client on loopback: the
// per-installation login, configured peers only, stored names that stay in
// their folder, and uploads that are stored only when whole and accepted.

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/net/ftp_server.h"
#include "platform/net/ftp_upload.h"
#include "platform/net/net_test_support.h"
#include "platform/net/transfer_login.h"
#include "platform/net/upload_name.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The folder's file names, temporary upload files included.
TEST(TransferLogin, DefaultUntilAFileReplacesIt) {
    TempDir dir;
    net::TransferLogin login;
    std::string error;
    // No file: every station has the same login, so two stations talk out of the box.
    ASSERT_TRUE(net::LoadTransferLogin(dir.path() / net::kTransferLoginFile, login, error)) << error;
    EXPECT_EQ(login.user, "Q%t28Mx");
    EXPECT_EQ(login.password, "3WpR$v!");
    EXPECT_FALSE(fs::exists(dir.path() / net::kTransferLoginFile));
    // A file replaces it; a missing user line keeps the default user.
    Write(dir.path() / "own.txt", "# changed on both stations\npassword= long and local \n");
    ASSERT_TRUE(net::LoadTransferLogin(dir.path() / "own.txt", login, error)) << error;
    EXPECT_EQ(login.user, "Q%t28Mx");
    EXPECT_EQ(login.password, "long and local");
    // A file without a password is refused, not taken as an empty login.
    Write(dir.path() / "empty.txt", "user=someone\n");
    EXPECT_FALSE(net::LoadTransferLogin(dir.path() / "empty.txt", login, error));
    EXPECT_NE(error.find("holds no login"), std::string::npos);
}

TEST(TransferLogin, BothPartsMustMatch) {
    const net::TransferLogin login{"Q%t28Mx", "secret"};
    struct Case {
        const char *user, *password;
        bool ok;
    } cases[] = {
        {"Q%t28Mx", "secret", true},   {"Q%t28Mx", "secreT", false}, {"q%t28mx", "secret", false},
        {"Q%t28Mx", "secret1", false}, {"Q%t28Mx", "", false},       {"", "secret", false},
    };
    for (const Case& c : cases) EXPECT_EQ(net::LoginMatches(login, c.user, c.password), c.ok) << c.user << c.password;
    EXPECT_FALSE(net::LoginMatches({"u", ""}, "u", ""));
}

TEST(UploadName, PlainNamesOnly) {
    struct Case {
        const char* requested;
        const char* stored;  // null: refused
    } cases[] = {
        {"TransferData.zip", "TransferData.zip"},
        {"transferdata.zip", "Receivedtransferdata.zip"},
        {"PrimaryRoute.lst", "ReceivedPrimaryRoute.lst"},
        {"../TransferData.zip", nullptr},
        {"..", nullptr},
        {"/etc/passwd", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {".hidden", nullptr},
        {"", nullptr},
        {"C:evil", nullptr},
        {"bad\nname", nullptr},
    };
    for (const Case& c : cases) {
        const auto stored = net::StoredUploadName(c.requested);
        if (c.stored)
            EXPECT_EQ(stored.value_or("(refused)"), c.stored) << c.requested;
        else
            EXPECT_FALSE(stored) << c.requested;
    }
    EXPECT_FALSE(net::StoredUploadName(std::string(200, 'a')));
}

// A server on loopback receiving into its own folder.
struct Station {
    TempDir dir;
    net::FtpServer server;
    net::TransferLogin login{"Q%t28Mx", "s3cret-of-this-bridge"};
    std::vector<net::StoredUpload> stored;
    std::vector<std::string> refusals;
    bool acceptAll = true;
    explicit Station(std::set<std::string> peers = {"127.0.0.1"}) {
        nettest::App();
        server.SetLogin(login);
        server.SetAllowedPeers(std::move(peers));
        server.SetFolder(dir.path() / "Data");
        server.onUploadStored = [this](const net::StoredUpload& u) { stored.push_back(u); };
        server.onRefused = [this](const std::string&, const std::string& reason) { refusals.push_back(reason); };
        server.checkUpload = [this](const fs::path&, const std::string&) { return acceptAll; };
        std::string error;
        EXPECT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
    }
    net::FtpUploadRequest Request(const fs::path& file, const std::string& remoteName = {}) const {
        net::FtpUploadRequest r;
        r.host = "127.0.0.1";
        r.port = server.Port();
        r.file = file;
        r.remoteName = remoteName;
        r.login = login;
        r.connectSeconds = 5;
        r.totalSeconds = 10;
        return r;
    }
    // Runs an upload to its end, the server answering meanwhile.
    net::FtpUploadResult Upload(const net::FtpUploadRequest& request) {
        net::FtpUploader uploader;
        std::optional<net::FtpUploadResult> result;
        EXPECT_TRUE(uploader.Start(request, [&](const net::FtpUploadResult& r) { result = r; }));
        EXPECT_FALSE(uploader.Start(request, nullptr));  // one at a time
        EXPECT_TRUE(nettest::Pump([&] { return result.has_value(); }, 15000));
        return result.value_or(net::FtpUploadResult{});
    }
};

TEST(FtpTransfer, UploadArrivesWholeUnderItsStoredName) {
    Station station;
    TempDir sender;
    std::string archive(300000, '\0');
    for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<char>(i * 7 + 3);
    Write(sender.path() / "TransferData.zip", archive);
    const net::FtpUploadResult r = station.Upload(station.Request(sender.path() / "TransferData.zip"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(station.stored.size(), 1u);
    EXPECT_EQ(station.stored[0].file, station.dir.path() / "Data" / "TransferData.zip");
    EXPECT_EQ(station.stored[0].clientAddress, "127.0.0.1");
    EXPECT_EQ(ReadAll(station.stored[0].file), archive);

    Write(sender.path() / "PrimaryRoute.lst", "route\r\n");
    ASSERT_TRUE(station.Upload(station.Request(sender.path() / "PrimaryRoute.lst")).ok);
    EXPECT_EQ(testsupport::SortedNames(station.dir.path() / "Data"),
              (std::vector<std::string>{"ReceivedPrimaryRoute.lst", "TransferData.zip"}));
}

TEST(FtpTransfer, WrongLoginOrAddressIsRefusedAndNothingStored) {
    TempDir sender;
    Write(sender.path() / "TransferData.zip", "PK");
    {
        Station station;
        net::FtpUploadRequest request = station.Request(sender.path() / "TransferData.zip");
        request.login.password = "guessed";
        EXPECT_FALSE(station.Upload(request).ok);
        request.login = {"someone", station.login.password};
        EXPECT_FALSE(station.Upload(request).ok);
        EXPECT_TRUE(station.stored.empty());
        EXPECT_GE(station.refusals.size(), 2u);
        EXPECT_TRUE(testsupport::SortedNames(station.dir.path() / "Data").empty());
    }
    {
        Station station({"192.0.2.1"});
        EXPECT_FALSE(station.Upload(station.Request(sender.path() / "TransferData.zip")).ok);
        EXPECT_TRUE(station.stored.empty());
        ASSERT_FALSE(station.refusals.empty());
        EXPECT_EQ(station.refusals.front(), "not a configured peer");
    }
}

TEST(FtpTransfer, NamesCannotLeaveTheFolderAndRejectedUploadsLeaveNothing) {
    Station station;
    TempDir sender;
    Write(sender.path() / "x.zip", "PK");
    EXPECT_FALSE(station.Upload(station.Request(sender.path() / "x.zip", "../escaped.zip")).ok);
    EXPECT_FALSE(fs::exists(station.dir.path() / "escaped.zip"));
    // An upload the check refuses (a damaged archive) is not stored.
    station.acceptAll = false;
    EXPECT_FALSE(station.Upload(station.Request(sender.path() / "x.zip", "TransferData.zip")).ok);
    EXPECT_TRUE(station.stored.empty());
    EXPECT_TRUE(testsupport::SortedNames(station.dir.path() / "Data").empty());
}

// A raw client that logs in, starts an upload and vanishes halfway.
TEST(FtpTransfer, AbandonedUploadLeavesNothing) {
    Station station;
    QTcpSocket control;
    control.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.server.Port()));
    QByteArray replies;
    auto waitFor = [&](const char* code) {
        return nettest::Pump([&] {
            replies += control.readAll();
            return replies.contains(QByteArray("\n") + code) || replies.startsWith(code);
        });
    };
    ASSERT_TRUE(waitFor("220"));
    control.write("USER Q%t28Mx\r\nPASS s3cret-of-this-bridge\r\nEPSV\r\n");
    ASSERT_TRUE(waitFor("229"));
    const int at = replies.indexOf("(|||");
    const int port = replies.mid(at + 4, replies.indexOf('|', at + 4) - at - 4).toInt();
    QTcpSocket data;
    data.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(nettest::Pump([&] { return data.state() == QAbstractSocket::ConnectedState; }));
    control.write("STOR TransferData.zip\r\n");
    ASSERT_TRUE(waitFor("150"));
    data.write(QByteArray(50000, 'P'));
    nettest::Pump([&] { return data.bytesToWrite() == 0; });
    nettest::PumpFor(100);
    EXPECT_FALSE(testsupport::SortedNames(station.dir.path() / "Data").empty());  // the upload's own file while it runs
    control.abort();
    ASSERT_TRUE(nettest::Pump([&] { return station.server.ClientCount() == 0; }));
    data.abort();
    nettest::PumpFor(50);
    EXPECT_TRUE(station.stored.empty());
    EXPECT_TRUE(testsupport::SortedNames(station.dir.path() / "Data").empty());
}

TEST(FtpTransfer, RefusesDownloadsFolderCommandsAndActiveMode) {
    Station station;
    QTcpSocket control;
    control.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.server.Port()));
    QByteArray replies;
    auto lines = [&](int n) {
        return nettest::Pump([&] {
            replies += control.readAll();
            return replies.count('\n') >= n;
        });
    };
    ASSERT_TRUE(lines(1));
    // Nothing before the login.
    control.write("STOR TransferData.zip\r\n");
    ASSERT_TRUE(lines(2));
    EXPECT_TRUE(replies.split('\n')[1].startsWith("530"));
    control.write("USER Q%t28Mx\r\nPASS s3cret-of-this-bridge\r\n");
    ASSERT_TRUE(lines(4));
    const char* refused[] = {"RETR TransferData.zip", "CWD /", "MKD x", "RMD x", "LIST", "PORT 127,0,0,1,4,1"};
    int n = 4;
    for (const char* command : refused) {
        control.write((std::string(command) + "\r\n").c_str());
        ASSERT_TRUE(lines(++n)) << command;
        const QByteArray reply = replies.split('\n')[n - 1];
        EXPECT_TRUE(reply.startsWith("550") || reply.startsWith("502")) << command << ": " << reply.toStdString();
    }
}

TEST(FtpTransfer, GarbageAndOverlongCommandsEndOnlyThatClient) {
    Station station;
    QTcpSocket noisy;
    noisy.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.server.Port()));
    ASSERT_TRUE(nettest::Pump([&] { return noisy.bytesAvailable() > 0; }));
    QByteArray junk(100000, '\x01');
    junk[500] = '\0';
    noisy.write(junk);
    ASSERT_TRUE(nettest::Pump([&] { return noisy.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(nettest::Pump([&] { return station.server.ClientCount() == 0; }));
    // A client that floods commands without reading the replies is cut off.
    QTcpSocket flood;
    flood.setReadBufferSize(16);  // takes no more than it must
    flood.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.server.Port()));
    ASSERT_TRUE(nettest::Pump([&] { return station.server.ClientCount() == 1; }));
    const QByteArray noops = QByteArray("NOOP\r\n").repeated(2000);
    for (int i = 0; i < 2000 && flood.state() == QAbstractSocket::ConnectedState; ++i) {
        flood.write(noops);
        nettest::PumpFor(5);
    }
    ASSERT_TRUE(nettest::Pump([&] { return station.server.ClientCount() == 0; }, 10000));
    // The server still takes a proper upload afterwards.
    TempDir sender;
    Write(sender.path() / "TransferData.zip", "PK");
    EXPECT_TRUE(station.Upload(station.Request(sender.path() / "TransferData.zip")).ok);
}

}  // namespace

// Callers that connected and went away (their close not read yet) or that
// connected and never speak are all waiting when a station's client comes:
// more of them than the server takes clients. The client still logs in, and
// an upload goes through afterwards.
TEST(FtpTransfer, DroppedOrSilentCallersDoNotKeepAStationOut) {
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "connect and drop" : "connect and stay silent");
        Station station;
        const auto port = static_cast<quint16>(station.server.Port());
        // All connected before the server reads any of them, the real client last.
        std::vector<std::unique_ptr<QTcpSocket>> callers;
        for (int i = 0; i < net::FtpServer::kMaxWaitingLogins + 1; ++i) {
            auto caller = std::make_unique<QTcpSocket>();
            caller->connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(caller->waitForConnected(3000));
            if (drop) caller->close();
            callers.push_back(std::move(caller));
        }
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(client.waitForConnected(3000));
        QByteArray replies;
        const auto replied = [&](const char* code) {
            return nettest::Pump([&] {
                replies += client.readAll();
                return replies.startsWith(code) || replies.contains(QByteArray("\n") + code);
            });
        };
        ASSERT_TRUE(replied("220")) << replies.toStdString();
        client.write("USER Q%t28Mx\r\nPASS s3cret-of-this-bridge\r\n");
        ASSERT_TRUE(replied("230")) << replies.toStdString();
        EXPECT_EQ(station.server.LoggedInCount(), 1);
        EXPECT_LE(station.server.ClientCount(), net::FtpServer::kMaxWaitingLogins + 1);
        client.abort();

        TempDir sender;
        Write(sender.path() / "TransferData.zip", "PK");
        const net::FtpUploadResult r = station.Upload(station.Request(sender.path() / "TransferData.zip"));
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(station.stored.size(), 1u);
    }
}

// Logged-in clients are limited; a further login is told to come back later.
TEST(FtpTransfer, LoginsBeyondTheClientLimitAreToldToComeBack) {
    Station station;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QByteArray> replies(net::FtpServer::kMaxClients + 1);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(station.server.Port()));
        ASSERT_TRUE(client->waitForConnected(3000));
        client->write("USER Q%t28Mx\r\nPASS s3cret-of-this-bridge\r\n");
        QTcpSocket& c = *client;
        ASSERT_TRUE(nettest::Pump([&] {
            replies[i] += c.readAll();
            return replies[i].count('\n') >= 3;
        })) << replies[i].toStdString();
        clients.push_back(std::move(client));
    }
    EXPECT_TRUE(replies[0].contains("\n230"));
    EXPECT_TRUE(replies[1].contains("\n230"));
    EXPECT_TRUE(replies[2].contains("\n421")) << replies[2].toStdString();
    EXPECT_TRUE(nettest::Pump([&] { return station.server.ClientCount() == net::FtpServer::kMaxClients; }));
    EXPECT_NE(std::find(station.refusals.begin(), station.refusals.end(), "too many clients"), station.refusals.end());
}
