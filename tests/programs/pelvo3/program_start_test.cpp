// Starts the real pelvo3 on prepared program folders and looks at what it
// leaves behind: the folder is seeded, damaged settings are set aside and
// replaced, and nothing is saved before the ship's MMSI is known.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "shell/settings_block.h"
#include "support/temp_dir.h"

namespace {

int RunPelvo3(const std::filesystem::path& home) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PELVO3_HOME", QString::fromStdString(home.string()));
    env.insert("PELVO3_RUNTIME_DIR", QString::fromStdString(home.string()));
    env.insert("PELVO3_EXIT_AFTER_MS", "200");
    process.setProcessEnvironment(env);
    process.start(PELVO3_EXE, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

TEST(Pelvo3Program, FreshFolderIsSeededAndNothingIsSavedWithoutMmsi) {
    testsupport::TempDir home;
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    EXPECT_TRUE(std::filesystem::exists(home.file("DIDidazo.ini")));
    EXPECT_TRUE(std::filesystem::exists(home.path() / "Color" / "Monitor.cfg"));
    EXPECT_FALSE(std::filesystem::exists(home.file("dta4.res")));
}

TEST(Pelvo3Program, DamagedBlockIsSetAsideAndASoundOneWritten) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\r\nmmsi=257123450\r\nboat_length=120\r\n");
    const std::string damaged(5000, '\x5a');
    home.write("dta4.res", damaged);

    ASSERT_EQ(RunPelvo3(home.path()), 0);

    EXPECT_EQ(testsupport::TempDir::read(home.file("dta4.res.damaged")), damaged);
    SettingsRecord record{};
    const auto report = LoadSettingsFile(record, home.path());
    EXPECT_EQ(report.result, SettingsLoadResult::Loaded);
    EXPECT_EQ(record.mmsi, 257123450);
    const auto ini = testsupport::TempDir::read(home.file("DIDidazo.ini"));
    EXPECT_NE(ini.find("mmsi=257123450"), std::string::npos);
}

TEST(Pelvo3Program, SettingsSurviveTwoRuns) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    const auto first = testsupport::TempDir::read(home.file("dta4.res"));
    ASSERT_EQ(first.size(), 20032u);
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    SettingsRecord record{};
    EXPECT_EQ(LoadSettingsFile(record, home.path()).result, SettingsLoadResult::Loaded);
    EXPECT_EQ(record.mmsi, 257123450);
    EXPECT_FALSE(std::filesystem::exists(home.file("dta4.res.damaged")));
}

}  // namespace
