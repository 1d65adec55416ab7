#pragma once

// The FTP server that receives uploads from the peer stations. It talks only
// to the configured peer addresses (others are closed before the greeting),
// takes at most two logged-in clients, and accepts a login only when both user name
// and password match the installation's transfer login (compared in constant
// time; a refusal is reported, three end the connection). It accepts uploads
// (STOR, passive data connections from the same peer only) and refuses
// downloads, listings and every folder operation. Each upload goes to a file
// of its own; only an upload that arrived whole and that the check hook
// accepts is moved to its stored name (upload_name.h) in the folder, and only
// then reported. A broken or abandoned upload leaves nothing behind.
//
// A caller that connects and drops, or connects and says nothing, must not
// keep a station's upload out: a connection has kLoginLimitMs to log in, and
// of the connections still waiting for their login only the newest
// kMaxWaitingLogins are kept (a new caller pushes the oldest out). Only
// logged-in sessions count against kMaxClients.
// Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/net/transfer_login.h"

class QTcpServer;

namespace net {

struct StoredUpload {
    std::string clientAddress;
    std::string requestedName;
    std::filesystem::path file;  // its stored path in the folder
    uint64_t bytes = 0;
};

class FtpServer {
public:
    static constexpr int kMaxClients = 2;  // logged in at once
    static constexpr int kMaxWaitingLogins = 4;
    static constexpr int kLoginLimitMs = 10000;
    static constexpr uint64_t kMaxUploadBytes = 256ull * 1024 * 1024;
    static constexpr int kIdleLimitMs = 60000;
    static constexpr int kMaxLoginFailures = 3;
    static constexpr std::size_t kMaxCommandLine = 1024;

    FtpServer();
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool Listen(const std::string& localAddress, int port, std::string& error);
    void Close();
    bool IsListening() const;
    int Port() const;

    void SetLogin(TransferLogin login) { login_ = std::move(login); }
    void SetAllowedPeers(std::set<std::string> peers) { allowed_ = std::move(peers); }
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    int ClientCount() const;  // every connection, logged in or not
    int LoggedInCount() const;

    // Asked before an upload that arrived whole is stored: false refuses it
    // (e.g. an archive that does not test intact). Empty: every whole upload is taken.
    std::function<bool(const std::filesystem::path& received, const std::string& storedName)> checkUpload;
    std::function<void(const std::string& clientAddress)> onClientConnected;
    std::function<void(const StoredUpload& upload)> onUploadStored;
    // A refused connection, login or upload: the client's address and why.
    std::function<void(const std::string& clientAddress, const std::string& reason)> onRefused;
    std::function<void(const std::string& clientAddress)> onClientDisconnected;

    uint64_t Refusals() const { return refusals_; }

private:
    struct Session;
    void Accept();
    void ReadControl(Session& s);
    void Command(Session& s, const std::string& verb, const std::string& argument);
    void Reply(Session& s, const std::string& text);
    void OpenPassive(Session& s, bool extended);
    void AcceptData(Session& s);
    void StartStore(Session& s, const std::string& name);
    void ReadData(Session& s);
    void FinishStore(Session& s);
    void AbandonStore(Session& s, const std::string& reply, const std::string& reason);
    void EndSession(int id);
    // Makes room for one more connection waiting for its login.
    void DropOldestWaitingLogin();
    void Refuse(const std::string& address, const std::string& reason);

    std::unique_ptr<QTcpServer> server_;
    std::map<int, std::unique_ptr<Session>> sessions_;
    TransferLogin login_;
    std::set<std::string> allowed_;
    std::filesystem::path folder_;
    int nextId_ = 1;
    uint64_t uploadCounter_ = 0;
    uint64_t refusals_ = 0;
};

}  // namespace net
