// Object search, selection, the selected-object marker, centring on a data
// set and the light list over the demo chart set: the wreck, the lateral
// buoys with their lights and the sector lighthouse "Pelvo fyr".

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

#include "chart/dangers/danger_highlight.h"
#include "platform/chartkernel/chart_fixture.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

// Demo chart positions: metres east and north of 58 54.000 N, 010 42.000 E.
GeoPoint DemoPoint(double x, double y) {
    const double phi = deg2rad(58.9);
    const double perDegLat = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    const double perDegLon = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi);
    return DegPoint(58.9 + y / perDegLat, 10.7 + x / perDegLon);
}
const GeoPoint kWreck = DemoPoint(-2300.0, 450.0);
const GeoPoint kLighthouse = DemoPoint(-430.0, 0.0);
const GeoPoint kBuoyP3 = DemoPoint(-2000.0, 165.0);

std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class SearchDemo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
    }
    // A main view centred on a demo position at a scale, drawn once.
    void Start(MapView& view, FakeWindow& window, const GeoPoint& centre, double scale = 20000) {
        ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
        chart::manager::TMapViewInitialValues values = DemoValues(scale);
        values.centreLat = centre.lat;
        values.centreLon = centre.lon;
        values.displayFlagC = 0;
        AttachView(view, demo_.db.Get(), values);
        ASSERT_TRUE(WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        Settle(view);
        ShowCategory(view, 2);  // wrecks belong to "other"
    }
    // Display category 0 base, 1 standard, 2 all; takes effect with the next pass.
    static void ShowCategory(MapView& view, int32_t category) {
        view.SetDisplayCategory(category);
        view.BeginUpdate();
        view.EndUpdate(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Settle(view);
    }
    static void Settle(MapView& view) { ASSERT_TRUE(WaitUntilSettled(view)); }
    GUID FindGuid(MapView& view, const GeoPoint& at, int32_t classCode) {
        std::vector<chart::dangers::goGUID> refs;
        const std::vector<int32_t> classes = PickClasses(view, at, &refs);
        for (size_t i = 0; i < classes.size(); ++i)
            if (classes[i] == classCode) return refs[i].guid;
        return GUID{};
    }
    static QImage PaintWindow(MapView& view, const FakeWindow& window) {
        QImage image(window.width, window.height, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        view.Renderer().Paint(&painter);
        return image;
    }

    DemoDatabase demo_;
};

TEST_F(SearchDemo, PickFindsWhatTheDisplayShowsUnderThePoint) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));

    const std::vector<int32_t> atWreck = PickClasses(view, kWreck);
    // One wreck: the copy of the less detailed cell under the harbour cell does not show.
    EXPECT_EQ(std::count(atWreck.begin(), atWreck.end(), objclass::WRECKS), 1);
    EXPECT_NE(std::find(atWreck.begin(), atWreck.end(), objclass::DEPARE), atWreck.end());

    const std::vector<int32_t> atBuoy = PickClasses(view, kBuoyP3);
    EXPECT_EQ(std::count(atBuoy.begin(), atBuoy.end(), objclass::BOYLAT), 1);
    EXPECT_EQ(std::count(atBuoy.begin(), atBuoy.end(), objclass::LIGHTS), 1);
    EXPECT_EQ(std::count(atBuoy.begin(), atBuoy.end(), objclass::WRECKS), 0);

    // Inside an area drawn by its outline only: the fairway is under the point.
    const std::vector<int32_t> inFairway = PickClasses(view, DemoPoint(-2000.0, 0.0));
    EXPECT_EQ(std::count(inFairway.begin(), inFairway.end(), 51 /* FAIRWY */), 1);

    // A radius of 0 leaves the output untouched; nothing under the point gives an empty value.
    Variant untouched = Variant::I4(7);
    EXPECT_FALSE(view.Search().PickObjects(kWreck, 0, &untouched));
    EXPECT_EQ(untouched, Variant::I4(7));
    Variant nothing = Variant::I4(7);
    EXPECT_FALSE(view.Search().PickObjects(DegPoint(50.0, 0.0), 10, &nothing));
    EXPECT_TRUE(nothing.IsEmpty());

    // No compilation-scale object in the demo cells, and no station.
    EXPECT_EQ(view.Search().GetCscaleAt(&kWreck), 0u);
    EXPECT_EQ(view.Search().GetCscaleAt(), 0u);
    TideStationRef station;
    EXPECT_FALSE(view.Search().SearchObjectsAt(kWreck, 10, &station, nullptr));
    EXPECT_FALSE(view.Search().SearchObjectsAt(kWreck, 0, &station, nullptr));
}

