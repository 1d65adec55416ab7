#include "shell/network/network_file.h"

#include <gtest/gtest.h>

#include "platform/win/program_folder.h"
#include "support/temp_dir.h"

using namespace shell::network;

using testsupport::TempDir;

namespace {

NetworkSettings Previous() { return {"XX9999", "10.1.1.1", "10.2.2.2", "192.168.0.9", true}; }

}  // namespace

TEST(NetworkFile, IdentifierNeedsTwoCapitalsAndFourDigits) {
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {{"EI0001", true},  {"EI0001XY", true}, {"ZZ9999", true},  {"ei0001", false}, {"EI001", false},
                 {"Ei0001", false}, {"E10001", false},  {"EI00A1", false}, {"", false},       {"EI 0001", false}};
    for (const auto& c : cases) EXPECT_EQ(IsValidSystemFunctionId(c.id), c.valid) << c.id;
}

TEST(NetworkFile, ValidIdentifierTakesTheAddresses) {
    TempDir dir;
    const auto file = dir.write("Network.ini",
                                "[Network]\r\nsystem_function_id=EI0001XY\r\niec_ip=172.16.1.5\r\n"
                                "backup_iec_ip=172.17.1.5\r\nkestra_ip=172.31.3.7\r\nlocked=1\r\n"
                                "[RTZ]\r\nrtz_transfer_enabled=0\r\n");
    NetworkSettings s = Previous();
    std::string local = "unchanged";
    EXPECT_TRUE(ReadNetworkFile(file, s, &local));
    EXPECT_EQ(s.systemFunctionId, "EI0001XY");  // accepted whole
    EXPECT_EQ(s.iecIp, "172.16.1.5");
    EXPECT_EQ(s.backupIecIp, "172.17.1.5");
    EXPECT_EQ(s.kestraIp, "172.31.3.7");
    EXPECT_FALSE(s.rtzTransferEnabled);
    EXPECT_EQ(local, "172.31.3.7");
}

TEST(NetworkFile, MissingKeysKeepTheCurrentValues) {
    TempDir dir;
    NetworkSettings s;  // start-up values: empty texts
    std::string local = "10.0.0.1";
    EXPECT_TRUE(ReadNetworkFile(dir.write("Network.ini",
                                          "[Network]\nsystem_function_id=EI0001\n"
                                          "iec_ip=172.16.1.5\n"),
                                s, &local));
    EXPECT_EQ(s.systemFunctionId, "EI0001");
    EXPECT_EQ(s.iecIp, "172.16.1.5");
    EXPECT_EQ(s.kestraIp, "");
    EXPECT_EQ(local, "10.0.0.1");  // no kestra_ip: the local address is left alone

    NetworkSettings p = Previous();
    EXPECT_TRUE(ReadNetworkFile(dir.file("Network.ini"), p));
    EXPECT_EQ(p.backupIecIp, "10.2.2.2");
    EXPECT_TRUE(p.rtzTransferEnabled);
}

TEST(NetworkFile, InvalidIdentifierClearsAllFourTexts) {
    for (const char* id : {"ei0001", "EI001", ""}) {
        TempDir dir;
        NetworkSettings s = Previous();
        s.rtzTransferEnabled = false;
        std::string local = "10.0.0.1";
        EXPECT_FALSE(ReadNetworkFile(dir.write("Network.ini", std::string("[Network]\nsystem_function_id=") + id +
                                                                  "\niec_ip=172.16.1.5\nkestra_ip=1.2.3.4\n"
                                                                  "[RTZ]\nrtz_transfer_enabled=1\n"),
                                     s, &local))
            << id;
        EXPECT_EQ(s.systemFunctionId + s.iecIp + s.backupIecIp + s.kestraIp, "") << id;
        EXPECT_TRUE(s.rtzTransferEnabled) << id;  // still taken from the file
        EXPECT_EQ(local, "10.0.0.1") << id;
    }
}

TEST(NetworkFile, MissingFileClearsTheTextsAndKeepsRouteExchange) {
    TempDir dir;
    for (bool rtz : {false, true}) {
        NetworkSettings s = Previous();
        s.rtzTransferEnabled = rtz;
        EXPECT_FALSE(ReadNetworkFile(dir.file("Network.ini"), s));
        EXPECT_EQ(s.systemFunctionId + s.iecIp + s.backupIecIp + s.kestraIp, "");
        EXPECT_EQ(s.rtzTransferEnabled, rtz);
    }
}

TEST(NetworkFile, StartUpFormFillsTheProgramWideValuesFromTheProgramFolder) {
    TempDir dir;
    dir.write("Network.ini",
              "[Network]\nsystem_function_id=EI0042\niec_ip=172.16.1.5\n"
              "kestra_ip=172.31.3.7\n[RTZ]\nrtz_transfer_enabled=1\n");
    win::SetProgramFolder(dir.path());
    std::string local;
    shell::Net_cfg_typ record;
    ReadNetworkFile([&](const std::string& a) { local = a; }, &record);
    win::SetProgramFolder({});
    EXPECT_EQ(systemFunctionId, "EI0042");
    EXPECT_EQ(iecIp, "172.16.1.5");
    EXPECT_EQ(kestraIp, "172.31.3.7");
    EXPECT_TRUE(rtzTransferEnabled);
    EXPECT_EQ(local, "172.31.3.7");
    EXPECT_EQ(record.systemFunctionId, "EI0042");
    EXPECT_EQ(record.iecIp, "172.16.1.5");
    StoreNetworkSettings({});
}
