#include "platform/net/transfer_login.h"

#include <fstream>

namespace net {

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

}  // namespace

bool LoadTransferLogin(const std::filesystem::path& file, TransferLogin& login, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        login = TransferLogin{kDefaultTransferUser, kDefaultTransferPassword};
        return true;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    TransferLogin read{kDefaultTransferUser, {}};
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.rfind("user=", 0) == 0) read.user = Trimmed(line.substr(5));
        if (line.rfind("password=", 0) == 0) read.password = Trimmed(line.substr(9));
    }
    if (read.password.empty() || read.user.empty()) {
        error = file.string() + " holds no login";
        return false;
    }
    login = std::move(read);
    return true;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Every byte of the longer text is looked at whatever the contents.
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

bool LoginMatches(const TransferLogin& expected, std::string_view user, std::string_view password) {
    const bool userOk = ConstantTimeEquals(expected.user, user);
    const bool passwordOk = ConstantTimeEquals(expected.password, password);
    return userOk && passwordOk && !expected.password.empty();
}

}  // namespace net
