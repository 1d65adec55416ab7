#pragma once

// The capture thread of the 450 input: opens the adapter that carries a
// configured IPv4 address, installs the packet filter of the wanted groups
// and copies every captured frame into a ring held inside the object: the
// room of 8192 slots of the longest frame, each frame taking only its own
// length, so that a burst of short 450 datagrams outlasts the kernel's
// buffer and the kernel is the only place left that drops. Frames are taken
// from the kernel in batches of what is waiting, and a batch is handed to
// the ring, and announced to the owner, at once. Its owner drains the ring
// on its own thread with ReadBatch (or ReadPacket) when a posted message
// says that datagrams were stored. Errors come to the owner as reports run
// on the owner's thread while the capture thread waits.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net450/captured_frame.h"

namespace capture {
class CaptureLibrary;
}

namespace net450 {

enum CaptureMode : int { CaptureLive = 0, CaptureLogToFile = 1 };
enum CaptureOwnerKind : int { OwnerNetworkWindow = 0, OwnerRouteTransfer = 1 };

// Messages posted to the owner; they carry no data.
enum CaptureMessage : int {
    WM_CAPTURE_PACKET = 33134,   // datagrams were handed to the ring
    WM_CAPTURE_IDLE = 33135,     // a read timed out (once per silence)
    WM_CAPTURE_STARTED = 33136,  // capture open, filter installed
    WM_CAPTURE_STOPPED = 33137,  // capture loop ended
    WM_CAPTURE_LOGGING = 33138,  // writing the capture log file
    // A report waits: the owner calls TPCapReceiveThread::DeliverReport on
    // its own thread.
    WM_CAPTURE_REPORT = 33139,
};

constexpr uint32_t kMaxCapturedFrame = 1460;

struct CapturedDatagram {
    char frame[kMaxCapturedFrame + 1] = {};  // the Ethernet frame and a zero byte
    uint32_t length = 0;                     // captured length of the frame
    uint32_t payloadOffset = 0;              // start of the UDP payload in frame
    // Bytes of UDP payload: from the UDP length field, so Ethernet padding
    // of short frames is not taken for data.
    uint32_t payloadLength = 0;
    uint8_t checksumMissing = 0;
    uint8_t checksumWrong = 0;
    uint32_t destinationPort = 0;  // host order
};

// A stored datagram as ReadBatch hands it on. `frame` holds `length` bytes
// and one more, so a reader may end the payload with a zero; it stays valid
// until the handler returns.
struct CapturedView {
    char* frame = nullptr;
    uint32_t length = 0;
    uint32_t payloadOffset = 0;
    uint32_t payloadLength = 0;
    uint32_t destinationPort = 0;
    uint8_t checksumMissing = 0;
    uint8_t checksumWrong = 0;
    // Datagrams lost since the previous read, carried by the first of a batch.
    uint32_t dropped = 0;
};

// What the capture thread's owner offers it.
class CaptureOwner {
public:
    virtual ~CaptureOwner() = default;
    // Called on the capture thread: queue the message for the owner's
    // thread. Must not block and must not throw.
    virtual void PostCaptureMessage(int message) noexcept = 0;
    // Called on the owner's thread from DeliverReport.
    virtual void CaptureReport(const std::string& text, bool toLog, bool inputFailed) = 0;
};

// Adapter helpers, on the bound capture library.
// "%d.%d.%d.%d" of the first IPv4 address of the first adapter that has one,
// "0.0.0.0" when none has.
std::string FirstAdapterAddress(capture::CaptureLibrary& library);
// Name of the adapter that carries `address` (the last one when several do),
// empty when none does.
std::string FindAdapterByAddress(capture::CaptureLibrary& library, const std::string& address);
// Every IPv4 address of every adapter, in the library's order.
void ListAdapterAddresses(std::vector<std::string>& addresses);

// What the owner of a capture calls; the capture thread is one, tests use
// others.
class CaptureInput {
public:
    virtual ~CaptureInput() = default;
    virtual void Start(const std::string& address, const std::string& filter, CaptureMode mode,
                       const std::string& fileName) = 0;
    virtual void StopCapture() = 0;
    virtual bool ReadPacket(CapturedDatagram* out, uint32_t& dropped) = 0;
    // Hands up to `limit` stored datagrams, oldest first, to `handle`;
    // returns how many. A datagram whose handler throws is taken all the
    // same. This one reads them one by one with ReadPacket.
    virtual size_t ReadBatch(size_t limit, const std::function<void(CapturedView&)>& handle);
    virtual void DeliverReport() = 0;
    // Datagrams lost since the last read that no stored datagram carries on;
    // the owner counts them after draining, so a loss is seen even when no
    // datagram follows it.
    virtual uint32_t TakeDropped() { return 0; }
    // Size of the kernel's capture buffer for the next run; 0 or less takes
    // the capture's default.
    virtual void SetBufferBytes(int bytes) { (void)bytes; }
    // The UDP destination ports whose frames a run logging to a file
    // writes there, for the next run; empty: every frame. What the run
    // captures goes on to its reader either way.
    virtual void SetRecordedPorts(std::vector<uint16_t> ports) { (void)ports; }
    // Where the datagrams lost since the capture was made went.
    struct Losses {
        uint64_t kernel = 0;  // dropped by the kernel or the adapter before the capture read them
        uint64_t ring = 0;    // refused by the ring for lack of room
        uint64_t refused = 0;  // cut to the snap length, too long or not IPv4 UDP
    };
    virtual Losses LossTotals() const { return {}; }
};

// A stored frame's fields, ahead of its bytes in the capture's ring.
struct CaptureRingEntry {
    uint32_t length = 0;  // UINT32_MAX: the rest of the ring up to its end is unused
    uint32_t payloadOffset = 0;
    uint32_t payloadLength = 0;
    uint32_t destinationPort = 0;
    uint8_t checksumMissing = 0;
    uint8_t checksumWrong = 0;
    uint8_t unused[6] = {};
};
// The frame's bytes and one more, for the zero a reader ends the payload with.
constexpr size_t CaptureRingEntryBytes(uint32_t length) {
    return sizeof(CaptureRingEntry) + ((size_t{length} + 8u) & ~size_t{7});
}

class TPCapReceiveThread final : public CaptureInput {
public:
    // Room for kSlots frames of the longest length; shorter ones take less.
    static constexpr int kSlots = 8192;
    static constexpr int kReadTimeoutMs = 100;
    // The capture keeps what the ring can hold and no more: the kernel sizes
    // its capture slots by it, so a larger one (64 KiB on a loopback or
    // offloading adapter) leaves room for only a few hundred frames. A
    // longer frame arrives cut and is refused.
    static constexpr int kSnapLength = static_cast<int>(kMaxCapturedFrame);
    // Kernel buffer: a stall of 250 ms at 100 000 datagrams a second, 25 000
    // frames, loses nothing. The kernel keeps each frame in a slot of the
    // snap length and its own header, two slots to a page: 2 KiB a frame at
    // most. (It counts the slots by their own 1536 bytes, so this buffer
    // holds 33 332 frames, whatever their length, in 68 MB of pages.)
    static constexpr int kStallFrames = 25000;
    static constexpr int kKernelFrameBytes = 2048;
    static constexpr int kDefaultBufferBytes = kStallFrames * kKernelFrameBytes;
    // The kernel's drop count is read at every silence and after a batch
    // that brings the stored datagrams to this many since the last reading.
    static constexpr int kKernelDropsEvery = 64;
    // At most this many frames are taken from the kernel before they are
    // handed to the ring and announced.
    static constexpr int kBatchFrames = 128;

