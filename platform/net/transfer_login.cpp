#include "platform/net/transfer_login.h"

#include <QRandomGenerator>

#include <fstream>
#include <sys/stat.h>

namespace net {

namespace {

std::string RandomPassword() {
    // Letters and digits only: the text survives any editor and any copy.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr std::size_t kLength = 24;
    std::string password;
    QRandomGenerator* random = QRandomGenerator::system();
    for (std::size_t i = 0; i < kLength; ++i)
        password += kAlphabet[random->bounded(static_cast<quint32>(sizeof kAlphabet - 1))];
    return password;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

}  // namespace

bool LoadOrCreateTransferLogin(const std::filesystem::path& file, TransferLogin& login, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        TransferLogin fresh{kDefaultTransferUser, RandomPassword()};
        const std::filesystem::path temporary = file.string() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            if (!out) {
                error = "cannot write " + temporary.string();
                return false;
            }
            ::chmod(temporary.c_str(), 0600);
            out << "# The login of the data transfer between stations: copy this file to the other station.\n"
                << "user=" << fresh.user << "\npassword=" << fresh.password << "\n";
            if (!out.flush()) {
                error = "cannot write " + temporary.string();
                return false;
            }
        }
        std::filesystem::rename(temporary, file, ec);
        if (ec) {
            error = "cannot write " + file.string() + ": " + ec.message();
            return false;
        }
        login = std::move(fresh);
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
