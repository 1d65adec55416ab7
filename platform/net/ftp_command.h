#pragma once

// The commands on an FTP control connection as they arrive: lines ended by
// LF (a CR before it dropped), the verb upper-cased up to the first blank,
// the rest of the line its argument. A line longer than the limit, ended or
// still arriving, is not a command: the session is cut off.

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

struct FtpCommand {
    std::string verb;
    std::string argument;
};

enum class FtpLineResult { kCommand, kNeedMore, kTooLong };

class FtpCommandReader {
public:
    explicit FtpCommandReader(std::size_t maxLine) : maxLine_(maxLine) {}
    void Append(std::string_view bytes) { pending_.append(bytes); }
    // The next whole command, kNeedMore until its line has ended.
    FtpLineResult Next(FtpCommand* out);

private:
    std::size_t maxLine_;
    std::string pending_;
};

}  // namespace net
