#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "support/temp_dir.h"

using testsupport::TempDir;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(ProgramFolder, EnvironmentVariableWinsOverTheHomeFolder) {
    ScopedEnv home("HOME", "/home/mariner");
    {
        ScopedEnv env("PELVO3_HOME", "/srv/pelvo3");
        EXPECT_EQ(win::ResolveProgramFolder("pelvo3", "PELVO3_HOME"), "/srv/pelvo3");
    }
    ScopedEnv empty("ORDANTRANSLATOR_HOME", "");
    EXPECT_EQ(win::ResolveProgramFolder(win::kTranslatorFolder.programName, win::kTranslatorFolder.envVar),
              "/home/mariner/.local/share/OrdanTranslator");
}

TEST(ProgramFolder, SeedingCopiesOnlyMissingFiles) {
    TempDir dir;
    const auto defaults = dir.path() / "defaults";
    dir.write("defaults/Network.ini", "[Network]\n");
    dir.write("defaults/DIDidazo.ini", "default settings");
    dir.write("defaults/Color/Monitor.cfg", "monitor");
    dir.write("home/DIDidazo.ini", "the mariner's settings");
    const auto leftOver = dir.write("home/.replace-a1b2c3", "what a killed save left");
    std::filesystem::last_write_time(leftOver, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    ScopedEnv env("PELVO3_HOME", (dir.path() / "home").c_str());
    const auto folder = win::PrepareProgramFolder("pelvo3", "PELVO3_HOME", defaults);
    ASSERT_EQ(folder, dir.path() / "home");
    EXPECT_EQ(TempDir::read(folder / "DIDidazo.ini"), "the mariner's settings");
    EXPECT_EQ(TempDir::read(folder / "Network.ini"), "[Network]\n");
    EXPECT_EQ(TempDir::read(folder / "Color" / "Monitor.cfg"), "monitor");
    EXPECT_FALSE(std::filesystem::exists(leftOver));

    // A fresh folder without any defaults is still made.
    EXPECT_TRUE(win::SeedProgramFolder(dir.path() / "fresh" / "deep", dir.path() / "nothing"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fresh" / "deep"));
}

TEST(ProgramFolder, WindowsStylePathsMapIntoTheFolder) {
    const std::filesystem::path f = "/data/pelvo3";
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\Color\\Monitor.cfg", "/data/pelvo3/Color/Monitor.cfg"},
        {"Log\\x.txt", "/data/pelvo3/Log/x.txt"},
        {"Network.ini", "/data/pelvo3/Network.ini"},
        {"Data_A\\\\id", "/data/pelvo3/Data_A/id"},
        {"", "/data/pelvo3"},
        {"/tmp/abs.rtz", "/tmp/abs.rtz"},
    };
    for (const auto& c : cases) EXPECT_EQ(win::ProgramPath(f, c.in), c.out) << c.in;

    win::SetProgramFolder(f);
    EXPECT_EQ(win::ProgramPath("Screens\\a.jpg"), "/data/pelvo3/Screens/a.jpg");
    win::SetProgramFolder({});
}

TEST(ProgramFolder, DefaultsAreFoundBesideTheBuildTree) {
    TempDir dir;
    dir.write("data/defaults/x", "");
    EXPECT_EQ(win::FindDefaultsFolder(dir.path() / "build" / "bin" / "pelvo3", "pelvo3"),
              dir.path() / "data" / "defaults");
    EXPECT_TRUE(win::FindDefaultsFolder(dir.path() / "bin" / "pelvo3", "pelvo3").empty());
}
