// Any bytes as the chosen language file: applied to the main window and the
// dialogs (every control taken as existing, so every key is written), the
// lists rebuilt, the message texts read with their line breaks. A damaged
// file gives odd texts, never a crash.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/files/scratch_file.h"
#include "mainwindow/language/language.h"
#include "platform/win/ini_file.h"
#include "tests/mainwindow/language/fake_text_targets.h"

using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = fuzzfiles::ScratchFolder() / "languages";
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::filesystem::path file = folder / "fuzz.lng";
    const auto written = fuzzfiles::WriteScratch("fuzz.lng", data, size);
    std::filesystem::rename(written, file);

    language::Language lang(folder);
    Require(lang.Scan().size() == 1);
    lang.SelectStored(0);
    FakeTextTargets targets;
    targets.everything();
    targets.AddList("", "cmbLanguage", {"fuzz"}, 0);
    targets.Show("TrackDlg");
    language::LanguageInputs inputs;
    inputs.videoPairOrPip = size % 2 == 0;
    inputs.serviceMode = size % 3 == 0;
    inputs.transferPeerAddress[0] = "192.168.10.20";
    language::LanguageHooks hooks;
    hooks.chartSettingsTexts = [](const win::IniFile& f) { (void)f.ReadString("Charts", "1", ""); };
    hooks.noticeText = [](int, const std::string&, const std::string&) {};
    hooks.languageChanged = [] {};
    hooks.refreshWindow = [](std::string_view) {};
    hooks.speedPanelColours = [](bool) {};
    Require(lang.Apply(targets, inputs, hooks));
    lang.ApplyToDialogs(targets, inputs, hooks);
    for (int number : {0, 1, 9, 100, -1}) (void)lang.MessageText("AuxText", number);
    return 0;
}
