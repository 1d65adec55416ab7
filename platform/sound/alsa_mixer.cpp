// The sound card's mixer through libasound: the master ("Master") and wave
// ("PCM") playback volumes of the default card, shown to the volume managers
// in the mixer units they expect (0 to 65535) and scaled to the card's own
// range.

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sound/mixer.h"

namespace platform::sound {

namespace {

// The units the volume managers and the settings use.
constexpr uint32_t kUnits = 65535;
constexpr uint32_t kMasterLine = 0xFFFF0000u, kWaveLine = 0x00000001u;
constexpr uint32_t kMasterControl = 1, kWaveControl = 2;

class AlsaMixer : public MixerBackend {
public:
    explicit AlsaMixer(snd_mixer_t* mixer) : mixer_(mixer) {
        master_ = Find("Master");
        wave_ = Find("PCM");
    }
    ~AlsaMixer() override { snd_mixer_close(mixer_); }

    bool HasMaster() const { return master_ != nullptr; }

    MixerOpenResult Open() override { return MixerOpenResult::Ok; }
    bool Close() override { return true; }

    bool GetLine(int componentType, MixerLine* line) override {
        if (!line) return false;
        if (componentType == kSpeakersDestination && master_)
            line->lineId = kMasterLine;
        else if (componentType == kWaveOutSource && wave_)
            line->lineId = kWaveLine;
        else
            return false;
        line->channels = 1;  // every channel is set alike
        return true;
    }

    bool GetVolumeControl(uint32_t lineId, MixerControl* control) override {
        if (!control || (lineId != kMasterLine && lineId != kWaveLine)) return false;
        const bool master = lineId == kMasterLine;
        control->controlId = master ? kMasterControl : kWaveControl;
        control->disabled = false;
        control->name = master ? "Master Volume" : "Wave Volume";
        control->minimum = 0;
        control->maximum = kUnits;
        control->steps = kUnits + 1;
        return true;
    }

    bool GetValues(uint32_t controlId, uint32_t channels, std::vector<uint32_t>* values) override {
        std::lock_guard<std::mutex> g(lock_);
        snd_mixer_elem_t* elem = ElemOf(controlId);
        long min = 0, max = 0, value = 0;
        if (!elem || !values || snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0 || max <= min ||
            snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
            return false;
        const double share = std::clamp(static_cast<double>(value - min) / static_cast<double>(max - min), 0.0, 1.0);
        values->assign(channels ? channels : 1, static_cast<uint32_t>(std::lround(share * kUnits)));
        return true;
    }

    int SetValues(uint32_t controlId, const std::vector<uint32_t>& values) override {
        {
            std::lock_guard<std::mutex> g(lock_);
            snd_mixer_elem_t* elem = ElemOf(controlId);
            long min = 0, max = 0;
            if (!elem || values.empty() || snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0 || max <= min) return -1;
            const double share = std::min<double>(values[0], kUnits) / kUnits;
            const int result = snd_mixer_selem_set_playback_volume_all(elem, min + std::lround(share * static_cast<double>(max - min)));
            if (result < 0) return result;
        }
        NotifyChange(controlId);
        return 0;
    }

private:
    snd_mixer_elem_t* Find(const char* wanted) {
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            const char* name = snd_mixer_selem_get_name(e);
            if (name && std::strcmp(name, wanted) == 0 && snd_mixer_selem_has_playback_volume(e)) return e;
        }
        return nullptr;
    }
    snd_mixer_elem_t* ElemOf(uint32_t controlId) const {
        return controlId == kMasterControl ? master_ : controlId == kWaveControl ? wave_ : nullptr;
    }

    snd_mixer_t* mixer_;
    snd_mixer_elem_t* master_ = nullptr;
    snd_mixer_elem_t* wave_ = nullptr;
    std::mutex lock_;
};

}  // namespace

std::unique_ptr<MixerBackend> CreateCardMixer() {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0 || !mixer) return nullptr;
    if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    auto card = std::make_unique<AlsaMixer>(mixer);
    if (!card->HasMaster()) return nullptr;
    return card;
}

}  // namespace platform::sound
