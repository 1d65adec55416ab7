#include "translator/network_config.h"

#include <exception>

#include "net450/exception_text.h"
#include "platform/win/ini_file.h"
#include "shell/network/network_file.h"
#include "translator/config_manager.h"

using net450::ExceptionClassName;

namespace translator {

network_config::network_config(std::filesystem::path folder, config_manager* settings)
    : folder_(std::move(folder)), settings_(settings) {}

bool network_config::NetworkFileExists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileName(), ec);
}

void network_config::ValuesFromSettings() {
    if (!settings_) return;
    system_function_id = settings_->system_function_id;
    iec_ip = settings_->input_ip;
    backup_iec_ip = settings_->backup_input_ip;
    kestra_ip = settings_->output_ip;
    locked = settings_->network_locked;
}

void network_config::ValuesToSettings() {
    if (!settings_) return;
    settings_->system_function_id = system_function_id;
    settings_->input_ip = iec_ip;
    settings_->backup_input_ip = backup_iec_ip;
    settings_->output_ip = kestra_ip;
    settings_->network_locked = locked;
}

bool network_config::LoadNetworkFile() {
    try {
        ValuesFromSettings();
        win::IniFile ini(FileName());
        const std::string sfi = ini.ReadString(kSection, "system_function_id", "");
        const bool sfiOk = shell::network::IsValidSystemFunctionId(sfi);
        if (sfiOk) {
            system_function_id = sfi;
        } else {
            errorText = "Error NCF-613: Invalid system_function_id in network config, please reconfigure";
            locked = false;
        }
        iec_ip = ini.ReadString(kSection, "iec_ip", iec_ip);
        backup_iec_ip = ini.ReadString(kSection, "backup_iec_ip", iec_ip);
        kestra_ip = ini.ReadString(kSection, "kestra_ip", kestra_ip);
        if (sfiOk) locked = ini.ReadBool(kSection, "locked", locked);
        ValuesToSettings();
        return sfiOk;
    } catch (const std::exception& e) {
        errorText = "Error NCF-611: " + ExceptionClassName(e);
        return false;
    }
}

bool network_config::SaveNetworkFile() {
    try {
        win::IniFile ini(FileName());
        ini.WriteString(kSection, "system_function_id", system_function_id);
        ini.WriteString(kSection, "iec_ip", iec_ip);
        ini.WriteString(kSection, "backup_iec_ip", backup_iec_ip);
        ini.WriteString(kSection, "kestra_ip", kestra_ip);
        ini.WriteBool(kSection, "locked", locked);
        if (!ini.UpdateFile()) {
            errorText = "Error TTE-609: Failed to write network config file";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        errorText = "Error TTE-610: " + ExceptionClassName(e);
        return false;
    }
}

bool network_config::IsValidIpAddress(const std::string& text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::string t = text.substr(b, text.find_last_not_of(' ') - b + 1);
    if (t.size() > 15) return false;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = t.find('.', start);
        const std::string part = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (std::stoi(part) > 255) return false;
        if (++parts > 4) return false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

network_check network_config::Validate(const std::string& sfi, const std::string& iec, const std::string& backup,
                                       const std::string& kestra, bool changed, bool locked) {
    network_check c;
    // Exactly six characters, naming an ECDIS ("EI") or an electronic chart system ("EC").
    const bool sfiOk = sfi.size() == 6 && shell::network::IsValidSystemFunctionId(sfi) &&
                       (sfi.compare(0, 2, "EI") == 0 || sfi.compare(0, 2, "EC") == 0);
    if (!sfiOk) {
        c.valid = false;
        c.sfiError = true;
    }
    if (!iec.empty() && !IsValidIpAddress(iec)) c.valid = false, c.iecFault = true;
    if (!backup.empty() && !IsValidIpAddress(backup)) c.valid = false, c.backupFault = true;
    if (kestra.empty() || !IsValidIpAddress(kestra)) c.valid = false, c.kestraFault = true;
    if (kestra == iec && kestra != "0.0.0.0") c.valid = false, c.iecFault = c.kestraFault = true;
    if (!backup.empty()) {
        if (backup == kestra) c.valid = false, c.backupFault = c.kestraFault = true;
        if (backup == iec) c.valid = false, c.backupFault = c.iecFault = true;
    }
    c.saveEnabled = changed && c.valid && !locked;
    c.lockEnabled = c.valid && !locked && sfi.size() >= 6 && sfi.compare(2, 4, "9999") != 0;
    return c;
}

}  // namespace translator
