// The piracy window's logic over a fake view and chart manager: the first
// fill, incidents newest first with their label and report, the type and
// period filter, select all, the month up-down, and closing over an empty
// layer.
#include <gtest/gtest.h>

#include <cctype>

#include "display/piracy_info.h"
#include "platform/chartkernel/variant.h"

namespace {

namespace ck = chartkernel;
using chart::manager::TMapPiracy;
using display::PiracyInfo;

TMapPiracy Incident(double date, int type, uint8_t id) {
    TMapPiracy p;
    p.date = date;
    p.type = type;
    p.guid.Data4[0] = id;
    return p;
}

struct Fake {
    display::PiracyFilter filter;
    uint32_t shown = 3;
    int redraws = 0, applies = 0;
    const ck::GUID* highlighted = nullptr;
    int highlights = 0;
    std::string note = "Note line 1|line 2";
    std::vector<TMapPiracy> records;
    int32_t result = 0;
    double now = ck::OleDateFromCivil(2011, 3, 20, 12);

    display::PiracyLinks Links() {
        display::PiracyLinks l;
        l.filter = [this] { return filter; };
        l.setFilter = [this](const display::PiracyFilter& f) { filter = f; };
        l.shownCount = [this] { return shown; };
        l.highlight = [this](const ck::GUID* g) {
            highlighted = g;
            ++highlights;
        };
        l.redraw = [this] { ++redraws; };
        l.note = [this] { return note; };
        l.incidents = [this](const std::vector<ck::GUID>&, std::vector<TMapPiracy>* out) {
            out->insert(out->end(), records.begin(), records.end());
            return result;
        };
        l.applyLater = [this] { ++applies; };
        l.now = [this] { return now; };
        l.kernelVersion = [] { return 403; };
        return l;
    }
};

TEST(PiracyInfo, LabelsAndReports) {
    TMapPiracy p = Incident(ck::OleDateFromCivil(2011, 3, 1), 3, 1);
    p.texts[2] = "Panama";
    EXPECT_EQ(display::PiracyLabel(p), "Vessel Flag State: Panama         ");  // midnight: no time
    p.date = ck::OleDateFromCivil(2011, 3, 1, 0, 5);
    p.texts[0] = "Tom &amp; Jerry";
    p.texts[1] = "Tanker";
    EXPECT_EQ(display::PiracyLabel(p),
              "Vessel Name: Tom  and  Jerry         Type: Tanker         Flag State: Panama         Time: 00:05");
    p.texts[4] = "Boarded &amp; robbed.";
    EXPECT_EQ(display::PiracyMemo(p), "Boarded &amp; robbed.");  // the report keeps its text
    p.texts[3] = "IMB";
    EXPECT_EQ(display::PiracyMemo(p), "Boarded &amp; robbed.\n\nFor more information, see:\nIMB");
    EXPECT_EQ(display::PiracyTabName(8), "Suspicious Approach");
    EXPECT_EQ(display::PiracyTabName(0), "Unknown Type");
    EXPECT_NE(display::PiracyTabText(p).find("  Armed Robbery"), std::string::npos);
}

TEST(PiracyInfo, MonthsAndPeriods) {
    int month = 0, year = 0;
    display::MonthOfPosition(1, 3, 2011, &month, &year);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, 2010);
    display::MonthOfPosition(12, 3, 2011, &month, &year);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2011);
    display::MonthOfPosition(10, 1, 2011, &month, &year);
    EXPECT_EQ(month, 11);
    EXPECT_EQ(year, 2010);
    const auto feb = display::MonthPeriod({}, 2, 2012);
    EXPECT_EQ(feb.from, ck::OleDateFromCivil(2012, 2, 1));
    EXPECT_EQ(feb.to, ck::OleDateFromCivil(2012, 2, 29));
    const std::string caption = display::MonthCaption(3, 2011);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(caption[0]))) << caption;
    EXPECT_NE(caption.find("2011"), std::string::npos);
}

