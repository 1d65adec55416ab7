#include "chart/manager/rastr_tool.h"

#include <cstring>

namespace chart::manager {

void CRastrTool::Clear() {
    state_ = 0;
    newLine_ = true;
    runs_.clear();
    lines_[0] = lines_[1] = lines_[2] = -1;
    starts_.clear();
    vertices_.clear();
    outlines_.clear();
    resultPoints_.clear();
    resultCounts_.clear();
}

CRastrTool::EndRef& CRastrTool::LinkOf(EndRef end) {
    Run& r = runs_[static_cast<size_t>(end.run)];
    return end.side == 0 ? r.leftLink : r.rightLink;
}

bool CRastrTool::AddRun(int32_t y, int32_t x1, int32_t x2) {
    if (x1 >= x2) return false;
    const bool forced = newLine_;
    newLine_ = false;
    Run run;
    run.y = y;
    run.x1 = x1;
    run.x2 = x2;
    runs_.push_back(run);
    const int32_t idx = static_cast<int32_t>(runs_.size()) - 1;
    switch (state_) {
        case 0:
            lines_[0] = lines_[1] = -1;
            lines_[2] = idx;
            state_ = 1;
            return true;
        case 1:
            if (forced || y != runs_[static_cast<size_t>(lines_[2])].y) {
                lines_[1] = lines_[2];
                lines_[2] = idx;
                for (int32_t r = lines_[1]; r < idx; ++r) TopClose(r);
                state_ = 2;
                return true;
            }
            break;
        default:
            if (forced || y != runs_[static_cast<size_t>(lines_[2])].y) {
                lines_[0] = lines_[1];
                lines_[1] = lines_[2];
                lines_[2] = idx;
                LinkLines(lines_[0], lines_[1], lines_[1], lines_[2]);
                return true;
            }
            break;
    }
    return runs_[static_cast<size_t>(idx) - 1].x2 < x1;
}

void CRastrTool::CloseBlock() {
    const int32_t count = static_cast<int32_t>(runs_.size());
    lines_[0] = lines_[1];
    lines_[1] = lines_[2];
    lines_[2] = count;
    LinkLines(lines_[0], lines_[1], lines_[1], lines_[2]);
    for (int32_t r = lines_[1]; r < count; ++r) BottomClose(r);
}

bool CRastrTool::EndLines() {
    if (state_ != 2) return false;
    CloseBlock();
    state_ = 0;
    newLine_ = true;
    return true;
}

void CRastrTool::LinkLines(int32_t uStart, int32_t uEnd, int32_t lStart, int32_t lEnd) {
    if (uStart < 0 || lStart < 0 || uStart >= uEnd || lStart >= lEnd) return;
    int32_t u = uStart, l = lStart;
    int32_t P = -1, Q = -1;
    auto L = [](int32_t r) { return EndRef{r, 0}; };
    auto R = [](int32_t r) { return EndRef{r, 1}; };
    do {
        const Run& U = runs_[static_cast<size_t>(u)];
        const Run& D = runs_[static_cast<size_t>(l)];
        if (D.x2 <= U.x1) {  // 0: lower wholly left
            if (P >= 0) {
                Link(R(l), R(P));
                P = -1;
            } else {
                TopClose(l);
            }
            ++l;
        } else if (U.x2 <= D.x1) {  // 4: upper wholly left
            if (Q >= 0) {
                Link(R(Q), R(u));
                Q = -1;
            } else {
                BottomClose(u);
            }
            ++u;
        } else if (D.x1 < U.x1 && D.x2 <= U.x2) {  // 1
            if (P >= 0) {
                Link(L(u), R(P));
                starts_.push_back(L(u));
                P = -1;
            } else {
                Link(L(u), L(l));
            }
            Q = l;
            ++l;
        } else if (D.x1 < U.x1) {  // 2: beyond on both sides
            if (P >= 0) {
                Link(L(u), R(P));
                starts_.push_back(L(u));
            } else {
                Link(L(u), L(l));
            }
            P = u;
            ++u;
        } else if (U.x2 < D.x2) {  // 3
            if (Q >= 0) {
                Link(R(Q), L(l));
                Q = -1;
            } else {
                Link(L(u), L(l));
            }
            P = u;
            ++u;
        } else {  // 5: lower under upper
            if (Q >= 0)
                Link(R(Q), L(l));
            else
                Link(L(u), L(l));
            Q = l;
            ++l;
        }
    } while (u < uEnd && l < lEnd);
    if (P >= 0 && l < lEnd) {
        Link(R(l), R(P));
        ++l;
    }
    if (Q >= 0 && u < uEnd) {
        Link(R(Q), R(u));
        ++u;
    }
    for (; u < uEnd; ++u) BottomClose(u);
    for (; l < lEnd; ++l) TopClose(l);
}

bool CRastrTool::GetPolygons(int32_t* outlineCount, const int32_t** counts, const RastrPoint** points,
                             int32_t* totalPoints) {
    if (outlineCount) *outlineCount = 0;
    if (counts) *counts = nullptr;
    if (points) *points = nullptr;
    if (totalPoints) *totalPoints = 0;
    if (state_ == 1) return false;
    if (state_ == 2) CloseBlock();

    vertices_.clear();
    outlines_.clear();
    for (const EndRef start : starts_) {
        Run& first = runs_[static_cast<size_t>(start.run)];
        if ((start.side == 0 ? first.leftVisited : first.rightVisited) != 0) continue;
        Outline outline{0, static_cast<int32_t>(vertices_.size())};
        int32_t last = -1;
        EndRef at = start;
        // Every end is visited at most once, so the walk ends.
        for (size_t steps = 0; at.run >= 0 && steps <= 2 * runs_.size(); ++steps) {
            Run& r = runs_[static_cast<size_t>(at.run)];
            const int32_t x = at.side == 0 ? r.x1 : r.x2;
            uint8_t& visited = at.side == 0 ? r.leftVisited : r.rightVisited;
            const bool before = visited != 0;
            visited = 1;
            if (last < 0 || vertices_[static_cast<size_t>(last)].x != x ||
                vertices_[static_cast<size_t>(last)].y != r.y) {
                vertices_.push_back({x, r.y, -1});
                const int32_t v = static_cast<int32_t>(vertices_.size()) - 1;
                if (last >= 0) vertices_[static_cast<size_t>(last)].next = v;
                last = v;
                ++outline.count;
            }
            if (before) break;
            at = at.side == 0 ? r.leftLink : r.rightLink;
        }
        outlines_.push_back(outline);
    }

    int64_t total = 0;
    for (const Outline& o : outlines_) total += o.count;
    resultCounts_.clear();
    resultPoints_.clear();
    resultPoints_.reserve(static_cast<size_t>(total));
    for (const Outline& o : outlines_) {
        resultCounts_.push_back(o.count);
        int32_t v = o.first;
        for (int32_t i = 0; i < o.count; ++i) {
            if (v < 0 || static_cast<int64_t>(resultPoints_.size()) >= total) return false;
            resultPoints_.push_back({vertices_[static_cast<size_t>(v)].x, vertices_[static_cast<size_t>(v)].y});
            v = vertices_[static_cast<size_t>(v)].next;
        }
    }
    if (outlineCount) *outlineCount = static_cast<int32_t>(outlines_.size());
    if (counts) *counts = resultCounts_.data();
    if (points) *points = resultPoints_.data();
    if (totalPoints) *totalPoints = static_cast<int32_t>(total);
    return true;
}

bool FillRastrToolFromRects(const std::vector<RegionRect>& rects, CRastrTool* tool) {
    if (!tool || rects.empty()) return false;
    bool ok = true;
    enum class Phase { Tops, Bottoms } phase = Phase::Tops;
    tool->ForceNewLine();
    ok &= tool->AddRun(rects[0].top, rects[0].left, rects[0].right);
    size_t b = 0;
    int32_t y = rects[0].top;
    for (size_t i = 1; i < rects.size(); ++i) {
        const RegionRect& r = rects[i];
        if (phase == Phase::Tops) {
            if (r.top == y) {
                ok &= tool->AddRun(y, r.left, r.right);
            } else {
                tool->ForceNewLine();
                ok &= tool->AddRun(rects[b].bottom, rects[b].left, rects[b].right);
                phase = Phase::Bottoms;
                y = rects[b].bottom;
                i = b;  // continue with rectangle b + 1
            }
        } else {
            if (r.bottom == y) {
                ok &= tool->AddRun(r.bottom, r.left, r.right);
            } else {
                if (r.top == y)
                    tool->ForceNewLine();
                else
                    tool->EndLines();
                ok &= tool->AddRun(r.top, r.left, r.right);
                phase = Phase::Tops;
                b = i;
                y = r.top;
            }
        }
    }
    tool->ForceNewLine();
    for (size_t i = b; i < rects.size(); ++i) ok &= tool->AddRun(rects[i].bottom, rects[i].left, rects[i].right);
    return ok;
}

bool RegionDataRects(const uint8_t* data, size_t size, std::vector<RegionRect>* rects) {
    if (!data || !rects || size < 32) return false;
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, data + at, 4);
        return v;
    };
    const uint32_t count = static_cast<uint32_t>(i32(8));
    if (count == 0 || count > (size - 32) / 16) return false;
    rects->resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = 32 + 16 * static_cast<size_t>(k);
        (*rects)[k] = {i32(at), i32(at + 4), i32(at + 8), i32(at + 12)};
    }
    return true;
}

bool FillRastrToolFromRegion(const uint8_t* data, size_t size, CRastrTool* tool) {
    std::vector<RegionRect> rects;
    return tool && RegionDataRects(data, size, &rects) && FillRastrToolFromRects(rects, tool);
}

}  // namespace chart::manager