TEST_F(SearchDemo, SearchFollowsTheDisplayCategory) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));
    const std::vector<int32_t> standard = PickClasses(view, kBuoyP3);
    ASSERT_EQ(std::count(standard.begin(), standard.end(), objclass::BOYLAT), 1);
    // Display base: buoys are not shown, so they are not found either.
    ShowCategory(view, 0);
    const std::vector<int32_t> base = PickClasses(view, kBuoyP3);
    EXPECT_EQ(std::count(base.begin(), base.end(), objclass::BOYLAT), 0);
}

TEST_F(SearchDemo, DatasetAtAPoint) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));
    IUnknown* database = nullptr;
    GUID id{};
    ASSERT_EQ(view.Search().FindDatasetAt(nrm2deg(kWreck.lon), nrm2deg(kWreck.lat), &database, &id), S_OK);
    ASSERT_NE(database, nullptr);
    database->Release();
    EXPECT_EQ(id, DataSetIdFromCellName("AA5PELV1"));
    const GeoPoint approachOnly = DemoPoint(-3000.0, 1000.0);
    ASSERT_EQ(view.Search().FindDatasetAt(nrm2deg(approachOnly.lon), nrm2deg(approachOnly.lat), &database, &id), S_OK);
    database->Release();
    EXPECT_EQ(id, DataSetIdFromCellName("AA4PELV1"));
    EXPECT_EQ(view.Search().FindDatasetAt(10.0, 58.0, nullptr, &id), E_INVALIDARG);
    EXPECT_EQ(view.Search().FindDatasetAt(0.0, 50.0, &database, &id), static_cast<HRESULT>(0x80004002));
}

TEST_F(SearchDemo, SelectionRules) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));
    const GUID wreck = FindGuid(view, kWreck, objclass::WRECKS);
    ASSERT_FALSE(wreck.IsNull());
    const std::u16string text = Utf16(GuidToString(wreck));

    GeoPoint position{};
    int32_t kind = -1;
    ComPtr<IGeoObject> object;
    ASSERT_EQ(view.Search().GetObjectPosition(text.c_str(), &position, &kind, object.Put()), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(position.lon, kWreck.lon, 50);
    EXPECT_NEAR(position.lat, kWreck.lat, 50);
    EXPECT_TRUE(object);
    EXPECT_EQ(view.Search().GetObjectPosition(u"not a guid", &position, &kind, nullptr), 0);

    EXPECT_EQ(view.SelectObject(nullptr, 1, nullptr, 0), 1);  // nothing selected: nothing to do
    EXPECT_EQ(view.SelectObject(u"{bad}", 0, nullptr, 0), 0);
    std::vector<std::string> told;
    view.Search().SetSelectionListener([&](const std::string& database, const GUID&) { told.push_back(database); });
    EXPECT_EQ(view.SelectObject(text.c_str(), 0, nullptr, 1), 1);
    EXPECT_EQ(view.Search().SelectedObject(), wreck);
    EXPECT_EQ(told, std::vector<std::string>{"Demo"});

    // An empty text clears the selection without a new drawing pass.
    Settle(view);
    const uint64_t passes = view.Renderer().PassCount();
    EXPECT_EQ(view.SelectObject(u"", 1, nullptr, 0), 1);
    EXPECT_TRUE(IsNullGuid(&view.Search().SelectedObject()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(view.Renderer().PassCount(), passes);

    // An object no database holds is still selected.
    const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const std::vector<uint32_t> parts{1, 2};
    EXPECT_EQ(view.Search().SelectObjectById(unknown, false, &parts), 1);
    EXPECT_EQ(view.Search().SelectedObject(), unknown);
    EXPECT_EQ(view.Search().SelectedParts(), parts);
    EXPECT_EQ(view.SelectObject(nullptr, 0, nullptr, 0), 1);
    EXPECT_TRUE(view.Search().SelectedParts().empty());
}

TEST_F(SearchDemo, SelectingBringsThePointObjectIntoTheMiddleAtItsCellScale) {
    FakeWindow window(800, 600);
    window.margins = ClientRect{200, 0, 0, 0};  // a panel covers the left of the chart
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));
    const GUID wreck = FindGuid(view, kWreck, objclass::WRECKS);
    ASSERT_FALSE(wreck.IsNull());
    ASSERT_EQ(view.Search().SelectObjectById(wreck, true, nullptr), 1);
    double scale = 0, rotation = 0;
    int32_t lon = 0, lat = 0;
    uint32_t dataScale = 0;
    view.GetView(&scale, &lon, &lat, &rotation, &dataScale);
    // A point object goes to the centre itself, covered margins or not.
    EXPECT_NEAR(lon, kWreck.lon, 50);
    EXPECT_NEAR(lat, kWreck.lat, 50);
    EXPECT_DOUBLE_EQ(scale, 12000.0);
}

