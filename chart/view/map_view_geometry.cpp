// Window pixels to chart positions and back, and the view's centre, scale,
// rotation, pixel density and fitting to a geographic area.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/view/map_view.h"

namespace chart::view {

using namespace chartkernel;

int32_t MonitorPixelsPerMetre(double diagonal, double aspectWidth, double aspectHeight, int32_t pixelsAcross) {
    const double squares = aspectWidth * aspectWidth + aspectHeight * aspectHeight;
    if (squares <= 0 || diagonal <= 0) return 0;
    const double k = std::sqrt(diagonal * diagonal / squares);
    const double widthMetres = aspectWidth * k * 0.0254;
    if (widthMetres <= 0) return 0;
    return static_cast<int32_t>(std::floor(pixelsAcross / widthMetres));
}

int32_t MapView::ScreenToGeo(int32_t x, int32_t y, int32_t* lat, int32_t* lon) {
    if (!lat || !lon) return E_POINTER;
    if (!canvasProjection_) return E_NOINTERFACE;
    if (!window_) return 1;
    const ClientRect client = WindowClient();
    const PlanePoint device{static_cast<double>(x - (client.Width() >> 1)),
                            static_cast<double>((client.Height() >> 1) - y)};
    PlanePoint plane = device;
    if (canvasViewport_) canvasViewport_->DeviceToPlane(&device, &plane);
    GeoPoint g;
    canvasProjection_->PlaneToGeo(&plane, &g);
    *lat = g.lat;
    *lon = g.lon;
    return 0;
}

int32_t MapView::GeoToScreen(int32_t lat, int32_t lon, int32_t* x, int32_t* y) {
    if (!x || !y) return E_POINTER;
    *x = 0;
    *y = 0;
    if (!canvasProjection_) return E_NOINTERFACE;
    if (!window_) return 1;
    const ClientRect client = WindowClient();
    const GeoPoint g{lon, lat};
    PlanePoint plane;
    canvasProjection_->GeoToPlane(&g, &plane);
    PlanePoint device = plane;
    if (canvasViewport_) canvasViewport_->PlaneToDevice(&plane, 1, &device);
    *x = (client.Width() >> 1) + static_cast<int32_t>(std::lround(device.x));
    *y = (client.Height() >> 1) - static_cast<int32_t>(std::lround(device.y));
    return 0;
}

int32_t MapView::GeoToScreenDeg(double lat, double lon, int32_t* x, int32_t* y) {
    return GeoToScreen(deg2nrm(lat), deg2nrm(lon), x, y);
}

bool MapView::ToGeo(int32_t x, int32_t y, GeoPoint* out) {
    if (!out) return false;
    return ScreenToGeo(x, y, &out->lat, &out->lon) == 0;
}

bool MapView::ToScreen(const GeoPoint& point, int32_t* x, int32_t* y) {
    return GeoToScreen(point.lat, point.lon, x, y) == 0;
}

ClientRect MapView::ScreenArea() const { return WindowClient(); }

int32_t MapView::PixelsPerMetre() const { return state_.Position().init.pixelsPerMetreY; }

GeoPoint MapView::Centre() const {
    const TGeoProjectionInit init = state_.Position().init;
    return GeoPoint{init.centreLon, init.centreLat};
}

void MapView::Repaint() {
    if (window_) window_->RequestRepaint();
}

bool MapView::ScreenRectToGeo(const ClientRect* rect, GeoRect* out) {
    if (!rect || !out || !canvasProjection_ || !canvasViewport_) return false;
    if (!window_) return true;
    const ClientRect client = WindowClient();
    const int32_t hw = client.Width() >> 1, hh = client.Height() >> 1;
    const PlaneRect device{static_cast<double>(rect->left - hw), static_cast<double>(hh - rect->top),
                           static_cast<double>(rect->right - hw), static_cast<double>(hh - rect->bottom)};
    PlaneRect plane;
    canvasViewport_->DeviceRectToPlane(&device, &plane);
    GeoRect g = kWholeWorldGeoRect;
    canvasProjection_->PlaneRectToGeo(&plane, &g, 1);
    *out = g;
    return true;
}

int32_t MapView::SetView(double requested, int32_t lon, int32_t lat, double rotation, uint32_t dataScale) {
    double s = requested;
    if (s == 0 || s == DBL_MAX) {
        // The chart's own scale at the current centre: its compilation scale,
        // or that of the most detailed chart. Without a chart the scale stays
        // (rather than falling to the smallest scale), and the special value
        // is not taken as a request for a small-scale data scale.
        const uint32_t chart = s == 0 ? GetCompilationScaleAt(nullptr) : GetBestScaleAt(nullptr, 0);
        double current = 0;
        GetView(&current, nullptr, nullptr, nullptr, nullptr);
        s = chart != 0 ? static_cast<double>(chart) : current;
        requested = s;
    }
    s = std::clamp(s, 1.0, 500000000.0);
    const uint32_t whole = static_cast<uint32_t>(std::floor(s));
    if (rotation < 0) rotation += 360.0;
    uint32_t d = dataScale;
    if (d != 0) d = std::min<uint32_t>(d, 500000000u);
    if (requested > 7200002.0) d = 7200002u;
    d = std::min<uint32_t>(d, 7200002u);
    const ViewPosition now = state_.Position();
    const bool centreChanged = lon != now.init.centreLon || lat != now.init.centreLat;
    if (d == now.dataScale && rotation == now.rotation && !centreChanged && whole == now.init.scale) return 0;
    BeginUpdate();
    state_.ChangePosition([&](ViewPosition& p) {
        if (whole != p.init.scale) p.anchor = GeoPoint{lon, lat};
        p.scale = s;
        p.init.scale = whole;
        p.rotation = rotation;
        p.dataScale = d;
        p.init.centreLon = lon;
        p.init.centreLat = lat;
    });
    const OwnShipState ship = state_.OwnShip();
    if (kind_ == kMapViewMain && ship.set) {
        double distance = 0, bearing = 0;
        InvPosComputation(GeoPoint{lon, lat}, ship.position, &distance, &bearing);
        state_.ChangeOwnShip([&](OwnShipState& own) { own.bearing = rad2deg(bearing); });
    }
    UpdateProjection();
    EndUpdate(false);
    return 0;
}

int32_t MapView::GetView(double* s, int32_t* lon, int32_t* lat, double* rotation, uint32_t* dataScale) const {
    const ViewPosition p = state_.Position();
    if (s) *s = p.scale;
    if (lon) *lon = p.init.centreLon;
    if (lat) *lat = p.init.centreLat;
    if (rotation) *rotation = p.rotation;
    if (dataScale) *dataScale = p.dataScale;
    return 0;
}

bool MapView::SetCentre(const GeoPoint& centre) {
    if (!IsReady()) return false;
    double s, r;
    int32_t lon, lat;
    uint32_t d;
    GetView(&s, &lon, &lat, &r, &d);
    if (centre.lon == lon && centre.lat == lat) return false;
    SetView(s, centre.lon, centre.lat, r, d);
    return true;
}

bool MapView::SetCentreAtScreen(int32_t x, int32_t y) {
    if (!IsReady()) return false;
    GeoPoint g;
    if (!ToGeo(x, y, &g)) return false;
    return SetCentre(g);
}

bool MapView::SetScale(double s, uint32_t dataScale) {
    if (!IsReady()) return false;
    double old, r;
    int32_t lon, lat;
    uint32_t d;
    GetView(&old, &lon, &lat, &r, &d);
    SetView(s, lon, lat, r, dataScale);
    return true;
}

bool MapView::SetScale(double s) { return SetScale(s, state_.Position().dataScale); }

double MapView::Scale() const {
    if (!IsReady()) return 0;
    return state_.Position().scale;
}

double MapView::Rotation() const { return state_.Position().rotation; }

bool MapView::SetRotation(double rotation) {
    if (!IsReady()) return false;
    if (rotation < -360.0 || rotation >= 360.0) return false;
    double s, r;
    int32_t lon, lat;
    uint32_t d;
    GetView(&s, &lon, &lat, &r, &d);
    SetView(s, lon, lat, rotation, d);
    return true;
}

bool MapView::SetMonitorGeometry(double diagonal, double aspectWidth, double aspectHeight, int32_t across,
                                 int32_t down) {
    if (!IsReady()) return false;
    const double squares = aspectWidth * aspectWidth + aspectHeight * aspectHeight;
    if (squares <= 0 || diagonal <= 0) return false;
    BeginUpdate();
    const double k = std::sqrt(diagonal * diagonal / squares);
    monitorPpmX_ = across / (aspectWidth * k * 0.0254);
    monitorPpmY_ = down / (k * aspectHeight * 0.0254);
    bool handed = false;
    if (drawProjection_) {
        const int32_t ppm = static_cast<int32_t>(std::floor(monitorPpmX_));
        state_.ChangePosition([&](ViewPosition& p) { p.init.pixelsPerMetreX = p.init.pixelsPerMetreY = ppm; });
        UpdateProjection();
        handed = true;
    }
    EndUpdate(false);
    return handed;
}

ClientRect MapView::GetUncoveredMargins() const { return window_ ? window_->GetCoveredMargins() : ClientRect{}; }

// The drawing projection and viewport follow the requested view.
void MapView::SetupDrawingProjection() {
    const ViewSnapshot s = state_.Snapshot();
    if (drawProjection_) drawProjection_->SetInit(&s.init);
    if (drawViewport_) drawViewport_->SetRotation(s.rotation);
}

bool MapView::GetVisibleGeoRect(GeoRect* out) {
    if (!out || !window_ || !drawProjection_ || !drawViewport_) return false;
    const ClientRect client = WindowClient();
    const int32_t hw = client.Width() >> 1, hh = client.Height() >> 1;
    const ClientRect margins = GetUncoveredMargins();
    const PlaneRect device{static_cast<double>(-hw + margins.left), static_cast<double>(hh - margins.top),
                           static_cast<double>(hw - margins.right), static_cast<double>(-hh + margins.bottom)};
    SetupDrawingProjection();
    PlaneRect plane;
    drawViewport_->DeviceRectToPlane(&device, &plane);
    GeoRect g = kWholeWorldGeoRect;
    drawProjection_->PlaneRectToGeo(&plane, &g, 1);
    *out = g;
    return true;
}

bool MapView::IsGeoPointVisible(int32_t lon, int32_t lat) {
    GeoRect r = kWholeWorldGeoRect;
    if (!GetVisibleGeoRect(&r)) return false;
    return cross__GeoPoint_GeoRect(GeoPoint{lon, lat}, r);
}

// Centre so the point shows in the middle of the part of the window that
// no other window covers.
void MapView::CentreInUncoveredArea(const GeoPoint& point) {
    const ClientRect m = GetUncoveredMargins();
    GeoPoint centre = point;
    if ((m.left || m.top || m.right || m.bottom) && drawProjection_) {
        // Shift of the uncovered area's middle from the window's middle, in pixels.
        const double dx = (m.left - m.right) / 2.0;
        const double dy = (m.top - m.bottom) / 2.0;
        SetupDrawingProjection();
        PlanePoint p;
        drawProjection_->GeoToPlane(&point, &p);
        const double a = deg2rad(state_.Position().rotation);
        // Device offset (y up) turned back into the unrotated plane.
        const double ddx = dx, ddy = -dy;
        p.x -= ddx * std::cos(a) - ddy * std::sin(a);
        p.y -= ddx * std::sin(a) + ddy * std::cos(a);
        drawProjection_->PlaneToGeo(&p, &centre);
    }
    state_.ChangePosition([&](ViewPosition& p) {
        p.init.centreLon = centre.lon;
        p.init.centreLat = centre.lat;
    });
}

int32_t MapView::ShowGeoArea(double lat1, double lon1, double lat2, double lon2, uint8_t fit) {
    if (!window_ || !drawProjection_) return static_cast<int32_t>(0x80040007);
    const ClientRect client = WindowClient();
    if (client.Width() == 0 || client.Height() == 0) return 0;
    if (lat1 == lat2 && lon1 == lon2) {
        SetupDrawingProjection();
        const GeoPoint g{deg2nrm(lon1), deg2nrm(lat1)};
        PlanePoint p;
        drawProjection_->GeoToPlane(&g, &p);
        const double hw = client.Width() / 2.0, hh = client.Height() / 2.0;
        if (p.x >= -hw && p.x <= hw && p.y >= -hh && p.y <= hh) return 0;
        BeginUpdate();
        CentreInUncoveredArea(g);
        UpdateProjection();
        EndUpdate(false);
        return 0;
    }
    BeginUpdate();
    const GeoRect area{deg2nrm(lon1), deg2nrm(lat1), deg2nrm(lon2), deg2nrm(lat2)};
    GeoPoint centre;
    centre.lat = static_cast<int32_t>((static_cast<int64_t>(area.south) + area.north) / 2);
    // Wrapping difference: an area across 180 degrees is centred across it.
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(area.east) - static_cast<uint32_t>(area.west));
    centre.lon = static_cast<int32_t>(static_cast<uint32_t>(area.west) + static_cast<uint32_t>(span / 2));
    if (fit && fitProjection_) {
        TGeoProjectionInit saved;
        fitProjection_->GetInit(&saved);
        TGeoProjectionInit trial = state_.Position().init;
        trial.centreLon = centre.lon;
        trial.centreLat = centre.lat;
        static constexpr uint32_t kTrials[] = {10000, 50000, 300000, 500000, 3000000, 40000000};
        PlaneRect rect;
        uint32_t used = kTrials[5];
        for (uint32_t t : kTrials) {
            trial.scale = t;
            fitProjection_->SetInit(&trial);
            used = t;
            if (t == kTrials[5]) {
                fitProjection_->GeoRectToPlane(&area, &rect);
                break;
            }
            if (fitProjection_->GeoRectToPlane(&area, &rect) == S_OK && rect.right != rect.left &&
                rect.top != rect.bottom)
                break;
        }
        fitProjection_->SetInit(&saved);
        const double extent = 1.25 * std::max(std::fabs(rect.right - rect.left), std::fabs(rect.top - rect.bottom));
        double room = std::min(client.Width(), client.Height());
        if (room == 0) room = extent;
        const double newScale = room > 0 ? used * extent / room : 0;
        if (newScale != 0) {
            state_.ChangePosition([&](ViewPosition& p) {
                p.scale = std::clamp(newScale, 1.0, 500000000.0);
                p.init.scale = static_cast<uint32_t>(std::floor(p.scale));
            });
        }
    }
    CentreInUncoveredArea(centre);
    UpdateProjection();
    EndUpdate(false);
    return 0;
}

}  // namespace chart::view
