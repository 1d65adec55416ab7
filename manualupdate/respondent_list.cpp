#include "manualupdate/respondent_list.h"

#include "manualupdate/containers/text.h"

namespace manualupdate {

using Root = win::Registry::Root;

std::vector<std::string> RespondentList::Names() const {
    std::vector<std::string> names;
    if (!registry_) return names;
    for (const std::string& n : registry_->ValueNames(Root::CurrentUser, kKey))
        if (!n.empty() && n != "@") names.push_back(n);
    return names;
}

std::string RespondentList::Last() const {
    return registry_ ? registry_->ReadString(Root::CurrentUser, kKey, "") : std::string();
}

bool RespondentList::Confirm(const std::string& name, std::string* why) {
    std::string n = containers::TrimSpaces(name);
    if (n.empty()) {
        if (why) *why = "Name is Mandatory Attribute";
        return false;
    }
    if (!registry_) return false;
    std::vector<std::string> names = Names();
    // The oldest name makes room; the confirmed name moves to the end.
    for (const std::string& old : names)
        if (containers::EqualsNoCase(old, n)) registry_->DeleteValue(Root::CurrentUser, kKey, old);
    names = Names();
    while (names.size() >= kMaxNames) {
        registry_->DeleteValue(Root::CurrentUser, kKey, names.front());
        names.erase(names.begin());
    }
    if (!registry_->WriteString(Root::CurrentUser, kKey, "", n) ||
        !registry_->WriteString(Root::CurrentUser, kKey, n, "")) {
        if (why) *why = "The respondent list cannot be written";
        return false;
    }
    return true;
}

}  // namespace manualupdate
