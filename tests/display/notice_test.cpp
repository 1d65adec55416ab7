#include <gtest/gtest.h>

#include "display/danger_highlight_selection.h"
#include "display/highlight_notices.h"
#include "display/notice_manager.h"

using namespace display;

namespace {

// Ten pixels a character, text 20 high: with the font size 15 a row is 20
// pixels apart and a box 16 high.
void Lay(NoticeManager& m, int width) {
    m.Layout(QRect(0, 0, width, 400), [](const std::string& t) { return static_cast<int>(t.size()) * 10; }, 20);
}

}  // namespace

TEST(NoticeLayout, RowsAreCentredAndFilledInTableOrder) {
    NoticeManager m;
    m.SetTexts(notice::kNoEnc, "AAAAAAAAAA", "");        // 104 wide
    m.SetTexts(notice::kNonEncData, "BBBBBBBBBB", "");   // 104
    m.SetTexts(notice::kOverlap, "CCCCCCCCCCCCCCC", "");  // 154
    for (int32_t key : {notice::kNoEnc, notice::kNonEncData, notice::kOverlap}) m.Show(key);
    Lay(m, 520);  // line 520 - 270 = 250: two boxes fit (104 + 4 + 104 + 4), the third opens row 1
    EXPECT_EQ(m.LaidOutCount(), 3);
    const QRect a = m.Find(notice::kNoEnc)->box, b = m.Find(notice::kNonEncData)->box,
                c = m.Find(notice::kOverlap)->box;
    // Row 0: width 104 + 4 + 104 = 212, from 260 - 106.
    EXPECT_EQ(a.left(), 154);
    EXPECT_EQ(a.top(), 2);
    EXPECT_EQ(a.width(), 104);
    EXPECT_EQ(a.height(), 16);
    EXPECT_EQ(b.left(), 154 + 108);
    EXPECT_EQ(c.top(), 22);
    EXPECT_EQ(c.left(), 260 - 77);
    EXPECT_EQ(m.Bounds(), QRect(QPoint(154, 2), QPoint(154 + 212 - 1, 22 + 16 - 1)));

    // Hits: on a box, edges included; the gap between two boxes is no hit.
    EXPECT_TRUE(m.HitTest(154, 2));
    EXPECT_TRUE(m.HitTest(154 + 104, 18));
    EXPECT_FALSE(m.HitTest(154 + 106, 10));
    EXPECT_FALSE(m.HitTest(10, 10));
    std::string hint = "x";
    EXPECT_TRUE(m.HintAt(160, 10, &hint));
    EXPECT_EQ(hint, "At own ship. Refer to paper charts");
    EXPECT_TRUE(m.HintAt(154 + 106, 10, &hint));
    EXPECT_EQ(hint, "");
    EXPECT_FALSE(m.HintAt(5, 300, &hint));
}

TEST(NoticeLayout, WideNoticeStandsAloneAndNarrowChartsKeepTheLastLayout) {
    NoticeManager m;
    Lay(m, 600);
    EXPECT_EQ(m.LaidOutCount(), 0);
    EXPECT_EQ(m.Bounds(), QRect());
    EXPECT_FALSE(m.HitTest(300, 5));

    m.Show(notice::kNotUpToDate);  // 82 characters: wider than the line
    m.Show(notice::kOverlap);
    Lay(m, 600);
    EXPECT_EQ(m.LaidOutCount(), 2);
    EXPECT_EQ(m.Find(notice::kNotUpToDate)->box.top(), 2);  // row 0, no empty row before it
    EXPECT_EQ(m.Find(notice::kOverlap)->box.top(), 22);

    const QRect before = m.Bounds();
    m.HideAll();
    Lay(m, 260);  // narrower than both side margins: nothing laid out
    EXPECT_EQ(m.Bounds(), before);
    EXPECT_EQ(m.LaidOutCount(), 2);
}

