#include "translator/config_manager.h"

#include <exception>

#include "net450/exception_text.h"
#include "nmea/sentence_validator.h"
#include "platform/win/ini_file.h"
#include "shell/network/network_file.h"
#include "translator/network_config.h"
#include "translator/nmea_manager.h"

using net450::ExceptionClassName;

using nmea::ignore_trc_trd_syntax;
using nmea::ignore_xdr_syntax;

namespace translator {

namespace {
const char* const kMain = "OrdanTranslator";
const char* const kInputs = "TTInput";
const char* const kOutputs = "TTOutput";
const char* const kRules = "Rules";

std::string HiSpeedKey(int i) { return "output_" + std::to_string(i + 1) + "_hi_speed"; }
}  // namespace

bool FirstOutputPortAccepted(int port) {
    const int last = port + kOutputCount - 1;
    const auto overlaps = [&](int low, int high) { return port <= high && last >= low; };
    return port >= 0 && last <= 65535 && !overlaps(2000, 3500) && !overlaps(60000, 60064);
}

config_manager::config_manager(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string config_manager::GetLastError() {
    std::string e;
    e.swap(last_error_);
    return e;
}

bool config_manager::Load(bool rulesOnly) {
    try {
        win::IniFile ini(FileName());
        bool result = true;
        if (!rulesOnly) {
            result = shell::network::IsValidSystemFunctionId(ini.ReadString(kMain, "system_function_id", ""));
            input_ip = ini.ReadString(kMain, "input_ip", input_ip);
            backup_input_ip = ini.ReadString(kMain, "backup_input_ip", input_ip);
            output_ip = ini.ReadString(kMain, "output_ip", output_ip);
            max_log_lines = ini.ReadInteger(kMain, "max_log_lines", max_log_lines);
            allow_missing_g_tags = ini.ReadBool(kMain, "allow_missing_g_tags", allow_missing_g_tags);
            allow_other_d_tags = ini.ReadBool(kMain, "allow_other_d_tags", allow_other_d_tags);
            enable_self_tests = ini.ReadBool(kMain, "enable_self_tests", enable_self_tests);
            locked = ini.ReadBool(kMain, "locked", locked);
            const int bufferMb = ini.ReadInteger(kMain, "capture_buffer_mb", capture_buffer_mb);
            if (bufferMb >= 2 && bufferMb <= 1024) capture_buffer_mb = bufferMb;
            ignore_trc_trd_syntax = ini.ReadBool(kMain, "ignore_trc_trd_syntax", ignore_trc_trd_syntax.load());
            ignore_xdr_syntax = ini.ReadBool(kMain, "ignore_xdr_syntax", ignore_xdr_syntax.load());
            int first = ini.ReadInteger(kMain, "first_output_port", output_port[0]);
            // Eight consecutive TCP ports must fit below 65536.
            if (first < 0 || first > 65535 - (kOutputCount - 1)) first = output_port[0];
            for (int i = 0; i < kOutputCount; ++i) {
                output_port[i] = first + i;
                output_hi_speed[i] = ini.ReadBool(kOutputs, HiSpeedKey(i), output_hi_speed[i]);
            }
            for (bool& s : input_selected) s = false;
            int slot = 0;
            for (int port = 60001; port <= 60016 && slot < 8; ++port) {
                if (ini.ReadBool(kInputs, std::to_string(port), false)) {
                    input_port[slot] = port;
                    input_selected[slot] = true;
                    ++slot;
                }
            }
            if (network && network->NetworkFileExists()) {
                result = network->LoadNetworkFile();
                if (!result) last_error_ = network->errorText;
            }
            if (!result) last_error_ = "Error TTE-613: Invalid system_function_id in config, please reconfigure";
        }
        const int count = ini.ReadInteger(kRules, "rule_count", 0);
        int invalid = 0;
        if (manager) {
            manager->rules.clear();
            // A damaged count must not make the load read forever.
            const int bounded = count < 0 ? 0 : (count > 100000 ? 100000 : count);
            for (int i = 0; i < bounded; ++i) {
                const std::string text = ini.ReadString(kRules, "rule_" + std::to_string(i), "");
                if (text.empty()) continue;
                nmea_rule rule;
                if (RuleFromText(rule, text))
                    manager->rules.push_back(rule);
                else
                    ++invalid;
            }
        }
        if (onRulesLoaded) onRulesLoaded();
        if (invalid > 0 && log)
            log("Error TTE-607: " + std::to_string(invalid) + " invalid rules not loaded from config");
        return result;
    } catch (const std::exception& e) {
        last_error_ = "Error TTE-611: " + ExceptionClassName(e);
        return false;
    }
}

bool config_manager::Save(bool rulesOnly) {
    try {
        win::IniFile ini(FileName());
        if (!rulesOnly) {
            ini.WriteInteger(kMain, "first_output_port", output_port[0]);
            ini.WriteInteger(kMain, "max_log_lines", max_log_lines);
            ini.WriteBool(kMain, "allow_missing_g_tags", allow_missing_g_tags);
            ini.WriteBool(kMain, "allow_other_d_tags", allow_other_d_tags);
            ini.WriteBool(kMain, "locked", locked);
            ini.WriteBool(kMain, "ignore_trc_trd_syntax", ignore_trc_trd_syntax.load());
            ini.WriteBool(kMain, "ignore_xdr_syntax", ignore_xdr_syntax.load());
            for (int port = 60001; port <= 60016; ++port) {
                bool selected = false;
                for (int s = 0; s < 8; ++s) {
                    if (input_port[s] == port) {
                        selected = input_selected[s];
                        break;
                    }
                }
                ini.WriteBool(kInputs, std::to_string(port), selected);
            }
            for (int i = 0; i < kOutputCount; ++i) ini.WriteBool(kOutputs, HiSpeedKey(i), output_hi_speed[i]);
        }
        ini.EraseSection(kRules);
        const size_t count = manager ? manager->rules.size() : 0;
        ini.WriteInteger(kRules, "rule_count", static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            ini.WriteString(kRules, "rule_" + std::to_string(i), RuleToText(manager->rules[i]));
        if (!ini.UpdateFile()) {
            last_error_ = "Error TTE-609: Failed to write config file";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        last_error_ = "Error TTE-610: " + ExceptionClassName(e);
        return false;
    }
}

}  // namespace translator
