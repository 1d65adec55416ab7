// RouteTransfer: the route-exchange and heartbeat sentences of the other
// station: queries answered with the station's own routes, announcements
// with receiver reports, receiver reports recorded on the routes sent, and
// the other station's heartbeat watched.

#include <exception>

#include "net450/exception_text.h"
#include "rtz/route_transfer.h"
#include "rtz/rtz_manager.h"
#include "sensors/targets/radar_parsers.h"
#include "shell/route_types.h"

using net450::ExceptionClassName;

namespace rtz {

namespace {

constexpr int32_t kKindHbt = 41;  // formatter numbers of IEC 61162-1
constexpr int32_t kKindRrt = 115;

// The sentence without its checksum and line end.
std::string Body(const std::string& sentence) {
    return sentence.size() > 5 ? sentence.substr(0, sentence.size() - 5) : sentence;
}

const char* FileStatusText(char c) {
    switch (c) {
        case 'A': return "Received";
        case 'E': return "Error";
        default: return "No response";
    }
}

const char* RouteStatusText(char c) {
    switch (c) {
        case 'A': return "Accepted";
        case 'N': return "N/A";
        case 'P': return "Pending";
        case 'V': return "Rejected";
        default: return "No response";
    }
}

bool Offerable(const shell::R_typ* r) { return r && r->routeId != 0 && r->count >= 2 && r->mode == 1; }

}  // namespace

void RouteTransfer::ReadSentences() {
    if (!receiver_) return;
    try {
        char buffer[udp_packet::kCapacity];
        for (;;) {
            int32_t kind = 0, length = sizeof buffer;
            if (!receiver_->ReadSentence(kind, buffer, length)) break;
            if (length <= 0) continue;
            const std::string sentence(buffer, static_cast<size_t>(length));
            if (kind == kKindHbt)
                OnHbtReceived(sentence);
            else if (kind == kKindRrt)
                OnRrtReceived(sentence);
        }
    } catch (const std::exception& e) { SetRecvStatus("Error TTE-901: " + ExceptionClassName(e), true); }
}

void RouteTransfer::OnRrtReceived(const std::string& sentence) {
    const std::string body = Body(sentence);
    try {
        targets::RrtFields f;
        if (!targets::ParseRRT(body, f)) {
            SetRecvStatus("Invalid RRT received: " + body, true);
            return;
        }
        const std::string& name = f.text1;
        const std::string& version = f.text2;
        const std::string& waypoint = f.text3;
        if (f.type == 'Q') {
            SetRecvStatus("Route transfer query received from other ECDIS", true);
            bool monitoredOffered = false, alternateOffered = false;
            if (shell::R_typ* primary = host_->PrimaryRoute(); Offerable(primary)) {
                const int steered = host_->SteeredWaypointIndex();
                if (host_->RouteMonitoringShown() && steered < primary->count) {
                    QueueRouteForSend(primary, true, steered + 1);
                    monitoredOffered = true;
                } else {
                    QueueRouteForSend(primary, false, 0);
                    alternateOffered = true;
                }
            }
            if (shell::R_typ* secondary = host_->SecondaryRoute(); Offerable(secondary)) {
                QueueRouteForSend(secondary, false, 0);
                alternateOffered = true;
            }
            if (!overrides.skipAutoRrt) {
                if (!monitoredOffered) {
                    QueueSentence("$EIRRT,M,,,,,", true);
                    SetSendStatus("Reported to other ECDIS: No monitored routes", true);
                }
                if (!alternateOffered) {
                    QueueSentence("$EIRRT,A,,,,,", true);
                    SetSendStatus("Reported to other ECDIS: No alternate routes", true);
                }
            }
            RefreshActivePage();
            return;
        }
        if (f.status1 == ' ' && f.status2 == ' ') {
            if (name.empty() && version.empty() && waypoint.empty()) {
                SetRecvStatus(f.type == 'M' ? "Other ECDIS reports no monitored routes"
                                            : "Other ECDIS reports no alternate routes",
                              true);
                RefreshActivePage();
                return;
            }
            // An announcement: the image of the route should be here.
            receiver_->FlushImage();
            if (const std::string e = receiver_->TakeLastError(); !e.empty())
                SetRecvStatus("Error TTE-910: " + e, true);
            ReportDiskFull();
            // The image just before it gave no file: no older one stands in for it.
            const bool lost = receiver_->TakeLostImage();
            int found = -1;
            for (size_t i = 0; i < received_.size() && found < 0 && !lost; ++i) {
                const RouteTransferRoute& r = received_[i];
                if (RrtNameField(r.name) == name && r.version.empty() && r.nextWaypointId.empty())
                    found = static_cast<int>(i);
            }
            if (found < 0 && !lost && !received_.empty() && !received_.front().reported) found = 0;
            if (found < 0) {
                if (!overrides.skipAutoRrt)
                    QueueSentence(
                        "$EIRRT," + std::string(1, f.type) + "," + name + "," + version + "," + waypoint + ",E,N",
                        true);
                SetRecvStatus("Route file receive error: " + RrtNameText(name), true);
                RefreshActivePage();
                return;
            }
            RouteTransferRoute& r = received_[static_cast<size_t>(found)];
            r.reported = true;
            if (r.name.empty()) r.name = RrtNameText(name);
            r.version = version;
            r.nextWaypointId = waypoint;
            if (f.type == 'M') {
                r.monitored = true;
                if (!waypoint.empty()) {
                    if (!manager_->LoadRTZ(r.fileName, &document_)) {
                        SetRecvStatus("Error TTE-908: " + manager_->LastError, true);
                        r.acceptable = false;
                        r.routeStatus = 'V';
                    } else {
                        r.nextWaypoint = manager_->GetWaypointIdIdx(waypoint, &document_);
                        if (r.nextWaypoint == -1) {
                            SetRecvStatus("Error TTE-909: " + manager_->LastError, true);
                            r.acceptable = false;
                            r.routeStatus = 'V';
                        }
                    }
                    manager_->FreeRTZ(&document_);
                }
            } else {
                r.monitored = false;
                r.nextWaypoint = 0;
            }
            if (!overrides.skipAutoRrt)
                QueueSentence("$EIRRT," + std::string(1, f.type) + "," + name + "," + version + "," + waypoint + "," +
                                  std::string(1, r.fileStatus) + "," + std::string(1, r.routeStatus),
                              true);
            SetRecvStatus((r.routeStatus == 'V' ? "Route rejected: " : "Route accepted: ") + r.name, true);
            RefreshActivePage();
            return;
        }
        // A receiver report on a route sent. A report that matches none of
        // them is only logged: it belongs to no route we know of.
        for (RouteTransferRoute& r : sent_) {
            if (r.monitored != (f.type == 'M') || RrtNameField(r.name) != name || r.version.substr(0, 20) != version ||
                r.nextWaypointId != waypoint)
                continue;
            r.reported = true;
            r.fileStatus = f.status1;
            r.routeStatus = f.status2;
            SetSendStatus("Received route '" + r.name + "' receiver report- File: " + FileStatusText(r.fileStatus) +
                              ", Route: " + RouteStatusText(r.routeStatus),
                          true);
            RefreshActivePage();
            if (r.fileStatus == 'E') SetSendStatus("Route send failed: '" + r.name + "'", true);
            return;
        }
        SetSendStatus("Receiver report for an unknown route: '" + RrtNameText(name) + "'", true);
    } catch (const std::exception& e) { SetSendStatus("Error TTE-907: " + ExceptionClassName(e), true); }
    manager_->FreeRTZ(&document_);
}

void RouteTransfer::OnHbtReceived(const std::string& sentence) {
    char status = ' ';
    int interval = 0;
    if (!targets::ParseHBT(Body(sentence), status, interval)) return;
    heartbeatWatchdog_ = 10 * interval + 50;  // twice the interval and 10 s, in 200 ms ticks
    if (status == 'V') {
        remoteAbsent_ = true;
        SetRecvStatus("Remote unit not in normal operation", true);
    } else if (remoteAbsent_) {
        remoteAbsent_ = false;
        SetRecvStatus("Remote unit present again", true);
    }
}

void RouteTransfer::HeartbeatWatchdog() {
    if (heartbeatWatchdog_ < 0) return;
    if (--heartbeatWatchdog_ == 0 && !remoteAbsent_) {
        remoteAbsent_ = true;
        SetRecvStatus("Remote unit heartbeat timeout", true);
    }
}

}  // namespace rtz
