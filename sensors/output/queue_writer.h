#pragma once

// The four queue writers: each wake-up of the alert-system, VDR, INS or
// NP5000 thread takes its queue, sends at most one batch of 4800 characters
// in one write and gives the rest back to the tail of the queue.
//
// Texts of a batch that could not be written (an error or a short write)
// are put back at the head of the queue, in order, and counted, so alert
// sentences are never lost silently; the next wake-up sends them again.
// A queue whose destination is not configured or not open is drained and
// its texts dropped (counted), except the autopilot queue while the
// autopilot port setting is out of range, which is left alone.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sensors/output/output_port.h"
#include "sensors/output/output_settings.h"
#include "sensors/output/sentence_queue.h"

namespace sensors::output {

enum class QueueKind { AlarmPort, Vdr, Ins, NP5000 };

constexpr int kBatchLimit = 4800;
constexpr int kSendBufferSize = 4804;

// Counters of one writer; written by its thread, readable from any thread.
struct QueueWriterStats {
    std::atomic<std::uint64_t> batches{0};  // writes made
    std::atomic<std::uint64_t> textsSent{0};
    std::atomic<std::uint64_t> textsDeferred{0};  // over the batch limit, given back to the tail
    std::atomic<std::uint64_t> writeFailures{0};  // failed or short writes
    std::atomic<std::uint64_t> textsKept{0};      // texts of failed writes put back at the head
    std::atomic<std::uint64_t> textsDropped{0};   // no destination
    std::atomic<std::uint64_t> textsTooLong{0};   // longer than a whole batch, dropped
};

class QueueWriter {
public:
    explicit QueueWriter(QueueKind kind) : kind_(kind) {}

    // One wake-up. `queue` is null while the alert manager does not exist.
    void Run(const OutputSettings& settings, OutputPortTable& ports, SentenceQueueAccess* queue);

    // Only the writer's own thread calls Run.
    const QueueWriterStats& stats() const { return stats_; }
    QueueKind kind() const { return kind_; }

private:
    OutputPort* Destination(const OutputSettings& settings, OutputPortTable& ports) const;

    QueueKind kind_;
    char sendBuffer_[kSendBufferSize] = {};
    std::vector<std::string> taken_;
    std::vector<std::string> batch_;
    std::vector<std::string> rest_;
    QueueWriterStats stats_;
};

}  // namespace sensors::output
