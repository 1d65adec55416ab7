#pragma once

// The translator's settings: OrdanTranslator.ini in the program folder, with
// the forwarding rules; addresses and the station identifier come from the
// network file (network_config). One object for the whole program.

#include <filesystem>
#include <functional>
#include <string>

#include "translator/nmea_rule.h"

namespace translator {

class nmea_manager;
class network_config;

// The first of the eight consecutive output ports as the settings window
// accepts it: all eight within 0..65535, none in 2000..3500 (reserved) or in
// 60000..60064 (the 450 network's ports).
bool FirstOutputPortAccepted(int port);

class config_manager {
public:
    static constexpr const char* kFileName = "OrdanTranslator.ini";

    explicit config_manager(std::filesystem::path folder);

    std::string system_function_id = "EI9999";
    std::string input_ip;
    std::string backup_input_ip;
    std::string output_ip;
    bool network_locked = false;
    int max_log_lines = 1024;
    int output_port[kOutputCount] = {12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008};
    bool output_enabled[kOutputCount] = {true, true, true, true, true, true, true, true};
    bool output_hi_speed[kOutputCount] = {};
    int input_port[8] = {60001, 60002, 60003, 60004, 60005, 60006, 60007, 60008};
    bool input_selected[8] = {true, true, true, true, true, true, true, true};
    bool allow_missing_g_tags = false;
    bool allow_other_d_tags = false;
    bool enable_self_tests = false;
    bool locked = false;
    // Kernel buffer of the live capture in megabytes (2..1024; read only);
    // 0 takes the capture's default.
    int capture_buffer_mb = 0;

    // Wiring: the rule list lives in the manager; the network file is read
    // through network_config; the owner recomputes enabled outputs and logs.
    nmea_manager* manager = nullptr;
    network_config* network = nullptr;
    std::function<void()> onRulesLoaded;
    std::function<void(const std::string&)> log;

    bool Load(bool rulesOnly);
    bool Save(bool rulesOnly);
    std::string GetLastError();
    std::filesystem::path FileName() const { return folder_ / kFileName; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::string last_error_;
};

}  // namespace translator
