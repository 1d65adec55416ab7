#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

using testsupport::TempDir;
using win::Registry;

TEST(Registry, ValuesPersistUnderCaseInsensitiveKeyPaths) {
    TempDir dir;
    const auto file = dir.file(Registry::kFileName);
    constexpr auto hklm = Registry::Root::LocalMachine;
    {
        Registry reg(file);
        EXPECT_TRUE(reg.WriteString(hklm, "SOFTWARE\\Z-Ivi\\CM93v3", "IHOGeoDatabasesPath", "/charts/"));
        EXPECT_TRUE(reg.WriteString(hklm, "\\SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "", "World"));
        EXPECT_TRUE(reg.WriteInteger(Registry::Root::CurrentUser, "Software/Kestra", "Count", 7));
    }
    Registry reg(file);
    EXPECT_EQ(reg.ReadString(hklm, "software\\z-ivi\\cm93v3", "ihogeodatabasespath"), "/charts/");
    EXPECT_EQ(reg.ReadString(hklm, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum\\", ""), "World");  // default value
    EXPECT_EQ(reg.ReadInteger(Registry::Root::CurrentUser, "Software\\Kestra", "count", 0), 7);
    EXPECT_EQ(reg.ReadInteger(hklm, "Software\\Kestra", "Count", -1), -1);  // other root
    EXPECT_EQ(reg.ReadString(hklm, "SOFTWARE\\None", "x", "def"), "def");
    EXPECT_EQ(reg.ValueNames(hklm, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum"), (std::vector<std::string>{""}));
}

TEST(Registry, SubKeysIncludeKeysThatOnlyHoldSubKeys) {
    TempDir dir;
    Registry reg(dir.file(Registry::kFileName));
    constexpr auto hklm = Registry::Root::LocalMachine;
    const std::string pres = "SOFTWARE\\Z-Ivi\\Topics\\{ABC}\\Pres";
    ASSERT_TRUE(reg.WriteString(hklm, pres + "\\S52", "Path", "/p"));
    ASSERT_TRUE(reg.WriteString(hklm, pres + "\\Z-IVI\\Deeper", "Name", "n"));
    ASSERT_TRUE(reg.WriteString(hklm, pres + "\\s52", "Name", "s"));
    ASSERT_TRUE(reg.WriteString(hklm, pres + "X", "Name", "not below"));
    EXPECT_EQ(reg.SubKeys(hklm, pres), (std::vector<std::string>{"S52", "Z-IVI"}));
    EXPECT_TRUE(reg.KeyExists(hklm, "software\\z-ivi\\topics"));
    EXPECT_FALSE(reg.KeyExists(hklm, "SOFTWARE\\Z-Iv"));

    EXPECT_TRUE(reg.DeleteKey(hklm, pres));
    EXPECT_FALSE(reg.KeyExists(hklm, pres));
    EXPECT_EQ(reg.ReadString(hklm, pres + "X", "Name"), "not below");
    EXPECT_FALSE(reg.WriteString(hklm, "A", "bad=name", "1"));
    EXPECT_FALSE(reg.WriteString(hklm, "A]", "n", "1"));
}
