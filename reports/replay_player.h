#pragma once

// Plays a replay day file back minute by minute. A seek leaves the first
// record at or after the chosen minute in the buffer; each play applies the
// buffered minute's records through the sink and keeps the next minute's
// first record for the next call. Main thread only.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "reports/replay_record.h"

namespace reports {

// Where played records go.
class ReplaySink {
public:
    virtual ~ReplaySink() = default;
    // The minute about to be applied, as a time of day (0..1439).
    virtual void ShowTime(int minuteOfDay) = 0;
    virtual void Apply(const ReplayRecord& record) = 0;
    // The minute's records were applied: redraw and refresh.
    virtual void MinuteDone() = 0;
};

class ReplayPlayer {
public:
    ReplayPlayer() = default;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Opens the file and finds the first record at or after the minute.
    // False when the file cannot be opened or ends before; a file that ends
    // early stays open until Stop.
    bool Seek(const std::filesystem::path& file, uint16_t minuteOfDay);
    // Applies the buffered minute. False when playback must stop: no file,
    // or the file ended (the records read so far stay applied).
    bool PlayMinute(ReplaySink& sink);
    // Closes the file.
    void Stop();

    bool IsOpen() const { return file_ != nullptr; }
    // Records remain to be played (the buffered one is not the file's last).
    bool HasMore() const { return file_ != nullptr && !ended_; }
    const ReplayRecord& Buffered() const { return buffer_; }

private:
    bool ReadNext();

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    ReplayRecord buffer_;
    bool ended_ = false;  // the file ended: nothing more to play
};

}  // namespace reports
