#include "net450/capture_thread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "net450/exception_text.h"
#include "platform/capture/capture_library.h"

namespace net450 {

namespace {

std::string Formatted(const char* format, const std::string& a) {
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str());
    return text;
}

std::string ExceptionReport(int code, const std::exception& e) {
    char text[512];
    std::snprintf(text, sizeof text, "Error TTE-RECV-%d: (%s) %s", code, ExceptionClassName(e).c_str(), e.what());
    return text;
}

}  // namespace

std::string FirstAdapterAddress(capture::CaptureLibrary& library) {
    std::vector<capture::Adapter> adapters;
    std::string error;
    if (library.ListAdapters(adapters, error)) {
        for (const auto& a : adapters) {
            if (!a.ipv4.empty()) return capture::FormatIpv4(a.ipv4.front());
        }
    }
    return "0.0.0.0";
}

std::string FindAdapterByAddress(capture::CaptureLibrary& library, const std::string& address) {
    if (address.empty()) return {};
    std::vector<capture::Adapter> adapters;
    std::string error;
    if (!library.ListAdapters(adapters, error)) return {};
    std::string name;
    for (const auto& a : adapters) {
        for (const auto& ip : a.ipv4) {
            if (capture::FormatIpv4(ip) == address) name = a.name;
        }
    }
    return name;
}

void ListAdapterAddresses(std::vector<std::string>& addresses) {
    addresses.clear();
    auto library = capture::BoundCaptureLibrary();
    if (!library) return;
    std::vector<capture::Adapter> adapters;
    std::string error;
    if (!library->ListAdapters(adapters, error)) return;
    for (const auto& a : adapters) {
        for (const auto& ip : a.ipv4) addresses.push_back(capture::FormatIpv4(ip));
    }
}

size_t CaptureInput::ReadBatch(size_t limit, const std::function<void(CapturedView&)>& handle) {
    auto d = std::make_unique<CapturedDatagram>();
    size_t taken = 0;
    uint32_t dropped = 0;
    while (taken < limit && ReadPacket(d.get(), dropped)) {
        ++taken;
        CapturedView view;
        view.frame = d->frame;
        view.length = d->length;
        view.payloadOffset = d->payloadOffset;
        view.payloadLength = d->payloadLength;
        view.destinationPort = d->destinationPort;
        view.checksumMissing = d->checksumMissing;
        view.checksumWrong = d->checksumWrong;
        view.dropped = dropped;
        handle(view);
    }
    return taken;
}

TPCapReceiveThread::TPCapReceiveThread(CaptureOwner* owner, CaptureOwnerKind ownerKind)
    : owner_(owner), ownerKind_(ownerKind), ring_(new uint64_t[kRingBytes / sizeof(uint64_t)]) {
    thread_ = std::thread([this] { Execute(); });
}

TPCapReceiveThread::~TPCapReceiveThread() {
    Terminate();
    WaitFor();
}

void TPCapReceiveThread::Terminate() {
    terminated_ = true;
    {
        std::lock_guard<std::mutex> guard(controlLock_);
        startCv_.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(reportLock_);
        reportCv_.notify_all();
    }
}

void TPCapReceiveThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TPCapReceiveThread::Start(const std::string& address, const std::string& filter, CaptureMode mode,
                               const std::string& fileName) {
    std::lock_guard<std::mutex> guard(controlLock_);
    settings_.address = address;
    settings_.filter = filter;
    settings_.mode = mode;
    settings_.fileName = fileName;
    // A run that is opening or capturing ends first; the new one follows.
    if (inRun_ || capturing_) stopRequested_ = true;
    startSignalled_ = true;
    startCv_.notify_all();
}

bool TPCapReceiveThread::ReadPacket(CapturedDatagram* out, uint32_t& dropped) {
    if (!out) return false;
    return ReadBatch(1, [out, &dropped](CapturedView& v) {
               std::memcpy(out->frame, v.frame, v.length + size_t{1});
               out->length = v.length;
               out->payloadOffset = v.payloadOffset;
               out->payloadLength = v.payloadLength;
               out->destinationPort = v.destinationPort;
               out->checksumMissing = v.checksumMissing;
               out->checksumWrong = v.checksumWrong;
               dropped = v.dropped;
           }) == 1;
}

