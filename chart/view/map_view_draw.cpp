// One complete chart picture into the back scene: background, the chart
// through one query per presentation, the kernel's play, boundaries and the
// north arrow. Each stage is guarded on its own; a failing stage is logged
// and the pass goes on.

#include <exception>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/projection_rect.h"
#include "chart/view/property_table.h"
#include "chart/view/view_properties.h"

namespace chart::view {

using namespace chartkernel;

namespace {

// The cells of each database a pass drew objects of, each once: all the
// update review reads of what was drawn (an overview of 2 000 cells draws
// millions of objects, which a copy would hold for nothing).
std::vector<DrawnObject> DrawnCellsOf(const DisplayItems& items) {
    std::vector<DrawnObject> cells;
    std::set<std::pair<uintptr_t, GUID>> seen;
    items.ForEachObject([&](uint32_t, const DrawnObject& o) {
        // A cell's objects come together: most are of the cell just seen.
        if (!cells.empty() && o.database == cells.back().database && o.dataSet == cells.back().dataSet) return;
        if (seen.insert({o.database, o.dataSet}).second) cells.push_back(DrawnObject{GUID{}, o.dataSet, 0, o.database});
    });
    return cells;
}

}  // namespace

// ---- pass table -------------------------------------------------------------------------

void MapViewRenderer::SetPassProperty(int32_t id, const Variant& value) {
    std::lock_guard lock(passTableLock_);
    SetInTable(passTable_, id, value);
}

HRESULT MapViewRenderer::GetPassProperty(int32_t id, Variant* out) const {
    std::lock_guard lock(passTableLock_);
    return GetFromTable(passTable_, id, out);
}

// ---- the pass ----------------------------------------------------------------------------------

std::string MapViewRenderer::PositionText() const {
    TGeoProjectionInit init;
    if (!view_.canvasProjection_ || FAILED(view_.canvasProjection_->GetInit(&init))) return std::string();
    const double lat = nrm2deg(init.centreLat), lon = nrm2deg(init.centreLon);
    char text[64];
    const double alat = std::fabs(lat), alon = std::fabs(lon);
    std::snprintf(text, sizeof text, "%02d\xB0%06.3f'%c %03d\xB0%06.3f'%c", static_cast<int>(alat),
                  (alat - std::floor(alat)) * 60.0, lat < 0 ? 'S' : 'N', static_cast<int>(alon),
                  (alon - std::floor(alon)) * 60.0, lon < 0 ? 'W' : 'E');
    return text;
}

void MapViewRenderer::BackgroundDraw(QPainter* dc, const ClientRect* rect, GeoCanvas* canvas, chart::manager::Scene* scene) {
    if (!dc || !rect || !canvas || !scene) return;
    // 1. Rectangles: only what the projection can show is drawn; a rotated
    // chart is queried over the whole window's diagonal.
    ClientRect draw = *rect;
    ClientRect narrowed = draw;
    if (NarrowToProjection(*canvas, &narrowed)) draw = narrowed;
    ClientRect query = draw;
    double rotation = 0.0;
    if (canvas->viewport) canvas->viewport->GetRotation(&rotation);
    if (rotation != 0.0) {
        const double w = draw.right - draw.left, h = std::fabs(static_cast<double>(draw.bottom - draw.top));
        const int32_t n = static_cast<int32_t>(std::sqrt(w * w + h * h));
        query = ClientRect{-n / 2, -n / 2, n / 2, n / 2};
    }
    auto grow = [](ClientRect& r) {
        r.left -= 10;
        r.top -= 10;
        r.right += 10;
        r.bottom += 10;
    };
    grow(draw);
    grow(query);
    canvas->left = draw.left;
    canvas->top = draw.top;
    canvas->right = draw.right;
    canvas->bottom = draw.bottom;
    canvas->dc = dc;
    dc->save();
    chart::manager::TMapViewQueries queries;

    // 2. Viewing groups and the presentations held for the pass.
    int32_t textMask = 0;
    if (view_.mainFilter_) view_.ApplyViewingGroups(&textMask);
    std::vector<TMapViewSymb> symbs;
    ComPtr<IUnknown> second, presentation;
    {
        ordan::util::cLock lock(view_.queryLock_.get());
        symbs = view_.symbs_;
        second = view_.secondPresentation_;
        presentation = view_.presentation_;
    }
    TGeoProjectionInit init;
    try {
        // 3. Background.
        DrawChartBackground(dc, second.Get());
        // 4. Queries.
        view_.createQueries(&queries, query, canvas, 0, nullptr);
        // 5. Display list.
        if (canvas->displayList) {
            try {
                // The pass's items grow in the room of the list they go to.
                if (canvas->draw)
                    canvas->displayList->ClearInto(canvas->draw->PendingItems());
                else
                    canvas->displayList->Clear();
            } catch (const std::exception&) { view_.Log(0, "<MapView->BackgroundDraw> IGeoInfo::Clear exception"); }
        }
        // 6. Pass table.
        if (canvas->projection) canvas->projection->GetInit(&init);
        PropertyTable passCopy = view_.ViewTable();
        const std::pair<int32_t, Variant> passValues[] = {
            {viewprop::kPassClearedA, Variant::I4(0)},
            {viewprop::kPassClearedB, Variant::I4(0)},
            {viewprop::kSceneLastColumn, Variant::I4(scene->width - 1)},
            {viewprop::kSceneLastRow, Variant::I4(scene->height - 1)},
            {viewprop::kKeptDisplayFlag, Variant::I4(view_.keptDisplayFlag_ ? 1 : 0)},
            {viewprop::kPassClearedFloat, Variant::R4(0.0f)},
            {viewprop::kRadarOverlay, Variant::I4(view_.radarOverlay_ ? 1 : 0)},
            {viewprop::kTextFlags, Variant::I4(textMask)},
        };
        for (const auto& [id, value] : passValues) SetInTable(passCopy, id, value);
        {
            std::lock_guard lock(passTableLock_);
            passTable_ = passCopy;
        }
        const KernelTableView pass(passCopy);
        // 8. The scene's record of what was drawn starts afresh.
        scene->drawResult = nullptr;
        // 9. The chart, one query call per presentation.
        try {
            for (const auto& entry : queries.Entries()) {
                if (!entry || entry->queries.empty() || !entry->queries.front()) continue;
                // A layer's query (the weather) draws itself at its stage of the play.
                if (ComPtr<IMapViewLayerQuery> layer; SUCCEEDED(entry->queries.front().As(&layer)) && layer) {
                    passLayers_.push_back(std::move(layer));
                    continue;
                }
                // Queries are filed by database; the view's presentation draws
                // them (the first topic presentation when it has none).
                IUnknown* drawer =
                    presentation ? presentation.Get() : (symbs.empty() ? nullptr : symbs.front().presentation.Get());
                if (!drawer) continue;
                std::vector<IGeoDatabaseQuery*> raw;
                for (const auto& q : entry->queries)
                    if (q) raw.push_back(q.Get());
                ComPtr<IPresentationCatalogue> catalogue;
                if (FAILED(drawer->QueryInterface(IPresentationCatalogue::kIID,
                                                  reinterpret_cast<void**>(catalogue.Put()))))
                    continue;
                if (canvas->draw) {
                    ComPtr<IGeoProperties> props;
                    if (SUCCEEDED(canvas->draw->QueryInterface(IGeoProperties::kIID,
                                                               reinterpret_cast<void**>(props.Put()))) &&
                        props) {
                        int32_t ax = 0, ay = 0;
                        if (GetAnchorPoint(canvas, &ax, &ay) == 0) {
                            props->SetProperty(1, Variant::I4(ax));
                            props->SetProperty(2, Variant::I4(ay));
                            props->SetProperty(4, Variant::I4(1));
                        }
                        props->SetProperty(3, Variant::UI4(0));
                    }
                }
                HRESULT hr = E_FAIL;
                try {
                    hr = catalogue->DrawQueries(raw.data(), static_cast<int32_t>(raw.size()), canvas, &pass.Params());
                } catch (const std::exception&) { hr = E_FAIL; }
                if (FAILED(hr)) {
                    char text[128];
                    std::snprintf(text, sizeof text,
                                  "<MapView->BackgroundDraw> QueryDrawExt FAILED (Array size=%d Result=0x%8x",
                                  static_cast<int>(entry->queries.size()), static_cast<unsigned>(hr));
                    view_.Log(0, text);
                }
            }
        } catch (const std::exception&) {
            char text[160];
            std::snprintf(text, sizeof text, "<MapView->BackgroundDraw> QueryDraw exception Pos=%s Scl=%d",
                          PositionText().c_str(), static_cast<int>(init.scale));
            view_.Log(0, text);
        }
        // 10. Update review: the updated objects of the cells just portrayed.
        if (view_.reviewOn_ && second && canvas->draw) {
            try {
                TMapReviewedList reviewed;
                TMapPreviousVersions previous;
                view_.CollectReviewedUpdates(&reviewed, &previous, DrawnCellsOf(canvas->draw->PendingItems()));
                if (!reviewed.empty() || !previous.empty())
                    view_.DrawReviewedUpdates(second.Get(), canvas, pass.Params(), reviewed, previous);
            } catch (const std::exception&) { view_.Log(0, "<MapView->BackgroundDraw> Update review exception"); }
        }
        // 11. What was drawn, for the danger highlights.
        if (canvas->draw) {
            try {
                ComPtr<IDrawnObjects> drawn;
                if (SUCCEEDED(
                        canvas->draw->QueryInterface(IDrawnObjects::kIID, reinterpret_cast<void**>(drawn.Put()))) &&
                    drawn) {
                    ComPtr<IDrawnRecord> record;
                    if (SUCCEEDED(drawn->GetDrawnRecord(record.Put())) && record)
                        scene->drawResult = ComPtr<IUnknown>(static_cast<IUnknown*>(record.Get()));
                }
            } catch (const std::exception&) {}
        }
        // 13. Route dangers drawn through the presentation.
        if (auto plugin = view_.dangers_.DangerPluginRef()) {
            if (view_.dangers_.RouteHighlightMask() != 0 && view_.dangers_.RouteCheckOverlay() &&
                !view_.radarOverlay_) {
                try {
                    plugin->DrawRouteDangersThroughPresentation(view_, *canvas, pass.Params(), *scene);
                } catch (const std::exception&) {}
            }
        }
        // 14. Play.
        if (canvas->draw) {
            HRESULT hr = E_FAIL;
            try {
                hr = canvas->draw->Play(canvas, &pass.Params());
                if (FAILED(hr)) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "<MapView->BackgroundDraw> Play FAILED (Result=%#8.8x Pos=%s Scl=%d)",
                                  static_cast<unsigned>(hr), PositionText().c_str(), static_cast<int>(init.scale));
                    view_.Log(0, text);
                }
            } catch (const std::exception&) {
                char text[160];
                std::snprintf(text, sizeof text, "<MapView->BackgroundDraw> Play threw an exception (Pos=%s Scl=%d)",
                              PositionText().c_str(), static_cast<int>(init.scale));
                view_.Log(0, text);
            }
        }
        // 14b. Layers drawn at the play's stages that it did not report.
        if (HasOverlayHooks()) {
            dc->save();
            dc->resetTransform();
            dc->setClipping(false);
            ForEachOverlayHooks([&](MapViewOverlayHooks& hooks) { hooks.OnPassEnd(view_, *dc); });
            dc->restore();
        }
        passLayers_.clear();
        // 15. Queries released.
        if (!view_.databases_.empty()) view_.ReleaseQueries(&queries, false, view_.mainFilter_.Get());
        scene->viewData[0] = canvas->left;
        scene->viewData[1] = canvas->top;
        scene->viewData[2] = canvas->right;
        scene->viewData[3] = canvas->bottom;
    } catch (const std::exception&) { view_.Log(0, "<MapView->BackgroundDraw> QueryDraw Common exception"); }
    // 16.
    dc->restore();
    // 17. Route-danger object highlights.
    if (auto plugin = view_.dangers_.DangerPluginRef()) {
        if (view_.dangers_.RouteHighlightMask() != 0 && canvas->draw) {
            try {
                dc->save();
                plugin->DrawRouteDangerHighlights(view_, *dc, *canvas);
                dc->restore();
            } catch (const std::exception&) {}
        }
    }
    // 18. (The catalogue's cell coverage is drawn by the program's overlay.)
    // 19. The drawing object's pass ends.
    if (canvas->draw) canvas->draw->Finish();
    // 20. North arrow.
    if (view_.northArrow_) {
        try {
            DrawNorthArrow(canvas);
        } catch (const std::exception&) { view_.Log(0, "<MapView->BackgroundDraw> North Arrow Drawing exception"); }
    }
    passLayers_.clear();
    view_.ReleaseQueries(&queries, false, view_.mainFilter_.Get());
}

