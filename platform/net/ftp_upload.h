#pragma once

// Uploads one file to a peer station's FTP server (libcurl in a thread of
// its own, passive mode, binary). One upload at a time; its result comes
// back on the thread that started it, from the event loop. The request time
// limits: a connection within connectSeconds, each answer of the server
// within answerSeconds, the whole upload within totalSeconds.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/transfer_login.h"

class QObject;

namespace net {

struct FtpUploadRequest {
    std::string host;
    int port = 21;
    std::string localAddress;  // the interface to send from; empty or "0.0.0.0": any
    std::filesystem::path file;
    std::string remoteName;  // empty: the file's name
    TransferLogin login;
    int connectSeconds = 15;
    int answerSeconds = 30;  // a station still starting may take a while to greet
    int totalSeconds = 60;
};

struct FtpUploadResult {
    bool ok = false;
    long replyCode = 0;  // the server's last reply
    std::string error;   // empty when ok
};

class FtpUploader {
public:
    FtpUploader();
    ~FtpUploader();
    FtpUploader(const FtpUploader&) = delete;
    FtpUploader& operator=(const FtpUploader&) = delete;

    // False (and nothing started) while an upload runs.
    bool Start(const FtpUploadRequest& request, std::function<void(const FtpUploadResult&)> done);
    bool Running() const { return running_.load(); }
    // Stops a running upload; its result still comes, as failed.
    void Cancel() { cancel_.store(true); }

private:
    std::unique_ptr<QObject> receiver_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
};

// The same upload, run to its end on the calling thread.
FtpUploadResult UploadFile(const FtpUploadRequest& request, const std::atomic<bool>* cancel = nullptr);

}  // namespace net
