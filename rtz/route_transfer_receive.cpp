// RouteTransfer: the receive step, the capture of the other station's
// traffic, received route files and their acceptance, and the pages.

#include <cstdio>
#include <exception>
#include <system_error>

#include "net450/exception_text.h"
#include "rtz/route_transfer.h"
#include "rtz/rtz_manager.h"
#include "rtz/transfer_log.h"
#include "shell/route_types.h"

using net450::CaptureLive;
using net450::ExceptionClassName;
using net450::WM_CAPTURE_IDLE;
using net450::WM_CAPTURE_LOGGING;
using net450::WM_CAPTURE_PACKET;
using net450::WM_CAPTURE_REPORT;
using net450::WM_CAPTURE_STARTED;
using net450::WM_CAPTURE_STOPPED;

namespace rtz {

namespace {

// Capture starts after failures: 10 s apart for the first ten, then 60 s,
// 1 h and 24 h, in receive ticks of 200 ms.
constexpr int kCaptureSteps[4] = {50, 300, 18000, 432000};

bool FileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

}  // namespace

void RouteTransfer::ReceiveStep() {
    if (firstRecvStep_) {
        firstRecvStep_ = false;
        SetRecvStatus("Route receiver starting", true);
    }
    if (!receiverConfigured_) {
        SetRecvStatus("Loading config...", false);
        try {
            if (!receiver_) {
                receiver_ = std::make_unique<RTZ450Receiver>();
                receiver_->notify = [this] { post_([this] { OnRouteFileReceived(); }); };
                receiver_->receive_folder = transferFolder_.string() + "/";
            }
            if (receiver_->LoadConfig(networkIni_)) {
                receiverConfigured_ = true;
                SetRecvStatus("Config Loaded", false);
            } else {
                const std::string e = receiver_->TakeLastError();
                const std::string fault = e.empty() ? "Error MCE-299" : e;
                SetRecvStatus(fault, fault != recvConfigFault_);
                recvConfigFault_ = fault;
            }
        } catch (const std::bad_alloc&) { SetRecvStatus("Error MCE-200", true); } catch (const std::exception& e) {
            SetRecvStatus("Error MCE-201: " + ExceptionClassName(e), true);
        }
        return;
    }
    if (!captureRunning_) {
        if (Countdown(captureCountdown_, captureFailures_, kCaptureSteps)) {
            SetRecvStatus("Opening input", false);
            StartCapture();
        }
        return;
    }
    CheckExchangeReady();
    ReadSentences();
    HeartbeatWatchdog();
}

bool RouteTransfer::StartCapture() {
    auto fail = [&](const std::string& text) {
        SetRecvStatus(text, true);
        ++captureFailures_;
        return false;
    };
    try {
        if (!capture_) return fail("Error TTE-102: Receive thread not running");
        int imagePort = 0, sentencePort = 0;
        std::string imageGroup, sentenceGroup;
        if (!receiver_->GetImagePort(imagePort)) return fail(AttemptText("MCE-101", captureFailures_));
        if (!receiver_->GetImageGroupAddress(imageGroup)) return fail(AttemptText("MCE-102", captureFailures_));
        if (!receiver_->GetSentencePort(sentencePort)) return fail(AttemptText("MCE-101", captureFailures_));
        if (!receiver_->GetSentenceGroupAddress(sentenceGroup)) return fail(AttemptText("MCE-102", captureFailures_));
        const std::string local = LocalAddress(receiver_->GetIecIp(), receiver_->GetBackupIecIp());
        if (local.empty()) return fail(AttemptText("MCE-102", captureFailures_));
        char filter[256];
        std::snprintf(filter, sizeof filter,
                      "ip and udp and ( ( dst port %d and dst host %s ) or ( dst port %d and dst host %s ) )",
                      imagePort, imageGroup.c_str(), sentencePort, sentenceGroup.c_str());
        capture_->Start(local, filter, CaptureLive, "");
        return true;
    } catch (const std::exception& e) { return fail("Error TTE-100: " + ExceptionClassName(e)); }
}

void RouteTransfer::OnCaptureMessage(int message) {
    switch (message) {
        case WM_CAPTURE_PACKET:
        case WM_CAPTURE_IDLE: ReadCapturedPackets(); break;
        case WM_CAPTURE_STARTED:
            captureRunning_ = true;
            captureFailures_ = 0;
            SetRecvStatus("Ready", false);
            break;
        case WM_CAPTURE_STOPPED:
            captureRunning_ = false;
            captureCountdown_ = -1;
            SetRecvStatus("Input disconnected", false);
            break;
        case WM_CAPTURE_LOGGING: SetRecvStatus("Logging input to file", false); break;
        case WM_CAPTURE_REPORT:
            if (capture_) capture_->DeliverReport();
            break;
        default: break;
    }
}

void RouteTransfer::OnCaptureReport(const std::string& text, bool toLog, bool inputFailed) {
    SetRecvStatus(text, toLog);
    if (inputFailed) ++captureFailures_;
}

void RouteTransfer::ReadCapturedPackets() {
    if (!capture_ || !receiver_) return;
    uint32_t lost = 0;
    while (capture_->ReadPacket(&scratch_, lost)) {
        if (scratch_.payloadOffset > scratch_.length) continue;
        const uint32_t room = scratch_.length - scratch_.payloadOffset;
        const uint32_t length = scratch_.payloadLength < room ? scratch_.payloadLength : room;
        bool rejected = false;
        receiver_->ProcessDatagram(
            static_cast<int>(scratch_.destinationPort),
            reinterpret_cast<const uint8_t*>(scratch_.frame) + scratch_.payloadOffset, static_cast<int>(length), lost,
            scratch_.checksumMissing || scratch_.checksumWrong, rejected);
        // A datagram that completed an image may still have lost its file:
        // the error is read whatever the datagram's own outcome.
        const std::string e = receiver_->TakeLastError();
        if (!e.empty()) SetRecvStatus(e, true);
        ReportDiskFull();
    }
}

void RouteTransfer::ReportDiskFull() {
    if (!receiver_ || !receiver_->TakeDiskFull() || diskFullTold_) return;
    diskFullTold_ = true;
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(transferFolder_, ec);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "The disk is full: a route sent by the other station could not be stored in %s (%llu bytes free).\n"
                  "The other station is told that the route did not arrive. Routes can be received again once "
                  "space is freed on that disk.",
                  transferFolder_.string().c_str(), ec ? 0ULL : static_cast<unsigned long long>(space.available));
    host_->Notice("Route transfer: disk full", text);
}

