#include <QPainter>

#include <gtest/gtest.h>

#include "platform/chartkernel/render/large_image.h"

namespace chartkernel {
namespace {

// An image in a large block is an image like any other: the same rows,
// the same pixels painted, and a copy written to leaves it as it was.
TEST(LargeImage, PaintsAsAnImageOfItsOwnAndACopyWrittenToLeavesItAlone) {
    for (const QSize size : {QSize(30, 20), QSize(1280, 1024), QSize(1921, 1081)}) {
        SCOPED_TRACE(size.width());
        QImage large = LargeImage(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
        QImage plain(size, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(large.isNull());
        EXPECT_EQ(large.bytesPerLine(), plain.bytesPerLine());
        for (QImage* image : {&large, &plain}) {
            image->fill(Qt::transparent);
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::blue, 3));
            painter.drawLine(0, 0, size.width(), size.height());
            painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
        }
        EXPECT_EQ(large, plain);
        QImage copy = large;
        copy.fill(Qt::green);
        EXPECT_EQ(large, plain);
        EXPECT_NE(copy, plain);
    }
}

// The bytes counted for the images in large blocks are theirs while any
// copy lives, and only theirs (a small image is the heap's).
TEST(LargeImage, CountsItsBytesWhileACopyLives) {
    const size_t before = LargeImageBytes();
    {
        QImage small = LargeImage(30, 20, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(LargeImageBytes(), before);
        QImage copy;
        {
            QImage large = LargeImage(1280, 1024, QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(LargeImageBytes(), before + static_cast<size_t>(large.sizeInBytes()));
            copy = large;
        }
        EXPECT_EQ(LargeImageBytes(), before + static_cast<size_t>(copy.sizeInBytes()));
    }
    EXPECT_EQ(LargeImageBytes(), before);
}

}  // namespace
}  // namespace chartkernel
