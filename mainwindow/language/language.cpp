#include "mainwindow/language/language.h"

#include <algorithm>
#include <system_error>

#include "platform/win/ini_file.h"
#include "platform/win/text_fold.h"

namespace language {

const std::vector<std::string>& Language::Scan() {
    names_.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = file.filename().string();
        // Windows matches "*.lng" without regard to case.
        if (name.size() <= 4 || !win::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".lng")) continue;
        names_.push_back(name.substr(0, name.size() - 4));
    }
    // The directory order is arbitrary here; the stored index needs a stable one.
    std::sort(names_.begin(), names_.end());
    return names_;
}

int Language::SelectStored(int stored) {
    const int count = static_cast<int>(names_.size());
    index_ = count == 0 ? -1 : (stored < 0 || stored >= count ? 0 : stored);
    return index_;
}

std::string Language::selectedName() const {
    return index_ >= 0 && index_ < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(index_)]
                                                                   : std::string();
}

std::filesystem::path Language::SelectedFile() const { return folder_ / (selectedName() + ".lng"); }

std::filesystem::path Language::MessageFile() const {
    return index_ < 1 ? folder_ / kDefaultLanguageFile : SelectedFile();
}

void Language::FillList(TextTargets& targets, std::string_view list) const {
    targets.ClearItems("", list);
    for (const std::string& name : names_) targets.AddItem("", list, name);
    targets.SetSelectedIndex("", list, index_);
}

bool Language::Apply(TextTargets& targets) {
    return Apply(targets, hooks.inputs ? hooks.inputs() : LanguageInputs{}, hooks);
}

void Language::ApplyToDialogs(TextTargets& targets) {
    ApplyToDialogs(targets, hooks.inputs ? hooks.inputs() : LanguageInputs{}, hooks);
}

bool Language::Apply(TextTargets& targets, const LanguageInputs& inputs, const LanguageHooks& given) {
    const win::IniFile file(SelectedFile());
    ApplyLanguageFile(file, targets, inputs, given, texts_);
    return file.existed();
}

void Language::ApplyToDialogs(TextTargets& targets, const LanguageInputs& inputs, const LanguageHooks& given) {
    const win::IniFile file(SelectedFile());
    ApplyLanguageToDialogs(file, targets, inputs, given, texts_);
}

std::string Language::MessageText(std::string_view caption, int number) const {
    const std::string key = std::to_string(number);
    const win::IniFile file(MessageFile());
    return file.ReadString(std::string(caption), key, "Error:" + key);
}

std::string MissingLanguageNotice(const std::filesystem::path& file) {
    return "Language file \"" + file.filename().string() + "\" not found in " + file.parent_path().string() +
           ": the texts stay as they were.";
}

}  // namespace language
