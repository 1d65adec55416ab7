#pragma once

// The name an upload is stored under in the receiving folder. Only a plain
// file name is taken: no folder parts, no "..", no control characters, so an
// upload can never land outside its folder. The transfer archive keeps its
// name; every other upload is stored with the prefix "Received" (a primary
// route file arrives as "ReceivedPrimaryRoute.lst").

#include <optional>
#include <string>
#include <string_view>

namespace net {

constexpr const char* kTransferArchiveName = "TransferData.zip";
constexpr std::size_t kMaxUploadNameLength = 120;

// The stored name, or nothing when the requested name is not a plain file name.
std::optional<std::string> StoredUploadName(std::string_view requested);

}  // namespace net
