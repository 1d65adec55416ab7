// RouteTransfer: queueing routes, sending their images, the two output
// sockets, the outgoing sentences, the status lines and the log.

#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

#include "net450/exception_text.h"
#include "rtz/route_transfer.h"
#include "rtz/rtz_manager.h"
#include "rtz/transfer_log.h"
#include "shell/route_types.h"

using net450::ExceptionClassName;

namespace rtz {

namespace {

std::string OneLine(std::string text) {
    for (size_t p; (p = text.find_first_of("\r\n")) != std::string::npos;)
        text.replace(p, text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1, ", ");
    return text;
}

std::string Quoted(const char* format, const std::string& name) {
    std::string out = format;
    out.replace(out.find("%s"), 2, name);
    return out;
}

// Opening attempts after failures: 2 s apart for the first ten, then 61 s,
// 3601 s and 86401 s.
constexpr int kSocketSteps[4] = {1, 60, 3600, 86400};

}  // namespace

RouteTransfer::RouteTransfer(Parts parts)
    : programFolder_(parts.programFolder),
      manager_(parts.manager),
      host_(parts.host),
      view_(parts.view),
      capture_(std::move(parts.capture)),
      post_(std::move(parts.post)),
      clock_(parts.clock ? std::move(parts.clock) : [] { return std::time(nullptr); }),
      scratchRoute_(std::make_unique<shell::R_typ>()) {
    std::error_code ec;
    std::filesystem::create_directories(programFolder_ / "Log", ec);
    logPath_ = programFolder_ / "Log" / "rtz_transfer.log";
    std::filesystem::create_directories(programFolder_ / "Data" / "RTZ_Transfer_Temp", ec);
    transferFolder_ = programFolder_ / "Data" / "RTZ_Transfer_Temp";
    networkIni_ = (programFolder_ / "Network.ini").string();
    if (!post_) post_ = [](std::function<void()> call) { call(); };
    image_.socket = std::move(parts.imageSocket);
    sentence_.socket = std::move(parts.sentenceSocket);
    sentence_.suffix = "n";
    sentence_.countdown = 2;  // one step after the image socket
    sentence_.ready = false;  // until its first datagram is reported sent
    WireSockets();
}

RouteTransfer::~RouteTransfer() {
    for (Output* o : {&image_, &sentence_}) {
        if (!o->socket) continue;
        o->socket->events = {};
        o->socket->Close();
    }
    capture_.reset();  // the thread stops before the receiver it feeds goes
    receiver_.reset();
    sender_.reset();
    for (const auto* list : {&sendQueue_, &sent_, &received_})
        for (const RouteTransferRoute& r : *list) r.DeleteFile();
    if (manager_) manager_->FreeRTZ(&document_);
}

void RouteTransfer::WireSockets() {
    if (image_.socket) {
        net::MulticastSocket::Events& e = image_.socket->events;
        e.connected = [this] {
            image_.open = true;
            SetSendStatus("Ready", false);
        };
        e.closed = [this] {
            image_.open = false;
            current_.Reset();  // its transfer is dropped
            SetSendStatus("Disconnected", false);
        };
        e.dataSent = [this] { image_.ready = true; };
        e.dataAvailable = [this] { image_.socket->Drain(); };
        e.error = [this](int code, const std::string& text) {
            SetSendStatus("Error MCE-702 (" + std::to_string(code) + "): " + text, true);
        };
    }
    if (sentence_.socket) {
        net::MulticastSocket::Events& e = sentence_.socket->events;
        e.connected = [this] {
            sentence_.open = true;
            SetSendStatus("Ready", false);
            timers_.heartbeatMs = 1000;
            TimersChanged();
        };
        e.closed = [this] {
            sentence_.open = false;
            SetSendStatus("Disconnected", false);
        };
        e.dataSent = [this] {
            sentence_.ready = true;
            sentence_.wait = 0;
            if (!sentences_.empty()) SendNextSentence();
        };
        e.dataAvailable = [this] { sentence_.socket->Drain(); };
        e.error = [this](int code, const std::string& text) {
            SetSendStatus("Error MCE-703 (" + std::to_string(code) + "): " + text, true);
        };
    }
}

void RouteTransfer::TimersChanged() {
    if (onTimersChanged) onTimersChanged();
}

void RouteTransfer::StartTimers() {
    if (timers_.sendStep && timers_.recvStep && timers_.heartbeat) return;
    timers_.sendStep = timers_.recvStep = timers_.heartbeat = true;
    TimersChanged();
}

void RouteTransfer::StopImageTimer() {
    if (!timers_.sendImage) return;
    timers_.sendImage = false;
    TimersChanged();
}

// ---- status lines and the log ----

void RouteTransfer::SetSendStatus(const std::string& text, bool log) {
    sendStatus_ = text;
    if (log) Log(text, sendStatus_, true);
    if (view_) view_->ShowSendStatus(sendStatus_);
}

void RouteTransfer::SetRecvStatus(const std::string& text, bool log) {
    recvStatus_ = text;
    if (log) Log(text, recvStatus_, false);
    if (view_) view_->ShowRecvStatus(recvStatus_);
}

void RouteTransfer::Log(const std::string& text, std::string& statusLine, bool) {
    const std::string line = TransferLogLine(clock_(), text);
    std::string error;
    if (!AppendTransferLog(logPath_, line, error)) {
        statusLine = "Error MCE-500: " + OneLine(error);
        return;
    }
    if (view_ && view_->IsShown() && view_->ActivePage() == TransferPage::Log) view_->AddLogLine(line);
}

void RouteTransfer::TrimLogFile() {
    if (!sender_) {
        SetSendStatus("Error MCE-502", true);
        return;
    }
    std::string error;
    const int kept = TrimTransferLog(logPath_, sender_->GetMaxLogLines(), error);
    if (kept < 0)
        SetSendStatus("Error MCE-505: " + OneLine(error), true);
    else if (kept > 0)
        SetSendStatus("Log file shortened to " + std::to_string(kept) + " lines", true);
}

std::string RouteTransfer::AttemptText(const std::string& code, int attempt) {
    return "Error " + code + " (attempt " + std::to_string(attempt) + ")";
}

// ---- queueing ----

bool RouteTransfer::QueueRouteForSend(const shell::R_typ* route, bool monitored, int nextWaypoint) {
    bool ok = false;
    try {
        if (!route) {
            SetSendStatus("Error TTE-903: Missing route pointer on send", true);
        } else if (!manager_->RTYPtoRTZ(route, &document_)) {
            SetSendStatus("Error TTE-904: " + manager_->LastError, true);
        } else {
            RouteTransferRoute r;
            r.monitored = monitored;
            r.nextWaypoint = nextWaypoint;
            r.nextWaypointId = monitored ? std::to_string(nextWaypoint) : "";
            r.created = clock_();
            r.name = manager_->GetRouteName(&document_);
            std::tm t{};
            localtime_r(&r.created, &t);
            char version[32];
            std::strftime(version, sizeof version, "%y.%m.%d %H:%M:%S", &t);
            r.version = version;
            r.fileName = (transferFolder_ /
                          ("SendRoute" + std::to_string(fileCounter_++) + (overrides.sendRtzp ? ".rtzp" : ".rtz")))
                             .string();
            if (!manager_->SaveRTZ(r.fileName, &document_)) {
                SetSendStatus("Error TTE-905: " + manager_->LastError, true);
            } else {
                sendQueue_.push_back(r);
                ok = true;
            }
            manager_->FreeRTZ(&document_);
        }
    } catch (const std::exception& e) { SetSendStatus("Error TTE-902: " + ExceptionClassName(e), true); }
    RefreshActivePage();
    return ok;
}

// ---- the send step ----

bool RouteTransfer::Countdown(int& countdown, int failures, const int (&steps)[4]) const {
    if (countdown < 0)
        countdown = failures < 10 ? steps[0] : failures < 20 ? steps[1] : failures < 30 ? steps[2] : steps[3];
    if (countdown >= 0) {
        --countdown;
        if (countdown == 0) return true;
    }
    return false;
}

std::string RouteTransfer::LocalAddress(const std::string& primary, const std::string& backup) const {
    if (alternateInterface_ && !backup.empty()) return backup;
    return primary;
}

void RouteTransfer::SendStep() {
    if (firstSendStep_) {
        firstSendStep_ = false;
        SetSendStatus("Route transmitter starting", true);
        exchangeReady_ = false;
        host_->SetRouteExchangeReady(false);
    }
    if (!senderConfigured_) {
        exchangeReady_ = false;
        host_->SetRouteExchangeReady(false);
        SetSendStatus("Loading config...", false);
        try {
            if (!sender_) sender_ = std::make_unique<RTZ450Sender>();
            if (sender_->LoadConfig(networkIni_)) {
                senderConfigured_ = true;
                SetSendStatus("Ready", false);
            } else {
                const std::string e = sender_->TakeLastError();
                const std::string fault = e.empty() ? "Error MCE-299" : e;
                SetSendStatus(fault, fault != sendConfigFault_);
                sendConfigFault_ = fault;
            }
            timers_.sendImageMs = sender_->GetBlockInterval();
            TimersChanged();
        } catch (const std::bad_alloc&) { SetSendStatus("Error MCE-200", true); } catch (const std::exception& e) {
            SetSendStatus("Error MCE-201: " + OneLine(e.what()), true);
        }
        return;
    }
    if (sender_->GetIecIp().empty()) {
        SetSendStatus("Please configure IEC 61162-450 network settings", false);
        return;
    }
    // The clock is looked at every 30 s, and after a trim not for an hour.
    if (logTrimCountdown_ >= 0 && --logTrimCountdown_ <= 0) {
        if (sender_->IsLogTruncTime(clock_())) {
            TrimLogFile();
            logTrimCountdown_ = 3600;
        } else {
            logTrimCountdown_ = 30;
        }
    }
    if (!image_.open && Countdown(image_.countdown, image_.failures, kSocketSteps))
        OpenOutput(
            image_, [this](int& p) { return sender_->GetMulticastPort(p); },
            [this](std::string& g) { return sender_->GetGroupAddress(g); });
    if (!sentence_.open && Countdown(sentence_.countdown, sentence_.failures, kSocketSteps))
        OpenOutput(
            sentence_, [this](int& p) { return receiver_->GetSentencePort(p); },
            [this](std::string& g) { return receiver_->GetSentenceGroupAddress(g); });
    CheckExchangeReady();
    if (image_.open && sentence_.open) {
        try {
            if (!sender_->IsSending() && !sendQueue_.empty()) {
                current_ = sendQueue_.front();
                sendQueue_.pop_front();
                std::error_code ec;
                if (current_.fileName.empty() || !std::filesystem::exists(current_.fileName, ec)) current_.Reset();
            }
            if (!sender_->IsSending() && !current_.fileName.empty()) {
                StopImageTimer();
                SetSendStatus("Preparing transfer...", false);
                if (sender_->PrepareTransfer(current_.fileName)) {
                    SetSendStatus(
                        current_.name.empty() ? "Sending unnamed route..." : Quoted("Sending '%s'...", current_.name),
                        false);
                } else {
                    const std::string e = sender_->TakeLastError();
                    SetSendStatus(e.empty() ? "Error MCE-399" : e, true);
                }
                if (sender_->PacketCount() > 0) {
                    timers_.sendImage = true;
                    TimersChanged();
                    return;
                }
            }
        } catch (const std::exception& e) { SetSendStatus("Error MCE-300: " + OneLine(e.what()), true); }
    }
    if (sentence_.open) {
        if (sentence_.ready) {
            SendNextSentence();
            sentence_.wait = 0;
        } else if (++sentence_.wait > 10) {
            SetSendStatus("Error MCE-406: Timeout waiting for nmea data to be sent", true);
            sentence_.socket->Close();
            sentence_.open = false;
            FlipInterface();
        }
    }
    if (view_ && view_->IsShown()) {
        if (view_->ActivePage() == TransferPage::Status) ShowCounts();
        if (view_->ActivePage() == TransferPage::Received) EvaluateReceivedButtons();
    }
}

void RouteTransfer::CheckExchangeReady() {
    if (image_.open && sentence_.open && captureRunning_) {
        if (exchangeReady_) return;
        exchangeReady_ = true;
        host_->SetRouteExchangeReady(true);
        if (!overrides.skipAutoRrt) {
            QueueSentence("$EIRRT,Q,,,,,", true);
            SetSendStatus("Route transfer query sent to other ECDIS", true);
        }
    } else if (exchangeReady_) {
        exchangeReady_ = false;
        host_->SetRouteExchangeReady(false);
    }
}

// ---- the output sockets ----

bool RouteTransfer::OpenOutput(Output& out, const std::function<bool(int&)>& port,
                               const std::function<bool(std::string&)>& group) {
    const int attempt = out.failures + 1;
    auto fail = [&](const char* code, const std::string& rest = "") {
        SetSendStatus(AttemptText(code + std::string(out.suffix), attempt) + rest, true);
        ++out.failures;
        return false;
    };
    if (!sender_ || !out.socket || (&out == &sentence_ && !receiver_)) return fail("MCE-100");
    sender_->ClearPackets();  // opening either socket gives up an image in progress
    SetSendStatus("Connecting...", false);
    out.socket->Close();
    out.open = false;
    int groupPort = 0, localPort = 0;
    std::string groupAddress;
    if (!port(groupPort)) return fail("MCE-101");
    if (!group(groupAddress)) return fail("MCE-102");
    if (!sender_->PickLocalPort(localPort)) return fail("MCE-109");
    std::string error;
    const net::MulticastSettings s{groupAddress, groupPort,
                                   LocalAddress(sender_->GetIecIp(), sender_->GetBackupIecIp()), localPort, 1};
    if (!out.socket->Open(s, error)) {
        out.socket->Close();
        out.open = false;
        FlipInterface();
        return fail("MCE-103", ": " + OneLine(error));
    }
    if (!out.open) return fail("MCE-111", " Failed to open network connections");
    out.failures = 0;
    // A reopened socket carries datagrams again.
    out.ready = true;
    out.wait = 0;
    return true;
}

// ---- images ----

// The image socket failed: closed, to be opened again on the other
// interface, and the image stops.
void RouteTransfer::AbandonImage(const std::string& status) {
    SetSendStatus(status, true);
    image_.socket->Close();
    image_.open = false;
    FlipInterface();
    StopImageTimer();
    RefreshActivePage();
}

void RouteTransfer::SendImageTick() {
    if (!sender_) {
        SetSendStatus("Transfer error: g_rtz_sender uninitalized", false);
        StopImageTimer();
        return;
    }
    try {
        if (!image_.ready) {
            const int interval = timers_.sendImageMs < 50 ? 50 : timers_.sendImageMs;
            if (++image_.wait <= 5000 / interval) return;
            AbandonImage("Error MCE-405: Timeout waiting for data to be sent");
            return;
        }
        image_.wait = 0;
        udp_packet packet;
        bool finished = false;
        if (sender_->GetNextPacket(packet, finished)) {
            const uint32_t seq = image::Read32(packet.data + image::kSequence);
            const uint32_t max = image::Read32(packet.data + image::kMaxSequence);
            const bool skip = (overrides.skipPacket1 && seq == 1) || (overrides.skipPacket2 && seq == 2) ||
                              (overrides.skipPacketLast && seq == max);
            if (skip) return;
            std::string error;
            if (!image_.socket->Send(packet.data, static_cast<size_t>(packet.length), error)) {
                AbandonImage("Error MCE-401: " + OneLine(error));
                return;
            }
            image_.ready = false;
            return;
        }
        if (current_.fileName.empty())
            SetSendStatus("Ready", false);
        else
            FinishImage(finished);
        current_.Reset();
        StopImageTimer();
        RefreshActivePage();
    } catch (const std::exception& e) { SetSendStatus("Error MCE-400: " + OneLine(e.what()), true); }
}

void RouteTransfer::FinishImage(bool finished) {
    const std::string name = current_.name.empty() ? "Unnamed route" : current_.name;
    const std::string attempt =
        current_.attempts > 0 ? " (attempt " + std::to_string(current_.attempts + 1) + ")" : std::string();
    if (!finished) {
        SetSendStatus(Quoted("Route file send aborted: '%s'", name) + attempt, true);
        return;
    }
    SetSendStatus(Quoted("Route file sent: '%s'", name) + attempt, true);
    if (!overrides.skipAutoRrt) {
        const std::string field = RrtNameField(current_.name);
        if (current_.monitored)
            QueueSentence("$EIRRT,M," + field + "," + current_.version + "," + current_.nextWaypointId + ",,", true);
        else
            QueueSentence("$EIRRT,A," + field + "," + current_.version + ",,,", true);
    }
    RouteTransferRoute r = current_;
    r.sent = true;
    AddSent(r);
}

void RouteTransfer::AddSent(const RouteTransferRoute& r) {
    sent_.push_front(r);
    while (static_cast<int>(sent_.size()) > kMaxListEntries) {
        sent_.back().DeleteFile();
        sent_.pop_back();
    }
}

// ---- sentences out ----

void RouteTransfer::QueueSentence(const std::string& sentence, bool withDestination) {
    if (sentence.empty() || !sender_) return;
    const std::string line = sender_->FormatSentence(sentence, withDestination, true);
    if (!line.empty()) sentences_.push_back(line);
}

void RouteTransfer::SendNextSentence() {
    if (!sentence_.open || sentences_.empty()) return;
    std::string datagram("UdPbC\0", 6);
    datagram += sentences_.front().substr(0, udp_packet::kCapacity - 7);
    datagram += '\0';
    sentences_.pop_front();
    std::string error;
    if (!sentence_.socket->Send(datagram.data(), datagram.size(), error)) {
        SetSendStatus("Error MCE-407: " + OneLine(error), true);
        sentence_.socket->Close();
        sentence_.open = false;
        FlipInterface();
        return;
    }
    sentence_.ready = false;
}

void RouteTransfer::HeartbeatTick() {
    if (!sentence_.open) return;
    if (timers_.heartbeatMs < 5000) {
        timers_.heartbeatMs = 30000;
        TimersChanged();
    }
    if (overrides.skipHbt) return;
    QueueSentence("$EIHBT,30,A," + std::to_string(heartbeatSequence_), false);
    heartbeatSequence_ = (heartbeatSequence_ + 1) % 10;
    SendNextSentence();
}

// ---- route names in sentences ----

std::string RouteTransfer::RrtNameField(const std::string& name) {
    // Characters a sentence field must not carry (field and sentence
    // delimiters, the escape itself, control and 8-bit characters) go as
    // "^hh", as IEC 61162-1 allows; the field stops at 30 characters before
    // an escape would be split.
    static const char kReserved[] = "!$*,\\^~";
    const std::string encoded = RTZManager::EncodeText(name);
    std::string field;
    for (char ch : encoded) {
        const unsigned char c = static_cast<unsigned char>(ch);
        std::string piece(1, ch);
        if (c < 0x20 || c >= 0x7F || std::strchr(kReserved, ch)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "^%02X", c);
            piece = hex;
        }
        if (field.size() + piece.size() > 30) break;
        field += piece;
    }
    return field;
}

std::string RouteTransfer::RrtNameText(const std::string& field) {
    auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '^' && i + 2 < field.size() && hex(field[i + 1]) >= 0 && hex(field[i + 2]) >= 0) {
            text += static_cast<char>(hex(field[i + 1]) * 16 + hex(field[i + 2]));
            i += 2;
        } else {
            text += field[i];
        }
    }
    return RTZManager::DecodeText(text);
}

}  // namespace rtz
