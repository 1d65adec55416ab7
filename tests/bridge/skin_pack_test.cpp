#include <gtest/gtest.h>

#include "bridge/skin_art.h"
#include "bridge/skin_pack.h"
#include "bridge/window_shape.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

TEST(SkinPack, LookupsAndErrorCodes) {
    testsupport::TempDir dir;
    const auto pack = dir.file("osv2.dat");
    ASSERT_TRUE(WriteSkinPack(pack, {{"a.bmp", {1, 2, 3}}, {"skin3B1.bmp", {4}}, {"a.bmp", {9}}}));
    std::vector<uint8_t> data;
    EXPECT_EQ(ReadSkinPackEntry(pack, "skin3B1.bmp", &data), kSkinFound);
    EXPECT_EQ(data, std::vector<uint8_t>{4});
    EXPECT_EQ(ReadSkinPackEntry(pack, "a.bmp", &data), kSkinFound);
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));  // the first of two equal names
    EXPECT_EQ(ReadSkinPackEntry(pack, "SKIN3B1.bmp", &data), kSkinNameNotFound);  // case counts
    EXPECT_EQ(ReadSkinPackEntry(pack, "", &data), kSkinNameNotFound);
    EXPECT_EQ(ReadSkinPackEntry("", "a.bmp", &data), kSkinFileNotFound);
    EXPECT_EQ(ReadSkinPackEntry(dir.file("none.dat"), "a.bmp", &data), kSkinFileNotFound);
    ASSERT_TRUE(WriteSkinPack(dir.file("empty.dat"), {}));
    EXPECT_EQ(ReadSkinPackEntry(dir.file("empty.dat"), "a.bmp", &data), kSkinNameNotFound);
    EXPECT_EQ(ReadSkinPackEntry(dir.write("bad.dat", std::string("\x34\x75\x02\x00\0\0\0\0", 8)), "a.bmp", &data),
              kSkinInvalidData);
}

TEST(SkinPack, DamagedPacksAreMissingEntriesNotCrashes) {
    testsupport::TempDir dir;
    const auto pack = dir.file("p.dat");
    ASSERT_TRUE(WriteSkinPack(pack, {{"a.bmp", std::vector<uint8_t>(100, 7)}}));
    std::string bytes = testsupport::TempDir::read(pack);
    std::vector<uint8_t> data;

    // A huge entry count with a short table.
    std::string huge = bytes;
    huge[4] = huge[5] = huge[6] = huge[7] = '\xFF';
    EXPECT_EQ(ReadSkinPackEntry(dir.write("huge.dat", huge), "a.bmp", &data), kSkinFound);
    // A table offset past the end of the file.
    std::string past = bytes;
    past[8] = '\x7F';
    past[9] = '\x7F';
    EXPECT_EQ(ReadSkinPackEntry(dir.write("past.dat", past), "a.bmp", &data), kSkinNameNotFound);
    // Data shorter than its stated size.
    EXPECT_EQ(ReadSkinPackEntry(dir.write("cut.dat", bytes.substr(0, bytes.size() - 10)), "a.bmp", &data),
              kSkinNameNotFound);
    // A name length beyond the file.
    std::string longName = bytes;
    longName[16 + 4] = '\xFF';
    longName[16 + 7] = '\x7F';
    EXPECT_EQ(ReadSkinPackEntry(dir.write("name.dat", longName), "a.bmp", &data), kSkinNameNotFound);
    // Not a bitmap: the image is left as it was.
    QImage image(3, 3, QImage::Format_RGB32);
    EXPECT_EQ(LoadSkinImage(&image, pack, "a.bmp"), kSkinInvalidData);
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(LoadSkinImage(nullptr, pack, "a.bmp"), kSkinInvalidHandle);
}

TEST(SkinPack, GeneratedPackLoadsFacesAndShapesTheWindows) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteDefaultSkinFiles(dir.path()));
    QImage face;
    ASSERT_EQ(LoadSkinImage(&face, dir.file("osv2.dat"), kConningDay), kSkinFound);
    EXPECT_EQ(face.size(), QSize(280, 553));
    QImage mask;
    ASSERT_EQ(LoadSkinImage(&mask, dir.file("osv2.dat"), kPilotMask), kSkinFound);
    EXPECT_EQ(mask.size(), QSize(137, 370));
    const QRegion shape = MaskRegion(mask);
    EXPECT_TRUE(shape.contains(QPoint(68, 185)));
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));  // the rounded corner is cut away
    EXPECT_TRUE(QImage(QString::fromStdString(dir.file("Anchor.bmp").string())).size() == QSize(231, 231));
}

TEST(WindowShape, RunsWithinTheTolerance) {
    QImage m(6, 2, QImage::Format_RGB32);
    m.fill(Qt::white);
    m.setPixel(1, 0, qRgb(0, 0, 0));
    m.setPixel(2, 0, qRgb(250, 245, 246));  // within 10 of white: transparent
    m.setPixel(3, 0, qRgb(240, 255, 255));  // red 15 off: solid
    m.setPixel(4, 0, qRgb(0, 0, 0));
    const auto runs = MaskRuns(m);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], QRect(1, 0, 1, 1));
    EXPECT_EQ(runs[1], QRect(3, 0, 2, 1));
    EXPECT_TRUE(MaskRegion(QImage()).isEmpty());
}

}  // namespace
}  // namespace bridge