// The S-52 "no data" ground with its hatch, cached in the decoration scene
// and drawn again only when the screen size, palette or presentation changes.
void MapViewRenderer::DrawChartBackground(QPainter* dc, IUnknown* second) {
    if (!dc) return;
    const int32_t sw = dc->device() ? dc->device()->width() : 0;
    const int32_t sh = dc->device() ? dc->device()->height() : 0;
    const ClientRect rect{-(sw / 2), -(sh / 2), sw / 2, sh / 2};
    if (!view_.decorationOff_ && second) {
        bool changed = true;
        chart::manager::SceneParameters p;
        p.scale = 1;
        // The presentation's identity: a reloaded presentation draws it anew.
        p.pixelDensity = static_cast<int32_t>(reinterpret_cast<uintptr_t>(second) & 0x7FFFFFFF);
        p.palette = view_.state_.Palette();
        QImage* picture = decoration_.Prepare(rect.right - rect.left, rect.bottom - rect.top, p, &changed);
        if (!picture) return;
        if (changed) {
            QPainter decorationPainter(picture);
            QPainter* sdc = &decorationPainter;
            SetupSceneDC(sdc, sw / 2, sh / 2);
            const PlanePoint points[5] = {{static_cast<double>(rect.left), static_cast<double>(rect.bottom)},
                                          {static_cast<double>(rect.right), static_cast<double>(rect.bottom)},
                                          {static_cast<double>(rect.right), static_cast<double>(rect.top)},
                                          {static_cast<double>(rect.left), static_cast<double>(rect.top)},
                                          {static_cast<double>(rect.left), static_cast<double>(rect.bottom)}};
            std::string name = "S52";
            ComPtr<ITopicPresentation> topic;
            if (SUCCEEDED(second->QueryInterface(ITopicPresentation::kIID, reinterpret_cast<void**>(topic.Put()))) &&
                topic)
                topic->GetName(&name);
            bool filled = false;
            ComPtr<IGeoPresentation> p;
            if (name == "S52" &&
                SUCCEEDED(second->QueryInterface(IGeoPresentation::kIID, reinterpret_cast<void**>(p.Put()))) && p) {
                filled = SUCCEEDED(p->FillArea(22, sdc, points, 5, 1, 0, 0)) &&
                         SUCCEEDED(p->FillArea(23, sdc, points, 5, 1, 0, 0));
            }
            if (!filled) {
                sdc->save();
                sdc->resetTransform();
                sdc->fillRect(QRect(0, 0, sw, sh), ColorRefColour(BackgroundColour()));
                sdc->restore();
            }
        }
        dc->save();
        dc->resetTransform();
        dc->drawImage(0, 0, *decoration_.image);
        dc->restore();
        return;
    }
    dc->save();
    dc->resetTransform();
    dc->fillRect(QRect(0, 0, sw, sh), ColorRefColour(BackgroundColour()));
    dc->restore();
}