TEST_F(SearchDemo, MarkerIsDrawnAtPaintOnlyWhileSelected) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, kWreck, 12000);
    const QImage plain = PaintWindow(view, window);
    const GUID wreck = FindGuid(view, kWreck, objclass::WRECKS);
    ASSERT_FALSE(wreck.IsNull());
    const uint64_t passes = view.Renderer().PassCount();
    ASSERT_EQ(view.Search().SelectObjectById(wreck, false, nullptr), 1);
    const QImage marked = PaintWindow(view, window);
    EXPECT_EQ(view.Renderer().PassCount(), passes);  // no drawing pass for a selection

    int32_t x = 0, y = 0;
    ASSERT_EQ(view.GeoToScreen(kWreck.lat, kWreck.lon, &x, &y), 0);
    int changedNear = 0, changedFar = 0;
    for (int py = 0; py < plain.height(); ++py)
        for (int px = 0; px < plain.width(); ++px) {
            if (plain.pixel(px, py) == marked.pixel(px, py)) continue;
            (std::abs(px - x) <= 40 && std::abs(py - y) <= 40 ? changedNear : changedFar)++;
        }
    EXPECT_GT(changedNear, 20);
    EXPECT_EQ(changedFar, 0);

    view.SelectObject(nullptr, 0, nullptr, 0);
    EXPECT_EQ(PaintWindow(view, window), plain);
}

// The view's own projection with a rectangle of the test's choosing (none:
// the rectangle cannot be had).
class LimitedProjection final : public ObjectBase<LimitedProjection, IGeoProjection, IGeoPlaneConverter> {
public:
    LimitedProjection(IGeoProjection* inner, std::optional<PlaneRect> world) : inner_(inner), world_(world) {}
    HRESULT GetInit(TGeoProjectionInit* out) override { return inner_->GetInit(out); }
    HRESULT SetInit(const TGeoProjectionInit* init) override { return inner_->SetInit(init); }
    HRESULT GetCentre(GeoPoint* out) override { return inner_->GetCentre(out); }
    HRESULT GetScale(uint32_t* out) override { return inner_->GetScale(out); }
    HRESULT PlaneToGeo(const PlanePoint* point, GeoPoint* out) override { return inner_->PlaneToGeo(point, out); }
    HRESULT GetRect(PlaneRect* out) override {
        if (!world_) return E_NOTIMPL;
        *out = *world_;
        return S_OK;
    }
    HRESULT GeoToPlane(const GeoPoint* point, PlanePoint* out) override { return inner_->GeoToPlane(point, out); }
    HRESULT GeoRectToPlane(const GeoRect* rect, PlaneRect* out) override { return inner_->GeoRectToPlane(rect, out); }
    HRESULT PlaneRectToGeo(const PlaneRect* rect, GeoRect* inOut, int32_t flags) override {
        return inner_->PlaneRectToGeo(rect, inOut, flags);
    }
    HRESULT GeoPointsToPlane(const GeoPoint* points, int32_t count, PlanePoint* out) override {
        return inner_->GeoPointsToPlane(points, count, out);
    }
    HRESULT GeoToPlane(const GeoPoint& point, PlanePoint* out) override { return inner_->GeoToPlane(&point, out); }
    HRESULT PlaneToGeo(const PlanePoint& point, GeoPoint* out) override { return inner_->PlaneToGeo(&point, out); }

private:
    ComPtr<IGeoProjection> inner_;
    std::optional<PlaneRect> world_;
};

