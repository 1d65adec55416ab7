#pragma once

// The names of those who made manual updates, remembered per user in the
// registry store: one value per name (empty data) below
// HKEY_CURRENT_USER\SOFTWARE\Ordan\Kestra\Manual Updates\Respondent List,
// the key's default value the name confirmed last. At most 20 are kept.

#include <string>
#include <vector>

#include "platform/win/registry.h"

namespace manualupdate {

class RespondentList {
public:
    static constexpr const char* kKey = "SOFTWARE\\Ordan\\Kestra\\Manual Updates\\Respondent List";
    static constexpr size_t kMaxNames = 20;

    explicit RespondentList(win::Registry* registry) : registry_(registry) {}

    // The names in stored order and the one confirmed last.
    std::vector<std::string> Names() const;
    std::string Last() const;
    // Remembers the name as the last one; false for an empty name ("Name is
    // Mandatory Attribute") or when the store cannot be written.
    bool Confirm(const std::string& name, std::string* why);

private:
    win::Registry* registry_;
};

}  // namespace manualupdate
