#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "fixed_cells_query.h"
#include "harbour_fixture.h"
#include "harbour_pass.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/render_slots.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace kernel_objects_test {

// Records the draw-stage events and checks the context handle while it is valid.
class StageRecorder final : public ObjectBase<StageRecorder, IGeoDrawEvents> {
public:
    HRESULT Invoke(int32_t eventId, const Variant* args, int32_t count) override {
        if (eventId == kDrawEventEnd) {
            ended = true;
            return S_OK;
        }
        if (eventId != kDrawEventStage || count != 2 || args[0].Type() != VT_I4 || args[1].Type() != VT_I4)
            return E_INVALIDARG;
        int32_t handle = 0, stage = 0;
        args[0].ToInt32(&handle);
        args[1].ToInt32(&stage);
        stages.push_back(stage);
        contextsValid = contextsValid && DrawContextFromHandle(handle) != nullptr;
        lastHandle = handle;
        return S_OK;
    }
    std::vector<int32_t> stages;
    bool ended = false;
    bool contextsValid = true;
    int32_t lastHandle = 0;
};

using testing::HarbourInit;
using testing::HarbourPass;

// One drawing pass the way the view runs it, in a colour scheme.
HarbourPass drawPass(IPresentationLibrary* library, IGeoDatabaseQuery* query, int32_t scheme,
                     IGeoDrawEvents* sink = nullptr, bool finish = true) {
    testing::HarbourPassSettings settings;
    settings.scheme = scheme;
    settings.sink = sink;
    settings.finish = finish;
    return testing::DrawHarbourQuery(library, query, settings);
}

// The pixel a position falls in.
QPoint pixelOf(double lon, double lat) {
    const QPointF px = testing::HarbourPixelOf(lon, lat);
    return QPoint(static_cast<int>(std::floor(px.x())), static_cast<int>(std::floor(px.y())));
}

Rgb at(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

class KernelObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreatePresentationLibrary(library.Put()), S_OK);
        cell = std::make_shared<const CellData>(harbour::BuildHarbourCell(3));
        query = testing::FixedCellsQuery::Create(std::vector<CellDataPtr>{cell});
    }
    ComPtr<IPresentationLibrary> library;
    CellDataPtr cell;
    ComPtr<testing::FixedCellsQuery> query;
};

TEST_F(KernelObjects, ProjectionAndViewportObjectsConvertBothWays) {
    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    ASSERT_EQ(CreateGeoProjection(projection.Put()), S_OK);
    ASSERT_EQ(CreateMapViewport(viewport.Put()), S_OK);
    const TGeoProjectionInit init = HarbourInit();
    EXPECT_EQ(projection->SetInit(&init), S_OK);
    TGeoProjectionInit back;
    EXPECT_EQ(projection->GetInit(&back), S_OK);
    EXPECT_EQ(back, init);
    EXPECT_EQ(projection->GetInit(nullptr), E_POINTER);

    EXPECT_EQ(viewport->SetRotation(-90.0), S_OK);
    double degrees = 0, radians = 0;
    viewport->GetRotation(&degrees);
    viewport->GetAngle(&radians);
    EXPECT_DOUBLE_EQ(degrees, 270.0);
    EXPECT_NEAR(radians, 3 * 3.14159265358979 / 2, 1e-12);

    // Device point -> plane -> geo -> plane -> device.
    const PlanePoint device{123.0, -45.0};
    PlanePoint plane, again, deviceBack;
    GeoPoint geo;
    viewport->DeviceToPlane(&device, &plane);
    projection->PlaneToGeo(&plane, &geo);
    projection->GeoToPlane(&geo, &again);
    viewport->PlaneToDevice(&again, 1, &deviceBack);
    EXPECT_NEAR(deviceBack.x, device.x, 1.0);
    EXPECT_NEAR(deviceBack.y, device.y, 1.0);

    // The screen rectangle of a 1000 x 800 window, as a geographic rectangle
    // from the whole world with flag 1.
    PlaneRect screen;
    screen.left = -500;
    screen.right = 500;
    screen.bottom = -400;
    screen.top = 400;
    GeoRect rect = kWholeWorldGeoRect;
    EXPECT_EQ(projection->PlaneRectToGeo(&screen, &rect, 1), S_OK);
    EXPECT_TRUE(cross__GeoPoint_GeoRect({init.centreLon, init.centreLat}, rect));
    EXPECT_LT(rect.west, init.centreLon);
    EXPECT_GT(rect.north, init.centreLat);

    PlaneRect world;
    EXPECT_EQ(projection->GetRect(&world), S_OK);
    EXPECT_LT(world.left, -1e6);
    EXPECT_GT(world.top, 1e5);
    EXPECT_LT(world.bottom, -1e6);

    // It answers the plane converter the objects use for their shapes.
    ComPtr<IGeoPlaneConverter> converter;
    EXPECT_EQ(projection.As(&converter), S_OK);
    ComPtr<IGeoDraw> notADraw;
    EXPECT_EQ(projection.As(&notADraw), E_NOINTERFACE);
}

