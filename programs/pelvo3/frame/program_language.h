#pragma once

// The program's language: the language files of the program folder, the
// chosen one applied to the main window, its dialogs and the message texts,
// and the language's side in the rest of the program: the chart-settings
// texts and the chart notices take theirs from the same file, the program's
// state decides the texts built from it (ARPA sources, transfer stations,
// service mode, track hours), the shown dialogs are laid out again, and a
// dialog made after the change takes its texts as it is made. Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "programs/pelvo3/context/program_services.h"
#include "mainwindow/language/language.h"
#include "mainwindow/language/qt_text_targets.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramLanguage : public shell::HookOwner, public LanguageTexts, public LanguageChoice {
public:
    ProgramLanguage(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

    language::Language& language() { return language_; }
    language::QtTextTargets& texts() { return texts_; }

    // The language files of the folder, by name.
    const std::vector<std::string>& Scan(const std::filesystem::path& folder) override;
    // Applies the named language (empty or unknown: none chosen). False when
    // its file is missing: the texts then stay as they were.
    bool Apply(const std::string& name);
    // Apply, with a notice when the language's file is missing.
    void ApplyOrTell(const std::string& name) override;
    void ApplyChosen() override;

    std::string AuxText(int number) const override;
    std::string Text(const char* section, const char* key) const override { return language_.Text(section, key); }

    // The program's state the texts are built from.
    language::LanguageInputs Inputs() const;

    // What the program adds; each may be empty.
    PELVO_HOOK_SLOT(stationAddress, std::string(int station));  // the data-transfer peers (the network side's)
    PELVO_HOOK_SLOT(repaint, void());                           // the chart with its notices

private:
    void BindHooks();

    ProgramContext& context_;
    mainwindow::MainWindow& window_;
    language::Language language_;
    language::QtTextTargets texts_;
    bool applied_ = false;
};

}  // namespace pelvo3