TEST(PiracyInfo, AreaWithIncidentsExpandsNewestFirstAndHighlights) {
    Fake fake;
    fake.records = {Incident(40000, 1, 1), Incident(40500, 5, 2), Incident(40200, 9, 3)};
    PiracyInfo info(fake.Links());
    const std::vector<ck::GUID> area(1);
    info.ShowForArea(&area, 900);
    EXPECT_TRUE(info.initialised);
    EXPECT_TRUE(info.detailsShown);
    EXPECT_EQ(info.width, 900);
    EXPECT_TRUE(info.noteEnabled);
    ASSERT_EQ(info.incidents.size(), 3u);
    EXPECT_EQ(info.incidents[0].type, 5);
    ASSERT_EQ(info.tabs.size(), 3u);
    EXPECT_NE(info.tabs[1].find("Unknown Type"), std::string::npos);
    ASSERT_NE(fake.highlighted, nullptr);
    EXPECT_EQ(fake.highlighted->Data4[0], 2);
    // The first fill: last 12 weeks, the month of four weeks ago.
    EXPECT_EQ(info.period, PiracyInfo::Period::LastWeeks);
    EXPECT_EQ(info.month, 2);
    EXPECT_EQ(info.referenceMonth, 2);
    EXPECT_EQ(info.selectAllCaption, "Select None");

    // A filter change collapses and clears the highlight.
    info.CheckType(2, false);
    EXPECT_FALSE(info.detailsShown);
    EXPECT_EQ(info.width, PiracyInfo::kCompactWidth);
    EXPECT_EQ(fake.highlighted, nullptr);
    EXPECT_FALSE(fake.filter.types[1]);
    EXPECT_EQ(fake.applies, 1);

    // No piracy database: compact, the tabs stay.
    fake.result = -1;
    info.ShowForArea(&area, 900);
    EXPECT_FALSE(info.detailsShown);
    EXPECT_EQ(info.tabs.size(), 3u);
}

TEST(PiracyInfo, SelectAllFlipsAtFourAndThePeriodsReachTheView) {
    Fake fake;
    fake.filter.types = {true, true, true, true, false, false, false, false};
    PiracyInfo info(fake.Links());
    info.ShowForArea(nullptr, 900);
    EXPECT_EQ(info.selectAllCaption, "Select All");
    info.SelectAll();
    EXPECT_EQ(fake.filter.types, (display::PiracyTypes{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(info.selectAllCaption, "Select None");
    fake.filter.types = {true, true, true, true, true, false, false, false};
    info.SelectAll();
    EXPECT_EQ(fake.filter.types, display::PiracyTypes{});
    EXPECT_EQ(info.checks, display::PiracyTypes{});
    EXPECT_EQ(info.selectAllCaption, "Select All");

    info.SetWeeks(3);
    EXPECT_EQ(info.weeksCaption, "Latest 3 weeks");
    EXPECT_DOUBLE_EQ(fake.filter.to - fake.filter.from, 21.0);
    info.SetWeeks(99);
    EXPECT_EQ(info.weeks, 40);
    info.SetMonthPosition(1);
    EXPECT_EQ(info.period, PiracyInfo::Period::Month);
    EXPECT_EQ(fake.filter.from, ck::OleDateFromCivil(2010, 3, 1));
    info.ChoosePeriod(PiracyInfo::Period::All);
    EXPECT_EQ(fake.filter.from, ck::OleDateFromCivil(2000, 1, 1));
    EXPECT_EQ(fake.filter.to, ck::OleDateFromCivil(2099, 1, 1));
}

TEST(PiracyInfo, ClosingOverAnEmptyLayerOpensTheFilterUp) {
    Fake fake;
    PiracyInfo info(fake.Links());
    info.ShowForArea(nullptr, 900);
    fake.filter.types = {};
    info.SetWeeks(1);
    const display::PiracyFilter narrowed = fake.filter;
    info.Closed();  // incidents still drawn: unchanged
    EXPECT_EQ(fake.filter.from, narrowed.from);
    fake.shown = 0;
    info.Closed();
    EXPECT_EQ(fake.filter.types, (display::PiracyTypes{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(info.period, PiracyInfo::Period::All);
    EXPECT_EQ(fake.filter.from, ck::OleDateFromCivil(2000, 1, 1));

    info.ShowNote(700);
    EXPECT_EQ(info.page, PiracyInfo::Page::Note);
    EXPECT_EQ(info.note, "Note line 1\nline 2");
    EXPECT_EQ(info.width, 700);
    EXPECT_FALSE(PiracyInfo::AcceptResize(500, 257, 700));
    EXPECT_FALSE(PiracyInfo::AcceptResize(701, 300, 700));
    EXPECT_TRUE(PiracyInfo::AcceptResize(700, 258, 700));
}

TEST(PiracyInfo, OldKernelOrNoViewDoesNothingHarmful) {
    Fake fake;
    auto links = fake.Links();
    links.kernelVersion = [] { return 402; };
    PiracyInfo old(links);
    old.ShowForArea(nullptr, 900);
    EXPECT_FALSE(old.initialised);

    display::PiracyLinks bare;
    bare.kernelVersion = [] { return 500; };
    PiracyInfo none(bare);
    none.ShowForArea(nullptr, 900);
    none.CheckType(1, false);  // collapses, no view to change
    none.SelectAll();
    none.ChoosePeriod(PiracyInfo::Period::All);
    none.Closed();
    EXPECT_FALSE(none.checks[0]);
    EXPECT_FALSE(none.noteEnabled);
}

}  // namespace
