// One complete chart picture into the back scene: background, the chart
// through one query per presentation, the kernel's play, boundaries and the
// north arrow. Each stage is guarded on its own; a failing stage is logged
// and the pass goes on.

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/view/map_view.h"
#include "chart/view/projection_rect.h"

using namespace chartkernel;

namespace {

void SetInTable(std::vector<std::pair<int32_t, Variant>>& table, int32_t id, const Variant& value) {
    for (auto& [key, v] : table) {
        if (key == id) {
            v = value;
            return;
        }
    }
    table.emplace_back(id, value);
}

// A table as the kernel takes it; the arrays live as long as the holder.
struct PassTableView {
    explicit PassTableView(const std::vector<std::pair<int32_t, Variant>>& table) {
        ids.reserve(table.size());
        values.reserve(table.size());
        for (const auto& [id, v] : table) {
            ids.push_back(id);
            values.push_back(v);
        }
        params.ids = ids.data();
        params.values = values.data();
        params.valueCount = params.idCount = static_cast<uint32_t>(ids.size());
    }
    std::vector<int32_t> ids;
    std::vector<Variant> values;
    CMDispParams params;
};

QColor DrawColourOf(uint32_t colorref) {
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

}  // namespace

// ---- property tables -------------------------------------------------------------------

void MapView::SetKernelProperty(int32_t id, const Variant& value) {
    std::lock_guard lock(propertyLock_);
    SetInTable(viewTable_, id, value);
}

HRESULT MapView::GetKernelProperty(int32_t id, Variant* out) const {
    if (!out) return E_INVALIDARG;
    *out = Variant();
    std::lock_guard lock(propertyLock_);
    for (const auto& [key, v] : viewTable_) {
        if (key == id) {
            *out = v;
            return S_OK;
        }
    }
    return S_FALSE;
}

void MapView::SetPassProperty(int32_t id, const Variant& value) {
    std::lock_guard lock(propertyLock_);
    SetInTable(passTable_, id, value);
}

HRESULT MapView::GetPassProperty(int32_t id, Variant* out) const {
    if (!out) return E_INVALIDARG;
    *out = Variant();
    std::lock_guard lock(propertyLock_);
    for (const auto& [key, v] : passTable_) {
        if (key == id) {
            *out = v;
            return S_OK;
        }
    }
    return S_FALSE;
}

// ---- per-object filter -------------------------------------------------------------------

HRESULT MapView::FilterObject(IGeoObject* object, int32_t* decision) {
    if (stopping_.load()) {
        if (decision) *decision = kFilterStop;
        return S_OK;
    }
    if (!object) return E_INVALIDARG;
    if (!decision) return E_POINTER;
    if (!classFilterActive_ && !supplementaryProducts_) return S_OK;
    int32_t code = 0;
    if (FAILED(object->GetClass(&code))) return S_OK;
    if (classFilterActive_) {
        const int32_t slot = ObjectClassSlot(code);
        const int32_t value =
            slot >= 0 && static_cast<size_t>(slot) < classFilter_.size()
                ? std::atomic_ref<int32_t>(classFilter_[static_cast<size_t>(slot)]).load(std::memory_order_relaxed)
                : 0;
        if (value == 1) {
            *decision = kFilterKeep;
        } else if (value == -1) {
            *decision = kFilterLeaveOut;
            if (code == 38 || code == 61 || code == 80) {
                int32_t second = 0;
                if (SUCCEEDED(object->GetGeometryKind(&second)) && second != 1) *decision = kFilterKeep;
            }
        }
    }
    if (code == 58600 && *decision == kFilterKeep && supplementaryProducts_)
        *decision = IsDateObjectShown(object) ? kFilterKeep : kFilterLeaveOut;
    return S_OK;
}

void MapView::SetDateFilter(double firstDate, double lastDate, const bool categories[8]) {
    dateFirst_ = firstDate;
    dateLast_ = lastDate;
    if (categories) std::copy(categories, categories + 8, dateCategories_);
}

bool MapView::IsDateObjectShown(IGeoObject* object) {
    bool shown = true;
    try {
        ComPtr<IGeoAttribute> attribute;
        Variant value;
        if (SUCCEEDED(object->GetAttribute(86, attribute.Put())) && attribute &&
            SUCCEEDED(attribute->GetValue(&value))) {
            double date = 0;
            if (value.ToDouble(&date) && (date < dateFirst_ || date > dateLast_)) shown = false;
        }
        if (shown) {
            ComPtr<IGeoAttribute> category;
            Variant cv;
            if (SUCCEEDED(object->GetAttribute(58603, category.Put())) && category &&
                SUCCEEDED(category->GetValue(&cv))) {
                int32_t c = 0;
                if (cv.ToInt32(&c)) {
                    const int16_t k = static_cast<int16_t>(c);
                    shown = k >= 1 && k <= 8 && dateCategories_[k - 1];
                }
            }
        }
    } catch (...) {}
    if (shown) dateObjectsShown_.fetch_add(1);
    return shown;
}

// ---- the pass ----------------------------------------------------------------------------------

std::string MapView::PositionText() const {
    TGeoProjectionInit init;
    if (!canvasProjection_ || FAILED(canvasProjection_->GetInit(&init))) return std::string();
    const double lat = nrm2deg(init.centreLat), lon = nrm2deg(init.centreLon);
    char text[64];
    const double alat = std::fabs(lat), alon = std::fabs(lon);
    std::snprintf(text, sizeof text, "%02d\xB0%06.3f'%c %03d\xB0%06.3f'%c", static_cast<int>(alat),
                  (alat - std::floor(alat)) * 60.0, lat < 0 ? 'S' : 'N', static_cast<int>(alon),
                  (alon - std::floor(alon)) * 60.0, lon < 0 ? 'W' : 'E');
    return text;
}

void MapView::BackgroundDraw(QPainter* dc, const ClientRect* rect, GeoCanvas* canvas, Scene* scene) {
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
    TMapViewQueries queries;

    // 2. Viewing groups and the presentations held for the pass.
    int32_t textMask = 0;
    if (mainFilter_) ApplyViewingGroups(&textMask);
    std::vector<TMapViewSymb> symbs;
    ComPtr<IUnknown> second, presentation;
    {
        ordan::util::cLock lock(queryLock_.get());
        symbs = symbs_;
        second = secondPresentation_;
        presentation = presentation_;
    }
    TGeoProjectionInit init;
    try {
        // 3. Background.
        DrawChartBackground(dc, second.Get());
        // 4. Queries.
        createQueries(&queries, query, canvas, 0, nullptr);
        // 5. Display list.
        if (canvas->displayList) {
            try {
                canvas->displayList->Clear();
            } catch (...) { Log(0, "<MapView->BackgroundDraw> IGeoInfo::Clear exception"); }
        }
        // 6. Pass table.
        if (canvas->projection) canvas->projection->GetInit(&init);
        {
            std::lock_guard lock(propertyLock_);
            passTable_ = viewTable_;
        }
        SetPassProperty(27, Variant::I4(0));
        SetPassProperty(12, Variant::I4(0));
        SetPassProperty(90, Variant::I4(scene->width - 1));
        SetPassProperty(91, Variant::I4(scene->height - 1));
        SetPassProperty(71, Variant::I4(property71_ ? 1 : 0));
        SetPassProperty(31, Variant::R4(0.0f));
        SetPassProperty(118, Variant::I4(radarOverlay_ ? 1 : 0));
        SetPassProperty(dispprop::kTextFlags, Variant::I4(textMask));
        std::vector<std::pair<int32_t, Variant>> passCopy;
        {
            std::lock_guard lock(propertyLock_);
            passCopy = passTable_;
        }
        PassTableView pass(passCopy);
        // 8. The scene's record of what was drawn starts afresh.
        scene->drawResult = nullptr;
        // 9. The chart, one query call per presentation.
        try {
            for (const auto& entry : queries.Entries()) {
                if (!entry || entry->queries.empty() || !entry->queries.front()) continue;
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
                    hr = catalogue->DrawQueries(raw.data(), static_cast<int32_t>(raw.size()), canvas, &pass.params);
                } catch (...) { hr = E_FAIL; }
                if (FAILED(hr)) {
                    char text[128];
                    std::snprintf(text, sizeof text,
                                  "<MapView->BackgroundDraw> QueryDrawExt FAILED (Array size=%d Result=0x%8x",
                                  static_cast<int>(entry->queries.size()), static_cast<unsigned>(hr));
                    Log(0, text);
                }
            }
        } catch (...) {
            char text[160];
            std::snprintf(text, sizeof text, "<MapView->BackgroundDraw> QueryDraw exception Pos=%s Scl=%d",
                          PositionText().c_str(), static_cast<int>(init.scale));
            Log(0, text);
        }
        // 10. Update review: the updated objects of the cells just portrayed.
        if (reviewOn_ && second && canvas->draw) {
            try {
                TMapReviewedList reviewed;
                TMapPreviousVersions previous;
                CollectReviewedUpdates(&reviewed, &previous, canvas->draw->PendingItems().objects());
                if (!reviewed.empty() || !previous.empty())
                    DrawReviewedUpdates(second.Get(), canvas, pass.params, reviewed, previous);
            } catch (...) { Log(0, "<MapView->BackgroundDraw> Update review exception"); }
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
            } catch (...) {}
        }
        // 13. Route dangers drawn through the presentation.
        if (auto plugin = DangerPluginRef()) {
            if (routeMask_ != 0 && routeOverlay_ && !radarOverlay_) {
                try {
                    plugin->DrawRouteDangersThroughPresentation(*this, *canvas, pass.params, *scene);
                } catch (...) {}
            }
        }
        // 14. Play.
        if (canvas->draw) {
            HRESULT hr = E_FAIL;
            try {
                hr = canvas->draw->Play(canvas, &pass.params);
                if (FAILED(hr)) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "<MapView->BackgroundDraw> Play FAILED (Result=%#8.8x Pos=%s Scl=%d)",
                                  static_cast<unsigned>(hr), PositionText().c_str(), static_cast<int>(init.scale));
                    Log(0, text);
                }
            } catch (...) {
                char text[160];
                std::snprintf(text, sizeof text, "<MapView->BackgroundDraw> Play threw an exception (Pos=%s Scl=%d)",
                              PositionText().c_str(), static_cast<int>(init.scale));
                Log(0, text);
            }
        }
        // 15. Queries released.
        if (!databases_.empty()) ReleaseQueries(&queries, false, mainFilter_.Get());
        scene->viewData[0] = canvas->left;
        scene->viewData[1] = canvas->top;
        scene->viewData[2] = canvas->right;
        scene->viewData[3] = canvas->bottom;
    } catch (...) { Log(0, "<MapView->BackgroundDraw> QueryDraw Common exception"); }
    // 16.
    dc->restore();
    // 17. Route-danger object highlights.
    if (auto plugin = DangerPluginRef()) {
        if (routeMask_ != 0 && canvas->draw) {
            try {
                dc->save();
                plugin->DrawRouteDangerHighlights(*this, *dc, *canvas);
                dc->restore();
            } catch (...) {}
        }
    }
    // 18. Chart boundaries of the catalogue's cells.
    ComPtr<CXChartCatalogue> catalogue;
    {
        ordan::util::cLock lock(queryLock_.get());
        catalogue = catalogue_;
    }
    if (catalogue) {
        try {
            auto colour = [&](size_t index) -> uint32_t {
                const int16_t entry = index < colourMap_.size() ? colourMap_[index] : static_cast<int16_t>(index);
                return palette_ && entry >= 0 && static_cast<size_t>(entry) < palette_->entries.size()
                           ? palette_->entries[static_cast<size_t>(entry)]
                           : 0;
            };
            catalogue->DrawBoundaries(dc, canvas->projection, canvas->viewport, colour(53), colour(2), colour(2));
        } catch (...) { Log(0, "<MapView->BackgroundDraw> Boundary Drawing exception"); }
    }
    // 19. The drawing object's pass ends.
    if (canvas->draw) canvas->draw->Finish();
    // 20. North arrow.
    if (northArrow_) {
        try {
            DrawNorthArrow(canvas);
        } catch (...) { Log(0, "<MapView->BackgroundDraw> North Arrow Drawing exception"); }
    }
    ReleaseQueries(&queries, false, mainFilter_.Get());
}

