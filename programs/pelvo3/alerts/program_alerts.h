#pragma once

// The program's one alert manager and what it drives: the four sentence
// queues handed to the output threads, the target router's road for
// received alert sentences, the sensor watchdogs' lost/present reports, the
// monitor's alert indication and sound state, and the alarm sound itself.
// Created from the alert options of the settings after the output threads
// run; main thread only, except the sound links the monitor thread calls.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "alerts/alarm_manager.h"
#include "alerts/target_alert_sink.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "platform/sound/sound_sink.h"
#include "platform/sound/volume_manager.h"
#include "sensors/output/com_port_output.h"
#include "sensors/output/monitor_frame.h"
#include "sensors/output/monitor_output.h"
#include "sensors/output/output_threads.h"
#include "shell/common/hook_slots.h"


namespace pelvo3 {

struct ProgramContext;
struct ProgramRecords;

// The manager's settings as the settings block and the main settings file
// hold them now.
alerts::AlertSettings AlertSettingsFrom(const ProgramRecords& records);

// What the monitor commands are framed from, as the monitor file filled
// the settings block (screen type, backlight of each scheme, picture
// levels, minimum backlight). The port, the slider's level and the video
// sources are the program's own and stay as they are.
void FillMonitorSettings(const ProgramRecords& records, sensors::output::MonitorSettings& settings);

// Hands a monitor command (palette, backlight, picture) to the monitor
// output of the running alerts; nothing without them.
void SendMonitorCommand(ProgramContext& context, int command);

// The output threads and the state they read come from the context's
// output when it runs; without it sentences stay queued (bounded).
struct ProgramAlertsHost {
    // Where "new_alarm.wav" and "new_warning.wav" are looked for.
    std::filesystem::path soundFolder;
    // Null: the machine's sound output.
    platform::sound::SoundSink* sound = nullptr;
    // Null: the machine's mixer.
    platform::sound::MixerBackend* mixer = nullptr;
    // Ship time in days; empty: the computer's clock.
    std::function<double()> now;
};

class ProgramAlerts : public shell::HookOwner, public AlertSystem {
public:
    explicit ProgramAlerts(ProgramContext& context);
    ~ProgramAlerts();
    ProgramAlerts(const ProgramAlerts&) = delete;
    ProgramAlerts& operator=(const ProgramAlerts&) = delete;

    // Once; a second call does nothing until Stop.
    void Start(const ProgramAlertsHost& host);
    // The manager's one-second tick.
    void Tick1s();
    // Unhooks everything, then drops the manager. Stop the output threads
    // first: a queue writer may be in the middle of a queue. Safe to call twice.
    void Stop();

    // Null before Start and after Stop.
    alerts::AlarmManager* manager() override { return manager_.get(); }
    // What the monitor commands are framed from (the brilliance slider's level).
    sensors::output::MonitorSettings& monitorSettings() override { return monitorSettings_; }
    // The sound switches of the settings (the 60 s warning repeat) to the monitor thread again.
    void SoundSettingsChanged() override;
    // The Setup page's alarm volume (mixer units) and keyboard buzzer level:
    // with the alarm sound on the computer the output volume is set and a
    // beep plays at it; with the alarm sound on the keyboard the function
    // keyboard's buzzer takes the level.
    void AlarmVolumeChanged(int volume, int buzzer) override;
    int buzzerLevel() const override { return buzzerLevel_; }
    static constexpr double kVolumeBeepHz = 880;
    static constexpr int kVolumeBeepMs = 150;
    // Called by the state-change step after every change of the alert set.
    PELVO_HOOK_SLOT(onStateChange, void());

    // Plays one of the alert sounds; any thread. A file that is missing or
    // unreadable plays the built-in tone instead, so the alarm is heard.
    bool PlayAlertSound(const char* file);
    // A short tone of its own (the AIS station's alarm beep); any thread.
    bool PlayTone(double frequencyHz, int milliseconds) override;
    // Why the last unreadable sound file was not used; a copy, as the
    // monitor thread may be writing it.
    std::string lastSoundProblem() const;

    // The monitor thread's sound links: they reach whichever instance runs.
    static sensors::output::MonitorSoundLinks SoundLinks();

private:
    // A target's alarm state changed: the overlay draws it anew.
    void TargetsChanged();
    void InstallHooks();
    void UninstallHooks();
    sensors::output::MonitorSoundSettings SoundSettings() const;

    ProgramContext& context_;
    ProgramAlertsHost host_;
    sensors::output::OutputThreads* threads_ = nullptr;         // the running output threads, or null
    sensors::output::OutputStateStore* outputStore_ = nullptr;  // what they read (monitor port)
    std::unique_ptr<alerts::AlarmManager> manager_;
    std::unique_ptr<alerts::TargetAlertSink> sink_;
    std::unique_ptr<platform::sound::SoundSink> ownSound_;
    std::unique_ptr<platform::sound::VolumeManager> volume_;
    std::atomic<int> buzzerLevel_{3};  // read by the monitor thread's sound settings
    std::unique_ptr<sensors::output::ComPortTableOutput> monitorPorts_;
    sensors::output::MonitorSettings monitorSettings_;
    sensors::output::MonitorState monitorState_;
    std::unique_ptr<sensors::output::MonitorControl> monitor_;

    mutable std::mutex soundLock_;  // sink, cache and problem text: the monitor thread plays
    platform::sound::SoundSink* sound_ = nullptr;
    std::map<std::string, platform::sound::WaveData> soundCache_;
    std::string soundProblem_;
};

// A short sine tone: what plays when no sound file can be read.
platform::sound::WaveData AlertTone(double frequencyHz, int milliseconds);

}  // namespace pelvo3
