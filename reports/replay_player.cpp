#include "reports/replay_player.h"

namespace reports {

bool ReplayPlayer::ReadNext() {
    uint8_t bytes[kReplayRecordBytes];
    if (std::fread(bytes, 1, sizeof bytes, file_.get()) != sizeof bytes) {
        ended_ = true;
        return false;
    }
    buffer_ = DecodeReplayRecord(bytes);
    return true;
}

bool ReplayPlayer::Seek(const std::filesystem::path& file, uint16_t minuteOfDay) {
    Stop();
    file_.reset(std::fopen(file.c_str(), "rb"));
    if (!file_) return false;
    while (ReadNext())
        if (buffer_.minute >= minuteOfDay) return true;
    return false;
}

bool ReplayPlayer::PlayMinute(ReplaySink& sink) {
    if (!file_ || ended_) return false;
    const uint16_t minute = buffer_.minute;
    sink.ShowTime(minute);
    while (buffer_.minute == minute) {
        sink.Apply(buffer_);
        if (!ReadNext()) return false;
    }
    sink.MinuteDone();
    return true;
}

void ReplayPlayer::Stop() {
    file_.reset();
    ended_ = false;
}

}  // namespace reports
