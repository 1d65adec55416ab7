#include "display/notice_manager.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/chartkernel/variant.h"

namespace display {

namespace {

struct NoticeRow {
    int32_t key;
    const char* text;
    const char* hint;
};

// Table order is layout order.
constexpr NoticeRow kNotices[] = {
    {15, "ECS : NOT TO BE USED FOR NAVIGATION", ""},
    {18, "Orientation not available", "The chart is drawn north up until the heading or course comes"},
    {6, "SSE 27 - ENC on screen is not up to date. MUST NOT be used for Primary NAVIGATION",
     "A New Edition, Re-issue or Update for this cell is missing"},
    {10, "Chart information not up-to-date", ""},
    {4, "REPLAY MODE. Present position and status not monitored !", ""},
    {9, "Display not real time", ""},
    {2, "Non-ECDIS presentation, non SOLAS mode", "Refer to paper charts or S52 presentation"},
    {12, "Highlights are Off",
     "Navigational hazard, some special condition area higlights are off.\nClick to select highlighting"},
    {11, "Route highlights are Off",
     "Route navigational hazard, some special condition area higlights are off.\nClick to select highlighting"},
    {1, "No ENC available", "At own ship. Refer to paper charts"},
    {7, "Non-ENC data", "On screen. Refer to paper charts"},
    {3, "Better ENC is available", ""},
    {8, "Overlap", ""},
    {14, "Relative vectors", "Target vectors are relative. Click to set true (ground stabilized) vectors"},
    {16, "Uncalibrated brightness (+)", "Click to restore calibrated brightness level"},
    {17, "Uncalibrated brightness (-)", "Click to restore calibrated brightness level"},
};

QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Edges included, the rectangle taken from its smaller and larger corners.
bool OnRect(const QRect& r, int x, int y) {
    const int left = std::min(r.left(), r.right() + 1), right = std::max(r.left(), r.right() + 1);
    const int top = std::min(r.top(), r.bottom() + 1), bottom = std::max(r.top(), r.bottom() + 1);
    return x >= left && x <= right && y >= top && y <= bottom;
}

// QRect keeps right and bottom inside; the boxes are given as (left, top, right, bottom) outside.
QRect Box(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

std::string Format(const char* format, const std::string& a) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, a.c_str());
    return buf;
}

}  // namespace

NoticeManager::NoticeManager() {
    for (const NoticeRow& row : kNotices) {
        OrdNotice n;
        n.key = row.key;
        n.text = row.text;
        n.hint = row.hint;
        notices_.push_back(std::move(n));
    }
}

void NoticeManager::SetFont(const std::string& name, int32_t size, uint32_t textColor, uint32_t backColor) {
    fontName_ = name;
    fontSize_ = size;
    textColor_ = textColor;
    backColor_ = backColor;
}

void NoticeManager::Show(int32_t key) {
    for (OrdNotice& n : notices_)
        if (n.key == key) n.visible = true;
}

void NoticeManager::HideAll() {
    for (OrdNotice& n : notices_) n.visible = false;
}

void NoticeManager::SetTexts(int32_t key, const std::string& text, const std::string& hint) {
    for (OrdNotice& n : notices_)
        if (n.key == key) {
            n.text = text;
            if (!hint.empty()) n.hint = hint;
        }
}

void NoticeManager::SetHint(int32_t key, const std::string& hint) {
    for (OrdNotice& n : notices_)
        if (n.key == key) n.hint = hint;
}

const OrdNotice* NoticeManager::Find(int32_t key) const {
    for (const OrdNotice& n : notices_)
        if (n.key == key) return &n;
    return nullptr;
}

void NoticeManager::Layout(const QRect& area, const std::function<int(const std::string&)>& textWidth,
                           int textHeight) {
    const int allowance = fontSize_ < 10 ? 0 : fontSize_ < 14 ? 2 : 4;
    const int pitch = textHeight - allowance + 4;
    const int boxHeight = pitch - 4;
    constexpr int gap = 4;
    const int W = area.width();
    const int line = W - 2 * kSideMargin;
    if (line < 0) return;  // keeps the last layout for the hit tests

    std::vector<std::vector<std::pair<OrdNotice*, int>>> rows;
    int rowSum = 0;
    for (OrdNotice& n : notices_) {
        if (!n.visible) continue;
        const int width = textWidth(n.text) + 4;
        if (rows.empty() || rowSum + width + gap > line) {
            if (rows.empty() || !rows.back().empty()) rows.emplace_back();
            rowSum = 0;
        }
        rows.back().emplace_back(&n, width);
        rowSum += width + gap;
    }
    laidOutCount_ = 0;
    bounds_ = QRect();
    int left = W / 2, right = W / 2, bottom = 2;
    for (size_t r = 0; r < rows.size(); ++r) {
        int w = gap * (static_cast<int>(rows[r].size()) - 1);
        for (const auto& [n, width] : rows[r]) w += width;
        int x = W / 2 - w / 2;
        const int top = static_cast<int>(r) * pitch + 2;
        for (auto& [n, width] : rows[r]) {
            n->box = Box(x, top, x + width, top + boxHeight);
            left = std::min(left, x);
            right = std::max(right, x + width);
            bottom = top + boxHeight;
            x += width + gap;
            ++laidOutCount_;
        }
    }
    if (laidOutCount_ > 0) bounds_ = Box(left, 2, right, bottom);
}

