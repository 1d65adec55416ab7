#pragma once

// A chart window for the interaction tests: a plain linear picture of
// 800 x 600 pixels, `ppd` pixels per degree in both axes, centred where the
// test says; and a host that records what the click handling asks for.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/view/chart_viewport.h"
#include "interaction/chart_host.h"

namespace interaction::test {

class FakeChart : public chart::view::ChartViewport {
public:
    FakeChart(double lat = 60, double lon = 10, double ppd = 6000) : lat0_(lat), lon0_(lon), ppd_(ppd) {}
    bool ToScreen(const GeoPoint& p, int32_t* x, int32_t* y) override {
        *x = static_cast<int32_t>(std::lround(400 + (nrm2deg(p.lon) - lon0_) * ppd_));
        *y = static_cast<int32_t>(std::lround(300 - (nrm2deg(p.lat) - lat0_) * ppd_));
        return true;
    }
    bool ToGeo(int32_t x, int32_t y, GeoPoint* out) override {
        const double lat = lat0_ - (y - 300) / ppd_;
        if (lat > 90 || lat < -90) return false;
        double lon = lon0_ + (x - 400) / ppd_;
        while (lon >= 180) lon -= 360;
        while (lon < -180) lon += 360;
        out->lon = deg2nrm(lon);
        out->lat = deg2nrm(lat);
        return true;
    }
    chart::view::ClientRect ScreenArea() const override { return {0, 0, 800, 600}; }
    bool VisibleArea(GeoRect*) override { return false; }
    int32_t PixelsPerMetre() const override { return 3937; }
    double Scale() const override { return scale; }
    // The rotation asked for; the picture itself stays north up.
    double Rotation() const override { return rotation; }
    GeoPoint Centre() const override { return GeoPoint{deg2nrm(lon0_), deg2nrm(lat0_)}; }
    bool SetScale(double s) override { return scale = s, true; }
    bool SetRotation(double) override { return false; }
    bool SetCentre(const GeoPoint& c) override {
        lat0_ = nrm2deg(c.lat);
        lon0_ = nrm2deg(c.lon);
        ++centred;
        return true;
    }
    void Invalidate() override {}
    void Repaint() override {}

