#include "chart_pass.h"

#include <QDir>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/chartkernel/render/scene_geometry.h"
#include "platform/chartkernel/render/sprite_cache.h"

namespace chartkernel::testing {

QPointF Pass::PixelOf(const GeoPoint& p) const {
    const SceneGeometry scene(init, rotation, CentredDeviceTransform(width, height), QRectF(0, 0, width, height));
    return scene.ToPixel(p);
}

int Pass::PixelsOf(Colour token, int scheme, const QRegion& besides) const {
    const QRgb wanted = SchemeColour(scheme, token) & 0xFFFFFF;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] & 0xFFFFFF) == wanted && (besides.isEmpty() || !besides.contains(QPoint(x, y)));
    }
    return n;
}

int Pass::Symbols(SymbolKind kind, uint16_t classCode) const {
    int n = 0;
    for (const DisplayItem& item : items().items())
        if (item.kind == ItemKind::Symbol && item.symbol == kind &&
            (classCode == 0 || items().ObjectOf(item.object).classCode == classCode))
            ++n;
    return n;
}

Pass DrawDatabase(IGeoDatabase* db, GeoPoint centre, uint32_t scale, const PassSettings& s, ComPtr<IGeoDraw>* shared) {
    Pass pass;
    pass.width = s.width;
    pass.height = s.height;
    pass.rotation = s.rotation;
    pass.init.scale = scale;
    pass.init.centreLon = centre.lon;
    pass.init.centreLat = centre.lat;
    pass.init.pixelsPerMetreX = pass.init.pixelsPerMetreY = 3780;

    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    CreateGeoProjection(projection.Put());
    CreateMapViewport(viewport.Put());
    CreateDisplayList(pass.list.Put());
    projection->SetInit(&pass.init);
    viewport->SetRotation(s.rotation);

    // The query covers the scene (the view asks its projection the same way).
    PlaneRect device;
    device.left = -s.width / 2.0 - 10;
    device.right = s.width / 2.0 + 10;
    device.bottom = -s.height / 2.0 - 10;
    device.top = s.height / 2.0 + 10;
    PlaneRect plane;
    viewport->DeviceRectToPlane(&device, &plane);
    GeoRect rect = kWholeWorldGeoRect;
    projection->PlaneRectToGeo(&plane, &rect, 1);
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, rect);
    ComPtr<IGeoDatabaseQuery> query;
    db->CreateQuery(query.Put());
    ComPtr<IViewingGroupFilter> filter;
    if (!s.groupsOff.empty()) {
        CreateViewingGroupFilter(filter.Put());
        filter->Init(db);
        for (int32_t group : s.groupsOff) filter->Switch(0, group, 1);
        filter->AttachToQuery(query.Get());
    }
    query->SetArea(cover, scale * 5 / 6, scale, -1);
    query->Execute();
    GeoCover__clear(&cover);
    if (s.readCells) query->GetSelectedCells(&pass.cells);

    ComPtr<IPresentationLibrary> library;
    CreatePresentationLibrary(library.Put());
    ComPtr<IUnknown> presentation;
    library->CreatePresentation(kDefaultPresentationTopic, "S52", s.symbolMetric, s.symbolMetric, presentation.Put());
    ComPtr<IPresentationCatalogue> catalogue;
    presentation.As(&catalogue);
    ComPtr<IGeoDraw> draw;
    if (shared && *shared)
        draw = *shared;
    else
        library->GetDrawObject(draw.Put());
    if (shared) *shared = draw;

    pass.image = QImage(s.width, s.height, QImage::Format_RGB32);
    pass.image.fill(QColor::fromRgb(kGround));
    QPainter painter(&pass.image);
    painter.setTransform(SceneLogicalTransform(s.width, s.height));
    GeoCanvas canvas;
    canvas.dc = &painter;
    canvas.left = -s.width / 2;
    canvas.right = s.width / 2;
    canvas.top = -s.height / 2;
    canvas.bottom = s.height / 2;
    canvas.draw = draw.Get();
    canvas.projection = projection.Get();
    canvas.viewport = viewport.Get();
    canvas.displayList = pass.list.Get();
    int32_t ids[] = {dispprop::kShallowContour, dispprop::kSafetyContour, dispprop::kDeepContour,
                     dispprop::kSafetyDepth,    dispprop::kPalette,       dispprop::kTextFlags,
                     dispprop::kApplyScamin};
    Variant values[] = {Variant::R4(2.0f),     Variant::R4(static_cast<float>(s.safetyContour)),
                        Variant::R4(20.0f),    Variant::R4(static_cast<float>(s.safetyDepth)),
                        Variant::I4(s.scheme), Variant::I4(static_cast<int32_t>(s.textFlags)),
                        Variant::I4(s.applyScamin ? 1 : 0)};
    CMDispParams params{values, ids, 7, 7};
    const ComPtr<IGeoDatabaseQuery> drawn = s.drawnQuery ? s.drawnQuery(query) : query;
    IGeoDatabaseQuery* queries[] = {drawn.Get()};
    catalogue->DrawQueries(queries, 1, &canvas, &params);
    draw->Play(&canvas, &params);
    draw->Finish();
    painter.end();
    if (filter) filter->DetachFromQuery(query.Get());
    query->Close();
    return pass;
}