void RouteTransfer::OnRouteFileReceived() {
    if (!receiver_) return;
    lastSelectedReceived_ = -1;
    std::string file;
    while (receiver_->TakeReceivedFile(file)) {
        try {
            if (!FileExists(file)) {
                ++receiver_->dropped_files;
                SetRecvStatus("Route file receive error: '" + file + "' is gone", true);
                continue;
            }
            RouteTransferRoute r;
            r.fileName = file;
            r.received = true;
            r.fileStatus = 'A';
            r.routeStatus = 'P';
            r.created = clock_();
            if (manager_->LoadRTZ(file, &document_)) {
                r.name = manager_->GetRouteName(&document_);
                if (r.name.empty()) {
                    r.routeStatus = 'V';
                    r.errorText = "No route name specified in RTZ file";
                } else if (manager_->RTZtoRTYP(scratchRoute_.get(), &document_)) {
                    r.acceptable = true;
                    r.routeStatus = 'A';
                } else {
                    r.routeStatus = 'V';
                    r.errorText = "Acceptance error: " + manager_->LastError;
                }
            } else {
                r.routeStatus = 'V';
                r.errorText = "RTZ error: " + manager_->LastError;
            }
            manager_->FreeRTZ(&document_);
            diskFullTold_ = false;  // a file was written: the next full disk is told again
            received_.push_front(r);
            while (static_cast<int>(received_.size()) > kMaxListEntries) {
                received_.back().DeleteFile();
                received_.pop_back();
            }
            if (!r.errorText.empty())
                SetRecvStatus("Route file receive error: " + r.errorText, true);
            else
                SetRecvStatus("Route file received: " + r.name, true);
        } catch (const std::exception& e) {
            // This file is dropped, said and counted; the next one is taken.
            ++receiver_->dropped_files;
            SetRecvStatus("Route file receive error: '" + file + "': " + e.what(), true);
        }
    }
    RefreshActivePage();
}

