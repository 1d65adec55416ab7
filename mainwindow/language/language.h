#pragma once

// The program's language: the language files of the program folder (one
// "<name>.lng" per language, the main window's language list), the chosen
// one, and the message texts it gave. The rest of the program reaches the
// texts here by section and key; the windows take theirs through Apply.
// Main thread only.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/language/language_apply.h"
#include "mainwindow/language/lng_text.h"
#include "mainwindow/language/text_targets.h"

namespace language {

// The name of the language file a new program folder has.
inline constexpr char kDefaultLanguageFile[] = "english.lng";

class Language {
public:
    explicit Language(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }

    // Lists the "*.lng" files of the folder, by name, without the extension.
    const std::vector<std::string>& Scan();
    const std::vector<std::string>& names() const { return names_; }

    // The stored index at start: one outside the list selects the first
    // language (-1 when there is none). Returns the index chosen.
    int SelectStored(int stored);
    // The list's selection; an index outside the list names no file.
    void Select(int index) { index_ = index; }
    int index() const { return index_; }
    std::string selectedName() const;

    // The chosen language's file (".lng" alone when none is chosen).
    std::filesystem::path SelectedFile() const;
    // The file numbered messages come from: the default file while no
    // language or the first one is chosen.
    std::filesystem::path MessageFile() const;

    // The language list of the main window: its items and selection.
    void FillList(TextTargets& targets, std::string_view list = "cmbLanguage") const;

    // Applies the chosen file to the windows and the message texts. False
    // when the file is missing: the texts then stay as they were, apart from
    // the lists and messages that fall back to "!" or their English text.
    // The one-argument forms read the program's state and give the texts
    // through `hooks`.
    bool Apply(TextTargets& targets);
    bool Apply(TextTargets& targets, const LanguageInputs& inputs, const LanguageHooks& given = {});
    // Gives dialogs made since the last Apply their texts.
    void ApplyToDialogs(TextTargets& targets);
    void ApplyToDialogs(TextTargets& targets, const LanguageInputs& inputs, const LanguageHooks& given = {});

    // The program's side of Apply.
    LanguageHooks hooks;

    const LngTextTable& texts() const { return texts_; }
    std::string Text(std::string_view section, std::string_view key) const { return texts_.Get(section, key); }
    std::string Text(std::string_view section, int key) const { return texts_.Get(section, key); }
    // A numbered message: text `number` of section `caption` in the message
    // file, "Error:" and the number when it has none.
    std::string MessageText(std::string_view caption, int number) const;

private:
    std::filesystem::path folder_;
    std::vector<std::string> names_;
    int index_ = -1;
    LngTextTable texts_;
};

// What the mariner is told when the chosen language file is missing.
std::string MissingLanguageNotice(const std::filesystem::path& file);

}  // namespace language
