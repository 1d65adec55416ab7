#include "rtz/rtz450_config.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <vector>

#include "platform/win/ini_file.h"
#include "shell/common/str_tok.h"
#include "shell/common/text_trim.h"

namespace rtz {

namespace {

// An integer as the settings code reads one: optional sign and digits,
// -1 for anything else.
int IntegerOrMinusOne(std::string_view text) {
    if (text.empty()) return -1;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size() || text.size() - i > 9) return -1;
    int v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -v : v;
}

bool IsSfi(const std::string& v) { return v.size() == 6 && IntegerOrMinusOne(std::string_view(v).substr(2)) != -1; }

}  // namespace

std::string WithValue(const char* format, const std::string& value) {
    std::string out = format;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string GroupAddressOf(int port, int low, int high) {
    if (port < low || port > high) return "";
    return "239.192.0." + std::to_string(port - 60000);
}

bool IsValidIpAddress(std::string_view text) {
    std::string t = shell::common::TrimBlanks(text);
    if (t.size() > 15) return false;
    std::vector<char> buffer(t.begin(), t.end());
    buffer.push_back('\0');
    shell::common::CStrTok tok;
    tok.keepEmpty = true;
    int fields = 0;
    for (char* f = tok.First(buffer.data(), "."); f; f = tok.Next(".")) {
        const int v = IntegerOrMinusOne(f);
        if (++fields > 4 || v < 0 || v > 255) return false;
    }
    return fields == 4;
}

bool ReadNetworkKeys(const std::string& path, const NetworkKey* keys, size_t count, const char* messagePrefix,
                     const std::function<void(size_t, const KeyValue&)>& store, std::string& error) {
    const std::string prefix = messagePrefix;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        error = prefix + WithValue("203: File '%s' missing", path);
        return false;
    }
    try {
        win::IniFile ini(path);
        if (!ini.existed()) {
            error = prefix + WithValue("204: Error opening '%s'", path);
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            const NetworkKey& k = keys[i];
            KeyValue v;
            v.text = ini.ReadString(k.section, k.key, k.absent ? k.absent : "");
            if (v.text.empty()) {
                if (k.form == KeyForm::IpOrEmpty) {
                    store(i, v);
                    continue;
                }
                error = k.missing;
                return false;
            }
            bool ok = false;
            switch (k.form) {
                case KeyForm::Sfi: ok = IsSfi(v.text); break;
                case KeyForm::SfiOrAny: ok = v.text == "XXXXXX" || IsSfi(v.text); break;
                case KeyForm::Ip:
                case KeyForm::IpOrEmpty: ok = IsValidIpAddress(v.text); break;
                case KeyForm::Range:
                    v.number = IntegerOrMinusOne(v.text);
                    ok = v.number >= k.low && v.number <= k.high;
                    break;
                case KeyForm::TimeOfDay:
                    v.hour = IntegerOrMinusOne(std::string_view(v.text).substr(0, 2));
                    v.minute = v.text.size() == 5 ? IntegerOrMinusOne(std::string_view(v.text).substr(3, 2)) : -1;
                    ok = v.text.size() == 5 && v.hour != -1 && v.minute != -1;
                    if (ok && (v.hour < 0 || v.hour > 23 || v.minute < 0 || v.minute > 59)) {
                        error = prefix + WithValue("202: '%s' is no time of day", v.text);
                        return false;
                    }
                    break;
            }
            if (!ok) {
                error = WithValue(k.illegal, v.text);
                return false;
            }
            store(i, v);
        }
        return true;
    } catch (const std::exception& e) {
        std::string text = e.what();
        for (size_t p; (p = text.find_first_of("\r\n")) != std::string::npos;)
            text.replace(p, text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1, ", ");
        error = prefix + "202: " + text;
        return false;
    }
}

}  // namespace rtz