// ---- pages ----

void RouteTransfer::PageShown(TransferPage page) {
    if (!view_) return;
    switch (page) {
        case TransferPage::Received: ShowReceivedList(); break;
        case TransferPage::Sent: ShowSentList(); break;
        case TransferPage::Status: ShowCounts(); break;
        case TransferPage::Log: ShowLogFile(); break;
    }
}

void RouteTransfer::RefreshActivePage() {
    if (view_ && view_->IsShown()) PageShown(view_->ActivePage());
}

void RouteTransfer::ShowReceivedList() {
    const std::vector<RouteGridRow> rows = RouteGridRows(received_);
    const int n = static_cast<int>(rows.size());
    selectedReceivedRow_ = SelectedRowAfterRefill(selectedReceivedRow_, receivedRows_, n);
    receivedRows_ = n;
    if (view_) view_->ShowRoutes(TransferPage::Received, rows, selectedReceivedRow_);
    EvaluateReceivedButtons();
}

void RouteTransfer::ShowSentList() {
    const std::vector<RouteGridRow> rows = RouteGridRows(sent_);
    const int n = static_cast<int>(rows.size());
    selectedSentRow_ = SelectedRowAfterRefill(selectedSentRow_, sentRows_, n);
    sentRows_ = n;
    if (view_) view_->ShowRoutes(TransferPage::Sent, rows, selectedSentRow_);
    EvaluateSentButtons();
}

void RouteTransfer::SelectRow(TransferPage page, int row) {
    if (page == TransferPage::Received) {
        selectedReceivedRow_ = row;
        EvaluateReceivedButtons();
    } else if (page == TransferPage::Sent) {
        selectedSentRow_ = row;
        EvaluateSentButtons();
    }
}

void RouteTransfer::EvaluateReceivedButtons() {
    const std::vector<RouteGridRow> rows = RouteGridRows(received_);
    const int entry = selectedReceivedRow_ >= 0 && selectedReceivedRow_ < static_cast<int>(rows.size())
                          ? rows[static_cast<size_t>(selectedReceivedRow_)].entry
                          : -1;
    bool importEnabled = false, activateEnabled = false;
    const shell::R_typ* edited = host_->EditedRoute();
    if (entry >= 0 && entry < static_cast<int>(received_.size()) &&
        FileExists(received_[static_cast<size_t>(entry)].fileName) && (!edited || edited->mode < 2)) {
        importEnabled = true;
        const RouteTransferRoute& e = received_[static_cast<size_t>(entry)];
        if (e.monitored && e.nextWaypoint >= 0) {
            activateEnabled = true;
            if (entry != lastSelectedReceived_) activateChecked_ = true;  // checked when newly selected
        } else if (entry != lastSelectedReceived_) {
            activateChecked_ = false;
        }
    } else {
        activateChecked_ = false;
    }
    lastSelectedReceived_ = entry;
    if (view_) view_->ShowReceivedButtons(importEnabled, activateEnabled, activateChecked_, !received_.empty());
}