    // The thread starts at once and waits for Start. `owner` may be null
    // (nothing is posted or reported then); it must outlive the thread.
    TPCapReceiveThread(CaptureOwner* owner, CaptureOwnerKind ownerKind);
    ~TPCapReceiveThread();
    TPCapReceiveThread(const TPCapReceiveThread&) = delete;
    TPCapReceiveThread& operator=(const TPCapReceiveThread&) = delete;

    void Start(const std::string& address, const std::string& filter, CaptureMode mode,
               const std::string& fileName) override;
    void StopCapture() override { stopRequested_ = true; }
    // Copies the oldest stored datagram; dropped gets the datagrams refused
    // for lack of room since the previous successful read.
    bool ReadPacket(CapturedDatagram* out, uint32_t& dropped) override;
    // The datagrams are read where they lie in the ring: the lock is taken
    // once to see them and once to free their room, not around the handler.
    // One reader at a time.
    size_t ReadBatch(size_t limit, const std::function<void(CapturedView&)>& handle) override;
    // Owner's thread, on WM_CAPTURE_REPORT: runs the waiting report.
    void DeliverReport() override;
    uint32_t TakeDropped() override;
    void SetBufferBytes(int bytes) override;
    void SetRecordedPorts(std::vector<uint16_t> ports) override;
    Losses LossTotals() const override;

