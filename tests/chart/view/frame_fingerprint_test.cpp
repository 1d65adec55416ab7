// The fingerprint a cycle compares before it repaints: the same picture
// gives the same value, and each kind of change gives another.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <string>
#include <vector>

#include "chart/view/widget/frame_fingerprint.h"

namespace {

using chart::view::FrameFingerprint;

struct Scene {
    QColor pen = Qt::black;
    QPoint lineEnd{50, 40};
    QString text = QStringLiteral("12.0kn");
    QFont font = QFont(QStringLiteral("Arial Narrow"), 12);
    QTransform transform;
    QRect clip;
    QPolygon polygon = QPolygon({QPoint(1, 1), QPoint(9, 1), QPoint(5, 8)});
    QBrush brush = QBrush(Qt::red);
    const QImage* image = nullptr;
};

uint64_t Fingerprint(const Scene& s) {
    FrameFingerprint fingerprint(QSize(200, 100), 96);
    QPainter p(&fingerprint);
    EXPECT_TRUE(FrameFingerprint::Records(p));
    p.setTransform(s.transform);
    if (!s.clip.isNull()) p.setClipRect(s.clip);
    p.setPen(QPen(s.pen, 2));
    p.drawLine(QPoint(0, 0), s.lineEnd);
    p.setBrush(s.brush);
    p.drawPolygon(s.polygon);
    p.setFont(s.font);
    p.drawText(QPoint(10, 20), s.text);
    if (s.image) p.drawImage(QPoint(0, 0), *s.image);
    p.end();
    return fingerprint.Value();
}

TEST(FrameFingerprint, TheSamePictureGivesTheSameValueAndEachChangeAnother) {
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    Scene base;
    base.image = &picture;
    const uint64_t first = Fingerprint(base);
    EXPECT_EQ(Fingerprint(base), first);

    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    const std::vector<Change> changes = {
        {"pen colour", [](Scene& s) { s.pen = Qt::blue; }},
        {"line end one pixel on", [](Scene& s) { s.lineEnd += QPoint(1, 0); }},
        {"text", [](Scene& s) { s.text = QStringLiteral("12.1kn"); }},
        {"font", [](Scene& s) { s.font.setBold(true); }},
        {"transform", [](Scene& s) { s.transform.rotate(1); }},
        {"clip", [](Scene& s) { s.clip = QRect(0, 0, 100, 100); }},
        {"polygon point", [](Scene& s) { s.polygon.setPoint(2, QPoint(5, 9)); }},
        {"brush", [](Scene& s) { s.brush = QBrush(Qt::red, Qt::Dense4Pattern); }},
        {"no image", [](Scene& s) { s.image = nullptr; }},
    };
    for (const Change& change : changes) {
        Scene changed = base;
        change.apply(changed);
        EXPECT_NE(Fingerprint(changed), first) << change.what;
    }
    // An image painted again counts as another picture, at the same place and size.
    {
        QPainter repaint(&picture);
        repaint.fillRect(0, 0, 1, 1, Qt::red);
    }
    EXPECT_NE(Fingerprint(base), first) << "image pixels";
}

TEST(FrameFingerprint, APainterOnPixelsIsNoFingerprint) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    EXPECT_FALSE(FrameFingerprint::Records(p));
}

}  // namespace
