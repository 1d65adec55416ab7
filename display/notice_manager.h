#pragma once

// The chart notices: a centred block of small framed text boxes at the top
// of the chart ("No ENC available", "Overlap", "Display not real time",
// ...). The manager owns the table of notices, lays the visible ones out in
// rows, paints them, hit-tests pointer positions and runs the click actions
// the program binds to the keys. OrdNoticeStates says which notices are
// due; ShowDueNotices turns it into Show calls before each paint.
// Main thread only.

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace display {

constexpr uint32_t kColourNone = 0x1FFFFFFF;  // a notice without colours of its own

// Notice keys.
namespace notice {
constexpr int32_t kNoEnc = 1, kNonEcdis = 2, kBetterEnc = 3, kReplay = 4, kNotUpToDate = 6, kNonEncData = 7,
                  kOverlap = 8, kNotRealTime = 9, kChartInfoOld = 10, kRouteHighlightsOff = 11,
                  kHighlightsOff = 12, kRelativeVectors = 14, kEcs = 15, kBrightnessAbove = 16,
                  kBrightnessBelow = 17, kOrientationNotServed = 18;
}

struct OrdNotice {
    int32_t key = 0;
    std::string text;
    std::string hint;
    uint32_t textColor = kColourNone;
    uint32_t backColor = kColourNone;
    QRect box;  // of the last layout
    bool visible = false;
};

// Which notices are due, written by the parts that know.
struct OrdNoticeStates {
    bool atOwnShip = false;
    bool noEncAtOwnShip = false;
    bool nonEcdisPresentation = false;
    bool betterEncAvailable = false;
    uint32_t betterEncScale = 20000000;  // none
    bool replayMode = false;
    bool encNotUpToDate = false;
    bool chartInfoNotUpToDate = false;
    std::string notUpToDateText;
    std::string notUpToDateHint;
    bool nonEncData = false;
    bool displayNotRealTime = false;
    bool overlap = false;
    bool highlightsOff = false;
    bool routeHighlightsOff = false;
    std::string highlightsOffHint;
    std::string routeHighlightsOffHint;
    bool relativeVectors = false;
    bool ecsMode = false;
    bool brightnessAbove = false;
    bool brightnessBelow = false;
    // The orientation chosen cannot be served: the chart is north up.
    std::string orientationNotServed;
    friend bool operator==(const OrdNoticeStates&, const OrdNoticeStates&) = default;
};

class NoticeManager {
public:
    NoticeManager();

    void SetFont(const std::string& name, int32_t size, uint32_t textColor, uint32_t backColor);
    void Show(int32_t key);
    void HideAll();
    // The hint only when one is given.
    void SetTexts(int32_t key, const std::string& text, const std::string& hint);
    void SetHint(int32_t key, const std::string& hint);

    // Lays the visible notices out in the area and draws them; the painter's
    // settings are restored afterwards.
    void Paint(QPainter* painter, const QRect& area);
    // The layout alone, with the text width of each notice and the text
    // height given (what Paint measures with its font).
    void Layout(const QRect& area, const std::function<int(const std::string&)>& textWidth, int textHeight);

    bool HitTest(int x, int y) const;
    // The hint under the point (empty for none); false when the point is
    // off the notices: the chart then shows no notice hint at all.
    bool HintAt(int x, int y, std::string* hint) const;
    // Runs the action of the first visible notice under the point; true
    // when an action ran (the press is consumed).
    bool Click(int x, int y);

    // The action of a key: returns whether it ran (its precondition held).
    void SetAction(int32_t key, std::function<bool()> action) { actions_[key] = std::move(action); }

    const std::vector<OrdNotice>& Notices() const { return notices_; }
    const OrdNotice* Find(int32_t key) const;
    const QRect& Bounds() const { return bounds_; }
    int32_t LaidOutCount() const { return laidOutCount_; }
    static constexpr int32_t kSideMargin = 135;

private:
    const OrdNotice* NoticeAt(int x, int y) const;

    std::vector<OrdNotice> notices_;
    std::string fontName_ = "Haettenschweiler";
    int32_t fontSize_ = 15;
    uint32_t textColor_ = 0;
    uint32_t backColor_ = 0xFFFFFF;
    QRect bounds_;
    int32_t laidOutCount_ = 0;
    std::map<int32_t, std::function<bool()>> actions_;
};

// What the show-and-paint sequence needs besides the states.
struct NoticeShowContext {
    bool int1Symbols = false;
    double viewingStart = 0;  // days since 30 December 1899
    double viewingEnd = 0;
};

// Shows the due notices with their hint updates (replay shows only its own).
void ShowDueNotices(NoticeManager& manager, const OrdNoticeStates& states, const NoticeShowContext& context);

// The texts of notice 6 from the names of the cells concerned (",": several).
void NotUpToDateTexts(const std::string& cells, std::string* text, std::string* hint);

// "dd mmm yyyy" of a day number.
std::string NoticeDate(double day);

}  // namespace display