TEST(NoticeClicks, OnlyTheFirstNoticeUnderThePointActs) {
    NoticeManager m;
    int scale = 0;
    m.SetAction(notice::kBetterEnc, [&] {
        scale = 22000;
        return true;
    });
    m.Show(notice::kBetterEnc);
    m.Show(notice::kOverlap);
    Lay(m, 800);
    const QRect better = m.Find(notice::kBetterEnc)->box;
    const QRect overlap = m.Find(notice::kOverlap)->box;
    EXPECT_FALSE(m.Click(overlap.center().x(), overlap.center().y()));  // no action
    EXPECT_TRUE(m.Click(better.center().x(), better.center().y()));
    EXPECT_EQ(scale, 22000);
    m.SetAction(notice::kBetterEnc, [] { return false; });  // precondition fails
    EXPECT_FALSE(m.Click(better.center().x(), better.center().y()));
}

TEST(NoticeStates, ShowSequenceAndHints) {
    NoticeManager m;
    OrdNoticeStates s;
    s.replayMode = s.overlap = s.noEncAtOwnShip = true;
    ShowDueNotices(m, s, {});
    for (const OrdNotice& n : m.Notices()) EXPECT_EQ(n.visible, n.key == notice::kReplay) << n.key;

    s.replayMode = false;
    s.brightnessAbove = s.brightnessBelow = true;
    s.betterEncAvailable = true;
    s.betterEncScale = 22000;
    s.displayNotRealTime = true;
    NoticeShowContext c;
    c.viewingStart = c.viewingEnd = chartkernel::OleDateFromCivil(2026, 3, 5);
    ShowDueNotices(m, s, c);
    EXPECT_TRUE(m.Find(notice::kBrightnessAbove)->visible);
    EXPECT_FALSE(m.Find(notice::kBrightnessBelow)->visible);
    EXPECT_EQ(m.Find(notice::kBetterEnc)->hint, "At centre. Click to set scale 1:22000");
    EXPECT_EQ(m.Find(notice::kNotRealTime)->hint,
              "Display is based on date 05 Mar 2026. Click to extend range to current date.");
    c.viewingEnd += 31;
    ShowDueNotices(m, s, c);
    EXPECT_EQ(m.Find(notice::kNotRealTime)->hint,
              "Display is based on viewing date range from 05 Mar 2026 to 05 Apr 2026.\n"
              "Click to extend range to current date.");

    m.SetTexts(notice::kOverlap, "Overlap", "");
    EXPECT_EQ(m.Find(notice::kOverlap)->hint, "");
    m.SetTexts(notice::kNoEnc, "Keine ENC", "");
    EXPECT_EQ(m.Find(notice::kNoEnc)->hint, "At own ship. Refer to paper charts");

    std::string text, hint;
    NotUpToDateTexts("AA5PELV1", &text, &hint);
    EXPECT_EQ(text, "SSE 27 - ENC AA5PELV1 is not up to date. MUST NOT be used for Primary NAVIGATION");
    NotUpToDateTexts("AA5PELV1,AA4PELV1", &text, &hint);
    EXPECT_EQ(text.substr(0, 37), "SSE 27 - ENCs AA5PELV1,AA4PELV1 are n");
}

TEST(HighlightNotices, AntiGroundingHintNamesWhatIsOff) {
    struct Case {
        int32_t mask;
        bool due;
        const char* list;
    };
    const Case cases[] = {{-1, false, ""},
                          {kSpecialAreaBits, true, "Navigational hazards"},
                          {kNavigationalHazardBit, true, "Special condition area"},
                          {-2, true, ""},
                          {0x2, true, "Navigational hazards, some special condition area"},
                          {0, true, "Navigational hazards, special condition area"}};
    for (const Case& k : cases) {
        OrdNoticeStates s;
        HighlightNoticeInputs in;
        in.groundingMask = k.mask;
        in.routeHighlightAlways = true;
        UpdateHighlightNotices(s, in);
        EXPECT_EQ(s.highlightsOff, k.due) << k.mask;
        if (k.due) {
            EXPECT_EQ(s.highlightsOffHint, std::string(k.list) + " higlights are Off.\nClick to select highlighting");
        }
    }
}

