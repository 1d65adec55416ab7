#include "routemonitor/socket_upkeep.h"

namespace routemonitor {

namespace {

bool ReopenInput(UpkeepSocket& s, const NetworkInputConfig& config, const std::string& local, bool& udp) {
    if (s.SocketState() == UpkeepSocket::kClosed) {
        if (!s.SetRemote(config.address, std::to_string(config.port))) return false;
        if (!s.SetLocalAddress(local)) return false;
        if (config.address == kUdpListenAddress) {
            if (!s.SetProtocol("udp") || !s.SetLocalAddress(kUdpListenAddress) || !s.Listen()) return false;
            udp = true;
        } else {
            if (!s.SetProtocol("tcp") || !s.Connect()) return false;
            udp = false;
        }
    }
    if (s.Protocol() == "tcp" && s.SocketState() == UpkeepSocket::kConnected && !s.Send(kKeepAliveText)) return false;
    return true;
}

}  // namespace

int KeepSocketsOpen(SocketUpkeepSet& set) {
    int failed = 0;
    for (std::size_t n = 0; n < set.inputs.size(); ++n) {
        UpkeepSocket* s = set.inputs[n];
        if (!s || !set.configs[n].enabled) continue;
        bool udp = set.udp[n];
        if (ReopenInput(*s, set.configs[n], set.localAddress, udp)) {
            set.udp[n] = udp;
        } else {
            s->Close();
            ++failed;
        }
    }
    if (set.fifth && set.fifth->SocketState() != UpkeepSocket::kConnected) {
        if (!set.fifth->SetRemote({}, std::to_string(set.fifthPort)) ||
            !set.fifth->SetLocalAddress(set.fifthLocalAddress) || !set.fifth->Connect()) {
            set.fifth->Close();
            ++failed;
        }
    }
    if (set.server && set.serverEnabled && set.server->SocketState() == UpkeepSocket::kClosed) {
        if (!set.server->SetLocalAddress(set.localAddress) || !set.server->Listen()) {
            set.server->Close();
            ++failed;
        }
    }
    return failed;
}

}  // namespace routemonitor
