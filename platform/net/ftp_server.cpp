#include "platform/net/ftp_server.h"
#include "platform/net/peer_address.h"
#include "platform/net/tcp_listen.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/net/ftp_command.h"
#include "platform/net/upload_name.h"

namespace net {

namespace {

constexpr char kGreeting[] = "220 ICS Kestra FTP Server ready.";
constexpr qint64 kMaxPendingReplies = 64 * 1024;


}  // namespace

struct FtpServer::Session {
    int id = 0;
    std::string peer;
    QTcpSocket* control = nullptr;
    QTimer* idle = nullptr;
    FtpCommandReader commands{kMaxCommandLine};
    std::string user;
    bool userGiven = false;
    bool loggedIn = false;
    bool flooded = false;
    int loginFailures = 0;
    QTcpServer* passive = nullptr;
    QTcpSocket* data = nullptr;
    bool dataClosed = false;
    // The running upload.
    bool storing = false;
    std::string requestedName, storedName;
    std::filesystem::path partFile;
    std::FILE* file = nullptr;
    uint64_t bytes = 0;
};

FtpServer::FtpServer() = default;

FtpServer::~FtpServer() { Close(); }

bool FtpServer::Listen(const std::string& localAddress, int port, std::string& error) {
    Close();
    server_ = ListenTcp(localAddress, port, error);
    if (!server_) return false;
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
    return true;
}

void FtpServer::Close() {
    std::vector<int> ids;
    for (const auto& [id, s] : sessions_) ids.push_back(id);
    for (int id : ids) EndSession(id);
    CloseTcp(server_);
}

bool FtpServer::IsListening() const { return server_ && server_->isListening(); }

int FtpServer::Port() const { return server_ ? server_->serverPort() : 0; }

int FtpServer::ClientCount() const { return static_cast<int>(sessions_.size()); }

int FtpServer::LoggedInCount() const {
    return static_cast<int>(std::count_if(sessions_.begin(), sessions_.end(),
                                          [](const auto& entry) { return entry.second->loggedIn; }));
}

void FtpServer::DropOldestWaitingLogin() {
    int waiting = 0;
    int oldest = 0;
    for (const auto& [id, s] : sessions_) {  // ids grow with age: the first is the oldest
        if (s->loggedIn) continue;
        if (waiting++ == 0) oldest = id;
    }
    if (waiting < kMaxWaitingLogins) return;
    const auto it = sessions_.find(oldest);
    Refuse(it->second->peer, "no login in time: pushed out by a new connection");
    EndSession(oldest);
}

void FtpServer::Refuse(const std::string& address, const std::string& reason) {
    ++refusals_;
    if (onRefused) onRefused(address, reason);
}

void FtpServer::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket) break;
        const std::string peer = PeerAddressText(socket->peerAddress());
        if (!allowed_.count(peer)) {
            socket->abort();
            socket->deleteLater();
            Refuse(peer, "not a configured peer");
            continue;
        }
        // A connection still waiting for its login may be one that already
        // went away (its close not read yet) or one that never speaks: the
        // newest caller is kept, the oldest waiting one gives way.
        DropOldestWaitingLogin();
        const int id = nextId_++;
        auto session = std::make_unique<Session>();
        Session& s = *session;
        s.id = id;
        s.peer = peer;
        s.control = socket;
        socket->setReadBufferSize(static_cast<qint64>(kMaxCommandLine) * 4);
        s.idle = new QTimer(socket);
        s.idle->setSingleShot(true);
        s.idle->start(kLoginLimitMs);  // the full idle limit once logged in
        sessions_[id] = std::move(session);
        QObject::connect(s.idle, &QTimer::timeout, socket, [this, id] {
            const auto it = sessions_.find(id);
            if (it != sessions_.end() && !it->second->loggedIn) Refuse(it->second->peer, "no login in time");
            EndSession(id);
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, id] {
            const auto it = sessions_.find(id);
            if (it != sessions_.end()) ReadControl(*it->second);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, id] { EndSession(id); });
        if (onClientConnected) onClientConnected(peer);
        Reply(s, kGreeting);
    }
}

void FtpServer::Reply(Session& s, const std::string& text) {
    // A client that sends commands without reading the replies is cut off
    // before its replies pile up.
    if (s.control->bytesToWrite() > kMaxPendingReplies) {
        s.flooded = true;  // ended by the command loop, outside any handler that holds the session
        return;
    }
    const std::string line = text + "\r\n";
    s.control->write(line.data(), static_cast<qint64>(line.size()));
}

void FtpServer::ReadControl(Session& s) {
    const int id = s.id;
    const QByteArray bytes = s.control->readAll();
    s.commands.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Talking without logging in does not extend the login limit.
    if (s.loggedIn) s.idle->start(kIdleLimitMs);
    for (;;) {
        const auto it = sessions_.find(id);
        if (it == sessions_.end()) return;  // the session ended inside a command
        Session& live = *it->second;
        FtpCommand command;
        const FtpLineResult next = live.commands.Next(&command);
        if (next == FtpLineResult::kNeedMore) return;
        if (next == FtpLineResult::kTooLong) {
            Reply(live, "500 Command line too long.");
            live.control->disconnectFromHost();
            return;
        }
        Command(live, command.verb, command.argument);
        const auto after = sessions_.find(id);
        if (after != sessions_.end() && after->second->flooded) {
            Refuse(after->second->peer, "replies not read");
            after->second->control->abort();
            return;
        }
    }
}