void RouteTransfer::EvaluateSentButtons() {
    const std::vector<RouteGridRow> rows = RouteGridRows(sent_);
    const int entry = selectedSentRow_ >= 0 && selectedSentRow_ < static_cast<int>(rows.size())
                          ? rows[static_cast<size_t>(selectedSentRow_)].entry
                          : -1;
    const bool resend =
        entry >= 0 && entry < static_cast<int>(sent_.size()) && FileExists(sent_[static_cast<size_t>(entry)].fileName);
    if (view_) view_->ShowSentButtons(resend, !sent_.empty());
}

void RouteTransfer::ShowCounts() {
    if (view_) view_->ShowCounts(StatusCounts(receiver_.get()));
}

void RouteTransfer::ShowLogFile() {
    if (!view_) return;
    std::vector<std::string> lines = ReadTransferLog(logPath_);
    if (lines.empty()) lines.push_back("No logged events");
    view_->ShowLog(lines);
}

// ---- buttons ----

void RouteTransfer::ImportClicked() {
    const std::vector<RouteGridRow> rows = RouteGridRows(received_);
    if (selectedReceivedRow_ < 0 || selectedReceivedRow_ >= static_cast<int>(rows.size())) return;
    const int entry = rows[static_cast<size_t>(selectedReceivedRow_)].entry;
    if (entry < 0 || entry >= static_cast<int>(received_.size())) return;
    const RouteTransferRoute e = received_[static_cast<size_t>(entry)];
    if (!FileExists(e.fileName)) return;
    shell::R_typ* edited = host_->EditedRoute();
    if (edited && edited->mode > 1) return;
    if (edited && edited == host_->PrimaryRoute() && !host_->EndRouteMonitoring()) return;
    if (!host_->ImportRtzFile(e.fileName)) {
        SetRecvStatus("Route '" + e.name + "' import started but aborted", true);
        return;
    }
    // Only an activation that will happen is reported as one: a route
    // announced without a waypoint is imported only.
    const bool activate = activateChecked_ && e.monitored && e.nextWaypoint >= 1;
    SetRecvStatus("Route '" + e.name + "' imported to Kestra route library" + (activate ? " and activated" : ""), true);
    edited = host_->EditedRoute();
    if (edited && edited->routeId == 0) return;
    if (activate) host_->RequestActivation(e.nextWaypoint - 1);
    host_->ShowImportedRoute();
    e.DeleteFile();
    received_.erase(received_.begin() + entry);
    RefreshActivePage();
}

void RouteTransfer::ClearRouteList(std::deque<RouteTransferRoute>& list) {
    for (const RouteTransferRoute& r : list) r.DeleteFile();
    list.clear();
}

void RouteTransfer::ClearClicked(TransferPage page) {
    if (page == TransferPage::Received) {
        ClearRouteList(received_);
        ShowReceivedList();
    } else if (page == TransferPage::Sent) {
        ClearRouteList(sent_);
        ShowSentList();
    }
}

void RouteTransfer::ResendClicked() {
    const std::vector<RouteGridRow> rows = RouteGridRows(sent_);
    if (selectedSentRow_ < 0 || selectedSentRow_ >= static_cast<int>(rows.size())) return;
    const int entry = rows[static_cast<size_t>(selectedSentRow_)].entry;
    if (entry < 0 || entry >= static_cast<int>(sent_.size()) || !FileExists(sent_[static_cast<size_t>(entry)].fileName))
        return;
    RouteTransferRoute r = sent_[static_cast<size_t>(entry)];
    r.attempts = 0;
    r.sent = r.reported = r.acceptable = false;
    r.fileStatus = r.routeStatus = ' ';
    sent_.erase(sent_.begin() + entry);
    sendQueue_.push_back(r);  // the same file, name and version
    RefreshActivePage();
}

void RouteTransfer::ResetCountsClicked() {
    if (!receiver_) return;
    receiver_->sentence_receiver.ResetStatistics();
    receiver_->dropped_packets = receiver_->header_errors = receiver_->image_block_errors = receiver_->checksum_errors =
        receiver_->dropped_files = 0;
    ShowCounts();
}

}  // namespace rtz