// The S-52 "no data" ground with its hatch, cached in the decoration scene
// and drawn again only when the screen size, palette or presentation changes.
void MapView::DrawChartBackground(QPainter* dc, IUnknown* second) {
    if (!dc) return;
    const int32_t sw = dc->device() ? dc->device()->width() : 0;
    const int32_t sh = dc->device() ? dc->device()->height() : 0;
    const ClientRect rect{-(sw / 2), -(sh / 2), sw / 2, sh / 2};
    if (!decorationOff_ && second) {
        bool changed = true;
        SceneParameters p;
        p.scale = 1;
        // The presentation's identity: a reloaded presentation draws it anew.
        p.pixelDensity = static_cast<int32_t>(reinterpret_cast<uintptr_t>(second) & 0x7FFFFFFF);
        p.palette = palette_;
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
                sdc->fillRect(QRect(0, 0, sw, sh), DrawColourOf(BackgroundColour()));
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
    dc->fillRect(QRect(0, 0, sw, sh), DrawColourOf(BackgroundColour()));
    dc->restore();
}

int32_t MapView::GetAnchorPoint(GeoCanvas* canvas, int32_t* x, int32_t* y) {
    if (!canvas || !canvas->projection) return E_NOINTERFACE;
    if (!window_) return 1;
    const ClientRect client = WindowClient();
    for (int attempt = 0; attempt < 2; ++attempt) {
        PlanePoint plane;
        canvas->projection->GeoToPlane(&anchor_, &plane);
        PlanePoint device = plane;
        if (canvasViewport_) canvasViewport_->PlaneToDevice(&plane, 1, &device);
        const int32_t px = (client.Width() >> 1) + static_cast<int32_t>(device.x);
        const int32_t py = (client.Height() >> 1) - static_cast<int32_t>(device.y);
        if (x) *x = px;
        if (y) *y = py;
        if (std::abs(px) <= 10000 && std::abs(py) <= 10000) break;
        anchor_ = GeoPoint{centreLon, centreLat};
    }
    return 0;
}

void MapView::DrawNorthArrow(GeoCanvas* canvas) {
    if (!canvas || !canvas->dc) return;
    QPainter* dc = canvas->dc;
    double a = 0.0;
    if (canvas->viewport) canvas->viewport->GetAngle(&a);
    const int16_t index = colourMap_.size() > 13 ? colourMap_[13] : 13;
    uint32_t colour = 0;
    if (palette_ && index >= 0 && static_cast<size_t>(index) < palette_->entries.size())
        colour = palette_->entries[index];
    const QColor c = DrawColourOf(colour);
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
