#pragma once

// The reports' logs.

#include <filesystem>
#include <string>

namespace pelvo3 {

// The logs of the running reports part, for the report windows and commands.
class ReportLogs {
public:
    // The program folder whose Log folder holds the logs.
    virtual const std::filesystem::path& folder() const = 0;
    // A message of the report viewer, shown by the program.
    virtual void ReportMessage(const std::string& caption, const std::string& text) = 0;
    // A new day's logs: the log buttons name them.
    virtual void RefreshLogButtons() = 0;

protected:
    virtual ~ReportLogs() = default;
};

}  // namespace pelvo3