void FtpServer::Command(Session& s, const std::string& verb, const std::string& argument) {
    if (verb == "QUIT") {
        Reply(s, "221 Goodbye.");
        s.control->disconnectFromHost();
        return;
    }
    if (verb == "USER") {
        s.user = argument;
        s.userGiven = true;
        s.loggedIn = false;
        Reply(s, "331 Password required.");
        return;
    }
    if (verb == "PASS") {
        if (!s.userGiven) {
            Reply(s, "503 Login with USER first.");
            return;
        }
        s.userGiven = false;
        if (LoginMatches(login_, s.user, argument)) {
            if (LoggedInCount() >= kMaxClients) {
                Reply(s, "421 Too many users, try again later.");
                Refuse(s.peer, "too many clients");
                s.control->disconnectFromHost();
                return;
            }
            s.loggedIn = true;
            s.idle->start(kIdleLimitMs);
            Reply(s, "230 User logged in.");
            return;
        }
        Reply(s, "530 Login incorrect.");
        Refuse(s.peer, "wrong login for user \"" + s.user + "\"");
        if (++s.loginFailures >= kMaxLoginFailures) s.control->disconnectFromHost();
        return;
    }
    if (!s.loggedIn) {
        Reply(s, "530 Please login with USER and PASS.");
        return;
    }
    if (verb == "SYST") {
        Reply(s, "215 UNIX Type: L8");
    } else if (verb == "NOOP") {
        Reply(s, "200 OK.");
    } else if (verb == "PWD" || verb == "XPWD") {
        Reply(s, "257 \"/\" is the current directory.");
    } else if (verb == "TYPE") {
        Reply(s, "200 Type set.");
    } else if (verb == "MODE" || verb == "STRU") {
        if (argument == "S" || argument == "s" || argument == "F" || argument == "f")
            Reply(s, "200 OK.");
        else
            Reply(s, "504 Not supported.");
    } else if (verb == "PASV") {
        OpenPassive(s, false);
    } else if (verb == "EPSV") {
        OpenPassive(s, true);
    } else if (verb == "STOR") {
        StartStore(s, argument);
    } else if (verb == "CWD" || verb == "XCWD" || verb == "CDUP" || verb == "XCUP" || verb == "MKD" ||
               verb == "XMKD" || verb == "RMD" || verb == "XRMD" || verb == "RETR" || verb == "DELE" ||
               verb == "RNFR" || verb == "RNTO" || verb == "LIST" || verb == "NLST" || verb == "APPE" ||
               verb == "STOU" || verb == "SIZE" || verb == "MDTM") {
        Reply(s, "550 Not allowed.");
    } else {
        // Active mode (PORT, EPRT) among them: the server never connects out.
        Reply(s, "502 Command not implemented.");
    }
}

void FtpServer::OpenPassive(Session& s, bool extended) {
    if (s.storing) {
        Reply(s, "425 An upload is running.");
        return;
    }
    if (s.data) {
        s.data->disconnect();
        s.data->abort();
        s.data->deleteLater();
        s.data = nullptr;
    }
    s.dataClosed = false;
    if (s.passive) {
        s.passive->close();
        s.passive->deleteLater();
    }
    s.passive = new QTcpServer(s.control);
    const QHostAddress local = s.control->localAddress();
    if (!s.passive->listen(local, 0)) {
        Reply(s, "425 Cannot open a data connection.");
        return;
    }
    const int id = s.id;
    QObject::connect(s.passive, &QTcpServer::newConnection, s.passive, [this, id] {
        const auto it = sessions_.find(id);
        if (it != sessions_.end()) AcceptData(*it->second);
    });
    const quint16 port = s.passive->serverPort();
    char text[96];
    if (extended) {
        std::snprintf(text, sizeof text, "229 Entering Extended Passive Mode (|||%u|)", port);
    } else {
        bool ok = false;
        const quint32 v4 = local.toIPv4Address(&ok);
        if (!ok) {
            Reply(s, "425 Use EPSV.");
            return;
        }
        std::snprintf(text, sizeof text, "227 Entering Passive Mode (%u,%u,%u,%u,%u,%u)", (v4 >> 24) & 0xFF,
                      (v4 >> 16) & 0xFF, (v4 >> 8) & 0xFF, v4 & 0xFF, port >> 8, port & 0xFF);
    }
    Reply(s, text);
}