TEST_F(SearchDemo, MarkerStaysWithinWhatTheProjectionShows) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, kWreck, 12000);
    const QImage plain = PaintWindow(view, window);
    const GUID wreck = FindGuid(view, kWreck, objclass::WRECKS);
    ASSERT_FALSE(wreck.IsNull());
    ASSERT_EQ(view.Search().SelectObjectById(wreck, false, nullptr), 1);
    int32_t x = 0, y = 0;
    ASSERT_EQ(view.GeoToScreen(kWreck.lat, kWreck.lon, &x, &y), 0);

    enum World { kNone, kWhole, kEndsAtWreck, kBesideWindow };
    struct Case {
        const char* what;
        World world;
        bool west, east;  // marker pixels changed on that side of the wreck
    } cases[] = {
        {"no rectangle", kNone, true, true},
        {"whole world", kWhole, true, true},
        {"world ends at the wreck", kEndsAtWreck, true, false},
        {"world beside the window", kBesideWindow, false, false},
    };
    for (const Case& c : cases) {
        view.Renderer().SetMarkerPainter([&](MapView& v, QPainter& dc, GeoCanvas& canvas) {
            PlanePoint at{};
            ASSERT_EQ(canvas.projection->GeoToPlane(&kWreck, &at), S_OK);
            std::optional<PlaneRect> world;
            if (c.world == kWhole) world = PlaneRect{-1e9, 1e9, 1e9, -1e9};
            if (c.world == kEndsAtWreck) world = PlaneRect{-1e9, 1e9, at.x, -1e9};
            if (c.world == kBesideWindow) world = PlaneRect{at.x + 2000, 1e9, at.x + 4000, -1e9};
            auto limited = LimitedProjection::Create(canvas.projection, world);
            GeoCanvas narrowed = canvas;
            narrowed.projection = limited.Get();
            v.Search().DrawSelectedObject(dc, ClientRect{canvas.left, canvas.top, canvas.right, canvas.bottom},
                                          &narrowed);
        });
        const QImage marked = PaintWindow(view, window);
        int west = 0, east = 0;
        for (int py = std::max(0, y - 40); py < std::min(marked.height(), y + 40); ++py)
            for (int px = std::max(0, x - 40); px < std::min(marked.width(), x + 40); ++px) {
                if (plain.pixel(px, py) == marked.pixel(px, py)) continue;
                if (px < x - 1) ++west;
                if (px > x + 1) ++east;
            }
        EXPECT_EQ(west > 10, c.west) << c.what << " west " << west;
        EXPECT_EQ(east > 0, c.east) << c.what << " east " << east;
    }
    view.Renderer().SetMarkerPainter(nullptr);
}

// The kernel answers the wreck's data set's coverage: the marker is
// outlined to the harbour cell and leaves nothing west of its limit, 200 m
// west of the wreck.
TEST_F(SearchDemo, MarkerIsClippedToItsDataSetsCoverage) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, kWreck, 12000);
    const GUID wreck = FindGuid(view, kWreck, objclass::WRECKS);
    ASSERT_FALSE(wreck.IsNull());
    // Out far enough that the marker reaches over the cell limit, while the
    // harbour cell still draws.
    ASSERT_TRUE(view.SetScale(60000, 0));
    Settle(view);
    const QImage plain = PaintWindow(view, window);
    ASSERT_EQ(view.Search().SelectObjectById(wreck, false, nullptr), 1);
    const QImage marked = PaintWindow(view, window);
    int32_t x = 0, y = 0, limit = 0, limitY = 0;
    ASSERT_EQ(view.GeoToScreen(kWreck.lat, kWreck.lon, &x, &y), 0);
    const GeoPoint cellWest = DemoPoint(-2500.0, 450.0);
    ASSERT_EQ(view.GeoToScreen(cellWest.lat, cellWest.lon, &limit, &limitY), 0);
    const int32_t half = chart::dangers::HighlightPixels(11.74, view.PixelsPerMetre()) / 2;
    ASSERT_LT(x - half, limit - 2) << "the marker must reach over the limit for the test to mean anything";
    int west = 0, east = 0;
    for (int py = std::max(0, y - 60); py < std::min(marked.height(), y + 60); ++py)
        for (int px = std::max(0, x - 60); px < std::min(marked.width(), x + 60); ++px) {
            if (plain.pixel(px, py) == marked.pixel(px, py)) continue;
            (px < limit - 1 ? west : east)++;
        }
    EXPECT_GT(east, 20);
    EXPECT_EQ(west, 0);
}