    // Asks the thread to end; WaitFor joins it.
    void Terminate();
    void WaitFor();
    bool Terminated() const { return terminated_; }
    bool Capturing() const { return capturing_; }
    CaptureOwnerKind OwnerKind() const { return ownerKind_; }

    // Stores one captured frame as the capture loop does and hands it to
    // the reader (public for tests and for feeding frames from other
    // sources; one feeding thread at a time). A frame the ring cannot take
    // (too long, not IPv4 UDP, or no room) is counted as dropped.
    void StorePacket(const uint8_t* frame, uint32_t length);

    using RingEntry = CaptureRingEntry;
    static constexpr uint32_t kWrapMark = UINT32_MAX;
    // The bytes a frame of this length takes in the ring.
    static constexpr size_t EntryBytes(uint32_t length) { return CaptureRingEntryBytes(length); }
    static constexpr size_t kRingBytes = size_t{kSlots} * CaptureRingEntryBytes(kMaxCapturedFrame);
    // The ring holds the same stall of the owner's thread for datagrams of
    // one line (a TAG block and a sentence: at most some 250 bytes framed).
    static_assert(kRingBytes >= size_t{kStallFrames} * CaptureRingEntryBytes(256));

private:
    struct Settings {
        std::string address;
        std::string filter;
        std::string fileName;
        CaptureMode mode = CaptureLive;
        int bufferBytes = kDefaultBufferBytes;
        std::vector<uint16_t> recordedPorts;  // empty: all
    };

    void Execute();
    void Run(const Settings& settings);
    void Post(int message);
    // Copies a frame into the ring's free room without handing it on yet.
    void StoreFrame(const uint8_t* frame, uint32_t length) noexcept;
    // Hands what StoreFrame stored, and its refusals, to the reader.
    void Publish();
    void CountKernelDrops(uint32_t lost);
    void ReportToOwner(const std::string& text, bool toLog, bool inputFailed);

    CaptureOwner* owner_;
    const CaptureOwnerKind ownerKind_;

    // The ring and the dropped counts, under their own lock. Written and
    // read count bytes from the start; an entry never wraps (a mark, or
    // less room than a header, sends both ends back to the start). The lock
    // guards the two ends, not the bytes: the feeder writes only between
    // written_ and read_ (the free room), the reader only between read_ and
    // written_, and each moves its own end under the lock once it is done.
    mutable std::mutex ringLock_;
    std::unique_ptr<uint64_t[]> ring_;  // kRingBytes, aligned for the entries
    uint64_t written_ = 0;
    uint64_t read_ = 0;
    uint32_t droppedCount_ = 0;
    Losses losses_;

    // The feeding thread's own: how far it wrote (ahead of written_ until
    // Publish), where it last saw the reader, and what it refused since.
    uint64_t writeAt_ = 0;
    uint64_t readSeen_ = 0;
    uint32_t pendingRefused_ = 0;
    uint32_t pendingRing_ = 0;

    // Start signal and the settings of the next run.
    std::mutex controlLock_;
    std::condition_variable startCv_;
    bool startSignalled_ = false;
    Settings settings_;

    // The report that waits for the owner's thread.
    std::mutex reportLock_;
    std::condition_variable reportCv_;
    bool reportPending_ = false;
    std::string reportText_;
    bool reportToLog_ = false;
    bool reportInputFailed_ = false;

    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> capturing_{false};
    std::atomic<bool> inRun_{false};
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

}  // namespace net450
