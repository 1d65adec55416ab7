#include <gtest/gtest.h>

#include "platform/win/ini_file.h"
#include "support/temp_dir.h"
#include "translator/config_manager.h"
#include "translator/network_config.h"
#include "translator/nmea_manager.h"
#include "translator_lines.h"

using namespace translator;

namespace {

struct Settings : ::testing::Test {
    Settings() : settings(dir.path()), network(dir.path(), &settings) {
        settings.manager = &manager;
        settings.network = &network;
        settings.log = [this](const std::string& t) { logged.push_back(t); };
    }
    testsupport::TempDir dir;
    nmea_manager manager;
    config_manager settings;
    network_config network;
    std::vector<std::string> logged;
};

TEST_F(Settings, DefaultsWrittenAndReadBack) {
    ASSERT_TRUE(settings.Save(false));
    win::IniFile ini(settings.FileName());
    EXPECT_EQ(ini.ReadInteger("OrdanTranslator", "first_output_port", 0), 12001);
    EXPECT_EQ(ini.ReadInteger("OrdanTranslator", "max_log_lines", 0), 1024);
    EXPECT_TRUE(ini.ReadBool("TTInput", "60008", false));
    EXPECT_FALSE(ini.ReadBool("TTInput", "60009", true));
    EXPECT_EQ(ini.ReadInteger("Rules", "rule_count", -1), 0);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"OrdanTranslator", "TTInput", "TTOutput", "Rules"}));

    // Without Network.ini the identifier check fails: TTE-613.
    EXPECT_FALSE(settings.Load(false));
    EXPECT_EQ(settings.GetLastError(), "Error TTE-613: Invalid system_function_id in config, please reconfigure");
    EXPECT_EQ(settings.GetLastError(), "") << "fetching empties it";
}

TEST_F(Settings, LoadReadsPortsRulesAndCountsInvalidRules) {
    dir.write("OrdanTranslator.ini",
              "[OrdanTranslator]\r\nsystem_function_id=EI0001\r\ninput_ip=127.0.0.1\r\noutput_ip=127.0.0.2\r\n"
              "first_output_port=13000\r\n[TTInput]\r\n60002=1\r\n60004=1\r\n60005=1\r\n60006=1\r\n60007=1\r\n"
              "60009=1\r\n60010=1\r\n60011=1\r\n60016=1\r\n[TTOutput]\r\noutput_3_hi_speed=1\r\n"
              "[Rules]\r\nrule_count=4\r\nrule_0=" +
                  net450test::Sentence("$PODNNRL,NAVD,,,GP,GGA,3") +
                  "\r\nrule_1=$PODNNRL,bad*00\r\nrule_3=" + net450test::Sentence("$PODNNRL,,,,,,1") + "\r\n");
    EXPECT_TRUE(settings.Load(false));
    EXPECT_EQ(settings.input_ip, "127.0.0.1");
    EXPECT_EQ(settings.backup_input_ip, "127.0.0.1") << "backup defaults to the input address";
    EXPECT_EQ(settings.output_port[7], 13007);
    EXPECT_TRUE(settings.output_hi_speed[2]);
    EXPECT_EQ(settings.input_port[7], 60011) << "only the eight lowest selected ports";
    EXPECT_TRUE(settings.input_selected[7]);
    ASSERT_EQ(manager.rules.size(), 2u);
    EXPECT_EQ(manager.rules[0].output, 2);
    EXPECT_EQ(logged, (std::vector<std::string>{"Error TTE-607: 1 invalid rules not loaded from config"}));

    // A rules-only save keeps everything else.
    manager.rules.pop_back();
    ASSERT_TRUE(settings.Save(true));
    win::IniFile ini(settings.FileName());
    EXPECT_EQ(ini.ReadString("OrdanTranslator", "input_ip", ""), "127.0.0.1");
    EXPECT_EQ(ini.ReadInteger("Rules", "rule_count", 0), 1);
    EXPECT_FALSE(ini.ValueExists("Rules", "rule_3"));
}

