#include "shell/text/screenshot.h"

#include "shell/text/ship_time.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace shell::text;

TEST(ScreenshotFilePath, NamedAfterTheClock) {
    testsupport::TempDir dir;
    double when = 0;
    ASSERT_TRUE(EncodeDateTime({2024, 3, 5, 7, 8, 9, 0}, when));
    EXPECT_EQ(ScreenshotFilePath(dir.path(), when), dir.path() / "240305070809.jpg");
}

TEST(ScreenshotFilePath, SecondShotInTheSameSecondDoesNotOverwrite) {
    testsupport::TempDir dir;
    double when = 0;
    ASSERT_TRUE(EncodeDateTime({2024, 3, 5, 7, 8, 9, 400}, when));
    dir.write("240305070809.jpg", "first");
    EXPECT_EQ(ScreenshotFilePath(dir.path(), when), dir.path() / "240305070809_2.jpg");
    dir.write("240305070809_2.jpg", "second");
    EXPECT_EQ(ScreenshotFilePath(dir.path(), when), dir.path() / "240305070809_3.jpg");
    EXPECT_EQ(testsupport::TempDir::read(dir.file("240305070809.jpg")), "first");
}

TEST(SaveScreenshot, ReportsMissingFolderOrScreen) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(SaveScreenshot(dir.path(), &error));  // no Screens folder
    EXPECT_FALSE(error.empty());

    std::filesystem::create_directory(dir.path() / "Screens");
    error.clear();
    EXPECT_FALSE(SaveScreenshot(dir.path(), &error));  // no GUI application here
    EXPECT_EQ(error, "Screen cannot be read");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "Screens"));
}
