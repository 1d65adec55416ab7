#include "harbour_pass.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

#include "platform/chartkernel/render/mercator.h"

namespace chartkernel::testing {

TGeoProjectionInit HarbourInit() {
    TGeoProjectionInit init;
    init.scale = 30000;
    init.centreLon = deg2nrm(10.668);
    init.centreLat = deg2nrm(58.91);
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    return init;
}

QPointF HarbourPixelOf(double lon, double lat) {
    MercatorProjection p;
    p.setInit(HarbourInit());
    const PlanePoint d = p.geoToPlane({deg2nrm(lon), deg2nrm(lat)});
    return SceneLogicalTransform(kHarbourWidth, kHarbourHeight).map(QPointF(d.x, d.y));
}

HarbourPass DrawHarbourQuery(IPresentationLibrary* library, IGeoDatabaseQuery* query, const HarbourPassSettings& s,
                             ComPtr<IGeoDraw>* shared) {
    HarbourPass pass;
    pass.image = QImage(kHarbourWidth, kHarbourHeight, QImage::Format_RGB32);
    pass.image.fill(Qt::black);
    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    EXPECT_EQ(CreateGeoProjection(projection.Put()), S_OK);
    EXPECT_EQ(CreateMapViewport(viewport.Put()), S_OK);
    const TGeoProjectionInit init = HarbourInit();
    projection->SetInit(&init);
    EXPECT_EQ(CreateDisplayList(pass.list.Put()), S_OK);
    if (shared && *shared)
        pass.draw = *shared;
    else
        EXPECT_EQ(library->GetDrawObject(pass.draw.Put()), S_OK);
    if (shared) *shared = pass.draw;
    IGeoDraw* draw = pass.draw.Get();
    uint32_t cookie = 0;
    if (s.sink) { EXPECT_EQ(draw->Advise(s.sink, &cookie), S_OK); }

    ComPtr<IUnknown> presentation;
    EXPECT_EQ(library->CreatePresentation(kDefaultPresentationTopic, "S52", s.symbolMetric, s.symbolMetric,
                                          presentation.Put()),
              S_OK);
    ComPtr<IPresentationCatalogue> catalogue;
    EXPECT_EQ(presentation.As(&catalogue), S_OK);

    QPainter painter(&pass.image);
    painter.setTransform(SceneLogicalTransform(kHarbourWidth, kHarbourHeight));
    GeoCanvas canvas;
    canvas.dc = &painter;
    canvas.left = -(kHarbourWidth / 2);
    canvas.right = kHarbourWidth / 2;
    canvas.top = -(kHarbourHeight / 2);
    canvas.bottom = kHarbourHeight / 2;
    canvas.draw = draw;
    canvas.projection = projection.Get();
    canvas.viewport = viewport.Get();
    canvas.displayList = pass.list.Get();

    std::vector<int32_t> ids = {dispprop::kSafetyContour, dispprop::kShallowContour, dispprop::kDeepContour,
                                dispprop::kSafetyDepth, dispprop::kPalette};
    std::vector<Variant> values = {Variant::R4(8.0f), Variant::R4(2.0f), Variant::R4(20.0f), Variant::R4(8.0f),
                                   Variant::I4(s.scheme)};
    if (s.textFlags) {
        ids.push_back(dispprop::kTextFlags);
        values.push_back(Variant::I4(*s.textFlags));
    }
    const auto count = static_cast<uint32_t>(ids.size());
    CMDispParams params{values.data(), ids.data(), count, count};
    IGeoDatabaseQuery* queries[] = {query};
    EXPECT_EQ(pass.list->Clear(), S_OK);
    EXPECT_EQ(catalogue->DrawQueries(queries, 1, &canvas, &params), S_OK);
    EXPECT_EQ(draw->Play(&canvas, &params), S_OK);
    if (s.finish) { EXPECT_EQ(draw->Finish(), S_OK); }
    if (s.sink) { EXPECT_EQ(draw->Unadvise(cookie), S_OK); }
    return pass;
}

}  // namespace chartkernel::testing
