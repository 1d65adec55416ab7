#pragma once

// The stand-in for the outside routing service, reached only through files:
// it takes each ".req" in the exchange directory, leaves the request copy
// ".prc", then the answer ".rsp", each written under a temporary name and
// renamed when complete, and removes the ".req".

#include <filesystem>
#include <string>

#include "platform/routegen/forecast.h"

namespace routegen {

// The request copy and response texts for a request text. A request that
// does not read, or cannot be routed, gets an answer completed with error.
struct Answer {
    std::string requestId;
    std::string requestCopy;
    std::string response;
    bool completed = false;  // completed with success
};
Answer AnswerRequest(const std::string& requestText, const std::string& fallbackId, const Forecast& forecast);

// Answers every ".req" in the folder once; the number answered.
int ServeOnce(const std::filesystem::path& exchangeDir, const Forecast& forecast);

// Writes the file under a temporary name and renames it into place.
bool WriteWhole(const std::filesystem::path& file, const std::string& bytes);

}  // namespace routegen
