#include "shell/text/screenshot.h"

#include "support/temp_dir.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

using namespace shell::text;

TEST(SaveScreenshot, WritesJpegPicturesWithoutOverwriting) {
    testsupport::TempDir dir;
    const auto screens = dir.path() / "Screens";
    std::filesystem::create_directory(screens);
    std::string error;
    ASSERT_TRUE(SaveScreenshot(dir.path(), &error)) << error;
    ASSERT_TRUE(SaveScreenshot(dir.path(), &error)) << error;

    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(screens)) {
        ++pictures;
        EXPECT_EQ(entry.path().extension(), ".jpg");
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString(entry.path().string()), "JPG"));
        EXPECT_GT(image.width(), 0);
    }
    EXPECT_EQ(pictures, 2);
}
