#pragma once

// The localised message box: a numbered message of the chosen language,
// shown over everything. A warning returns when the mariner closes it. An
// error is the end of the run: the cyclic work stops before the box shows,
// and once it is closed the program saves what it can, logs and exits. An
// error never switches the workstation off; only the mariner's explicit
// command does that. Main thread only.

#include <string>
#include <string_view>

namespace language {

class Language;

// The message-box flags callers pass.
inline constexpr int kIconError = 16;
inline constexpr int kIconWarning = 48;

struct MessageBoxText {
    std::string caption;  // also the language-file section
    std::string text;
    int number = 0;
    int flags = 0;
    // Only the error icon alone makes an error box.
    bool error() const { return flags == kIconError; }
};

// What the box shows: text `number` of section `caption`, "Error:" and the
// number when the file, the section or the key is missing.
MessageBoxText ComposeMessage(const Language& language, std::string_view caption, int number, int flags);

// The window side of the box.
class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    // The splash would hide the box.
    virtual void CloseSplash() {}
    // The mouse pointer goes where a centred box has its default button.
    virtual void ParkPointer() {}
    // Error box only, before it shows: the main window's timers stop and
    // the program is marked as stopped by an error.
    virtual void StopCyclicWork() = 0;
    // Shows the box modally (error boxes block the whole program).
    virtual void Show(const MessageBoxText& box) = 0;
    // After an error box: save what can be saved, log, end the program.
    virtual void ExitAfterError(const MessageBoxText& box) = 0;
};

// Shows message `number` of section `caption` with the caller's flags.
void LngMessageBox(const Language& language, MessageBoxHost& host, std::string_view caption, int number, int flags);

}  // namespace language