TEST_F(KernelObjects, PassThroughThePresentationShowsTheHarbourInDayAndNightColours) {
    struct Probe {
        double lon, lat;
        Colour colour;
        int dy;
    };
    const Probe probes[] = {{10.634, 58.910, Colour::LANDA, 0},
                            {10.648, 58.910, Colour::DEPVS, 0},
                            {10.700, 58.912, Colour::DEPDW, 0},
                            {harbour::kContour10Lon, 58.900, Colour::DEPSC, 0},
                            {harbour::kRedBuoyLon, harbour::kRedBuoyLat, Colour::CHRED, -7}};
    for (int scheme : {0, 4}) {
        const HarbourPass pass = drawPass(library.Get(), query.Get(), scheme);
        for (const Probe& p : probes)
            EXPECT_EQ(at(pass.image, pixelOf(p.lon, p.lat) + QPoint(0, p.dy)), SchemeColour(scheme, p.colour))
                << ColourTokenName(static_cast<int>(p.colour)) << " scheme " << scheme;
    }
}

TEST_F(KernelObjects, PlayFiresEveryStageInOrderThenTheEndEvent) {
    auto recorder = StageRecorder::Create();
    drawPass(library.Get(), query.Get(), 0, recorder.Get());
    ASSERT_EQ(recorder->stages.size(), 10u);
    for (size_t i = 0; i < recorder->stages.size(); ++i)
        EXPECT_EQ(recorder->stages[i], StageOfPriority(static_cast<int>(i)));
    EXPECT_TRUE(recorder->ended);
    EXPECT_TRUE(recorder->contextsValid);
    // The handle dies with the play.
    EXPECT_EQ(DrawContextFromHandle(recorder->lastHandle), nullptr);
    // The thresholds the view listens for are all passed in one pass.
    EXPECT_GE(recorder->stages.back(), 8100);
}

TEST_F(KernelObjects, DisplayListFindsTheBuoyAndTheDrawObjectKeepsTheRecord) {
    const HarbourPass pass = drawPass(library.Get(), query.Get(), 0, nullptr, false);
    const QPoint buoy = pixelOf(harbour::kRedBuoyLon, harbour::kRedBuoyLat);
    std::vector<DrawnObject> hits;
    EXPECT_EQ(pass.list->HitTest(buoy.x(), buoy.y() - 6, 3, &hits), S_OK);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().classCode, objclass::BOYLAT);
    EXPECT_EQ(hits.front().dataSet, cell->info.id);
    EXPECT_EQ(pass.list->HitTest(0, 0, -1, &hits), E_INVALIDARG);
    uint32_t count = 0;
    pass.list->GetCount(&count);
    EXPECT_GE(count, 15u);

    // The record of the pass knows the buoy until the pass is finished.
    ComPtr<IDrawnObjects> drawn;
    ASSERT_EQ(pass.draw.As(&drawn), S_OK);
    ComPtr<IDrawnRecord> record;
    ASSERT_EQ(drawn->GetDrawnRecord(record.Put()), S_OK);
    GUID buoyGuid{};
    for (const Feature& f : cell->features)
        if (f.classCode == objclass::BOYLAT) buoyGuid = f.guid;
    EXPECT_TRUE(record->Contains(buoyGuid));
    EXPECT_FALSE(record->Contains(GUID{0xDEAD, 0, 0, {}}));
    EXPECT_EQ(pass.draw->Finish(), S_OK);
    ComPtr<IDrawnRecord> after;
    drawn->GetDrawnRecord(after.Put());
    EXPECT_FALSE(after->Contains(buoyGuid));
    EXPECT_TRUE(record->Contains(buoyGuid));  // the scene keeps its own

    // Every view and drawing thread has a drawing object of its own.
    ComPtr<IGeoDraw> other;
    library->GetDrawObject(other.Put());
    EXPECT_FALSE(other == pass.draw);

    EXPECT_EQ(pass.list->Clear(), S_OK);
    pass.list->GetCount(&count);
    EXPECT_EQ(count, 0u);
}

