#include "platform/sound/mixer.h"

#include <memory>

namespace platform::sound {

namespace {
// Control ids of the two lines: speakers 1, wave 2.
uint32_t IndexOf(uint32_t controlId) { return controlId == 2 ? 1 : 0; }
}  // namespace

int MixerBackend::AddListener(std::function<void(uint32_t)> fn) {
    std::lock_guard<std::mutex> g(listenersLock_);
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void MixerBackend::RemoveListener(int id) {
    std::lock_guard<std::mutex> g(listenersLock_);
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

void MixerBackend::NotifyChange(uint32_t controlId) {
    std::vector<std::function<void(uint32_t)>> copy;
    {
        std::lock_guard<std::mutex> g(listenersLock_);
        for (auto& l : listeners_) copy.push_back(l.second);
    }
    for (auto& fn : copy) fn(controlId);
}

MixerOpenResult RecordingMixer::Open() { return config.openResult; }
bool RecordingMixer::Close() { return !config.failClose; }

bool RecordingMixer::GetLine(int componentType, MixerLine* line) {
    if (!config.linesPresent || !line) return false;
    if (componentType != kSpeakersDestination && componentType != kWaveOutSource) return false;
    line->lineId = componentType == kSpeakersDestination ? 0xFFFF0000u : 0x00000001u;
    line->channels = config.channels;
    return true;
}

bool RecordingMixer::GetVolumeControl(uint32_t lineId, MixerControl* control) {
    if (!config.controlsPresent || !control) return false;
    const bool speakers = lineId == 0xFFFF0000u;
    control->controlId = speakers ? 1 : 2;
    control->disabled = config.controlsDisabled;
    control->name = speakers ? "Master Volume" : "Wave Volume";
    control->minimum = config.minimum;
    control->maximum = config.maximum;
    control->steps = config.steps;
    return true;
}

bool RecordingMixer::GetValues(uint32_t controlId, uint32_t channels, std::vector<uint32_t>* values) {
    if (config.failGet || !values) return false;
    std::lock_guard<std::mutex> g(lock_);
    values->assign(channels ? channels : 1, values_[IndexOf(controlId)]);
    return true;
}

int RecordingMixer::SetValues(uint32_t controlId, const std::vector<uint32_t>& values) {
    {
        std::lock_guard<std::mutex> g(lock_);
        requests_.push_back({controlId, values});
        if (config.failSet) return config.failSet;
        if (!values.empty()) values_[IndexOf(controlId)] = values[0];
    }
    NotifyChange(controlId);
    return 0;
}

void RecordingMixer::ExternalChange(uint32_t controlId, uint32_t value) {
    {
        std::lock_guard<std::mutex> g(lock_);
        values_[IndexOf(controlId)] = value;
    }
    NotifyChange(controlId);
}

std::vector<RecordingMixer::Request> RecordingMixer::requests() const {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

uint32_t RecordingMixer::value(uint32_t controlId) const {
    std::lock_guard<std::mutex> g(lock_);
    return values_[IndexOf(controlId)];
}

MixerBackend& DefaultMixer() {
    // The sound card's mixer where there is one; else the volumes are only kept.
    static const std::unique_ptr<MixerBackend> mixer = [] {
        std::unique_ptr<MixerBackend> card = CreateCardMixer();
        return card ? std::move(card) : std::unique_ptr<MixerBackend>(std::make_unique<RecordingMixer>());
    }();
    return *mixer;
}

}  // namespace platform::sound