size_t TPCapReceiveThread::ReadBatch(size_t limit, const std::function<void(CapturedView&)>& handle) {
    uint64_t at = 0, end = 0;
    uint32_t dropped = 0;
    {
        std::lock_guard<std::mutex> guard(ringLock_);
        at = read_;
        end = written_;
        if (at == end || limit == 0) return 0;
        dropped = droppedCount_;
        droppedCount_ = 0;
    }
    // The room of what was read is freed also when a handler throws.
    struct Release {
        TPCapReceiveThread& thread;
        const uint64_t& at;
        ~Release() {
            std::lock_guard<std::mutex> guard(thread.ringLock_);
            thread.read_ = at;
        }
    } release{*this, at};
    auto* bytes = reinterpret_cast<unsigned char*>(ring_.get());
    size_t taken = 0;
    while (at != end && taken < limit) {
        size_t offset = at % kRingBytes;
        RingEntry entry;
        if (kRingBytes - offset >= sizeof entry) std::memcpy(&entry, bytes + offset, sizeof entry);
        if (kRingBytes - offset < sizeof entry || entry.length == kWrapMark) {
            at += kRingBytes - offset;
            offset = 0;
            std::memcpy(&entry, bytes, sizeof entry);
        }
        CapturedView view;
        view.frame = reinterpret_cast<char*>(bytes + offset + sizeof entry);
        view.length = entry.length;
        view.payloadOffset = entry.payloadOffset;
        view.payloadLength = entry.payloadLength;
        view.destinationPort = entry.destinationPort;
        view.checksumMissing = entry.checksumMissing;
        view.checksumWrong = entry.checksumWrong;
        view.dropped = taken == 0 ? dropped : 0;
        view.frame[entry.length] = '\0';
        at += EntryBytes(entry.length);
        ++taken;
        handle(view);
    }
    return taken;
}

uint32_t TPCapReceiveThread::TakeDropped() {
    std::lock_guard<std::mutex> guard(ringLock_);
    const uint32_t dropped = droppedCount_;
    droppedCount_ = 0;
    return dropped;
}

void TPCapReceiveThread::SetBufferBytes(int bytes) {
    std::lock_guard<std::mutex> guard(controlLock_);
    settings_.bufferBytes = bytes > 0 ? bytes : kDefaultBufferBytes;
}

void TPCapReceiveThread::SetRecordedPorts(std::vector<uint16_t> ports) {
    std::lock_guard<std::mutex> guard(controlLock_);
    settings_.recordedPorts = std::move(ports);
}

void TPCapReceiveThread::CountKernelDrops(uint32_t lost) {
    std::lock_guard<std::mutex> guard(ringLock_);
    droppedCount_ += lost;
    losses_.kernel += lost;
}

CaptureInput::Losses TPCapReceiveThread::LossTotals() const {
    std::lock_guard<std::mutex> guard(ringLock_);
    return losses_;
}

void TPCapReceiveThread::StorePacket(const uint8_t* frame, uint32_t length) {
    if (!frame || length == 0) return;
    StoreFrame(frame, length);
    Publish();
}

void TPCapReceiveThread::StoreFrame(const uint8_t* frame, uint32_t length) noexcept {
    // Too long for a slot, or not an IPv4 UDP datagram a reader could use:
    // refused, and counted so that the loss is seen.
    RingEntry entry;
    if (!DecodeCapturedFrame(frame, length, &entry)) {
        ++pendingRefused_;
        return;
    }
    // An entry that would reach past the ring's end starts it again.
    const size_t at = writeAt_ % kRingBytes, size = EntryBytes(length);
    const size_t skip = kRingBytes - at < size ? kRingBytes - at : 0;
    if (kRingBytes - (writeAt_ - readSeen_) < skip + size) {
        // The reader may have moved on since it was last seen.
        {
            std::lock_guard<std::mutex> guard(ringLock_);
            readSeen_ = read_;
        }
        if (kRingBytes - (writeAt_ - readSeen_) < skip + size) {
            ++pendingRing_;
            return;
        }
    }
    auto* bytes = reinterpret_cast<unsigned char*>(ring_.get());
    if (skip >= sizeof entry) {
        RingEntry mark;
        mark.length = kWrapMark;
        std::memcpy(bytes + at, &mark, sizeof mark);
    }
    const size_t to = skip != 0 ? 0 : at;
    std::memcpy(bytes + to, &entry, sizeof entry);
    std::memcpy(bytes + to + sizeof entry, frame, length);
    writeAt_ += skip + size;
}

