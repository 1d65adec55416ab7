#include "sensors/output/output_hooks.h"

#include "sensors/input_hooks.h"
#include "sensors/output/heading_forward.h"

namespace sensors::output {

void InstallOutputHooks(MonitorReplyHandler* replies, const OutputStateStore* store, TcpClientSink* clients,
                        ordan::util::CritSection* outputLock) {
    sensors::InputHooks& hooks = sensors::Hooks();
    if (replies && store) {
        hooks.monitorReply = [replies, store](int port, const char* data, int count, int forwarded) {
            OutputSettings settings;
            store->ReadSettings(settings);
            replies->HandleMonitorReply(port, forwarded != 0, reinterpret_cast<const uint8_t*>(data), count, settings);
        };
    } else {
        hooks.monitorReply = nullptr;
    }
    if (clients) {
        hooks.forwardHeading = [clients, outputLock](float heading) {
            SendHeadingToTcpClients(heading, clients, outputLock);
        };
    } else {
        hooks.forwardHeading = nullptr;
    }
}

}  // namespace sensors::output
