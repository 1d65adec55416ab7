#include <algorithm>
#include <cstdio>
#include <vector>

#include "net450/network_groups.h"
#include "net450/t450_receiver.h"

namespace net450 {

namespace {

void AppendGroupTerm(std::string& text, int32_t port, int& written) {
    char term[80];
    std::snprintf(term, sizeof term, "%s( dst port %d and dst host %s ) ", written > 0 ? "or " : "", port,
                  GroupMulticastAddress(port));
    text += term;
    ++written;
}

}  // namespace

std::string BuildCaptureFilter(const T450Receiver& receiver, bool allGroups) {
    std::string text = "ip and udp and ( ";
    int written = 0;
    if (receiver.ScanAllGroups() || allGroups) {
        for (int32_t port = kFirstGroupPort; port <= kLastGroupPort; ++port) AppendGroupTerm(text, port, written);
    } else {
        if (receiver.QueueCount() == 0) return {};
        std::vector<int32_t> ports;
        for (int32_t i = 0; i < receiver.QueueCount(); ++i) ports.push_back(receiver.Queue(i)->port());
        std::sort(ports.begin(), ports.end());
        ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
        for (int32_t port : ports) {
            if (port < kFirstGroupPort || port > kLastGroupPort) return {};
            if (*GroupMulticastAddress(port) == '\0') return {};
            AppendGroupTerm(text, port, written);
        }
    }
    text += ")";
    return written > 0 ? text : std::string();
}

}  // namespace net450
