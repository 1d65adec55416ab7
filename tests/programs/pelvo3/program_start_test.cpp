// Starts the real pelvo3 on prepared program folders and looks at what it
// leaves behind: the folder is seeded, damaged settings are set aside and
// replaced, and nothing is saved before the ship's MMSI is known.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "shell/settings_block.h"
#include "programs/pelvo3/pelvo3_process.h"
#include "support/temp_dir.h"

namespace {

// No file of the run may grow past `limit` bytes (a write beyond fails, as
// on a full disk; SIGXFSZ ignored, so the write returns an error); 0: no limit.
void LimitFileSizes(QProcess& process, rlim_t limit) {
    if (limit == 0) return;
    process.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    });
}

// The run's exit code and what it said on stderr.
int RunPelvo3(const std::filesystem::path& home, rlim_t fileLimit, QString* said) {
    QProcess process;
    process.setProcessEnvironment(testsupport::Pelvo3Environment(home, 200));
    LimitFileSizes(process, fileLimit);
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    if (!process.waitForFinished(60000)) {
        process.kill();
        return -1;
    }
    if (said) *said = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

int RunPelvo3(const std::filesystem::path& home) {
    QProcess process;
    process.setProcessEnvironment(testsupport::Pelvo3Environment(home, 200));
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

// Each save held back by the new block's MMSI says so in the log (the console).
TEST(Pelvo3Program, ASaveHeldBackForTheMmsiIsLogged) {
    testsupport::TempDir home;
    QProcess process;
    process.setProcessEnvironment(testsupport::Pelvo3Environment(home.path(), 200));
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(said.contains("settings not saved")) << said.toStdString();
    EXPECT_TRUE(said.contains("mmsi=")) << "how to set it";
    EXPECT_FALSE(std::filesystem::exists(home.file("dta4.res")));
}

TEST(Pelvo3Program, DamagedBlockIsSetAsideAndASoundOneWritten) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\r\nmmsi=257123450\r\nboat_length=120\r\n");
    const std::string damaged(5000, '\x5a');
    home.write("dta4.res", damaged);

    ASSERT_EQ(RunPelvo3(home.path()), 0);

    EXPECT_EQ(testsupport::TempDir::read(home.file("dta4.res.damaged")), damaged);
    shell::SettingsRecord record{};
    const auto report = shell::LoadSettingsFile(record, home.path());
    EXPECT_EQ(report.result, shell::SettingsLoadResult::Loaded);
    EXPECT_EQ(record.mmsi, 257123450);
    const auto ini = testsupport::TempDir::read(home.file("DIDidazo.ini"));
    EXPECT_NE(ini.find("mmsi=257123450"), std::string::npos);
}

// The exit on a full disk: no settings file can be written. The files of
// the run before stay whole, and the mariner and the log are told.
TEST(Pelvo3Program, TheExitOnAFullDiskTellsThatTheSettingsWereNotSaved) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    const std::string block = testsupport::TempDir::read(home.file("dta4.res"));
    const std::string ini = testsupport::TempDir::read(home.file("DIDidazo.ini"));
    ASSERT_GT(block.size(), 2048u);
    ASSERT_GT(ini.size(), 2048u);

    // No file of the run may grow past 2 kB.
    QString said;
    ASSERT_EQ(RunPelvo3(home.path(), 2048, &said), 0);
    // The block is written at every save; the main settings file only when
    // it changed (here it did not).
    EXPECT_TRUE(said.contains("pelvo3 notice: Settings: not saved: The settings could not be saved: dta4.res could "
                              "not be written in " +
                              QString::fromStdString(home.path().string())))
        << said.toStdString();
    EXPECT_TRUE(said.contains("the changes made since are lost")) << said.toStdString();
    EXPECT_EQ(said.count("Settings: not saved"), 1) << "told once";
    EXPECT_EQ(testsupport::TempDir::read(home.file("dta4.res")), block);
    EXPECT_EQ(testsupport::TempDir::read(home.file("DIDidazo.ini")), ini);
}

// A first start whose import fills the disk: the chart opens with the cells
// that are in, the mariner is told of the others, and the database stays
// marked as being loaded; the next start, with room, imports them.
TEST(Pelvo3Program, AFirstStartThatFillsTheDiskIsTakenUpByTheNextStart) {
    // The demo database's catalogue as a first start with room makes it.
    testsupport::TempDir measured;
    ASSERT_EQ(RunPelvo3(measured.path()), 0);
    const auto whole = std::filesystem::file_size(measured.file("Charts/Demo/catalogue.db"));

    testsupport::TempDir home;
    QString said;
    ASSERT_EQ(RunPelvo3(home.path(), whole * 6 / 10, &said), 0);
    EXPECT_TRUE(said.contains(QRegularExpression("pelvo3 notice: Charts: [0-9]+ of the [0-9]+ cell files of the "
                                                 "chart database Demo could not be stored in")))
        << said.toStdString();
    EXPECT_EQ(said.count("could not be stored"), 1) << "told once";
    EXPECT_FALSE(said.contains("could not be imported")) << said.toStdString();
    EXPECT_TRUE(std::filesystem::exists(home.file("Charts/Demo/ordan-updating.dat")));

    ASSERT_EQ(RunPelvo3(home.path(), 0, &said), 0);
    EXPECT_FALSE(said.contains("could not be stored")) << said.toStdString();
    EXPECT_FALSE(std::filesystem::exists(home.file("Charts/Demo/ordan-updating.dat")));
    EXPECT_EQ(testsupport::SortedNames(home.file("Charts/Demo/ENC")),
              testsupport::SortedNames(measured.file("Charts/Demo/ENC")));
    EXPECT_EQ(testsupport::SortedNames(home.file("Charts/Demo/ENC/AA5PELV1")),
              testsupport::SortedNames(measured.file("Charts/Demo/ENC/AA5PELV1")));
}