void TPCapReceiveThread::Publish() {
    std::lock_guard<std::mutex> guard(ringLock_);
    written_ = writeAt_;
    readSeen_ = read_;
    droppedCount_ += pendingRefused_ + pendingRing_;
    losses_.refused += pendingRefused_;
    losses_.ring += pendingRing_;
    pendingRefused_ = 0;
    pendingRing_ = 0;
}

void TPCapReceiveThread::Post(int message) {
    if (owner_) owner_->PostCaptureMessage(message);
}

void TPCapReceiveThread::ReportToOwner(const std::string& text, bool toLog, bool inputFailed) {
    if (!owner_ || terminated_) return;
    std::unique_lock<std::mutex> lock(reportLock_);
    reportText_ = text;
    reportToLog_ = toLog;
    reportInputFailed_ = inputFailed;
    reportPending_ = true;
    lock.unlock();
    Post(WM_CAPTURE_REPORT);
    lock.lock();
    // Like a synchronised call: wait until the owner's thread has run it, or
    // until the thread is asked to end (the owner may be waiting for us).
    reportCv_.wait(lock, [this] { return !reportPending_ || terminated_; });
    reportPending_ = false;
}

void TPCapReceiveThread::DeliverReport() {
    std::unique_lock<std::mutex> lock(reportLock_);
    if (!reportPending_) return;
    std::string text = std::move(reportText_);
    const bool toLog = reportToLog_;
    const bool inputFailed = reportInputFailed_;
    reportText_.clear();
    reportToLog_ = false;
    reportInputFailed_ = false;
    lock.unlock();
    if (!terminated_ && owner_) {
        try {
            owner_->CaptureReport(text, toLog, inputFailed);
        } catch (...) {
            // The report target handles its own failures; nothing crosses back.
        }
    }
    lock.lock();
    reportPending_ = false;
    reportCv_.notify_all();
}

void TPCapReceiveThread::Execute() {
    // The thread keeps the program's priority. It sleeps in the read but for
    // a copy per frame; at the lowest one a busy machine starves it, the
    // kernel's buffer fills and sensor data is lost (at load 20, 46 % of
    // 100 000 datagrams a second, against none at the program's priority).
    while (!terminated_) {
        Settings run;
        try {
            std::unique_lock<std::mutex> lock(controlLock_);
            while (!startSignalled_ && !terminated_) {
                startCv_.wait_for(lock, std::chrono::milliseconds(kReadTimeoutMs));
            }
            if (terminated_) return;
            startSignalled_ = false;
            stopRequested_ = false;
            inRun_ = true;
            run = settings_;
        } catch (const std::exception& e) {
            capturing_ = false;
            stopRequested_ = true;
            ReportToOwner(ExceptionReport(100, e), true, true);
            continue;
        }
        try {
            Run(run);
        } catch (const std::exception& e) {
            capturing_ = false;
            stopRequested_ = true;
            ReportToOwner(ExceptionReport(101, e), true, true);
        }
        inRun_ = false;
    }
}

