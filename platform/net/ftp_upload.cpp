#include "platform/net/ftp_upload.h"

#include <QObject>
#include <QPointer>

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace net {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

}  // namespace

FtpUploadResult UploadFile(const FtpUploadRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    FtpUploadResult result;
    std::FILE* file = std::fopen(request.file.c_str(), "rb");
    if (!file) {
        result.error = "cannot read " + request.file.string();
        return result;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(request.file, ec);
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(file);
        result.error = "no FTP client";
        return result;
    }
    const std::string name = request.remoteName.empty() ? request.file.filename().string() : request.remoteName;
    char* escaped = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
    const std::string url =
        "ftp://" + request.host + ":" + std::to_string(request.port) + "/" + (escaped ? escaped : "");
    curl_free(escaped);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, request.login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, request.login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    if (!ec) curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.totalSeconds));
    // A server that took the connection but does not answer (a half-open
    // link) fails the attempt before the whole upload's limit; the caller
    // tries again.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(request.answerSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    if (!request.localAddress.empty() && request.localAddress != "0.0.0.0")
        curl_easy_setopt(curl, CURLOPT_INTERFACE, ("host!" + request.localAddress).c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.replyCode);
    result.ok = code == CURLE_OK;
    if (!result.ok) result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    std::fclose(file);
    return result;
}

FtpUploader::FtpUploader() : receiver_(std::make_unique<QObject>()) {}

FtpUploader::~FtpUploader() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

bool FtpUploader::Start(const FtpUploadRequest& request, std::function<void(const FtpUploadResult&)> done) {
    if (running_.load()) return false;
    if (thread_.joinable()) thread_.join();
    GlobalInit();
    cancel_.store(false);
    running_.store(true);
    QPointer<QObject> receiver(receiver_.get());
    thread_ = std::thread([this, request, done = std::move(done), receiver] {
        FtpUploadResult result = UploadFile(request, &cancel_);
        // Back on the starting thread; nothing arrives once the uploader is gone.
        QMetaObject::invokeMethod(
            receiver.data(),
            [this, result, done] {
                running_.store(false);
                if (done) done(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace net
