#include "manualupdate/geometry_assembly.h"

#include <cmath>

#include "platform/geodesy/geodesy.h"

namespace manualupdate {

using namespace chartkernel;

ScreenPoint ViewProjection::operator()(const GeoPoint& p) const {
    double dx = static_cast<double>(lonDelta(centre_.lon, p.lon)) * scale_;
    double dy = (static_cast<double>(p.lat) - centre_.lat) * scale_;
    auto clamp = [](double v) { return static_cast<int32_t>(std::lround(std::fmax(-1e9, std::fmin(1e9, v)))); };
    return {clamp(pixel_.x + dx), clamp(pixel_.y - dy)};
}

uint32_t EstimateClipPoints(const MetricsEntry& g) {
    uint64_t p = 0;
    switch (g.Type()) {
        case kMetricsPoint: return 1;
        case kMetricsLine:
            for (const EdgeEntry& e : g.Edges()) p += e.points.size() + 2;
            break;
        case kMetricsArea:
            for (const FaceEntry& f : g.Faces())
                for (const RingEntry& r : f.rings)
                    for (const EdgeEntry& e : r.edges) p += e.points.size() + 2;
            break;
        default: return 0;
    }
    // Clipping a ring to a rectangle adds at most two points per edge crossed and four corners.
    return static_cast<uint32_t>(std::min<uint64_t>(2 * p + 8, 0x10000000));
}

namespace {

bool Visible(const ScreenRect& v, const ScreenPoint& p) {
    return p.x >= v.xmin && p.x <= v.xmax && p.y >= v.ymin && p.y <= v.ymax;
}

}  // namespace

HRESULT AssembleGeometry(const MetricsEntry& g, const ScreenProject& project, const ScreenRect& view,
                         std::vector<ScreenFigure>* out) {
    if (!out) return E_POINTER;
    out->clear();
    switch (g.Type()) {
        case kMetricsPoint: {
            ScreenPoint p = project(g.Node()->position);
            if (!Visible(view, p)) return S_FALSE;
            out->push_back({{p}, false});
            return S_OK;
        }
        case kMetricsLine: {
            GeoClipper clipper(EstimateClipPoints(g));
            clipper.SetRect(view.xmin, view.ymin, view.xmax, view.ymax);
            for (const EdgeEntry& e : g.Edges()) {
                ScreenFigure figure;
                auto flush = [&] {
                    if (figure.points.size() >= 2) out->push_back(std::move(figure));
                    figure = ScreenFigure();
                };
                std::vector<ScreenPoint> pts;
                pts.reserve(e.points.size());
                for (const GeoPoint& gp : e.points) pts.push_back(project(gp));
                if (!e.IsForward()) std::reverse(pts.begin(), pts.end());
                for (size_t i = 1; i < pts.size(); ++i) {
                    ScreenPoint a = pts[i - 1], b = pts[i];
                    if (!clipper.ClipSegment(&a.x, &a.y, &b.x, &b.y)) {
                        flush();
                        continue;
                    }
                    // A segment entering the view starts a new polyline.
                    if (!figure.points.empty() && !(figure.points.back() == a)) flush();
                    if (figure.points.empty()) figure.points.push_back(a);
                    if (!(figure.points.back() == b)) figure.points.push_back(b);
                    if (!(b == pts[i])) flush();  // it leaves the view here
                }
                flush();
            }
            return out->empty() ? S_FALSE : S_OK;
        }
        case kMetricsArea: {
            GeoClipper clipper(EstimateClipPoints(g));
            clipper.SetRect(view.xmin, view.ymin, view.xmax, view.ymax);
            for (const FaceEntry& f : g.Faces())
                for (const RingEntry& r : f.rings) {
                    uint32_t start = clipper.Count();
                    for (const EdgeEntry& e : r.edges) {
                        std::vector<GeoPoint> pts = e.points;
                        if (!e.IsForward()) std::reverse(pts.begin(), pts.end());
                        for (const GeoPoint& gp : pts) {
                            ScreenPoint sp = project(gp);
                            clipper.AddPoint(sp.x, sp.y);
                        }
                    }
                    if (!clipper.Close()) return E_OUTOFMEMORY;
                    if (clipper.Count() - start >= 3)
                        out->push_back({std::vector<ScreenPoint>(clipper.Points() + start, clipper.Points() + clipper.Count()), true});
                }
            return out->empty() ? S_FALSE : S_OK;
        }
        case kMetricsNone: return S_FALSE;
        default: return E_UNEXPECTED;
    }
}

}  // namespace manualupdate
