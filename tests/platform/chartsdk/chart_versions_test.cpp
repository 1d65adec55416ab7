#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "platform/win/registry.h"
#include "support/temp_dir.h"

namespace {

TEST(SdkLevel, FromVersionText) {
    struct {
        const char* text;
        int32_t level;
    } cases[] = {{"1.5.4.12", 154}, {"1.5.0", 150}, {"1.6.0", 199},  {"", 0},
                 {"11.5.4", 154},   {"1.5.3", 153}, {"V1.5.2", 152}, {"1.5.1", 151}};
    for (const auto& c : cases) EXPECT_EQ(chartsdk::SdkLevelFromVersionText(c.text), c.level) << c.text;
}

TEST(KernelVersion, FromParts) {
    EXPECT_EQ(chartsdk::KernelVersionFromParts("5", "1"), 501);
    EXPECT_EQ(chartsdk::KernelVersionFromParts("", "3"), 403);
    EXPECT_EQ(chartsdk::KernelVersionFromParts("5", "x"), 502);
    EXPECT_EQ(chartsdk::KernelVersionFromParts("", ""), 402);
}

// Installer answers from a table.
class FakeProducts final : public chartsdk::KernelProductSource {
public:
    bool installed = true;
    std::map<std::string, std::string> properties;
    uint32_t EnumRelatedProducts(const char*, uint32_t index, char code[39]) override {
        if (!installed || index > 0) return chartsdk::kInstallerNoMoreItems;
        std::strcpy(code, "{11111111-2222-3333-4444-555555555555}");
        return 0;
    }
    uint32_t GetProductInfo(const char*, const char* property, char* buffer, uint32_t* length) override {
        auto it = properties.find(property);
        if (it == properties.end()) return chartsdk::kInstallerUnknownProperty;
        if (*length <= it->second.size()) {
            *length = static_cast<uint32_t>(it->second.size());
            return chartsdk::kInstallerMoreData;
        }
        std::strcpy(buffer, it->second.c_str());
        return 0;
    }
};

class Detection : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::ClearSDKConfig();
        chartsdk::ResetKernelVersions();
        converter = dir.path() / "s57_senc_converter";
        std::ofstream(converter) << "tool";
        env.programFileFolder = dir.path();
        env.products = &products;
    }
    void TearDown() override {
        sdk::ClearSDKConfig();
        chartsdk::ResetKernelVersions();
    }
    testsupport::TempDir dir;
    std::filesystem::path converter;
    FakeProducts products;
    chartsdk::DetectEnvironment env;
};

TEST_F(Detection, SdkAndKernelFound) {
    sdk::SetSDKConfigText("tools/s57_senc_converter", converter.string());
    sdk::SetSDKConfigText("global/version/sdk_version", "1.5.3.7");
    products.properties = {{"VersionMajor", "5"}, {"VersionMinor", "1"}, {"VersionString", "5.1.0.33"}};
    std::ofstream(dir.path() / "base_library_error.log") << "old";
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartSdkLevel, 153);
    EXPECT_EQ(ChartSdkVersionText, "1.5.3.7");
    EXPECT_EQ(ChartKernelVersion, 501);
    EXPECT_EQ(ChartKernelVersionText, "5.1.0.33");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "base_library_error.log"));
}

TEST_F(Detection, MissingConverterKeepsLevelZero) {
    sdk::SetSDKConfigText("global/version/sdk_version", "1.5.4");
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartSdkLevel, 0);
    EXPECT_EQ(ChartSdkVersionText, "");
    sdk::SetSDKConfigText("tools/s57_senc_converter", (dir.path() / "absent").string());
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartSdkLevel, 0);
}

TEST_F(Detection, NoKernelProduct) {
    products.installed = false;
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartKernelVersion, 402);
    EXPECT_EQ(ChartKernelVersionText, "Not yet retrieved");
    env.products = nullptr;
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartKernelVersion, 402);
}

TEST_F(Detection, PartialProperties) {
    products.properties = {{"VersionMinor", "3"}};
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartKernelVersion, 403);
    EXPECT_EQ(ChartKernelVersionText, "Not yet retrieved");
}

TEST_F(Detection, RegistryProductSource) {
    std::filesystem::path file = dir.path() / "Registry.ini";
    {
        win::Registry registry(file);
        registry.WriteString(win::Registry::Root::LocalMachine,
                             std::string("SOFTWARE\\Installer\\UpgradeCodes\\") + chartsdk::kKernelUpgradeCode,
                             "{AAAAAAAA-2222-3333-4444-555555555555}", "1");
        std::string key = "SOFTWARE\\Installer\\Products\\{AAAAAAAA-2222-3333-4444-555555555555}";
        registry.WriteString(win::Registry::Root::LocalMachine, key, "VersionMajor", "5");
        registry.WriteString(win::Registry::Root::LocalMachine, key, "VersionMinor", "2");
        registry.WriteString(win::Registry::Root::LocalMachine, key, "VersionString", "5.2.1");
    }
    chartsdk::RegistryProductSource source(file);
    env.products = &source;
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartKernelVersion, 502);
    EXPECT_EQ(ChartKernelVersionText, "5.2.1");
}

// The program folder seeded from the bundled defaults records the newest
// generation: kernel 5.2 and SDK 1.6.0, whose converter is the program file.
TEST_F(Detection, BundledDefaultsRecordKernel52AndSdk160) {
    const std::filesystem::path defaults = std::filesystem::path(PELVO_SOURCE_DIR) / "data" / "defaults";
    const std::filesystem::path program = dir.path() / "program";
    std::filesystem::create_directories(program);
    for (const char* file : {"Registry.ini", chartsdk::kSdkConfigFile})
        std::filesystem::copy_file(defaults / file, program / file);
    std::ofstream(dir.path() / "pelvo3") << "program";
    ASSERT_TRUE(chartsdk::LoadSdkConfiguration(program, dir.path()));
    chartsdk::RegistryProductSource source(program / "Registry.ini");
    env.products = &source;
    chartsdk::DetectKernelVersions(env);
    EXPECT_EQ(ChartKernelVersion, 502);
    EXPECT_EQ(ChartKernelVersionText, "5.2.0");
    EXPECT_EQ(ChartSdkLevel, 199);
    EXPECT_EQ(ChartSdkVersionText, "1.6.0");
    EXPECT_FALSE(chartsdk::LoadSdkConfiguration(dir.path() / "absent", dir.path()));
}

}  // namespace
