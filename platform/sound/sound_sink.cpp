#include "platform/sound/sound_sink.h"

namespace platform::sound {

bool RecordingSoundSink::Play(const WaveData& wave) {
    std::lock_guard<std::mutex> g(lock_);
    if (played_.size() == kKeep) played_.erase(played_.begin());
    played_.push_back({wave.channels, wave.sampleRate, wave.bitsPerSample, wave.samples.size()});
    ++playCount_;
    return true;
}

uint64_t RecordingSoundSink::playCount() const {
    std::lock_guard<std::mutex> g(lock_);
    return playCount_;
}

void RecordingSoundSink::Stop() {
    std::lock_guard<std::mutex> g(lock_);
    ++stops_;
}

std::vector<RecordingSoundSink::Played> RecordingSoundSink::played() const {
    std::lock_guard<std::mutex> g(lock_);
    return played_;
}

int RecordingSoundSink::stops() const {
    std::lock_guard<std::mutex> g(lock_);
    return stops_;
}

bool PlayWaveFile(SoundSink& sink, const std::string& path, std::string* error) {
    WaveData wave;
    const WaveError e = ReadWaveFile(path, wave);
    if (e != WaveError::None) {
        if (error) *error = path + ": " + WaveErrorText(e);
        return false;
    }
    if (!sink.Play(wave)) {
        if (error) *error = std::string("sound output ") + sink.Name() + " refused " + path;
        return false;
    }
    return true;
}

}  // namespace platform::sound