TEST_F(Settings, NetworkFileWinsAndValidatesItsIdentifier) {
    dir.write("OrdanTranslator.ini", "[OrdanTranslator]\r\nsystem_function_id=EI0001\r\ninput_ip=10.0.0.1\r\n");
    dir.write("Network.ini",
              "[Network]\r\nsystem_function_id=EC0042\r\niec_ip=127.0.0.1\r\nkestra_ip=127.0.0.3\r\nlocked=1\r\n");
    EXPECT_TRUE(settings.Load(false));
    EXPECT_EQ(settings.system_function_id, "EC0042");
    EXPECT_EQ(settings.input_ip, "127.0.0.1");
    EXPECT_EQ(settings.backup_input_ip, "127.0.0.1");
    EXPECT_EQ(settings.output_ip, "127.0.0.3");
    EXPECT_TRUE(settings.network_locked);

    dir.write("Network.ini", "[Network]\r\nsystem_function_id=X\r\nlocked=1\r\n");
    EXPECT_FALSE(network.LoadNetworkFile());
    EXPECT_EQ(network.errorText, "Error NCF-613: Invalid system_function_id in network config, please reconfigure");
    EXPECT_FALSE(network.locked) << "a bad identifier drops the lock";
    EXPECT_EQ(settings.system_function_id, "EC0042") << "the old identifier stays";

    network.system_function_id = "EI0007";
    network.kestra_ip = "127.0.0.9";
    ASSERT_TRUE(network.SaveNetworkFile());
    ASSERT_TRUE(network.LoadNetworkFile());
    EXPECT_EQ(settings.output_ip, "127.0.0.9");
}

// The eight output ports stay within 0..65535 and out of 2000..3500 and
// 60000..60064.
TEST(OutputPorts, FirstPortEdges) {
    const struct {
        int port;
        bool accepted;
    } cases[] = {{-1, false},    {0, true},     {1992, true},  {1993, false},  {3500, false},
                 {3501, true},   {12001, true}, {59992, true}, {59993, false}, {60000, false},
                 {60064, false}, {60065, true}, {65528, true}, {65529, false}};
    for (const auto& c : cases) EXPECT_EQ(FirstOutputPortAccepted(c.port), c.accepted) << c.port;
}

TEST(NetworkChecks, Addresses) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},   {" 10.1.2.3 ", true}, {"0.0.0.0", true},    {"255.255.255.255", true},
        {"256.0.0.1", false},  {"1.2.3", false},     {"1.2.3.4.5", false}, {"1..2.3", false},
        {"a.b.c.d", false},    {"", false},          {"1.2.3.-4", false},  {"001.002.003.004 ", true},
        {"0001.2.3.4", false}, {"1.2.3.4.", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(network_config::IsValidIpAddress(text), valid) << text;
}

TEST(NetworkChecks, IdentifiersAndAddressCombinations) {
    struct Case {
        const char* sfi;
        const char* iec;
        const char* backup;
        const char* kestra;
        bool valid;
        bool lock;
    };
    const Case cases[] = {
        {"EI0001", "10.0.0.1", "", "10.0.1.1", true, true},
        {"EC0001", "10.0.0.1", "10.0.0.2", "10.0.1.1", true, true},
        {"GP0001", "10.0.0.1", "", "10.0.1.1", false, false},
        {"EI9999", "10.0.0.1", "", "10.0.1.1", true, false},
        {"EI00001", "10.0.0.1", "", "10.0.1.1", false, false},
        {"EI0001", "10.0.0.1", "", "", false, false},
        {"EI0001", "0.0.0.0", "", "0.0.0.0", true, true},
        {"EI0001", "10.0.0.1", "", "10.0.0.1", false, false},
        {"EI0001", "10.0.0.1", "10.0.0.1", "10.0.1.1", false, false},
        {"EI0001", "10.0.0.1", "10.0.1.1", "10.0.1.1", false, false},
        {"EI0001", "", "", "10.0.1.1", true, true},
        {"EI0001", "300.0.0.1", "", "10.0.1.1", false, false},
    };
    for (const Case& c : cases) {
        const network_check k = network_config::Validate(c.sfi, c.iec, c.backup, c.kestra, true, false);
        EXPECT_EQ(k.valid, c.valid) << c.sfi << " " << c.iec << " " << c.backup << " " << c.kestra;
        EXPECT_EQ(k.lockEnabled, c.lock) << c.sfi;
        EXPECT_EQ(k.saveEnabled, c.valid);
    }
    EXPECT_FALSE(network_config::Validate("EI0001", "10.0.0.1", "", "10.0.1.1", true, true).saveEnabled);
    EXPECT_FALSE(network_config::Validate("EI0001", "10.0.0.1", "", "10.0.1.1", false, false).saveEnabled);
}

}  // namespace