// The view's pass clears the list it draws into before it portrays: the
// list's room goes to the pass's items, so a view holds the room of the list
// shown and the list drawn, not of a third besides. Items the pass already
// holds stay, in their own room.
TEST_F(KernelObjects, AListClearedIntoThePassLendsItsRoomToThePassItems) {
    const HarbourPass pass = drawPass(library.Get(), query.Get(), 0);
    const size_t room = pass.items().items().capacity();
    const QPointF* points = pass.items().points().data();
    ASSERT_GT(room, 15u);
    DisplayItems& pending = pass.draw->PendingItems();
    ASSERT_TRUE(pending.empty());
    pass.list->ClearInto(pending);
    uint32_t count = 1;
    pass.list->GetCount(&count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(pass.items().items().capacity(), 0u);
    EXPECT_EQ(pass.items().points().capacity(), 0u);
    EXPECT_EQ(pending.items().capacity(), room);
    EXPECT_EQ(pending.points().data(), points);
    EXPECT_TRUE(pending.empty());

    const HarbourPass other = drawPass(library.Get(), query.Get(), 0);
    DisplayItem kept;
    kept.kind = ItemKind::Symbol;
    pending.Add(kept);
    other.list->ClearInto(pending);
    other.list->GetCount(&count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(pending.items().size(), 1u);
    EXPECT_EQ(pending.items().capacity(), room);
    pass.draw->Finish();
}

// The room a pass takes follows what the last pass that drew held, not
// what the list it takes the room from held (the view empties that list
// once it is shown): after an overview the walk down lets its room go,
// once, and a big pass after small ones gets its room and lends it on to
// the next big pass without making it anew.
TEST(DisplayItemsRoom, TheRoomAPassTakesFollowsTheLastPassThatDrew) {
    constexpr size_t kOverview = size_t{3} << 20;  // 48 MB of points
    constexpr size_t kHarbour = 1000;
    DisplayItems shown, drawn, pending;  // the view's two lists and the pass's
    // One pass into `list`: it is emptied, lends its room, the pass's points
    // go in and the list takes them. Answers the points' room the pass found.
    auto pass = [&](DisplayItems& list, size_t points, const QPointF** room = nullptr) {
        list.Clear();
        pending.TakeRoomFrom(list);
        const size_t found = pending.points().capacity();
        if (room) *room = pending.points().data();
        pending.Reserve({1, 0, points, 1, 0});
        pending.points().resize(points);
        DisplayItem line;
        line.count = static_cast<uint32_t>(points);
        pending.Add(line);
        list.TakeFrom(pending);
        EXPECT_EQ(list.points().size(), points);
        return found;
    };
    pass(shown, kOverview);
    pass(drawn, kOverview);
    EXPECT_GE(pass(shown, kHarbour), kOverview) << "the first step in still finds the overview's room";
    EXPECT_EQ(pass(drawn, kHarbour), 0u) << "the next lets it go";
    EXPECT_LT(pass(shown, kHarbour), kOverview) << "so does the one after";
    EXPECT_LT(shown.points().capacity() + drawn.points().capacity(), kOverview / 8);

    EXPECT_LT(pass(drawn, kOverview), kOverview);
    EXPECT_GE(drawn.points().capacity(), kOverview) << "a big pass gets its room";
    const QPointF* room = nullptr;
    pass(shown, kOverview);
    pass(drawn, kOverview, &room);
    EXPECT_GE(pass(shown, kOverview), kOverview);
    EXPECT_EQ(pending.points().capacity(), 0u);
    EXPECT_EQ(drawn.points().data(), room) << "the big passes lend their room on";
}

TEST_F(KernelObjects, ViewingGroupFilterAttachedToTheQueryHidesItsGroups) {
    ComPtr<IViewingGroupFilter> filter;
    ASSERT_EQ(CreateViewingGroupFilter(filter.Put()), S_OK);
    EXPECT_EQ(filter->Switch(0, 27010, 0), E_UNEXPECTED);  // before Init
    EXPECT_EQ(filter->Init(nullptr), E_INVALIDARG);
    ASSERT_EQ(filter->Init(query.Get()), S_OK);
    ASSERT_EQ(filter->Reset(), S_OK);
    // The view's lights filter: everything off, then lights on.
    EXPECT_EQ(filter->Switch(0, 10000, 4), S_OK);
    EXPECT_EQ(filter->Switch(1, 27070, 0), S_OK);
    int32_t on = -1;
    filter->IsOn(27070, &on);
    EXPECT_EQ(on, 1);
    filter->IsOn(12010, &on);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(filter->AttachToQuery(query.Get()), S_OK);
    const QPoint land = pixelOf(10.634, 58.91);
    const QPoint buoy = pixelOf(harbour::kRedBuoyLon, harbour::kRedBuoyLat) + QPoint(0, -7);
    HarbourPass pass = drawPass(library.Get(), query.Get(), 0);
    EXPECT_EQ(at(pass.image, land), 0u);  // land not drawn: the black ground shows
    EXPECT_NE(at(pass.image, buoy), SchemeColour(0, Colour::CHRED));
    EXPECT_EQ(filter->DetachFromQuery(query.Get()), S_OK);
    EXPECT_EQ(filter->DetachFromQuery(query.Get()), S_FALSE);
    pass = drawPass(library.Get(), query.Get(), 0);
    EXPECT_EQ(at(pass.image, land), SchemeColour(0, Colour::LANDA));
    EXPECT_EQ(filter->Switch(1, 999999, 0), E_INVALIDARG);
    ComPtr<IUnknown> props;
    EXPECT_EQ(filter->GetPropertyObject(props.Put()), E_NOTIMPL);
}

TEST_F(KernelObjects, PresentationsColourTablesAndPalettes) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(library->CreatePresentation(kDefaultPresentationTopic, "Other", 0, 0, unknown.Put()), E_INVALIDARG);
    EXPECT_EQ(library->CreatePresentation(GUID{1, 2, 3, {}}, "S52", 0, 0, unknown.Put()), E_INVALIDARG);
    ASSERT_EQ(library->CreatePresentation(kDefaultPresentationTopic, "z-ivi", 3, 4, unknown.Put()), S_OK);
    ComPtr<ITopicPresentation> topic;
    ASSERT_EQ(unknown.As(&topic), S_OK);
    std::string name, classText;
    topic->GetName(&name);
    topic->GetClassText(&classText);
    EXPECT_EQ(name, "Z-Ivi");
    GUID parsed;
    ASSERT_TRUE(GuidFromString(classText, &parsed));
    EXPECT_EQ(parsed, kDefaultPresentationTopic);

    ComPtr<IColorTable> table;
    ASSERT_EQ(unknown.As(&table), S_OK);
    int32_t count = 0;
    table->GetCount(&count);
    EXPECT_EQ(count, 63);
    std::vector<tagCMColorEntry> colours(static_cast<size_t>(count));
    EXPECT_EQ(table->GetColours(4, count, colours.data()), S_OK);
    EXPECT_EQ(FromColorRef(colours[static_cast<size_t>(Colour::DEPDW)].colour), SchemeColour(4, Colour::DEPDW));
    EXPECT_EQ(table->GetColours(5, count, colours.data()), E_INVALIDARG);
    std::vector<int16_t> map(63);
    table->GetIndexMap(63, map.data());
    EXPECT_EQ(map[62], 62);
    map[5] = 200;
    EXPECT_EQ(table->SetIndexMap(63, map.data()), S_OK);
    table->GetIndexMap(63, map.data());
    EXPECT_EQ(map[5], 200);
    EXPECT_EQ(table->SetIndexMap(64, map.data()), E_INVALIDARG);

    ComPtr<IGeoProperties> properties;
    ASSERT_EQ(unknown.As(&properties), S_OK);
    Variant version;
    EXPECT_EQ(properties->GetProperty(4, &version), S_OK);
    EXPECT_FALSE(version.TextValue().empty());

    ComPtr<IPaletteService> palettes;
    ASSERT_EQ(library.As(&palettes), S_OK);
    PaletteHandle palette;
    EXPECT_EQ(palettes->MakePalette(&palette, 3, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(palette->entries.size(), 63u);
    EXPECT_EQ(FromColorRef(palette->entries[static_cast<size_t>(Colour::LANDA)]), SchemeColour(3, Colour::LANDA));
    EXPECT_EQ(palettes->MakePalette(&palette, 5, 0, 0, 0, 0), E_INVALIDARG);

    // A palette file's table wins for the schemes it holds.
    testsupport::TempDir dir;
    const auto file =
        dir.write("Standard.pal", "[S52]\nColors=3\nStartIndex=0\nDusk=RGB(0,128,255);FF00FF;rgb(1,x,2)\n");
    EXPECT_EQ(palettes->UsePaletteFile(file.u16string()), S_OK);
    EXPECT_EQ(palettes->MakePalette(&palette, 3, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(palette->entries.size(), 3u);
    EXPECT_EQ(palette->entries[0], 0x00FF8000u);
    EXPECT_EQ(palette->entries[1], 0x00FF00FFu);
    EXPECT_EQ(palette->entries[2], 0u);  // components that are not numbers give black
    EXPECT_EQ(palettes->MakePalette(&palette, 4, 0, 0, 0, 0), S_OK);
    EXPECT_EQ(palette->entries.size(), 63u);  // no night table in the file
}

TEST_F(KernelObjects, FillAreaPaintsTheNoDataGround) {
    ComPtr<IUnknown> unknown;
    library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, unknown.Put());
    ComPtr<IGeoPresentation> presentation;
    ASSERT_EQ(unknown.As(&presentation), S_OK);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(SceneLogicalTransform(100, 100));
    const PlanePoint square[] = {{-50, 50}, {50, 50}, {50, -50}, {-50, -50}, {-50, 50}};
    EXPECT_EQ(presentation->FillArea(22, &painter, square, 5, 1, 0, 0), S_OK);
    EXPECT_EQ(presentation->FillArea(23, &painter, square, 5, 1, 0, 0), S_OK);
    EXPECT_EQ(presentation->FillArea(7, &painter, square, 5, 1, 0, 0), E_INVALIDARG);
    EXPECT_EQ(presentation->FillArea(22, &painter, square, 2, 1, 0, 0), E_INVALIDARG);
    painter.end();
    int nodata = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) nodata += at(image, QPoint(x, y)) == SchemeColour(0, Colour::NODTA);
    EXPECT_GT(nodata, 8000);
}

TEST(RenderClasses, CallersCreateTheDrawingObjectsByClassId) {
    RegisterRenderClasses();
    ComPtr<IGeoProjection> projection;
    EXPECT_EQ(CreateInstance(CLSID_GeoProjection, &projection), S_OK);
    ComPtr<IMapViewport> viewport;
    EXPECT_EQ(CreateInstance(CLSID_MapViewport, &viewport), S_OK);
    ComPtr<IDisplayList> list;
    EXPECT_EQ(CreateInstance(CLSID_DisplayList, &list), S_OK);
    ComPtr<IPresentationLibrary> library;
    EXPECT_EQ(CreateInstance(CLSID_PresentationLibrary, &library), S_OK);
    ComPtr<IViewingGroupFilter> filter;
    EXPECT_EQ(CreateInstance(CLSID_ViewingGroupFilter, &filter), S_OK);
    // A class asked for an interface it lacks.
    ComPtr<IMapViewport> wrong;
    EXPECT_EQ(CreateInstance(CLSID_GeoProjection, &wrong), E_NOINTERFACE);
}

TEST(RenderSlots, RolesNamedBySlotAreTheMethodsTheCallersExpect) {
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoProjection", 3), "GetInit");
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoProjection", 4), "SetInit");
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoProjection", 12), "GeoRectToPlane");
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoProjection", 13), "PlaneRectToGeo");
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoProjection", 18), "GeoPointsToPlane");
    EXPECT_STREQ(render_slots::RenderMethodAt("IMapViewport", 16), "PlaneToDevice");
    EXPECT_STREQ(render_slots::RenderMethodAt("IMapViewport", 18), "PlaneRectToDevice");
    EXPECT_STREQ(render_slots::RenderMethodAt("IDisplayList", 3), "GetDatabaseCount");
    EXPECT_STREQ(render_slots::RenderMethodAt("IMapViewport", 8), "SetRotation");
    EXPECT_STREQ(render_slots::RenderMethodAt("IMapViewport", 17), "DeviceRectToPlane");
    EXPECT_STREQ(render_slots::RenderMethodAt("IDisplayList", 12), "Clear");
    EXPECT_STREQ(render_slots::RenderMethodAt("IGeoDraw", 6), "Play");
    EXPECT_STREQ(render_slots::RenderMethodAt("IPresentationLibrary", 5), "GetDrawObject");
    EXPECT_STREQ(render_slots::RenderMethodAt("IViewingGroupFilter", 8), "Switch");
    EXPECT_EQ(render_slots::RenderMethodAt("IGeoProjection", 11), nullptr);
}

}  // namespace kernel_objects_test
}  // namespace chartkernel
