#pragma once

// The login of the user-data transfer between two stations. Every station
// has the same login by default, so two stations talk out of the box; a
// login file in the program folder (kept readable by its owner only)
// replaces it, and then both stations need the same file. Logins are
// compared in constant time.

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
constexpr const char* kDefaultTransferPassword = "3WpR$v!";

// Reads "user=" and "password=" lines from the file (a missing user line
// keeps the default user); a missing file gives the default login. False
// with the reason when the file cannot be read or holds no password.
bool LoadTransferLogin(const std::filesystem::path& file, TransferLogin& login, std::string& error);

// Equal texts, in a time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// True when both the user name and the password match (both always compared).
bool LoginMatches(const TransferLogin& expected, std::string_view user, std::string_view password);

}  // namespace net