TEST_F(SearchDemo, CentringOnADataSetAtItsCompilationScale) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1500.0, 0.0));
    const GUID harbour = DataSetIdFromCellName("AA5PELV1");
    const std::string id(reinterpret_cast<const char*>(&harbour), sizeof harbour);
    view.SetAttached(false);
    EXPECT_EQ(view.ShowObjectInDatabase("Demo", id), 1);  // not set up by a chart manager
    view.SetAttached(true);
    EXPECT_EQ(view.ShowObjectInDatabase("Other", id), 1);
    EXPECT_EQ(view.ShowObjectInDatabase("Demo", std::string(16, '\0')), E_INVALIDARG);
    ASSERT_EQ(view.ShowObjectInDatabase("Demo", id), 0);
    double scale = 0, rotation = 0;
    int32_t lon = 0, lat = 0;
    uint32_t dataScale = 0;
    view.GetView(&scale, &lon, &lat, &rotation, &dataScale);
    EXPECT_DOUBLE_EQ(scale, 12000.0);
    const GeoPoint middle = DemoPoint(0.0, 0.0);
    EXPECT_NEAR(lon, middle.lon, deg2nrm(0.002));
    EXPECT_NEAR(lat, middle.lat, deg2nrm(0.002));
}

TEST_F(SearchDemo, LightsWithNamesSectorsAndDescriptions) {
    FakeWindow window(800, 600);
    MapView view;
    Start(view, window, DemoPoint(-1200.0, 0.0), 12000);
    std::vector<TMapLightRecord> records(kMaxLightRecords);
    std::vector<GeoPoint> positions(kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = -1, nameCount = -1;
    ASSERT_EQ(view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f), 1);

    // The three sectors of the lighthouse are named once, after their tower.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Pelvo fyr"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "P3"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "S4"), 1);
    EXPECT_EQ(nameCount, static_cast<int32_t>(names.size()));

    std::set<std::string> texts;
    const TMapLightRecord* white = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        texts.insert(records[i].description);
        if (std::string(records[i].description) == "Iso W 4s12m10M") white = &records[i];
    }
    EXPECT_TRUE(texts.count("Iso G 4s12m7M"));
    EXPECT_TRUE(texts.count("Iso R 4s12m7M"));
    EXPECT_TRUE(texts.count("Fl R 3s3M"));
    EXPECT_TRUE(texts.count("Fl G 4s3M"));
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->sector1, 2680);
    EXPECT_EQ(white->sector2, 2720);
    EXPECT_EQ(white->rhythmClass, 2);
    EXPECT_EQ(white->pattern, 1);
    EXPECT_EQ(white->colourIndex, 4);
    EXPECT_EQ(white->range, 100);
    EXPECT_EQ(white->height, 120);
    EXPECT_NEAR(white->lon, kLighthouse.lon, 50);

    // Lights viewing group off: nothing.
    chart::TMapViewingGroup groups;
    view.GetViewingGroups(&groups);
    groups.SwitchOff(27070, true, false);
    view.SetViewingGroups(&groups);
    EXPECT_EQ(view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(view.Search().GetLights(nullptr, &count, &names, positions.data(), &nameCount, 1.0f), 0);
}

TEST_F(SearchDemo, LightsOutsideTheWindowAreFoundButNotNamedWhenEnlarged) {
    FakeWindow window(400, 300);
    MapView view;
    // The lighthouse lies just east of this small window.
    Start(view, window, DemoPoint(-1300.0, 0.0), 12000);
    int32_t x = 0, y = 0;
    ASSERT_EQ(view.GeoToScreen(kLighthouse.lat, kLighthouse.lon, &x, &y), 0);
    ASSERT_GT(x, 400);
    std::vector<TMapLightRecord> records(kMaxLightRecords);
    std::vector<GeoPoint> positions(kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = 0, nameCount = 0;
    ASSERT_EQ(view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f), 1);
    auto hasLighthouse = [&] {
        for (int32_t i = 0; i < count; ++i)
            if (std::string(records[i].description).rfind("Iso", 0) == 0) return true;
        return false;
    };
    EXPECT_FALSE(hasLighthouse());
    view.Dangers().SetOwnShip(DemoPoint(-300.0, 0.0).lon, DemoPoint(-300.0, 0.0).lat, 90.0, 10.0, 0, 0.0);
    ASSERT_EQ(view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 3.0f), 1);
    EXPECT_TRUE(hasLighthouse());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Pelvo fyr"), 0);
}

