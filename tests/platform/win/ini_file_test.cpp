#include "platform/win/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "tests/platform/win/file_size_limit.h"

using testsupport::TempDir;
using win::IniFile;

TEST(IniFile, RoundTripsEveryTypeThroughTheDisk) {
    TempDir dir;
    const auto file = dir.file("a.ini");
    {
        IniFile ini(file);
        EXPECT_FALSE(ini.existed());
        ini.WriteString("Setup", "name", "Kestra \xE9\xE8 ship");  // code page 1252 bytes
        ini.WriteInteger("Setup", "mmsi", -211234567);
        ini.WriteBool("Setup", "on", true);
        ini.WriteBool("Setup", "off", false);
        ini.WriteFloat("Options", "draught", 7.35);
        ini.WriteFloat("Options", "tiny", 1e-7);
        ASSERT_TRUE(ini.UpdateFile());
    }
    IniFile ini(file);
    EXPECT_TRUE(ini.existed());
    EXPECT_EQ(ini.ReadString("Setup", "name", ""), "Kestra \xE9\xE8 ship");
    EXPECT_EQ(ini.ReadInteger("Setup", "mmsi", 0), -211234567);
    EXPECT_TRUE(ini.ReadBool("Setup", "on", false));
    EXPECT_FALSE(ini.ReadBool("Setup", "off", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Options", "draught", 0), 7.35);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Options", "tiny", 0), 1e-7);
    EXPECT_EQ(TempDir::read(file),
              "[Setup]\r\nname=Kestra \xE9\xE8 ship\r\nmmsi=-211234567\r\non=1\r\noff=0\r\n\r\n"
              "[Options]\r\ndraught=7.35\r\ntiny=1e-07\r\n");
}

TEST(IniFile, SectionsAndKeysMatchWithoutRegardToCase) {
    TempDir dir;
    IniFile ini(dir.write("a.ini", "[Network]\nSystem_Function_ID = EI0001 \n[\xC9t\xE9]\nK=1\n"));
    EXPECT_EQ(ini.ReadString("NETWORK", "system_function_id", "x"), "EI0001");
    EXPECT_EQ(ini.ReadInteger("\xE9T\xC9", "k", 0), 1);  // accented letters fold too
    EXPECT_TRUE(ini.SectionExists("network"));
    EXPECT_TRUE(ini.ValueExists("network", "SYSTEM_function_id"));
    // A write to another spelling changes the existing key, keeping its spelling.
    ini.WriteString("network", "SYSTEM_FUNCTION_ID", "EI0002");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TempDir::read(dir.file("a.ini")), "[Network]\nSystem_Function_ID=EI0002\n[\xC9t\xE9]\nK=1\n");
}

TEST(IniFile, MissingKeysAndBadNumbersGiveTheDefault) {
    TempDir dir;
    IniFile ini(dir.write("a.ini",
                          "[S]\nempty=\ntext=abc\nhex=0x80000005\nbig=99999999999\nhalf=12abc\n"
                          "comma=3,5\ninf=inf\nneg=-0x10\nspace=  7  \n"));
    EXPECT_EQ(ini.ReadString("S", "none", "def"), "def");
    EXPECT_EQ(ini.ReadString("None", "empty", "def"), "def");
    EXPECT_EQ(ini.ReadString("S", "empty", "def"), "");  // present but empty is empty
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"text", -1},  {"hex", static_cast<int>(0x80000005u)},
                 {"big", -1},   {"half", -1},
                 {"empty", -1}, {"neg", -16},
                 {"space", 7},  {"none", -1}};
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("S", c.key, -1), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("S", "hex", false));  // any non-zero integer is true
    EXPECT_TRUE(ini.ReadBool("S", "text", true));  // not a number: the default
    EXPECT_FALSE(ini.ReadBool("S", "text", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "comma", 0), 3.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "inf", -2), -2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "text", -2), -2);
}

TEST(IniFile, GarbageLinesAreKeptAndHarmNoOtherKey) {
    TempDir dir;
    static const char raw[] =
        "orphan=1\r\n; comment\r\n[Broken\r\n[A]\r\nno equals sign\r\n=nokey\r\nk1=v1\r\n"
        "\x01\xFF\xFE junk \x00 bytes\r\n[]\r\n[B]\r\nk2 = v2\r\nk1=shadow\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    IniFile ini(dir.write("a.ini", bytes));
    EXPECT_EQ(ini.ReadString("A", "k1", ""), "v1");
    EXPECT_EQ(ini.ReadString("B", "k2", ""), "v2");
    EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");  // keys above every section are not read
    EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"k1"}));
    ini.WriteString("B", "k3", "v3");
    ASSERT_TRUE(ini.UpdateFile());
    const std::string after = TempDir::read(dir.file("a.ini"));
    EXPECT_EQ(after, bytes + "k3=v3\r\n");  // every unknown line kept byte for byte
}

