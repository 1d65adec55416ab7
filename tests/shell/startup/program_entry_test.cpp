// The entry's early decisions: the splash option, the frame look read before
// any window, and what an exception during the start leaves behind.
#include <gtest/gtest.h>

#include "shell/startup/program_entry.h"
#include "support/temp_dir.h"

namespace {

TEST(ProgramEntry, NoSplashOptionInAnyLetterCase) {
    EXPECT_TRUE(startup::HasNoSplashOption({"pelvo3", "/nosplash"}));
    EXPECT_TRUE(startup::HasNoSplashOption({"pelvo3", "x/NoSplash"}));
    EXPECT_FALSE(startup::HasNoSplashOption({"pelvo3", "-nosplash"}));
    EXPECT_FALSE(startup::HasNoSplashOption({}));
}

TEST(ProgramEntry, FrameLookFromTheOptionsSection) {
    testsupport::TempDir dir;
    EXPECT_FALSE(startup::ReadFrameLook(dir.file("DIDidazo.ini")));  // no file
    EXPECT_TRUE(startup::ReadFrameLook(dir.write("on.ini", "[Options]\r\nwin95_look_enabled=1\r\n")));
    EXPECT_FALSE(startup::ReadFrameLook(dir.write("bad.ini", "[Options]\r\nwin95_look_enabled=yes\r\n")));
}

// The block that was being applied is set aside for a maintainer, never
// deleted; any other failure leaves it alone.
TEST(ProgramEntry, FailureWhileApplyingSettingsSetsTheBlockAside) {
    testsupport::TempDir dir;
    dir.write("dta4.res", "block");

    const auto other = startup::HandleEntryFailure(-1, "bad alloc", dir.path());
    EXPECT_EQ(other.text, "bad alloc");
    EXPECT_TRUE(other.blockSetAside.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.file("dta4.res")));

    const auto applying = startup::HandleEntryFailure(startup::kApplyingSettingsMarker, "range", dir.path());
    EXPECT_EQ(applying.caption, "Corrupted setup parameters");
    EXPECT_EQ(applying.text, "Loading defaut. RESTART Kestra !");
    EXPECT_EQ(applying.blockSetAside, dir.file("dta4.res.damaged"));
    EXPECT_EQ(testsupport::TempDir::read(dir.file("dta4.res.damaged")), "block");
    EXPECT_FALSE(std::filesystem::exists(dir.file("dta4.res")));
}

}  // namespace
