#pragma once

// The sound card's mixer as the volume managers use it: the card's own
// through libasound where the machine has one with a master volume, else a
// software one that keeps (records) what was asked of it; tests configure
// the recording one to fail at each step.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::sound {

inline constexpr int kSpeakersDestination = 4;  // master output line
inline constexpr int kWaveOutSource = 0x1008;   // wave output line

struct MixerLine {
    uint32_t lineId = 0;
    uint32_t channels = 0;
};

struct MixerControl {
    uint32_t controlId = 0;
    bool disabled = false;
    std::string name;
    uint32_t minimum = 0, maximum = 0, steps = 0;
};

enum class MixerOpenResult { Ok, NoDevice, NoWaveOutMapper, MapperNotInMixer, NoWindow, CannotOpen };

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual MixerOpenResult Open() = 0;
    virtual bool Close() = 0;
    virtual bool GetLine(int componentType, MixerLine* line) = 0;
    // False when the line has no volume control.
    virtual bool GetVolumeControl(uint32_t lineId, MixerControl* control) = 0;
    virtual bool GetValues(uint32_t controlId, uint32_t channels, std::vector<uint32_t>* values) = 0;
    // 0 on success, else the mixer's result code.
    virtual int SetValues(uint32_t controlId, const std::vector<uint32_t>& values) = 0;
    // Listeners told when a control changed (from anyone); the id given
    // back removes one.
    int AddListener(std::function<void(uint32_t controlId)> fn);
    void RemoveListener(int id);

protected:
    void NotifyChange(uint32_t controlId);

private:
    std::mutex listenersLock_;
    std::vector<std::pair<int, std::function<void(uint32_t)>>> listeners_;
    int nextListener_ = 1;
};

// A mixer kept in memory: two lines with a volume control each.
class RecordingMixer : public MixerBackend {
public:
    struct Config {
        MixerOpenResult openResult = MixerOpenResult::Ok;
        bool linesPresent = true;
        bool controlsPresent = true;
        bool controlsDisabled = false;
        bool failGet = false;
        int failSet = 0;
        bool failClose = false;
        uint32_t minimum = 0, maximum = 65535, steps = 65536, channels = 2;
    };
    RecordingMixer() = default;
    explicit RecordingMixer(Config c) : config(c) {}

    MixerOpenResult Open() override;
    bool Close() override;
    bool GetLine(int componentType, MixerLine* line) override;
    bool GetVolumeControl(uint32_t lineId, MixerControl* control) override;
    bool GetValues(uint32_t controlId, uint32_t channels, std::vector<uint32_t>* values) override;
    int SetValues(uint32_t controlId, const std::vector<uint32_t>& values) override;

    // Another program moved a control.
    void ExternalChange(uint32_t controlId, uint32_t value);

    struct Request {
        uint32_t controlId;
        std::vector<uint32_t> values;
    };
    std::vector<Request> requests() const;
    uint32_t value(uint32_t controlId) const;

    Config config;

private:
    mutable std::mutex lock_;
    std::vector<Request> requests_;
    uint32_t values_[2] = {32767, 32767};
};

// The sound card's mixer (libasound, default card, "Master" and "PCM"
// playback volumes); null when there is none.
std::unique_ptr<MixerBackend> CreateCardMixer();

// The program's mixer for the whole run: the card's, else a recording one.
MixerBackend& DefaultMixer();

}  // namespace platform::sound
