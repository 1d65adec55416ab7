// The date-dependent display: the view's display times (properties 13 and
// 63) leave out the objects not in force on any day between them.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "harbour_fixture.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/variant.h"

namespace chartkernel {
namespace {

void SetText(Feature& f, uint16_t code, const char* text) {
    FeatureAttribute a;
    a.code = code;
    a.value.text = text;
    f.attributes.push_back(a);
    std::sort(f.attributes.begin(), f.attributes.end(),
              [](const FeatureAttribute& x, const FeatureAttribute& y) { return x.code < y.code; });
}

double Day(int y, int m, int d) { return OleDateFromCivil(y, m, d, 12); }

TEST(DateWindow, ObjectsInForceOnSomeDayOfTheWindow) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, const char*>> dates;
        double first, second;
        bool shown;
    };
    const Case cases[] = {
        {"no dates", {}, Day(2026, 1, 10), Day(2026, 1, 10), true},
        {"starts later", {{attr::DATSTA, "20260601"}}, Day(2026, 1, 10), Day(2026, 1, 10), false},
        {"starts on the window's last day", {{attr::DATSTA, "20260601"}}, Day(2026, 5, 30), Day(2026, 6, 1), true},
        {"ended the day before", {{attr::DATEND, "20260109"}}, Day(2026, 1, 10), Day(2026, 1, 12), false},
        {"ends on the window's first day", {{attr::DATEND, "20260110"}}, Day(2026, 1, 10), Day(2026, 1, 12), true},
        {"a month: the whole month", {{attr::DATEND, "202601"}}, Day(2026, 1, 31), Day(2026, 1, 31), true},
        {"a year: the whole year", {{attr::DATSTA, "2027"}}, Day(2026, 12, 31), Day(2026, 12, 31), false},
        {"times in either order", {{attr::DATSTA, "20260601"}}, Day(2026, 6, 3), Day(2026, 1, 1), true},
        {"a summer season in winter",
         {{attr::PERSTA, "--0601"}, {attr::PEREND, "--0831"}},
         Day(2026, 1, 10),
         Day(2026, 1, 20),
         false},
        {"a summer season in July",
         {{attr::PERSTA, "--0601"}, {attr::PEREND, "--0831"}},
         Day(2026, 7, 1),
         Day(2026, 7, 1),
         true},
        {"a winter season across the new year",
         {{attr::PERSTA, "--1101"}, {attr::PEREND, "--0228"}},
         Day(2027, 1, 15),
         Day(2027, 1, 15),
         true},
        {"a winter season in spring",
         {{attr::PERSTA, "--1101"}, {attr::PEREND, "--0228"}},
         Day(2027, 4, 1),
         Day(2027, 4, 1),
         false},
        {"a date that does not read", {{attr::DATSTA, "soon"}}, Day(2026, 1, 10), Day(2026, 1, 10), true},
    };
    for (const Case& c : cases) {
        Feature f;
        for (const auto& [code, text] : c.dates) SetText(f, code, text);
        EXPECT_EQ(HasDateAttributes(f), !c.dates.empty()) << c.what;
        EXPECT_EQ(ShownInDateWindow(f, c.first, c.second), c.shown) << c.what;
    }
}

// Through the drawing: a buoy laid out for the summer shows with display
// times in July, not with times in January, and always without times.
TEST(DateWindow, TheViewsDisplayTimesLeaveOutABuoyOutOfSeason) {
    CellData cell = harbour::BuildHarbourCell();
    for (Feature& f : cell.features)
        if (f.classCode == objclass::BOYLAT) {
            SetText(f, attr::DATSTA, "20260601");
            SetText(f, attr::DATEND, "20260831");
        }
    TGeoProjectionInit init;
    init.scale = 30000;
    init.centreLon = deg2nrm(10.668);
    init.centreLat = deg2nrm(58.91);
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    const SceneGeometry scene(init, 0.0, CentredDeviceTransform(900, 700), QRectF(0, 0, 900, 700));
    const auto buoysDrawn = [&](const CMDispParams* params) {
        FeaturePortrayer portrayer(scene, draw_support::SettingsOf(params));
        int drawn = 0;
        for (const Feature& f : cell.features) {
            DisplayItems items;
            if (f.classCode == objclass::BOYLAT && portrayer.Portray(f, {f.guid, cell.info.id, f.classCode, 0}, items))
                ++drawn;
        }
        return drawn;
    };
    int32_t ids[] = {dispprop::kDisplayTimeFirst, dispprop::kDisplayTimeSecond};
    Variant july[] = {Variant::Date(Day(2026, 7, 15)), Variant::Date(Day(2026, 7, 15))};
    Variant january[] = {Variant::Date(Day(2026, 1, 15)), Variant::Date(Day(2026, 1, 16))};
    const CMDispParams inSeason{july, ids, 2, 2}, outOfSeason{january, ids, 2, 2};
    EXPECT_EQ(buoysDrawn(nullptr), 2) << "no display times: every object";
    EXPECT_EQ(buoysDrawn(&inSeason), 2);
    EXPECT_EQ(buoysDrawn(&outOfSeason), 0);
}

}  // namespace
}  // namespace chartkernel
