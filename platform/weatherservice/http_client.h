#pragma once

// The control's internet transfers, through libcurl: one blocking request
// per call, bounded by the configured time-out. A failure of the transfer
// itself comes back as a result code with a text that names the address but
// never a password.

#include <string>

#include "platform/weatherservice/service_result.h"

namespace weatherservice {

struct HttpSettings {
    std::string baseUrl;
    long timeoutSeconds = 30;
    int proxyType = 0;  // 0 the system's, 1 direct, 3 the proxy below
    std::string proxyServer;
    int proxyPort = 3128;
    bool proxyLogin = false;
    std::string proxyUser;
    std::string proxyPassword;
    std::string systemId;
};

struct HttpReply {
    long status = 0;
    std::string body;
};

// path is appended to the base address. On S_OK reply holds the HTTP status
// and the body, whatever the status; a failed transfer gives its result code
// and text.
HRESULT HttpCall(const HttpSettings& settings, const char* method, const std::string& path, const std::string& body,
                 HttpReply* reply, std::string* errorText);

}  // namespace weatherservice
