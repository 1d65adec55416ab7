#include "interaction/route_recentre.h"

#include <cmath>
#include <cstdlib>

namespace interaction {

bool IsBeyondLookAheadLine(ScreenPoint p, ScreenPoint centre, double c, int d, int L) {
    const int dx = p.x - centre.x, dy = p.y - centre.y;
    if (c > 350 || c < 10) return dy < L;
    if (c > 170 && c < 190) return dy > -L;
    if (c > 80 && c < 100) return dx > -L;
    if (c > 260 && c < 280) return dx < L;
    const float r = static_cast<float>(c * M_PI / 180.0);
    const float s = static_cast<float>(d) / std::sin(r);
    const float k = static_cast<float>(d) / std::cos(r);
    const float m = k / s;
    if (c > 90 && c < 270) return dy > dx * m + k;
    return dy < dx * m + k;
}

bool NeedsRouteRecentre(const RecentreSettings& st, ScreenPoint p, double course, ScreenPoint* centre) {
    const ScreenPoint mid{st.width / 2, st.height / 2};
    while (course < 0) course += 360;
    if (st.zoomLevel < 14) {
        int d = static_cast<int>(st.sensitivity * st.height * st.offset * 0.004);
        if (d < 1) d = 1;
        const bool near = std::abs(p.x - mid.x) > static_cast<int>(0.45 * st.width) ||
                          std::abs(p.y - mid.y) > static_cast<int>(0.45 * st.height) ||
                          IsBeyondLookAheadLine(p, mid, course, d, st.lookAhead);
        if (!near) return false;
        const int f = static_cast<int>((st.offset + 1) * st.height * 0.04);
        const int e = st.firstOrientation ? static_cast<int>((st.offset + 1) * st.width * 0.04) : f;
        const double r = course * M_PI / 180.0;
        centre->x = p.x + static_cast<int>(std::sin(r) * e);
        centre->y = p.y - static_cast<int>(std::cos(r) * f);
        return true;
    }
    const int limitX = static_cast<int>(st.width * 0.02 * (11 - st.sensitivity));
    const int limitY = static_cast<int>(st.height * 0.02 * (11 - st.sensitivity));
    if (std::abs(p.x - mid.x) <= limitX && std::abs(p.y - mid.y) <= limitY) return false;
    *centre = p;
    return true;
}

}  // namespace interaction