void FtpServer::AcceptData(Session& s) {
    while (s.passive && s.passive->hasPendingConnections()) {
        QTcpSocket* data = s.passive->nextPendingConnection();
        if (!data) break;
        // Only the peer of the control connection, and only once.
        if (PeerAddressText(data->peerAddress()) != s.peer || s.data) {
            data->abort();
            data->deleteLater();
            Refuse(PeerAddressText(data->peerAddress()), "data connection from another address");
            continue;
        }
        s.data = data;
        data->setParent(s.control);
        data->setReadBufferSize(64 * 1024);
        const int id = s.id;
        QObject::connect(data, &QTcpSocket::readyRead, data, [this, id] {
            const auto it = sessions_.find(id);
            if (it != sessions_.end() && it->second->storing) ReadData(*it->second);
        });
        QObject::connect(data, &QTcpSocket::disconnected, data, [this, id] {
            const auto it = sessions_.find(id);
            if (it == sessions_.end()) return;
            it->second->dataClosed = true;
            if (it->second->storing) FinishStore(*it->second);
        });
    }
    if (s.data && s.passive) {
        s.passive->close();
        s.passive->deleteLater();
        s.passive = nullptr;
    }
}

void FtpServer::StartStore(Session& s, const std::string& name) {
    const std::optional<std::string> stored = StoredUploadName(name);
    if (!stored) {
        Reply(s, "553 File name not allowed.");
        Refuse(s.peer, "upload name not allowed: \"" + name + "\"");
        return;
    }
    if (s.storing) {
        Reply(s, "425 An upload is running.");
        return;
    }
    if ((!s.data && !s.passive) || (s.data && s.dataClosed)) {
        Reply(s, "425 Use PASV or EPSV first.");
        return;
    }
    char part[64];
    std::snprintf(part, sizeof part, ".upload-%d-%llu.part", s.id, static_cast<unsigned long long>(++uploadCounter_));
    s.partFile = folder_ / part;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    s.file = std::fopen(s.partFile.c_str(), "wbx");
    if (!s.file) {
        Reply(s, "451 Cannot store the file.");
        return;
    }
    s.storing = true;
    s.requestedName = name;
    s.storedName = *stored;
    s.bytes = 0;
    Reply(s, "150 Opening BINARY mode data connection.");
    if (s.data) {
        ReadData(s);
        if (s.storing && s.dataClosed) FinishStore(s);
    }
}

void FtpServer::ReadData(Session& s) {
    if (!s.storing || !s.data || !s.file) return;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = s.data->read(buffer, sizeof buffer);
        if (n <= 0) break;
        s.bytes += static_cast<uint64_t>(n);
        if (s.bytes > kMaxUploadBytes) {
            AbandonStore(s, "552 Upload too large.", "upload too large");
            return;
        }
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), s.file) != static_cast<std::size_t>(n)) {
            AbandonStore(s, "451 Cannot store the file.", "cannot write the upload");
            return;
        }
    }
    s.idle->start(kIdleLimitMs);
}

void FtpServer::AbandonStore(Session& s, const std::string& reply, const std::string& reason) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    std::error_code ec;
    if (!s.partFile.empty()) std::filesystem::remove(s.partFile, ec);
    s.partFile.clear();
    s.storing = false;
    if (s.data) {
        s.data->disconnect();
        s.data->abort();
        s.data->deleteLater();
        s.data = nullptr;
    }
    if (!reply.empty()) Reply(s, reply);
    Refuse(s.peer, reason);
}

void FtpServer::FinishStore(Session& s) {
    ReadData(s);
    if (!s.storing) return;
    const bool written = std::fflush(s.file) == 0;
    std::fclose(s.file);
    s.file = nullptr;
    if (!written) {
        AbandonStore(s, "451 Cannot store the file.", "cannot write the upload");
        return;
    }
    if (checkUpload && !checkUpload(s.partFile, s.storedName)) {
        AbandonStore(s, "451 The upload is damaged; not stored.", "damaged upload \"" + s.requestedName + "\"");
        return;
    }
    const std::filesystem::path target = folder_ / s.storedName;
    std::error_code ec;
    std::filesystem::rename(s.partFile, target, ec);
    if (ec) {
        AbandonStore(s, "451 Cannot store the file.", "cannot store " + target.string());
        return;
    }
    s.partFile.clear();
    s.storing = false;
    if (s.data) {
        s.data->disconnect();
        s.data->deleteLater();
        s.data = nullptr;
    }
    s.dataClosed = false;
    Reply(s, "226 Transfer complete.");
    StoredUpload upload{s.peer, s.requestedName, target, s.bytes};
    if (onUploadStored) onUploadStored(upload);
}

void FtpServer::EndSession(int id) {
    const auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    std::unique_ptr<Session> s = std::move(it->second);
    sessions_.erase(it);
    if (s->file) std::fclose(s->file);
    std::error_code ec;
    // An upload the session did not finish leaves nothing.
    if (!s->partFile.empty()) std::filesystem::remove(s->partFile, ec);
    s->control->disconnect();
    if (s->data) s->data->disconnect();
    if (s->passive) s->passive->disconnect();
    s->control->abort();
    s->control->deleteLater();  // data socket and passive listener are its children
    if (onClientDisconnected) onClientDisconnected(s->peer);
}

}  // namespace net
