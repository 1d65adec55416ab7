#pragma once

// What reading a settings file found, and how its messages reach the user.
// This library shows no window: message boxes go to the host's callback,
// which the window layer connects to a real box.

#include <functional>
#include <string>
#include <vector>

namespace settingsfile {

struct SettingsIssue {
    int line = 0;  // line of the file, 0 when it concerns a key
    std::string section;
    std::string key;
    std::string text;
    bool error = true;  // false: a note (a text cut to its field, an ignored value)
};

struct SettingsReadResult {
    bool fileFound = false;
    // The file exists but could not be read: it is never rewritten this run.
    bool unreadable = false;
    std::vector<SettingsIssue> issues;
    // The read-error box was shown for this result.
    bool errorShown = false;

    bool hasErrors() const;
    // "line 3: ..." / "[ShipData] boat_length: ..." lines for a log.
    std::string describe() const;
};

struct SettingsMessage {
    enum class Icon { None, Warning };
    std::string title;
    std::string text;
    Icon icon = Icon::None;
};

struct SettingsFileHost {
    // Shows a message box (no owner, task-modal, topmost) and returns once it
    // is closed. May be empty: the message is then only in the result.
    std::function<void(const SettingsMessage&)> showMessage;
    // The antenna offset of the synchronisation peer must be recomputed.
    std::function<void()> antennaOffsetChanged;
};

// The box for any error while reading the settings files.
SettingsMessage SettingsReadErrorMessage();
// Shows it through the host.
void ShowSettingsReadError(const SettingsFileHost& host);

}  // namespace settingsfile
