#pragma once

// The frame's services: the cycles asked out of turn, the mariner's presence, message boxes, the
// language's texts, the panel's messages, the settings pages and the windows opened by name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow::messagepanel {
struct Notice;
}

namespace pelvo3 {

// The overlay is drawn again on the next run of the main cycle.
class OverlayRepaint {
public:
    virtual void RequestOverlayRepaint() = 0;

protected:
    virtual ~OverlayRepaint() = default;
};

// The program's timers, asked for a run out of turn.
class CycleControl {
public:
    // One run of the main (100 ms) cycle now (a replay step drives it).
    virtual void RunMainCycle() = 0;
    // The computer's day and time on the main window's clock.
    virtual void ShowClock() = 0;
    // The chart moved or took a new scale: the redraw watch starts again.
    virtual void RestartRedrawWatch() = 0;
    // An edited route is saved when the autosave's countdown ends.
    virtual void ArmRouteAutosave() = 0;
    // The main cycle fits the scale to the route ahead on its next run.
    virtual void RequestAutoZoom() = 0;
    // The second's work of the minute runs again on its next second.
    virtual void RedoMinuteWork() = 0;
    // The start-up procedure has run to its end.
    virtual bool StartupCompleted() const = 0;
    // The overlay repaints when `seconds` have passed (at once for 0, or
    // while the one-second cycle is not running).
    virtual void RequestOverlayRedrawIn(int seconds) = 0;
    // The radar overlay's last event, shown on the status line each second.
    virtual void SetRadarOverlayStatus(int32_t status) = 0;
    // The main cycle switches the radar overlay off (its radar was lost).
    virtual void RequestRadarOff() = 0;
    // The splash's line while the program starts (nothing once it has gone).
    virtual void ShowStartText(const std::string& text) = 0;
    // The alert list changed: the alarm indication is worked out again.
    virtual void RequestAlarmIndication() = 0;
    // The installed chart databases changed: the chart-set list is built again.
    virtual void RequestChartSetList() = 0;
    // A route check reported its end since the last call.
    virtual bool TakeRouteCheckEnded() = 0;

protected:
    virtual ~CycleControl() = default;
};

// The mariner did something: the watch's inactivity count starts again.
class OperatorPresence {
public:
    virtual void NoteOperatorActivity() = 0;

protected:
    virtual ~OperatorPresence() = default;
};

// The program's languages: the files of the program folder and the one in use.
class LanguageChoice {
public:
    // The language files of `folder`, by name, in list order.
    virtual const std::vector<std::string>& Scan(const std::filesystem::path& folder) = 0;
    // The language file named (without ".lng"); empty: the default texts. A
    // file that cannot be read is told and the texts stay as they were.
    virtual void ApplyOrTell(const std::string& name) = 0;

protected:
    virtual ~LanguageChoice() = default;
};

// Message boxes shown from the event loop once the caller has returned.
class PostedMessages {
public:
    // A numbered message of a language section.
    // A numbered message of a language section, shown now (an error one ends the run).
    virtual void Show(std::string_view caption, int number, int flags) = 0;
    // The same, from the event loop once the caller has returned.
    virtual void Post(std::string caption, int number, int flags) = 0;
    virtual void PostText(std::string caption, std::string text, int flags) = 0;

protected:
    virtual ~PostedMessages() = default;
};

// The texts of the mariner's language.
class LanguageTexts {
public:
    // A line of the "AuxText" section, its bars broken into lines.
    virtual std::string AuxText(int number) const = 0;
    // A text of the language file by section and key; empty when it has none.
    virtual std::string Text(const char* section, const char* key) const = 0;
    // The language the settings choose, read again from the program folder.
    virtual void ApplyChosen() = 0;

protected:
    virtual ~LanguageTexts() = default;
};

// The notice bar over the chart.
class PanelMessages {
public:
    // A notice in place of the one shown; `taken` runs when its first button
    // takes what it offers.
    virtual void ShowPanelMessage(const mainwindow::messagepanel::Notice& notice, std::function<void()> taken) = 0;

protected:
    virtual ~PanelMessages() = default;
};

// The settings window's Data page, as the chart's clicks reach it.
class DataTransferPage {
public:
    // The page's function (0 copy out, 1 copy in, 2 transfer, 3 delete).
    virtual int DataFunction() const = 0;
    virtual void SelectDataEntry(int entry) = 0;
    // The limited area the chart's area tool drew (store units).
    virtual void LimitedAreaDrawn(int32_t south, int32_t north, int32_t west, int32_t east) = 0;

protected:
    virtual ~DataTransferPage() = default;
};

// The windows the parts open by name ("--window=name" at start). A part adds
// its opener and keeps the handle: the opener leaves the list with it.
class WindowOpeners {
public:
    // False when `name` is none of the part's windows.
    using Opener = std::function<bool(const std::string& name)>;
    using Handle = std::shared_ptr<const Opener>;

    [[nodiscard]] Handle Add(Opener opener) {
        auto handle = std::make_shared<const Opener>(std::move(opener));
        std::erase_if(openers_, [](const std::weak_ptr<const Opener>& entry) { return entry.expired(); });
        openers_.push_back(handle);
        return handle;
    }
    // The first part that knows `name` opens it; false when none does.
    bool Open(const std::string& name) const {
        for (const std::weak_ptr<const Opener>& entry : openers_)
            if (const Handle opener = entry.lock(); opener && (*opener)(name)) return true;
        return false;
    }

private:
    std::vector<std::weak_ptr<const Opener>> openers_;
};

}  // namespace pelvo3
