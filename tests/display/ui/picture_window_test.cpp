#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "display/picture_size.h"
#include "display/ui/picture_window.h"
#include "support/temp_dir.h"

using namespace display;

TEST(PictureSize, AspectAndZoomLimits) {
    EXPECT_EQ(PictureSizeFor(800, 600).width, 679);  // 800 / 600 * 500 + 12 = 678.67
    EXPECT_EQ(PictureSizeFor(800, 600).height, 537);
    EXPECT_EQ(PictureSizeFor(800, 0).width, 512);  // no height: square
    EXPECT_EQ(PictureZoomIn({600, 900}, 588, 863).height, 1073);
    EXPECT_EQ(PictureZoomIn({600, 901}, 588, 864).height, 901);
    EXPECT_EQ(PictureZoomOut({300, 200}, 288, 163).height, 173);
    EXPECT_EQ(PictureZoomOut({300, 199}, 288, 162).height, 199);
}

TEST(PictureWindow, ShowsAPictureAndReportsAnUnreadableOne) {
    testsupport::TempDir dir;
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QPainter p(&picture);
    p.fillRect(100, 100, 300, 200, Qt::yellow);
    p.end();
    const QString file = QString::fromStdString(dir.file("buoy.png").string());
    ASSERT_TRUE(picture.save(file));
    ui::TObjPic window;
    std::string error;
    ASSERT_TRUE(window.LoadPicture(file.toStdString(), true, &error)) << error;
    window.show();
    EXPECT_EQ(window.width(), 679);
    EXPECT_FALSE(window.RemoveButton()->isHidden());
    const int before = window.height();
    window.ZoomOut();
    EXPECT_LT(window.height(), before);

    const auto broken = dir.write("broken.jpg", "this is no picture");
    EXPECT_FALSE(window.LoadPicture(broken.string(), false, &error));
    EXPECT_EQ(error, "Missing or invalid picture file!");
    EXPECT_FALSE(window.LoadPicture(dir.file("missing.png").string(), false, &error));
    EXPECT_FALSE(window.RemoveButton()->isHidden()) << "the shown picture stays";
    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(window.grab().save(PELVO_UI_PNG_DIR "/picture.png"));
}

TEST(PictureWindow, RemovingTheLinkAsksFirstAndScreenshotsHaveNone) {
    testsupport::TempDir dir;
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const auto file = dir.file("20261213_210000.jpg");
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "JPG"));
    ui::TObjPic window;
    std::string error;
    ASSERT_TRUE(window.LoadPicture(file.string(), true, &error, "20261213_210000.jpg")) << error;
    EXPECT_EQ(window.windowTitle(), "20261213_210000.jpg");
    window.show();
    int removed = 0;
    bool answer = false;
    window.removeLink = [&] { ++removed; };
    window.confirmRemove = [&] { return answer; };
    // No: the link and the window stay.
    window.RemoveButton()->click();
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(window.isVisible());
    answer = true;
    window.RemoveButton()->click();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(window.isVisible());
    // Nobody owns a link: nothing is asked or removed.
    window.removeLink = nullptr;
    window.confirmRemove = [] {
        ADD_FAILURE() << "asked without a link";
        return true;
    };
    window.show();
    window.RemovePicture();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(window.LoadPicture(file.string(), false, &error));
    EXPECT_EQ(window.windowTitle().toStdString(), file.string());
    EXPECT_TRUE(window.RemoveButton()->isHidden());
}