QRectF MarkBox(const DisplayItem& item) {
    if (item.kind == ItemKind::Text) return item.bounds;
    return SpriteRect(SymbolSprite(item, ColourScheme::DayBright), item.at).adjusted(1.5, 1.5, -1.5, -1.5);
}

const QPainterPath* ClipOf(const DisplayItems& list, const DisplayItem& item) {
    return item.clip >= 0 && static_cast<size_t>(item.clip) < list.clips().size()
               ? &list.clips()[static_cast<size_t>(item.clip)]
               : nullptr;
}

int LabelsOverMarks(const DisplayItems& list) {
    std::vector<const DisplayItem*> labels, marks;
    for (const DisplayItem& item : list.items()) {
        if (item.kind == ItemKind::Text && item.textGroup != textgroup::kNone && item.placed) {
            labels.push_back(&item);
        } else if ((item.kind == ItemKind::Symbol && item.symbol != SymbolKind::LightSector && !item.overlay &&
                    item.placed) ||
                   (item.kind == ItemKind::Text && item.textGroup == textgroup::kNone)) {
            // What its cell's clip cuts away is not seen.
            const QPainterPath* clip = ClipOf(list, item);
            if (!clip || clip->intersects(MarkBox(item))) marks.push_back(&item);
        }
    }
    int covered = 0;
    for (const DisplayItem* label : labels)
        for (const DisplayItem* mark : marks)
            if (mark->object != label->object && MarkBox(*mark).intersects(label->bounds) &&
                QLineF(mark->at, label->anchor).length() > 3.0) {
                ++covered;
                break;
            }
    return covered;
}

int LabelsCut(const DisplayItems& list) {
    int cut = 0;
    for (const DisplayItem& item : list.items()) {
        if (item.kind != ItemKind::Text || item.textGroup == textgroup::kNone || !item.placed) continue;
        const QPainterPath* clip = ClipOf(list, item);
        cut += clip && !clip->contains(item.bounds);
    }
    return cut;
}

std::string FirstDifference(const DisplayItems& a, const DisplayItems& b, double tolerance) {
    auto near = [&](double x, double y) { return std::fabs(x - y) <= tolerance; };
    auto nearPoint = [&](const QPointF& p, const QPointF& q) { return near(p.x(), q.x()) && near(p.y(), q.y()); };
    auto nearRect = [&](const QRectF& r, const QRectF& q) {
        return near(r.left(), q.left()) && near(r.top(), q.top()) && near(r.right(), q.right()) &&
               near(r.bottom(), q.bottom());
    };
    if (a.items().size() != b.items().size())
        return "items " + std::to_string(a.items().size()) + " against " + std::to_string(b.items().size());
    for (size_t i = 0; i < a.items().size(); ++i) {
        const DisplayItem& x = a.items()[i];
        const DisplayItem& y = b.items()[i];
        const bool fields =
            x.priority == y.priority && x.layer == y.layer && x.kind == y.kind && x.symbol == y.symbol &&
            x.colour == y.colour && x.colourCount == y.colourCount && x.colours == y.colours && x.shape == y.shape &&
            x.topmark == y.topmark && x.verticalBands == y.verticalBands && x.penStyle == y.penStyle &&
            x.mark == y.mark && x.pattern == y.pattern && x.width == y.width && x.size == y.size &&
            x.angle1 == y.angle1 && x.angle2 == y.angle2 && x.bold == y.bold && x.hittable == y.hittable &&
            x.overlay == y.overlay && x.magnification == y.magnification && x.textGroup == y.textGroup &&
            x.align == y.align && x.placed == y.placed && x.shiftable == y.shiftable && x.thinnable == y.thinnable &&
            x.importance == y.importance && nearPoint(x.at, y.at) && nearPoint(x.anchor, y.anchor) &&
            nearPoint(a.TextOf(x).shift, b.TextOf(y).shift) && a.TextOf(x).text == b.TextOf(y).text && a.TextOf(x).small == b.TextOf(y).small && nearRect(x.bounds, y.bounds) &&
            x.clip == y.clip && x.count == y.count && x.partCount == y.partCount;
        if (!fields) return "fields of item " + std::to_string(i);
        const DrawnObject ox = a.ObjectOf(x.object);
        const DrawnObject oy = b.ObjectOf(y.object);
        if (!(ox.object == oy.object) || !(ox.dataSet == oy.dataSet) || ox.classCode != oy.classCode ||
            ox.database != oy.database)
            return "object of item " + std::to_string(i);
        if (x.kind != ItemKind::Fill && x.kind != ItemKind::Stroke) continue;
        // Each list's points of the item in turn (PointsOf answers in one room a thread).
        const QPointF* ax = a.PointsOf(x);
        const std::vector<QPointF> pointsA(ax, ax + x.count);
        const QPointF* by = b.PointsOf(y);
        if (!std::equal(pointsA.begin(), pointsA.end(), by, nearPoint) ||
            !std::equal(a.parts().begin() + x.firstPart, a.parts().begin() + x.firstPart + x.partCount,
                        b.parts().begin() + y.firstPart))
            return "geometry of item " + std::to_string(i);
    }
    return "";
}

void SavePicture(const QImage& image, const char* name) {
    QDir().mkpath(QStringLiteral(PELVO_RENDER_OUTPUT_DIR));
    image.save(QStringLiteral(PELVO_RENDER_OUTPUT_DIR "/%1").arg(QLatin1String(name)));
}

}  // namespace chartkernel::testing
