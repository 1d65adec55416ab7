#pragma once

// The data centre's answer to one request as one block of bytes: the final
// status document and the files of the answer. It travels as the body of an
// internet reply, as a file in the exchange folder and as the reply file a
// user carries by hand, so it is checked as a whole before anything of it is
// used: a cut or damaged package is refused.
//
// Layout: the line "DCAM-REPLY 1", then per entry a line "<size> <name>"
// followed by exactly size bytes and a line feed, then "END <count>
// <crc32>" (CRC-32 of everything before that line, 8 hex digits) and a line
// feed. The first entry is named "status.xml".

#include <string>
#include <string_view>
#include <vector>

namespace weatherservice {

struct ReplyFile {
    // Relative path: one to three components of letters, digits, blanks and
    // "._-{}()", none empty or starting with '.', joined by '/'. Files under
    // "subscription/" belong to the subscription that came with the data.
    std::string name;
    std::string bytes;
};

struct ReplyPackage {
    std::string status;  // the final status file (UTF-16 with byte-order mark)
    std::vector<ReplyFile> files;
};

inline constexpr const char* kSubscriptionPart = "subscription/";

bool SafeReplyName(std::string_view name);
std::string WriteReplyPackage(const ReplyPackage& package);
// False with a reason when the bytes are no complete package.
bool ReadReplyPackage(std::string_view bytes, ReplyPackage* package, std::string* reason);

}  // namespace weatherservice