TEST(IniFile, AcceptsEveryLineBreakAndKeepsTheFilesOwn) {
    const struct {
        const char* name;
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"lf", "[A]\nk=1\n", "[A]\nk=1\nj=2\n"},
        {"crlf", "[A]\r\nk=1\r\n", "[A]\r\nk=1\r\nj=2\r\n"},
        {"no final break", "[A]\r\nk=1", "[A]\r\nk=1\r\nj=2\r\n"},
        {"cr only", "[A]\rk=1\r", "[A]\rk=1\rj=2\r"},
        {"mixed", "[A]\rk=1\r\n", "[A]\r\nk=1\r\nj=2\r\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.write(std::string(c.name) + ".ini", c.text);
        IniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
        ini.WriteInteger("A", "j", 2);
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(TempDir::read(file), c.rewritten);
    }
}

TEST(IniFile, NewKeysJoinTheirSectionBeforeTheBlankSeparator) {
    TempDir dir;
    IniFile ini(dir.write("a.ini", "[A]\nk=1\n\n[B]\nx=1\n"));
    ini.WriteString("A", "j", "2");
    ini.WriteString("C", "z", "3");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TempDir::read(dir.file("a.ini")), "[A]\nk=1\nj=2\n\n[B]\nx=1\n\n[C]\nz=3\n");
}

TEST(IniFile, ValuesWithLineBreaksCannotInjectKeysAndBadNamesAreRefused) {
    TempDir dir;
    const auto file = dir.file("a.ini");
    {
        IniFile ini(file);
        ini.WriteString("A", "k", "x\r\n[Evil]\r\nadmin=1");
        ini.WriteString("A", "a=b", "1");
        ini.WriteString("A]", "c", "1");
        ini.WriteString("A", "", "1");
        ASSERT_TRUE(ini.UpdateFile());
    }
    IniFile ini(file);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"k"}));
    EXPECT_FALSE(ini.SectionExists("Evil"));
}

TEST(IniFile, ListsSectionsKeysAndValuesInFileOrder) {
    TempDir dir;
    IniFile ini(dir.write("a.ini", "[Zeta]\nb=2\na=1\nB=3\n[alpha]\nx=9\n[ZETA]\nc=4\n"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeta", "alpha"}));
    EXPECT_EQ(ini.ReadSection("zeta"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(ini.ReadSectionValues("zeta"), (std::vector<std::string>{"b=2", "a=1", "c=4"}));
    EXPECT_TRUE(ini.ReadSection("none").empty());

    ini.DeleteKey("ZETA", "A");
    ini.EraseSection("Alpha");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TempDir::read(dir.file("a.ini")), "[Zeta]\nb=2\nB=3\n[ZETA]\nc=4\n");
}

TEST(IniFile, NothingChangedMeansNothingWritten) {
    TempDir dir;
    IniFile ini(dir.file("none.ini"));
    EXPECT_EQ(ini.ReadString("A", "k", "d"), "d");
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini")));
}

TEST(IniFile, FailedWriteReportsFalseAndLeavesTheOldFile) {
    TempDir dir;
    const std::string old = "[A]\nk=old\n";
    const auto file = dir.write("a.ini", old);

    // A full disk: the file size limit makes the write fail even for root.
    testsupport::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    bool written = true;
    {
        IniFile ini(file);
        ini.WriteString("A", "k", std::string(200, 'x'));
        written = ini.UpdateFile();
        limit.Lift();
        ini.DeleteKey("A", "k");  // so the destructor does not write it after all
        ini.WriteString("A", "k", "old");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(TempDir::read(file), old);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "temporary file left behind";
}

TEST(IniFile, ReadOnlyFolderReportsFalseAndLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const auto sub = dir.path() / "ro";
    std::filesystem::create_directory(sub);
    const std::string old = "[A]\nk=old\n";
    const auto file = dir.write("ro/a.ini", old);
    chmod(sub.c_str(), 0555);
    bool written = true;
    {
        IniFile ini(file);
        ini.WriteString("A", "k", "new");
        written = ini.UpdateFile();
    }
    chmod(sub.c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(TempDir::read(file), old);
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
    TempDir dir;
    // A folder in place of the file: present, but not readable as a file.
    std::filesystem::create_directory(dir.file("a.ini"));
    IniFile ini(dir.file("a.ini"));
    EXPECT_FALSE(ini.existed());
    ini.WriteString("A", "k", "1");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a.ini")));
}

TEST(IniFile, RewriteKeepsThePermissionsOfTheFile) {
    TempDir dir;
    const auto file = dir.write("a.ini", "[A]\nk=1\n");
    chmod(file.c_str(), 0640);
    IniFile ini(file);
    ini.WriteString("A", "k", "2");
    ASSERT_TRUE(ini.UpdateFile());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