TEST_F(SearchDemo, SelectedSoundingsAreMarkedOnlyUpToTheSafetyContour) {
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, kWreck, 12000);
    // A sounding group of the harbour cell inside the window.
    GeoRect visible{};
    ASSERT_TRUE(view.GetVisibleGeoRect(&visible));
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(demo_.db->FindObjectsInRect(visible, found.Put()), S_OK);
    GUID group{};
    size_t points = 0;
    for (;;) {
        IGeoObject* raw = nullptr;
        uint32_t fetched = 0;
        if (found->Next(1, &raw, &fetched) != S_OK || fetched == 0) break;
        ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(raw);
        int32_t code = 0;
        GUID set{};
        if (SUCCEEDED(o->GetClass(&code)) && code == objclass::SOUNDG && SUCCEEDED(o->GetDataSetId(&set)) &&
            set == DataSetIdFromCellName("AA5PELV1")) {
            o->GetGuid(&group);
            points = o->GetFeature()->soundings.size();
            break;
        }
    }
    ASSERT_FALSE(group.IsNull());
    const QImage plain = PaintWindow(view, window);
    std::vector<uint32_t> all(points);
    for (size_t i = 0; i < points; ++i) all[i] = static_cast<uint32_t>(i);
    all.push_back(100000);  // an index beyond the group is passed over

    view.SetKernelProperty(dispprop::kSafetyContour, Variant::R4(0.0f));
    ASSERT_EQ(view.Search().SelectObjectById(group, false, &all), 1);
    EXPECT_EQ(PaintWindow(view, window), plain);  // every sounding is deeper than 0 m
    view.SetKernelProperty(dispprop::kSafetyContour, Variant::R4(30.0f));
    EXPECT_NE(PaintWindow(view, window), plain);
}

// A cell of our own away from the demo island: coverage, water and the
// compilation-scale meta object; a second one without any coverage part.
CellData ScaleCell(const std::string& name, bool withCoverage) {
    using namespace chartkernel::testing;
    CellData cell;
    cell.info.cellName = name;
    cell.info.compilationScale = 8000;
    cell.info.usageBand = 5;
    cell.info.edition = 1;
    cell.info.issueDate = 20261201;
    cell.info.updateDate = 20261201;
    cell.info.producer = 1810;
    const double s = withCoverage ? 59.50 : 59.60, w = 11.00, n = s + 0.05, e = 11.10;
    if (withCoverage) {
        Feature cover = Area(objclass::M_COVR, "M_COVR", s, w, n, e);
        cover.attributes = {IntAttr(attr::CATCOV, 1)};
        cell.coverage.push_back(cover.points);
        cell.features.push_back(cover);
        Feature scale = Area(301, "M_CSCL", s, w, n, e);
        scale.attributes = {IntAttr(attr::CSCALE, 8000)};
        cell.features.push_back(scale);
    }
    Feature water = Area(objclass::DEPARE, "DEPARE", s, w, n, e);
    water.attributes = {RealAttr(attr::DRVAL1, 10.0), RealAttr(attr::DRVAL2, 20.0)};
    cell.features.push_back(water);
    return cell;
}

TEST_F(SearchDemo, CompilationScaleObjectAndACellWithoutCoverage) {
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(demo_.db.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(ScaleCell("XX5SCAL1", true), nullptr), S_OK);
    ASSERT_EQ(import->ImportCellData(ScaleCell("XX5NOCV1", false), nullptr), S_OK);
    FakeWindow window(640, 480);
    MapView view;
    Start(view, window, DegPoint(59.525, 11.05), 10000);
    EXPECT_EQ(view.Search().GetCscaleAt(), 8000u);
    const GeoPoint outside = DegPoint(59.49, 11.05);  // south of the cell
    EXPECT_EQ(view.Search().GetCscaleAt(&outside), 0u);

    double before = 0, after = 0, rotation = 0;
    int32_t lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
    uint32_t data = 0;
    view.GetView(&before, &lon0, &lat0, &rotation, &data);
    const GUID bare = DataSetIdFromCellName("XX5NOCV1");
    EXPECT_EQ(view.ShowObjectInDatabase("Demo", std::string(reinterpret_cast<const char*>(&bare), sizeof bare)), 1);
    view.GetView(&after, &lon1, &lat1, &rotation, &data);
    EXPECT_EQ(after, before);
    EXPECT_EQ(lon1, lon0);
    EXPECT_EQ(lat1, lat0);
    // The identifier may also come as text.
    EXPECT_EQ(view.ShowObjectInDatabase("Demo", GuidToString(DataSetIdFromCellName("XX5SCAL1"))), 0);
    view.GetView(&after, &lon1, &lat1, &rotation, &data);
    EXPECT_DOUBLE_EQ(after, 8000.0);
}

