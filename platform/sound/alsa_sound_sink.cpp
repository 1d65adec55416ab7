// Playback through libasound. A machine without a sound device still runs:
// each sound then fails to open and the alert stays visual.

#include <alsa/asoundlib.h>

#include <algorithm>

#include <atomic>
#include <thread>

#include "platform/sound/sound_sink.h"

namespace platform::sound {

namespace {

class AlsaSoundSink : public SoundSink {
public:
        ~AlsaSoundSink() override { Stop(); }

    bool Play(const WaveData& wave) override {
        Stop();
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 || !pcm) return false;
        const snd_pcm_format_t format = wave.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.sampleRate, 1, 200000) < 0) {
            snd_pcm_close(pcm);
            return false;
        }
        stop_.store(false);
        worker_ = std::thread([this, pcm, wave] {
            const std::size_t frameBytes = std::size_t(wave.channels) * (wave.bitsPerSample / 8);
            const std::size_t frames = wave.samples.size() / frameBytes;
            std::size_t done = 0;
            while (done < frames && !stop_.load()) {
                const unsigned long chunk = static_cast<unsigned long>(std::min<std::size_t>(frames - done, 2048));
                long n = snd_pcm_writei(pcm, wave.samples.data() + done * frameBytes, chunk);
                if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
                if (n < 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (stop_.load())
                snd_pcm_drop(pcm);
            else
                snd_pcm_drain(pcm);
            snd_pcm_close(pcm);
        });
        return true;
    }

    void Stop() override {
        stop_.store(true);
        if (worker_.joinable()) worker_.join();
    }

    const char* Name() const override { return "alsa"; }

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SoundSink> CreateDefaultSoundSink() {
    return std::make_unique<AlsaSoundSink>();
}

}  // namespace platform::sound
