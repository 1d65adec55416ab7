// The camera layer: the line to the aim point with its "CAM" label (large
// while the cursor is on the aim point, small otherwise), the followed
// target's texts beside it, the field of view of cameras that report it,
// nothing at the harbour zoom steps.

#include <gtest/gtest.h>

#include "overlay/bearing_lines.h"
#include "overlay/camera_view.h"
#include "overlay/fake_view.h"

namespace overlay {
namespace {

struct CameraDrawn {
    QImage image;
    PixelRect box;
    bool dirty = false;
};

CameraDrawn DrawCamera(const CameraViewInputs& in, int zoomLevel = 10, double rotation = 0) {
    test::FakeView view(60, 10, 100);
    CameraDrawn d{test::WhiteBitmap(view), {}, false};
    QPainter p(&d.image);
    DirtyRect dirty;
    dirty.SetScreen(view.Width(), view.Height());
    DisplayMeasures m = view.Measures();
    m.zoomLevel = zoomLevel;
    m.chartRotation = rotation;
    OverlayCanvas c{p, view, m, OverlayColours(), dirty, true};
    DrawCameraView(c, in);
    p.end();
    d.dirty = dirty.IsSet();
    d.box = dirty.Rect();
    return d;
}

TEST(CameraView, AimLineLabelAndFieldOfView) {
    const QRgb ninfo = OverlayColours().Of(Token::NINFO).rgb();
    CameraViewInputs in;
    in.on = true;
    in.ownScreen = QPoint(400, 300);
    in.aim = QPoint(400, 100);
    // The label's box: large with the cursor 5 pixels off the aim point, small 20 pixels off.
    in.cursor = in.aim + QPoint(5, 5);
    const CameraDrawn large = DrawCamera(in);
    in.cursor = in.aim + QPoint(20, 0);
    const CameraDrawn small = DrawCamera(in);
    ASSERT_TRUE(large.dirty && small.dirty);
    EXPECT_EQ(large.box.left, 400 - 20);
    EXPECT_EQ(large.box.top, 100 - 16);
    EXPECT_EQ(large.box.bottom, 100 + 30);
    EXPECT_GT(large.box.right, small.box.right);                      // the overlay font is wider than the small one
    EXPECT_GT(test::ColourNear(small.image, 400, 200, 4, ninfo), 0);  // the line to the aim point

    // A steered camera of kind 3 shows its field of view, not the aim line.
    in.commandEntry = true;
    in.kind = 3;
    in.bearing = 90;
    in.fieldOfView = 40;
    const CameraDrawn view = DrawCamera(in, 10, 30);
    const QPoint upper = LineEnd(in.ownScreen, 90 + 20 - 30, 150), lower = LineEnd(in.ownScreen, 90 - 20 - 30, 150);
    EXPECT_GT(test::ColourNear(view.image, upper.x(), upper.y(), 4, ninfo), 0);
    EXPECT_GT(test::ColourNear(view.image, lower.x(), lower.y(), 4, ninfo), 0);
    EXPECT_EQ(test::ColourNear(view.image, 400, 200, 4, ninfo), 0);
    // Kind 7 shows both.
    in.kind = 7;
    EXPECT_GT(test::ColourNear(DrawCamera(in).image, 400, 200, 4, ninfo), 0);
    // Nothing from zoom level 14 on, nor with the switch off.
    EXPECT_FALSE(DrawCamera(in, kCameraZoomLimit).dirty);
    in.on = false;
    EXPECT_FALSE(DrawCamera(in).dirty);
}

// The target the camera follows is named beside the aim point, clear of the
// label, its call sign on the line below; without texts nothing is written
// there.
TEST(CameraView, FollowedTargetNamedBesideTheAimPoint) {
    const QRgb ninfo = OverlayColours().Of(Token::NINFO).rgb();
    // Text pixels in a strip right of the aim point, of one line of text.
    const auto strip = [ninfo](const QImage& image, int top) {
        int n = 0;
        for (int y = top; y < top + kCameraTextLine; ++y)
            for (int x = 300 + kCameraTextLeft; x < 300 + 160; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (ninfo & 0xFFFFFF)) ++n;
        return n;
    };
    for (const bool nearCursor : {true, false}) {
        SCOPED_TRACE(nearCursor);
        CameraViewInputs in;
        in.on = true;
        in.ownScreen = QPoint(400, 300);
        in.aim = QPoint(300, 100);
        in.cursor = nearCursor ? in.aim : QPoint(600, 500);  // the large label, or the small one
        const CameraDrawn bare = DrawCamera(in);
        in.text1 = QStringLiteral("NORDLYS");
        in.text2 = QStringLiteral("LAJB");
        const CameraDrawn named = DrawCamera(in);
        named.image.save(test::PicturePath(nearCursor ? "camera_target_texts_near.png" : "camera_target_texts.png"));
        const int line1 = 100 - 7, line2 = line1 + kCameraTextLine;
        EXPECT_GT(strip(named.image, line1), strip(bare.image, line1) + 15);  // the name
        EXPECT_GT(strip(named.image, line2), strip(bare.image, line2) + 10);  // the call sign
        EXPECT_GT(named.box.right, bare.box.right);
        EXPECT_GE(named.box.bottom, line2 + kCameraTextLine);
        // A name alone stands on the first line.
        in.text2.clear();
        EXPECT_LE(strip(DrawCamera(in).image, line2 + 2), strip(bare.image, line2 + 2));
    }
}

}  // namespace
}  // namespace overlay
