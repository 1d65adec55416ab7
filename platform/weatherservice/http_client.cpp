#include "platform/weatherservice/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace weatherservice {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

HRESULT TransferResult(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return E_HOST_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return E_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return E_TRANSFER_TIMEOUT;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING: return E_CONNECTION_BROKEN;
        default: return E_FAIL;
    }
}

// The address as a message may show it: without a user name and password
// written into it.
std::string ShownAddress(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = url.find('/', hostStart);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

}  // namespace

HRESULT HttpCall(const HttpSettings& settings, const char* method, const std::string& path, const std::string& body,
                 HttpReply* reply, std::string* errorText) {
    GlobalInit();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        if (errorText) *errorText = "The internet transfer could not be started.";
        return E_FAIL;
    }
    const std::string url = settings.baseUrl + path;
    std::string received;
    char curlError[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 30L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 30L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (std::string(method) == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    if (settings.proxyType == 1) {
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    } else if (settings.proxyType == 3 && !settings.proxyServer.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, settings.proxyServer.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(settings.proxyPort));
        if (settings.proxyLogin) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str());
        }
    }
    struct curl_slist* headers = nullptr;
    const std::string idHeader = std::string("X-System-Id: ") + settings.systemId;
    headers = curl_slist_append(headers, idHeader.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(c);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        if (errorText)
            *errorText = "The data centre at " + ShownAddress(settings.baseUrl) + " could not be reached: " +
                         (curlError[0] ? std::string(curlError) : std::string(curl_easy_strerror(code))) + ".";
        return TransferResult(code);
    }
    if (reply) {
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply->status);
        reply->body = std::move(received);
    }
    return S_OK;
}

}  // namespace weatherservice
