#pragma once

// Applying a language file to the main window and the dialogs: every
// section in its order, each key to its caption, hint, list item, column
// title, window title or message text, the lists rebuilt from the program's
// state, the chart notices and the keyboard help, then the line breaks of
// the message texts and the refresh of the open dialogs. A missing file,
// section or key is no error: the fallbacks apply. Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "mainwindow/language/lng_text.h"
#include "mainwindow/language/text_targets.h"
#include "mainwindow/language/translation_rows.h"
#include "shell/common/hook_slots.h"

namespace win {
class IniFile;
}

namespace language {

// The program's state that decides which keys apply and how lists are built.
struct LanguageInputs {
    // Both video sources are set or picture-in-picture is on: the radar
    // button's hint names the video toggle too.
    bool videoPairOrPip = false;
    std::string arpaSourceName[2];       // put before the ARPA button hints
    std::string transferPeerAddress[2];  // data transfer peers; shorter than 10 characters: none
    std::string transferPeerName[2];     // "export_id", "export_id2"
    bool serviceMode = false;
    bool keyboardOrKeypad = false;  // a function keyboard, a keypad or the keypad option
    bool tracksToRoutes = false;    // the past-tracks dialog may turn tracks into routes
    double trackHours = 1.0;        // "tracks_hours_option_value"
    std::string ownIp;              // shown in the sensor overview's title
    bool routeReplication = false;
    bool chartEditorTexts = true;                       // the manual-update editor takes its texts
    bool cpaLabels = false;                             // the CPA-label choice: labels on dangers
    bool cpaAllActive = false;                          // ... on all active targets
    bool bearingMetres = false, eblMetres = false;      // distance unit buttons
    bool bearingRelative = false, eblRelative = false;  // true/relative buttons
    bool plannedSpeed = false;                          // ETAs use the planned speed
    int safetyContourMetres = 0;
};

// Where the texts that have owners outside the windows go, and where the
// program's state comes from. Each may be empty:
// - chartSettingsTexts: the chart-settings tables and panel read their own
//   sections of the file;
// - noticeText: a chart notice's text (empty hint: the hint stays);
// - languageChanged: the sensor whose countdown marks a change is reset (-1);
// - refreshWindow: a shown window whose layout depends on its texts is laid out again;
// - speedPanelColours: the ETA speed panel's colours, planned-speed pair or the system's;
// - inputs: the program's state as the file is applied (Language::Apply).
#define PELVO_LANGUAGE_HOOKS(HOOK)                                                          \
    HOOK(chartSettingsTexts, void(const win::IniFile& file))                                \
    HOOK(noticeText, void(int notice, const std::string& text, const std::string& hint))    \
    HOOK(languageChanged, void())                                                           \
    HOOK(refreshWindow, void(std::string_view window))                                      \
    HOOK(speedPanelColours, void(bool planned))                                             \
    HOOK(inputs, LanguageInputs())

struct LanguageHooks {
    PELVO_HOOK_MEMBERS(PELVO_LANGUAGE_HOOKS)
};

class ApplyContext {
public:
    ApplyContext(const win::IniFile& file, TextTargets& targets, const LanguageInputs& inputs,
                 const LanguageHooks& hooks, LngTextTable& texts)
        : file_(file), targets_(targets), inputs_(inputs), hooks_(hooks), texts_(texts) {}

    const win::IniFile& file() const { return file_; }
    TextTargets& targets() { return targets_; }
    const LanguageInputs& inputs() const { return inputs_; }
    const LanguageHooks& hooks() const { return hooks_; }
    LngTextTable& texts() { return texts_; }

    // The section being applied and its window.
    std::string_view section() const { return section_; }
    std::string_view window() const { return window_; }

    bool Has(std::string_view key) const;
    std::string Read(std::string_view key, const std::string& fallback) const;
    std::string ReadIn(std::string_view section, std::string_view key, const std::string& fallback) const;

    // A control named in a table: "name" of the section's window or "Window.name".
    TextRef Ref(std::string_view control, TextKind kind, int index = 0) const;
    std::string Current(const TextRef& ref) const;

    void RunSection(const SectionTable& table);
    void RunRow(const Row& row);

    // A list's selection kept across its rebuild by a special step.
    int savedIndex = -1;

private:
    const win::IniFile& file_;
    TextTargets& targets_;
    const LanguageInputs& inputs_;
    const LanguageHooks& hooks_;
    LngTextTable& texts_;
    std::string_view section_;
    std::string_view window_;
};

// Applies the file: every section in order, then the line breaks, the
// language sensor, the refresh of shown dialogs, the ETA speed panel and the
// safety-contour note.
void ApplyLanguageFile(const win::IniFile& file, TextTargets& targets, const LanguageInputs& inputs,
                       const LanguageHooks& hooks, LngTextTable& texts);

// Applies only the dialog sections: a dialog made after the language was
// chosen takes its texts, and the dialogs already made get the same again.
void ApplyLanguageToDialogs(const win::IniFile& file, TextTargets& targets, const LanguageInputs& inputs,
                            const LanguageHooks& hooks, LngTextTable& texts);

// The tables in the order the file is read.
std::span<const SectionTable> MainWindowTablesBeforeChart();
std::span<const SectionTable> MainWindowTablesAfterChart();
std::span<const SectionTable> DialogTables();
std::span<const SectionTable> MessageTables();

}  // namespace language
