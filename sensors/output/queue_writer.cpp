#include "sensors/output/queue_writer.h"

#include <cstring>

namespace sensors::output {

namespace {
constexpr int kAutopilotFunction = 29;
}

OutputPort* QueueWriter::Destination(const OutputSettings& settings, OutputPortTable& ports) const {
    switch (kind_) {
        case QueueKind::AlarmPort:
            if (settings.portAlarm == 255 || settings.alarmComType < 1) return nullptr;
            return ports.OpenPortByIndex(settings.portAlarm);
        case QueueKind::Vdr:
            if (settings.alarmComType < 2) return nullptr;
            return ports.OpenPortByNumber(settings.vdrPort);
        case QueueKind::Ins:
            if (settings.alarmComType < 2) return nullptr;
            return ports.OpenPortByNumber(settings.insPort);
        case QueueKind::NP5000: return ports.OpenPortByNumber(settings.SensorPort(kAutopilotFunction));
    }
    return nullptr;
}

void QueueWriter::Run(const OutputSettings& settings, OutputPortTable& ports, SentenceQueueAccess* queue) {
    if (kind_ == QueueKind::NP5000) {
        const int apPort = settings.SensorPort(kAutopilotFunction);
        if (apPort < 1 || apPort > kSerialPortCount) return;
    }
    if (queue == nullptr) return;
    taken_.clear();
    rest_.clear();
    queue->Take(taken_);
    if (taken_.empty()) return;

    OutputPort* port = Destination(settings, ports);
    if (port == nullptr) {
        stats_.textsDropped += taken_.size();
        taken_.clear();
        return;
    }

    // Fill the batch while the running total stays within the limit; from
    // the first text that would pass it, everything waits for the next run.
    batch_.clear();
    std::size_t total = 0;
    for (auto& text : taken_) {
        const std::size_t length = text.size();
        if (length > static_cast<std::size_t>(kBatchLimit)) {
            // Could never go out and would block the queue for good.
            ++stats_.textsTooLong;
            continue;
        }
        if (rest_.empty() && total + length <= static_cast<std::size_t>(kBatchLimit)) {
            std::memcpy(sendBuffer_ + total, text.data(), length);
            total += length;
            batch_.push_back(std::move(text));
        } else {
            rest_.push_back(std::move(text));
        }
    }
    taken_.clear();
    sendBuffer_[total] = '\0';
    if (!rest_.empty()) {
        stats_.textsDeferred += rest_.size();
        queue->QueueBack(rest_);
    }
    if (total == 0) return;

    const long written = port->WriteLocked(sendBuffer_, total);
    ++stats_.batches;
    if (written == static_cast<long>(total)) {
        stats_.textsSent += batch_.size();
        batch_.clear();
        return;
    }

    // Keep every text that did not get out whole; a text cut by a short
    // write is sent again whole (the receiver drops the broken copy by its
    // checksum).
    ++stats_.writeFailures;
    std::size_t sentBytes = written > 0 ? static_cast<std::size_t>(written) : 0;
    std::size_t firstKept = 0;
    std::size_t offset = 0;
    while (firstKept < batch_.size() && offset + batch_[firstKept].size() <= sentBytes) {
        offset += batch_[firstKept].size();
        ++firstKept;
    }
    stats_.textsSent += firstKept;
    batch_.erase(batch_.begin(), batch_.begin() + static_cast<std::ptrdiff_t>(firstKept));
    stats_.textsKept += batch_.size();
    queue->ReturnToFront(batch_);
}

}  // namespace sensors::output