void TPCapReceiveThread::Run(const Settings& s) {
    std::shared_ptr<capture::CaptureLibrary> library = capture::BoundCaptureLibrary();
    if (!library || !library->Complete()) {
        ReportToOwner("Error TTE-RECV-112: WinPCap is not installed", true, true);
        return;
    }
    if (s.address.empty()) {
        ReportToOwner("Error TTE-RECV-103: No connection IP address specified", true, true);
        return;
    }
    const std::string address = s.address == "0.0.0.0" ? FirstAdapterAddress(*library) : s.address;
    const std::string adapter = FindAdapterByAddress(*library, address);
    if (adapter.empty()) {
        ReportToOwner(Formatted("Error TTE-RECV-104: No netword device found for IP %s", address), true, true);
        return;
    }
    if (terminated_) return;

    std::string error;
    std::unique_ptr<capture::CaptureSource> source =
        library->Open(adapter, kSnapLength, true, kReadTimeoutMs, s.bufferBytes, error);
    if (!source) {
        ReportToOwner(Formatted("Error TTE-RECV-105: Unable to open adapter '%s'", adapter), true, true);
        return;
    }
    if (source->DataLink() != capture::kLinkEthernet) {
        ReportToOwner("Error TTE-RECV-106: Non-ethernet network detected (unsupported).", true, true);
        return;
    }
    if (terminated_) return;
    if (s.filter.empty()) {
        ReportToOwner("Error TTE-RECV-107: No packet filter specified.", true, true);
        return;
    }
    if (source->CompileFilter(s.filter) < 0) {
        ReportToOwner("Error TTE-RECV-108: Packet filter syntax error.", true, true);
        return;
    }
    if (terminated_) return;
    if (source->InstallFilter() < 0) {
        ReportToOwner("Error TTE-RECV-109: Error setting capture filter.", true, true);
        return;
    }
    if (terminated_) return;

    std::unique_ptr<capture::CaptureDump> dump;
    if (s.mode == CaptureLogToFile && !s.fileName.empty()) {
        dump = source->OpenDump(s.fileName);
        if (!dump) {
            ReportToOwner(Formatted("Error TTE-RECV-111: Error opening pcap file (%s)", source->LastError()), false,
                          true);
            return;
        }
    }
    if (terminated_) return;

    // Datagrams the kernel or the adapter drops count as lost, like those
    // the ring refuses. The counts start before the owner hears of the run,
    // so that no drop of what it then sends is taken for an old one; each
    // wraps on its own, so each is taken as a difference.
    capture::KernelDropCounts kernelDropsSeen;
    const bool kernelCounts = source->KernelDrops(kernelDropsSeen);
    const auto takeKernelDrops = [&] {
        capture::KernelDropCounts now;
        if (!kernelCounts || !source->KernelDrops(now)) return;
        const uint32_t lost = (now.buffer - kernelDropsSeen.buffer) + (now.interface - kernelDropsSeen.interface);
        if (lost != 0) CountKernelDrops(lost);
        kernelDropsSeen = now;
    };
    Post(WM_CAPTURE_STARTED);
    if (dump) Post(WM_CAPTURE_LOGGING);
    capturing_ = true;
    bool silent = false;

    int storedSinceDrops = 0;
    int batchTaken = 0;
    const auto recorded = [&s](const capture::Packet& packet) {
        if (s.recordedPorts.empty()) return true;
        const int port = UdpDestinationPort(packet.data, packet.capturedLength);
        return std::find(s.recordedPorts.begin(), s.recordedPorts.end(), port) != s.recordedPorts.end();
    };
    const std::function<void(const capture::Packet&)> take = [&](const capture::Packet& packet) {
        if (dump && recorded(packet)) dump->Write(packet);
        ++storedSinceDrops;
        ++batchTaken;
        // A frame cut to the snap length is never read as a whole one:
        // it is refused and counted, as a long one the ring refuses.
        if (packet.wireLength > packet.capturedLength)
            ++pendingRefused_;
        else if (packet.data && packet.capturedLength != 0)
            StoreFrame(packet.data, packet.capturedLength);
    };

    while (!terminated_ && capture::CaptureLibraryBound() && !stopRequested_) {
        try {
            batchTaken = 0;
            const int rc = source->NextBatch(kBatchFrames, take);
            if (rc < 0 || terminated_) break;
            if (rc == capture::kNextTimeout) {
                if (!silent) {
                    takeKernelDrops();
                    storedSinceDrops = 0;
                    Post(WM_CAPTURE_IDLE);
                    silent = true;
                }
                continue;
            }
            silent = false;
            if (storedSinceDrops >= kKernelDropsEvery) {
                takeKernelDrops();
                storedSinceDrops = 0;
            }
            // The whole batch is handed on, and the owner woken, once.
            Publish();
            Post(WM_CAPTURE_PACKET);
        } catch (const std::exception& e) {
            // What the batch took before the fault is handed on first.
            Publish();
            if (batchTaken > 0) Post(WM_CAPTURE_PACKET);
            ReportToOwner(ExceptionReport(102, e), true, false);
            stopRequested_ = true;
        }
    }
    Publish();
    takeKernelDrops();
    capturing_ = false;
    // Close the log file first so that it is complete once the owner hears
    // that the capture stopped.
    dump.reset();
    source.reset();
    Post(WM_CAPTURE_STOPPED);
}

}  // namespace net450
