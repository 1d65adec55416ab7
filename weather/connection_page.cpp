#include "weather/connection_page.h"

#include <charconv>

namespace weather {

namespace {

int32_t NumberOr(const std::string& text, int32_t fallBack) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && !text.empty() ? value : fallBack;
}

}  // namespace

ConnectionChoices ConnectionChoicesFor(const weatherdl::WeatherDLConfig& c, int32_t kernelVersion) {
    ConnectionChoices out;
    if (!c.loaded || (c.protocolType != 1 && c.protocolType != 5)) return out;
    const bool first = kernelVersion < 405;
    if (first) {
        if (c.host < 1 || c.host > 3) return out;
        out.region = c.host - 1;
        out.regionChoice = true;
    } else {
        out.region = 0;  // the one region of the later generations
    }
    out.timeout = std::to_string(c.timeout);
    out.attachmentSize = std::to_string(first ? c.attachmentSize : c.fileAttachmentSize);
    out.transfer = c.protocolType == 5 ? 1 : 0;
    switch (c.httpProxyType) {
        case 0: out.proxy = 0; break;
        case 1: out.proxy = 1; break;
        case 3: out.proxy = 2; break;
        default: return ConnectionChoices{};
    }
    if (c.httpProxyAuthType != 1 && c.httpProxyAuthType != 2) return ConnectionChoices{};
    out.proxyServer = c.httpProxyServer;
    out.proxyPort = std::to_string(c.httpProxyPort);
    out.manualLogin = c.httpProxyAuthType == 1;
    out.proxyUser = c.httpProxyUser;
    out.proxyPassword = c.httpProxyPassword;
    out.supported = true;
    return out;
}

void ApplyConnectionChoices(const ConnectionChoices& ch, weatherdl::WeatherDLConfig* c) {
    if (ch.transfer == 0) c->protocolType = 1;
    if (ch.transfer == 1) c->protocolType = 5;
    if (ch.region >= 0 && ch.region <= 2 && ch.regionChoice) c->host = ch.region + 1;
    c->timeout = NumberOr(ch.timeout, 30);
    c->smtpTimeout = c->timeout;
    c->attachmentSize = NumberOr(ch.attachmentSize, 1000);
    c->smtpAttachmentSize = c->mapiAttachmentSize = c->folderAttachmentSize = c->fileAttachmentSize = c->attachmentSize;
    if (c->protocolType != 1) return;  // the proxy belongs to the Internet
    static const int32_t kProxyTypes[] = {0, 1, 3};
    if (ch.proxy >= 0 && ch.proxy <= 2) c->httpProxyType = kProxyTypes[ch.proxy];
    if (ch.proxy != 2) return;
    c->httpProxyServer = ch.proxyServer;
    c->httpProxyPort = NumberOr(ch.proxyPort, 3128);
    c->httpProxyAuthType = ch.manualLogin ? 1 : 2;
    if (ch.manualLogin) {
        c->httpProxyUser = ch.proxyUser;
        c->httpProxyPassword = ch.proxyPassword;
    }
}

}  // namespace weather
