#pragma once

// Where alert sounds go: the machine's audio output when the ALSA library is
// present, otherwise nowhere (the request is recorded); tests use the
// recording sink.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/wave_file.h"

namespace platform::sound {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Starts playing; a sound still playing is cut off. False when the
    // output cannot take it. Never blocks for the length of the sound.
    virtual bool Play(const WaveData& wave) = 0;
    virtual void Stop() = 0;
    virtual const char* Name() const = 0;
};

// Keeps the latest requests (kKeep of them; a machine without sound output
// runs on it for months) and counts them all.
class RecordingSoundSink : public SoundSink {
public:
    struct Played {
        uint16_t channels;
        uint32_t sampleRate;
        uint16_t bitsPerSample;
        std::size_t bytes;
    };
    bool Play(const WaveData& wave) override;
    void Stop() override;
    const char* Name() const override { return "recording"; }
    static constexpr std::size_t kKeep = 256;
    // The latest requests, oldest first.
    std::vector<Played> played() const;
    // Every request since the sink was made.
    uint64_t playCount() const;
    int stops() const;

private:
    mutable std::mutex lock_;
    std::vector<Played> played_;
    uint64_t playCount_ = 0;
    int stops_ = 0;
};

// The ALSA output of the default device.
std::unique_ptr<SoundSink> CreateDefaultSoundSink();

// Reads a wave file and plays it; the error text names what went wrong.
bool PlayWaveFile(SoundSink& sink, const std::string& path, std::string* error = nullptr);

}  // namespace platform::sound
