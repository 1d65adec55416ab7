#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "support/temp_dir.h"
#include "weather/legend_files.h"
#include "weather/ui/legend_pictures.h"

using testsupport::TempDir;

TEST(LegendPictures, EveryFileThePageAsksForIsDrawn) {
    TempDir dir;
    EXPECT_EQ(weather::WriteLegendPictures(dir.path() / "Weatherlegend"),
              static_cast<int>(weather::LegendFileNames().size()));
    for (const std::string& name : weather::LegendFileNames()) {
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString((dir.path() / "Weatherlegend" / name).string()))) << name;
        // The ramp runs from blue to red (the cyclones' picture has none).
        if (name != "cyclones.png") {
            EXPECT_NE(picture.pixel(30, 40), picture.pixel(picture.width() - 30, 40)) << name;
        }
    }
    EXPECT_TRUE(weather::LegendPicture("nothing.png").isNull());
    // The pictures the program ships are made here: PELVO_WRITE_LEGENDS names the folder.
    if (const char* folder = std::getenv("PELVO_WRITE_LEGENDS")) weather::WriteLegendPictures(folder);
}

TEST(LegendFiles, PictureByClassAndWindUnit) {
    const struct {
        int32_t cls, units;
        bool knots;
        const char* file;
    } cases[] = {{1, 0, false, "pressure.png"}, {2, 0, false, "pressure.png"}, {4, 0, false, "wind_kn.png"},
                 {4, 64, false, "wind_mph.png"}, {4, 64, true, "wind_kn.png"}, {4, 256, false, "wind_bft.png"},
                 {4, 512, false, ""},            {9, 0, false, ""},            {15, 0, false, ""},
                 {16, 0, false, "cyclones.png"}, {14, 0, false, "waterlevel.png"}};
    for (const auto& c : cases) EXPECT_EQ(weather::LegendFile(c.cls, c.units, c.knots), c.file) << c.cls << " " << c.units;
    // A loaded forecast offers its own classes, never highs and lows, wind waves, dew point, zone or track.
    std::vector<weather::TWParam> params;
    for (int32_t c : {1, 2, 4, 9, 11, 15, 16, 17}) {
        weather::TWParam p;
        p.paramClass = c;
        p.name = "c" + std::to_string(c);
        p.valid = true;
        params.push_back(p);
    }
    const auto choices = weather::LegendChoices(params, true);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[2].second, 17);
    EXPECT_EQ(weather::LegendChoices({}, false).size(), 12u);
}
