#pragma once

// The login of the user-data transfer between two stations. It is not built
// into the program: each installation writes a random password into its
// program folder at first start, and the mariner copies that file to the
// other station so both hold the same login. The file is readable by its
// owner only. Logins are compared in constant time.

#include <filesystem>
#include <string>
#include <string_view>

namespace net {

struct TransferLogin {
    std::string user;
    std::string password;
};

constexpr const char* kTransferLoginFile = "TransferLogin.txt";
constexpr const char* kDefaultTransferUser = "Q%t28Mx";

// Reads "user=" and "password=" lines from the file; when the file is missing
// writes a new login (the default user, a random password) and returns it.
// False with the reason when the file cannot be read or written, or holds no
// password.
bool LoadOrCreateTransferLogin(const std::filesystem::path& file, TransferLogin& login, std::string& error);

// Equal texts, in a time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// True when both the user name and the password match (both always compared).
bool LoginMatches(const TransferLogin& expected, std::string_view user, std::string_view password);

}  // namespace net