    GeoPoint At(double lat, double lon) const { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }
    ScreenPoint Screen(double lat, double lon) {
        ScreenPoint p;
        ToScreen(At(lat, lon), &p.x, &p.y);
        return p;
    }
    double scale = 50000;
    double rotation = 0;
    int centred = 0;

private:
    double lat0_, lon0_, ppd_;
};

class FakeHost : public ChartHost {
public:
    bool IsDown(std::string_view b) const override { return down.count(std::string(b)) > 0; }
    void SetDown(std::string_view b, bool d) override {
        if (d) {
            down.insert(std::string(b));
        } else {
            down.erase(std::string(b));
        }
    }
    bool IsShown(std::string_view w) const override { return shown.count(std::string(w)) > 0; }
    void SetShown(std::string_view w, bool s) override {
        if (s) {
            shown.insert(std::string(w));
        } else {
            shown.erase(std::string(w));
        }
    }
    void RunCommand(std::string_view h) override { commands.push_back(std::string(h)); }
    void NoteOperatorActivity() override { ++activity; }
    void ChartMoved() override { ++chartMoves; }
    int ScreenWidth() const override { return 800; }
    bool OwnShipScreen(ScreenPoint* out) const override {
        if (!ownShip) return false;
        *out = ownShipAt;
        return true;
    }
    void PaintOverlay() override { ++paints; }
    void ApplyZoomLevel(int level) override { zoomApplied.push_back(level); }
    int64_t Now() const override { return 1700000000; }
    void Message(const std::string& caption, const std::string& text) override {
        messages.push_back(caption + ": " + text);
    }
    void ShowObjectQuery(const userobjects::ObjectRecord& r) override { queried.push_back(r.id); }
    void ShowObjectQueryAt(const userobjects::ObjectRecord& r, int index, bool legHit) override {
        queriedAt.push_back({index, legHit});
        ShowObjectQuery(r);
    }
    bool ShowChartPickReport(const GeoPoint&, int) override { return ++pickReports, true; }
    bool EditUnderTrackControl() const override { return trackControl; }
    std::vector<ScreenPoint> LightPoints() const override { return lights; }
    bool LightsCursorOn() const override { return true; }
    const shell::R_typ* PrimaryRoute() const override { return primary; }
    shell::R_typ* PrimaryRouteToChange() override { return primaryToChange; }
    bool RerouteRequested() const override { return reroute; }
    GeoPoint OwnShipPosition() const override { return ownShipGeo; }
    void StartRouteCheck() override { ++routeChecks; }
    bool RadarCursorTarget(ScreenPoint* out) const override {
        if (!radarCursor) return false;
        *out = radarCursorAt;
        return true;
    }
    bool CalculatorLopPage() const override { return lopPage; }
    void AddRadarLop() override { ++radarLops; }
    void RefreshRouteTable() override { ++tableRefreshes; }
    void RefreshRow(int index) override { refreshedRows.push_back(index); }
    bool AskYesNo(const std::string&, const std::string&) override { return yes; }
    void AddBearing(int kind, const GeoPoint&, const GeoPoint&) override { bearings.push_back(kind); }
    bool ToggleLightSectorsAt(int mode, int, int) override { return lightModes.push_back(mode), lightHit; }
    int DataTransferFunction() const override { return dataFunction; }
    void SelectDataTransferEntry(int entry) override { dataEntries.push_back(entry); }
    bool PlaceNameClick(const GeoPoint&) override { return placeNameWaits; }
    bool TargetClick(int, int) override { return clickOrder.push_back("target"), targetHit; }
    int SelectedTarget() const override { return selectedTarget; }
    void ShowOwnShipTarget() override { clickOrder.push_back("own ship"); }
    bool NavtexClick(int, int) override { return clickOrder.push_back("navtex"), navtexHit; }
    bool ManualUpdateDrag(const GeoPoint& at) override {
        if (vertexFollows) dragged.push_back(at);
        return vertexFollows;
    }
    void WeatherGraphAtClick(const GeoPoint& at) override { weatherGraphAt.push_back(at); }
    bool AutoReleasesOnClick() const override { return autoReleases; }
    double DrawnChartRotation(const chart::view::ChartViewport&) const override { return drawnRotation; }
    bool ToolClick(ClickTool tool, MouseButton button, int, int) override {
        toolsAsked.emplace_back(tool, button);
        return toolsTaking.count(tool) > 0;
    }

    std::set<std::string> down, shown;
    std::vector<std::string> commands, messages;
    std::vector<int32_t> queried;
    std::vector<std::pair<int, bool>> queriedAt;  // the picked point or leg
    std::vector<int> zoomApplied;
    std::vector<ScreenPoint> lights;
    std::vector<int> bearings, lightModes;
    bool lightHit = false, placeNameWaits = false;
    int dataFunction = kDataCopyIn;
    std::vector<int> dataEntries;  // the transfer list's entries chosen
    std::vector<std::string> clickOrder;
    bool targetHit = false, navtexHit = false;
    int selectedTarget = -1;
    std::vector<std::pair<ClickTool, MouseButton>> toolsAsked;
    std::set<ClickTool> toolsTaking;
    bool yes = false;
    int activity = 0, chartMoves = 0, paints = 0, pickReports = 0, tableRefreshes = 0;
    std::vector<int> refreshedRows;
    bool ownShip = false, trackControl = false;
    ScreenPoint ownShipAt;
    const shell::R_typ* primary = nullptr;
    shell::R_typ* primaryToChange = nullptr;
    bool reroute = false;
    GeoPoint ownShipGeo;
    int routeChecks = 0;
    bool radarCursor = false, lopPage = false;
    ScreenPoint radarCursorAt;
    int radarLops = 0;
    bool vertexFollows = false;
    std::vector<GeoPoint> dragged, weatherGraphAt;
    bool autoReleases = false;
    double drawnRotation = 0;
};

}  // namespace interaction::test