// A cell of lights on a grid, named "L0", "L1" ..., and one flood light.
CellData LightGridCell(int named) {
    using namespace chartkernel::testing;
    CellData cell = ScaleCell("XX5LITS1", true);
    cell.info.compilationScale = 50000;
    for (int i = 0; i < named + 1; ++i) {
        const double lat = 59.502 + (i / 28) * 0.0017, lon = 11.004 + (i % 28) * 0.0033;
        Feature light = PointAt(objclass::LIGHTS, "LIGHTS", lat, lon);
        FeatureAttribute colour;
        colour.code = 75;
        colour.value.kind = AttributeValue::Kind::List;
        colour.value.list = {1};
        colour.value.text = "1";
        light.attributes = {colour, IntAttr(107, i < named ? 2 : 1)};
        if (i < named) {
            light.attributes.push_back(TextAttr(attr::OBJNAM, "L" + std::to_string(i)));
        } else {
            FeatureAttribute category;  // flood light
            category.code = 37;
            category.value.kind = AttributeValue::Kind::List;
            category.value.list = {8};
            category.value.text = "8";
            light.attributes.insert(light.attributes.begin(), category);
        }
        std::sort(light.attributes.begin(), light.attributes.end(),
                  [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
        cell.features.push_back(light);
    }
    return cell;
}

TEST_F(SearchDemo, FullLightListsAreGivenUp) {
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(demo_.db.As(&import), S_OK);
    FakeWindow window(800, 600);
    MapView view;
    std::vector<TMapLightRecord> records(kMaxLightRecords);
    std::vector<GeoPoint> positions(kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = 0, nameCount = 0;
    struct Case {
        int named;
        int32_t names, records;
    } cases[] = {{749, 749, 749}, {750, 0, 0}};
    bool started = false;
    for (const Case& c : cases) {
        ASSERT_EQ(import->ImportCellData(LightGridCell(c.named), nullptr), S_OK);
        if (!started) {
            Start(view, window, DegPoint(59.525, 11.05), 50000);
            started = true;
        }
        ASSERT_EQ(view.Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f), 1);
        EXPECT_EQ(nameCount, c.names) << c.named;
        EXPECT_EQ(static_cast<int32_t>(names.size()), c.names) << c.named;
        // The flood light gets no display record.
        EXPECT_EQ(count, c.records) << c.named;
    }
}

TEST_F(SearchDemo, TideStationUnderThePoint) {
    FakeWindow window(640, 480);
    MapView view;
    const GeoPoint gauge = DemoPoint(1900.0, 1500.0);
    Start(view, window, gauge, 12000);
    TideStationRef station;
    station.kind = 9;
    std::vector<GUID> piracy;
    ASSERT_TRUE(view.Search().SearchObjectsAt(gauge, 10, &station, &piracy));
    EXPECT_EQ(station.kind, 0);  // a tide station, not a stream station
    EXPECT_FALSE(station.object.IsNull());
    EXPECT_TRUE(piracy.empty());
    ComPtr<IGeoObject> object;
    ASSERT_EQ(demo_.db->GetObject(station.object, object.Put()), S_OK);
    int32_t code = 0;
    object->GetClass(&code);
    EXPECT_EQ(code, 53362);
    // Away from it: nothing.
    TideStationRef none;
    EXPECT_FALSE(view.Search().SearchObjectsAt(DemoPoint(1500.0, 1200.0), 10, &none, nullptr));
}

// A point object of a data set that the chart kernel does not hold: its
// data set identifier and compilation scale are the test's to choose.
class FakeDataSet final : public ObjectBase<FakeDataSet, IGeoDataSet> {
public:
    FakeDataSet(const GUID& id, uint32_t scale) : id_(id), scale_(scale) {}
    HRESULT GetDatabase(IGeoDatabase**) override { return E_FAIL; }
    HRESULT GetName(std::string*) override { return E_NOTIMPL; }
    HRESULT GetId(GUID* id) override {
        *id = id_;
        return S_OK;
    }
    HRESULT GetCompilationScale(uint32_t* s) override {
        *s = scale_;
        return S_OK;
    }
    HRESULT GetUsageBand(int32_t*) override { return E_NOTIMPL; }
    HRESULT GetEdition(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetCover(GeoRect*) override { return E_NOTIMPL; }
    HRESULT GetHeader(std::vector<uint8_t>* block) override {
        DataSetInfo info;
        info.id = id_;
        info.compilationScale = scale_;
        *block = BuildHeaderBlock(info);
        return S_OK;
    }
    HRESULT GetObjectCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetCoverageParts(IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetObjectById(const GUID&, IGeoObject**) override { return E_NOTIMPL; }
    HRESULT GetObjects(IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetProperty(int32_t, Variant*) override { return E_NOTIMPL; }
    HRESULT GetCellData(CellDataPtr*) override { return E_NOTIMPL; }

private:
    GUID id_;
    uint32_t scale_;
};

class FakePoint final : public ObjectBase<FakePoint, IGeoObject> {
public:
    FakePoint(const GeoPoint& at, ComPtr<FakeDataSet> set) : at_(at), set_(std::move(set)) {}
    HRESULT GetDataSet(IGeoDataSet** out) override { return set_.CopyTo(out); }
    HRESULT GetDatabase(IGeoDatabase**) override { return E_FAIL; }
    HRESULT GetGuid(GUID* out) override {
        *out = GUID{7, 7, 7, {7}};
        return S_OK;
    }
    HRESULT GetDataSetId(GUID* out) override { return set_->GetId(out); }
    HRESULT GetClass(int32_t* code) override {
        *code = objclass::WRECKS;
        return S_OK;
    }
    HRESULT GetGeometryKind(int32_t* kind) override {
        *kind = 1;
        return S_OK;
    }
    HRESULT GetGeometry(std::vector<uint8_t>* out) override {
        out->assign(40, 0);
        const int32_t type = 1;
        std::memcpy(out->data() + 4, &type, 4);
        std::memcpy(out->data() + 24, &at_.lon, 4);
        std::memcpy(out->data() + 28, &at_.lat, 4);
        return S_OK;
    }
    HRESULT GetAttribute(int32_t, IGeoAttribute**) override { return KERNEL_E_NOTFOUND; }
    HRESULT GetAttributeCount(uint32_t* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetAttributeByIndex(uint32_t, IGeoAttribute**) override { return E_INVALIDARG; }
    HRESULT GetAcronym(std::string*) override { return E_NOTIMPL; }
    HRESULT GetProperty(int32_t, Variant*) override { return E_NOTIMPL; }
    HRESULT GetMetrics(std::vector<uint8_t>*) override { return E_NOTIMPL; }
    HRESULT GetShape(IUnknown* projection, const PlaneRect* rect, TMapMetrics* out) override {
        ComPtr<IGeoPlaneConverter> plane;
        if (FAILED(QueryAs(projection, &plane))) return E_NOINTERFACE;
        PlanePoint p;
        plane->GeoToPlane(at_, &p);
        out->kind = 1;
        out->points = {p};
        out->partSizes = {1};
        const bool inside = p.x >= std::min(rect->left, rect->right) && p.x <= std::max(rect->left, rect->right) &&
                            p.y >= std::min(rect->top, rect->bottom) && p.y <= std::max(rect->top, rect->bottom);
        return inside ? S_OK : S_FALSE;
    }
    const Feature* GetFeature() override { return nullptr; }

private:
    GeoPoint at_;
    ComPtr<FakeDataSet> set_;
};

TEST_F(SearchDemo, ShowObjectLeavesExtraScaleChartsAtTheirPlaceAndScale) {
    GUID extra = DataSetIdFromCellName("AA5PELV1");
    std::memcpy(extra.Data4, "EXTRAscl", 8);
    const GUID normal = DataSetIdFromCellName("AA5PELV1");
    const GeoPoint centre = DemoPoint(-1500.0, 0.0);
    struct Case {
        const char* what;
        GUID id;
        GeoPoint at;
        int32_t result;
        bool moves;
        double scale;
    } cases[] = {
        {"extra-scale, inside", extra, DemoPoint(-1400.0, 100.0), 1, false, 20000.0},
        {"extra-scale, outside", extra, DemoPoint(9000.0, 0.0), 0, true, 20000.0},
        {"ordinary, inside", normal, DemoPoint(-1400.0, 100.0), 0, true, 5000.0},
    };
    for (const Case& c : cases) {
        FakeWindow window(800, 600);
        MapView view;
        Start(view, window, centre);
        auto object = FakePoint::Create(c.at, FakeDataSet::Create(c.id, 5000));
        EXPECT_EQ(view.Search().ShowObject(object.Get(), true), c.result) << c.what;
        double scale = 0, rotation = 0;
        int32_t lon = 0, lat = 0;
        uint32_t data = 0;
        view.GetView(&scale, &lon, &lat, &rotation, &data);
        const GeoPoint expected = c.moves ? c.at : centre;
        EXPECT_NEAR(lon, expected.lon, 2) << c.what;
        EXPECT_NEAR(lat, expected.lat, 2) << c.what;
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.what;
        EXPECT_EQ(view.Search().ShowObject(object.Get(), false), 0) << c.what;
        EXPECT_EQ(view.Search().ShowObject(nullptr, true), 1) << c.what;
    }
}

}  // namespace
}  // namespace viewtest