TEST(Pelvo3Program, SettingsSurviveTwoRuns) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    const auto first = testsupport::TempDir::read(home.file("dta4.res"));
    ASSERT_EQ(first.size(), 20032u);
    ASSERT_EQ(RunPelvo3(home.path()), 0);
    shell::SettingsRecord record{};
    EXPECT_EQ(shell::LoadSettingsFile(record, home.path()).result, shell::SettingsLoadResult::Loaded);
    EXPECT_EQ(record.mmsi, 257123450);
    EXPECT_FALSE(std::filesystem::exists(home.file("dta4.res.damaged")));
}

// While one instance runs, a second start ends at once, without a window,
// and says why.
TEST(Pelvo3Program, SecondInstanceEndsAtOnce) {
    testsupport::TempDir home;
    QProcess first;
    first.setProcessEnvironment(testsupport::Pelvo3Environment(home.path(), 60000));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(PELVO3_EXE, {"/NOSPLASH"});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance holds the lock once its socket answers; a loaded
    // machine may take a while to start it.
    for (int i = 0; i < 600 && !std::filesystem::exists(home.file("Kestra.socket")); ++i) QThread::msleep(50);
    ASSERT_TRUE(std::filesystem::exists(home.file("Kestra.socket")));

    QProcess second;
    second.setProcessEnvironment(testsupport::Pelvo3Environment(home.path(), 60000));
    second.start(PELVO3_EXE, {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second instance did not end";
    EXPECT_EQ(second.exitCode(), 0);
    // It says on the console why it stops.
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains("already running")) << said.toStdString();

    first.terminate();
    first.waitForFinished(20000);
}

// With a damaged settings block the program still reaches its window and
// ends cleanly, with the block set aside and its folders made.
TEST(Pelvo3Program, DamagedBlockStillReachesItsWindow) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    home.write("dta4.res", std::string(300, 'x'));
    QProcess process;
    process.setProcessEnvironment(testsupport::Pelvo3Environment(home.path(), 1500));
    process.start(PELVO3_EXE, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(home.file("dta4.res.damaged")));
    EXPECT_TRUE(std::filesystem::exists(home.file("dta4.res")));  // a sound block written at the end
    for (const char* folder : {"Log", "Temp", "Data", "Screens", "Replay", "Data_A"})
        EXPECT_TRUE(std::filesystem::is_directory(home.path() / folder)) << folder;
}

// Without a chart database and without the demo exchange set to make one,
// the program still starts, runs and ends cleanly, saving its settings.
TEST(Pelvo3Program, NoChartDatabaseStillReachesItsWindow) {
    testsupport::TempDir home;
    testsupport::TempDir noCharts;
    home.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    QProcess process;
    QProcessEnvironment env = testsupport::Pelvo3Environment(home.path(), 1500);
    env.insert("PELVO3_DEMO_ENC_ROOT", QString::fromStdString((noCharts.path() / "ENC_ROOT").string()));
    process.setProcessEnvironment(env);
    process.start(PELVO3_EXE, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Charts"));
    EXPECT_TRUE(std::filesystem::exists(home.file("dta4.res")));  // settings still saved at the end
}


// A restart acts on the stored list items as the mariner's choice did: the
// values that follow from them are set again, whatever the block held.
TEST(Pelvo3Program, RestoredListItemsSetTheirValuesOnTheNextStart) {
    testsupport::TempDir home;
    home.write("DIDidazo.ini",
               "[ShipData]\nmmsi=257123450\nais_active=3\n"
               "[MenuSetup]\nais_range=2\nais_lost=4\nais_track=12\nsafe_fwd=8\nboat_vector=9\n");
    shell::SettingsRecord stored{};
    shell::SetNewBlockValues(stored);
    stored.mmsi = 257123450;
    stored.aisRangeNm = 77;
    stored.aisLostTime = 77;
    stored.aisTrackDel = 77;
    stored.safeFwdValue = 7;
    stored.boatVectorMinutes = 77;
    ASSERT_TRUE(shell::WriteSettingsFile(stored, home.path()));

    ASSERT_EQ(testsupport::RunPelvo3(home.path(), 8000), 0);

    shell::SettingsRecord record{};
    ASSERT_EQ(shell::LoadSettingsFile(record, home.path()).result, shell::SettingsLoadResult::Loaded);
    EXPECT_EQ(record.aisRangeNm, 6);
    EXPECT_EQ(record.aisLostTime, 5);
    EXPECT_EQ(record.aisTrackDel, 5);
    EXPECT_EQ(record.safeFwdValue, 300);
    EXPECT_EQ(record.boatVectorMinutes, 18);
}

}  // namespace