void NoticeManager::Paint(QPainter* painter, const QRect& area) {
    if (!painter || area.width() == 0 || area.height() == 0 || notices_.empty()) return;
    painter->save();
    QFont font(QString::fromStdString(fontName_));
    font.setPointSize(std::max(1, fontSize_));
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    Layout(
        area, [&](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
        metrics.boundingRect(QStringLiteral("TEST")).height());
    if (area.width() - 2 * kSideMargin >= 0) {
        for (const OrdNotice& n : notices_) {
            if (!n.visible) continue;
            const QColor text = FromColorRef(n.textColor != kColourNone ? n.textColor : textColor_);
            const QColor back = FromColorRef(n.backColor != kColourNone ? n.backColor : backColor_);
            const QRect box = n.box.translated(area.topLeft());
            painter->setPen(QPen(text, 1));
            painter->setBrush(back);
            painter->drawRoundedRect(QRectF(box.left(), box.top(), box.width(), box.height()), 3, 2);
            painter->setBrush(Qt::NoBrush);
            painter->drawText(QRect(box.left() + 2, box.top() - 2, box.width(), box.height() + 4),
                              Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(n.text));
        }
    }
    painter->restore();
}

const OrdNotice* NoticeManager::NoticeAt(int x, int y) const {
    if (laidOutCount_ == 0 || !OnRect(bounds_, x, y)) return nullptr;
    for (const OrdNotice& n : notices_)
        if (n.visible && OnRect(n.box, x, y)) return &n;
    return nullptr;
}

bool NoticeManager::HitTest(int x, int y) const { return NoticeAt(x, y) != nullptr; }

bool NoticeManager::HintAt(int x, int y, std::string* hint) const {
    if (laidOutCount_ == 0 || !OnRect(bounds_, x, y)) return false;
    const OrdNotice* n = NoticeAt(x, y);
    if (hint) *hint = n ? n->hint : std::string();
    return true;
}

bool NoticeManager::Click(int x, int y) {
    const OrdNotice* n = NoticeAt(x, y);
    if (!n) return false;
    const auto action = actions_.find(n->key);
    return action != actions_.end() && action->second && action->second();
}

std::string NoticeDate(double day) {
    int y = 0, m = 0, d = 0;
    if (!chartkernel::CivilFromOleDate(day, &y, &m, &d)) return {};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d", d, kMonths[(m - 1) % 12], y);
    return text;
}

void ShowDueNotices(NoticeManager& manager, const OrdNoticeStates& s, const NoticeShowContext& c) {
    manager.HideAll();
    if (s.replayMode) {
        manager.Show(notice::kReplay);
        return;
    }
    if (s.ecsMode) manager.Show(notice::kEcs);
    if (!s.orientationNotServed.empty()) {
        manager.SetTexts(notice::kOrientationNotServed, s.orientationNotServed, "");
        manager.Show(notice::kOrientationNotServed);
    }
    if (s.encNotUpToDate) {
        manager.SetTexts(notice::kNotUpToDate, s.notUpToDateText, s.notUpToDateHint);
        manager.Show(notice::kNotUpToDate);
    }
    if (s.chartInfoNotUpToDate) manager.Show(notice::kChartInfoOld);
    if (s.displayNotRealTime) {
        const std::string start = NoticeDate(c.viewingStart), end = NoticeDate(c.viewingEnd);
        manager.SetHint(notice::kNotRealTime,
                        c.viewingStart == c.viewingEnd
                            ? Format("Display is based on date %s. Click to extend range to current date.", start)
                            : "Display is based on viewing date range from " + start + " to " + end +
                                  ".\nClick to extend range to current date.");
        manager.Show(notice::kNotRealTime);
    }
    if (s.nonEcdisPresentation) {
        manager.SetHint(notice::kNonEcdis, c.int1Symbols ? "Click to change to S52 presentation"
                                                         : "Refer to paper charts or S52 presentation");
        manager.Show(notice::kNonEcdis);
    }
    if (s.highlightsOff) {
        manager.SetHint(notice::kHighlightsOff, s.highlightsOffHint);
        manager.Show(notice::kHighlightsOff);
    }
    if (s.routeHighlightsOff) {
        manager.SetHint(notice::kRouteHighlightsOff, s.routeHighlightsOffHint);
        manager.Show(notice::kRouteHighlightsOff);
    }
    if (s.noEncAtOwnShip) manager.Show(notice::kNoEnc);
    if (s.nonEncData) manager.Show(notice::kNonEncData);
    if (s.betterEncAvailable) {
        if (s.betterEncScale < 20000000) {
            char hint[128];
            std::snprintf(hint, sizeof hint, "%s. Click to set scale 1:%u", s.atOwnShip ? "At own ship" : "At centre",
                          s.betterEncScale);
            manager.SetHint(notice::kBetterEnc, hint);
        }
        manager.Show(notice::kBetterEnc);
    }
    if (s.overlap) manager.Show(notice::kOverlap);
    if (s.relativeVectors) manager.Show(notice::kRelativeVectors);
    if (s.brightnessAbove)
        manager.Show(notice::kBrightnessAbove);
    else if (s.brightnessBelow)
        manager.Show(notice::kBrightnessBelow);
}

void NotUpToDateTexts(const std::string& cells, std::string* text, std::string* hint) {
    if (cells.empty()) {
        if (text) text->clear();
        return;
    }
    const bool several = cells.find(',') != std::string::npos;
    if (text)
        *text = several ? "SSE 27 - ENCs " + cells + " are not up to date. MUST NOT be used for Primary NAVIGATION"
                        : "SSE 27 - ENC " + cells + " is not up to date. MUST NOT be used for Primary NAVIGATION";
    if (hint)
        *hint = several ? "SSE 27 - ENCs " + cells +
                              " are not up to date.\nNew Editions, Re-issues or Updates for these cells are missing "
                              "and therefore\nMUST NOT be used for Primary NAVIGATION"
                        : "SSE 27 - ENC " + cells +
                              " is not up to date.\nA New Edition, Re-issue or Update for this cell is missing and "
                              "therefore\nMUST NOT be used for Primary NAVIGATION";
}

}  // namespace display
