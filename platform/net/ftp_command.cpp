#include "platform/net/ftp_command.h"

#include <algorithm>
#include <cctype>

namespace net {

FtpLineResult FtpCommandReader::Next(FtpCommand* out) {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return pending_.size() > maxLine_ ? FtpLineResult::kTooLong : FtpLineResult::kNeedMore;
    std::string command = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!command.empty() && command.back() == '\r') command.pop_back();
    if (command.size() > maxLine_) return FtpLineResult::kTooLong;
    const std::size_t space = command.find(' ');
    out->verb = command.substr(0, space);
    std::transform(out->verb.begin(), out->verb.end(), out->verb.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    out->argument = space == std::string::npos ? std::string() : command.substr(space + 1);
    return FtpLineResult::kCommand;
}

}  // namespace net