TEST(HighlightNotices, RouteHintsAndTheAllOffRule) {
    OrdNoticeStates s;
    HighlightNoticeInputs in;
    EXPECT_TRUE(UpdateHighlightNotices(s, in));  // nothing shows route highlights at all
    EXPECT_TRUE(s.routeHighlightsOff);
    EXPECT_EQ(s.routeHighlightsOffHint,
              "All route highlights are Off. Click to turn on route lanes and select highlighting");
    EXPECT_FALSE(UpdateHighlightNotices(s, in));  // nothing changed: no repaint

    in.routeHighlightAlways = true;
    struct Case {
        int32_t mask;
        const char* hint;
    };
    const Case cases[] = {
        {kSafetyContourBit | kNavigationalHazardBit,
         "Route special condition area higlights are Off.\nClick to select highlighting"},
        {kSpecialAreaBits, "Route crossing safety contour, navigational hazards higlights are Off.\nClick to select highlighting"},
        {0, "Route crossing safety contour, navigational hazards,\nspecial condition area higlights are Off. Click to "
            "select highlighting"},
        {kSafetyContourBit | kNavigationalHazardBit | 0x4,
         "Some route special condition area higlights are Off.\nClick to select highlighting"},
    };
    for (const Case& k : cases) {
        in.routeMask = k.mask;
        UpdateHighlightNotices(s, in);
        EXPECT_TRUE(s.routeHighlightsOff);
        EXPECT_EQ(s.routeHighlightsOffHint, k.hint) << k.mask;
    }
    in.deviationPanelShown = true;  // the panel shows the route: no notice
    UpdateHighlightNotices(s, in);
    EXPECT_FALSE(s.routeHighlightsOff);
}

TEST(DangerHighlightSelection, BoxesAndMasks) {
    HighlightChecks all;
    all.box.fill(true);
    EXPECT_EQ(MaskFromChecks(all, HighlightPage::RouteCheck), -1);
    HighlightChecks noContour = all;
    noContour.box[0] = false;
    EXPECT_EQ(MaskFromChecks(noContour, HighlightPage::RouteCheck), 0x11FFE);
    EXPECT_EQ(MaskFromChecks(noContour, HighlightPage::AntiGrounding), -1);  // the contour bit always there

    HighlightChecks c = ChecksFromMask(-1);
    EXPECT_TRUE(c.allAreas);
    SetAllAreas(c, false);
    EXPECT_TRUE(c.box[0] && c.box[1]);  // contour and hazards stay
    EXPECT_EQ(MaskFromChecks(c, HighlightPage::RouteCheck), kSafetyContourBit | kNavigationalHazardBit);
    EXPECT_FALSE(ChecksFromMask(MaskFromChecks(c, HighlightPage::RouteCheck)).allAreas);
    for (size_t i = 2; i < c.box.size(); ++i) c.box[i] = true;  // the twelfth area ticked by hand
    EXPECT_TRUE(ChecksFromMask(MaskFromChecks(c, HighlightPage::RouteCheck)).allAreas);

    HighlightMasks masks;
    EXPECT_FALSE(ApplyHighlightChecks(ChecksFromMask(-1), HighlightPage::AntiGrounding, masks));  // unchanged
    EXPECT_TRUE(ApplyHighlightChecks(ChecksFromMask(-1), HighlightPage::RouteCheck, masks));      // stored again
    HighlightChecks some = ChecksFromMask(-1);
    some.box[1] = false;
    EXPECT_TRUE(ApplyHighlightChecks(some, HighlightPage::AntiGrounding, masks));
    EXPECT_EQ(masks.grounding, 0x21FFE);
}
