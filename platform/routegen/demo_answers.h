#pragma once

// The prepared answers of the three demonstration voyages, as the request
// page's demo mode copies them from the program's "Routing Demo" folder.

#include <filesystem>

namespace routegen {

// Writes "<id>.prc" and "<id>.rsp" of the five demo ids into the folder.
bool WriteDemoAnswers(const std::filesystem::path& folder);

}  // namespace routegen