int32_t MapViewRenderer::GetAnchorPoint(GeoCanvas* canvas, int32_t* x, int32_t* y) {
    if (!canvas || !canvas->projection) return E_NOINTERFACE;
    if (!view_.window_) return 1;
    const ClientRect client = view_.WindowClient();
    for (int attempt = 0; attempt < 2; ++attempt) {
        PlanePoint plane;
        const GeoPoint anchor = view_.state_.Position().anchor;
        canvas->projection->GeoToPlane(&anchor, &plane);
        PlanePoint device = plane;
        if (view_.canvasViewport_) view_.canvasViewport_->PlaneToDevice(&plane, 1, &device);
        const int32_t px = (client.Width() >> 1) + static_cast<int32_t>(device.x);
        const int32_t py = (client.Height() >> 1) - static_cast<int32_t>(device.y);
        if (x) *x = px;
        if (y) *y = py;
        if (std::abs(px) <= 10000 && std::abs(py) <= 10000) break;
        view_.state_.ChangePosition([](ViewPosition& p) { p.anchor = GeoPoint{p.init.centreLon, p.init.centreLat}; });
    }
    return 0;
}

void MapViewRenderer::DrawNorthArrow(GeoCanvas* canvas) {
    if (!canvas || !canvas->dc) return;
    QPainter* dc = canvas->dc;
    double a = 0.0;
    if (canvas->viewport) canvas->viewport->GetAngle(&a);
    const QColor c = ColorRefColour(view_.MappedPaletteColour(13));
    const double X = std::trunc(31 * std::sin(a) + 50), Y = std::trunc(31 * std::cos(a) + 50);
    auto P = [&](double r, double d) {
        return QPointF(std::trunc(X - r * std::sin(a + d)), std::trunc(Y - r * std::cos(a + d)));
    };
    dc->save();
    dc->resetTransform();
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setPen(QPen(c, 3));
    dc->setBrush(c);
    dc->drawLine(QPointF(X, Y), P(62, 0));
    const double h = 0.1206236685801;
    const QPointF head[3] = {P(62, 0), P(42 / std::cos(h), h), P(42 / std::cos(h), -h)};
    dc->drawPolygon(head, 3);
    const double n1 = 0.3217505543966422, n2 = 0.19739555984988075;
    const QPointF letter[4] = {P(21 / std::cos(n1), n1), P(35 / std::cos(n2), n2), P(21 / std::cos(n1), -n1),
                               P(35 / std::cos(n2), -n2)};
    dc->drawPolyline(letter, 4);
    dc->restore();
}

}  // namespace chart::view
