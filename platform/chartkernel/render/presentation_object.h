#pragma once

// A presentation of the library ("S52", "Z-Ivi"): its colour table, the
// drawing of queried cells and of single (highlighted) objects, and the
// no-data fills of the chart background. Its drawing of queried cells is
// in queried_cells_drawing.cpp.

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "platform/chartkernel/drawing_cells.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/read_ahead.h"
#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/portrayal_steps.h"
#include "platform/chartkernel/render/viewing_group_filter.h"


namespace chartkernel::presentation {

using draw_support::Guarded;
using draw_support::SceneOf;
using draw_support::SettingsOf;

class PresentationObject final : public ObjectBase<PresentationObject, IGeoPresentation, ITopicPresentation,
                                                   IColorTable, IPresentationCatalogue, IGeoProperties> {
public:
    PresentationObject(draw_support::SharedScheme libraryScheme, GUID topic, std::string name, int32_t scaleA,
                       int32_t scaleB)
        : scheme_(std::move(libraryScheme)),
          topic_(topic),
          name_(std::move(name)),
          scaleA_(scaleA),
          scaleB_(scaleB),
          symbolScale_(SymbolScaleOfMetric(scaleA)) {
        for (int i = 0; i < kColourTokenCount; ++i) indexMap_.push_back(static_cast<int16_t>(i));
    }

    // IGeoPresentation
    HRESULT DrawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) override;
    HRESULT GetTopic(GUID* topic) override {
        if (!topic) return E_POINTER;
        *topic = topic_;
        return S_OK;
    }
    HRESULT GetName(std::string* name) override {
        if (!name) return E_POINTER;
        *name = name_;
        return S_OK;
    }
    HRESULT GetSymbolScale(int32_t* a, int32_t* b) override {
        if (!a || !b) return E_POINTER;
        *a = scaleA_;
        *b = scaleB_;
        return S_OK;
    }
    HRESULT FillArea(int32_t style, QPainter* dc, const PlanePoint* points, int32_t count, int32_t, int32_t,
                     int32_t) override {
        if (!dc || !points || count < 3) return E_INVALIDARG;
        if (style != 22 && style != 23) return E_INVALIDARG;
        QPolygonF polygon;
        const QTransform t = dc->transform();
        for (int32_t i = 0; i < count; ++i) polygon << t.map(QPointF(points[i].x, points[i].y));
        const auto scheme = static_cast<ColourScheme>(scheme_->load());
        dc->save();
        dc->resetTransform();
        QPainterPath path;
        path.addPolygon(polygon);
        if (style == 22) {
            const Rgb c = SchemeColour(scheme, Colour::NODTA);
            dc->fillPath(path, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
        } else {
            // The no-data hatch: thin diagonals every 8 mm of a 96 dpi screen.
            const Rgb c = SchemeColour(scheme, Colour::CHGRF);
            dc->setClipPath(path);
            dc->setPen(QPen(QColor(RedOf(c), GreenOf(c), BlueOf(c)), 1.0));
            const QRectF b = polygon.boundingRect();
            for (double x = b.left() - b.height(); x < b.right(); x += 30.0)
                dc->drawLine(QPointF(x, b.bottom()), QPointF(x + b.height(), b.top()));
        }
        dc->restore();
        return S_OK;
    }

    // ITopicPresentation
    HRESULT GetClassText(std::string* guidText) override {
        if (!guidText) return E_POINTER;
        *guidText = GuidToString(topic_);
        return S_OK;
    }
    // GetName (slot 7 here, slot 4 of the presentation) is shared above.

    // IColorTable
    HRESULT GetCount(int32_t* count) override {
        if (!count) return E_POINTER;
        *count = kColourTokenCount;
        return S_OK;
    }
    HRESULT GetColours(int32_t scheme, int32_t count, tagCMColorEntry* out) override {
        if (!out) return E_POINTER;
        if (scheme < 0 || scheme >= kColourSchemeCount || count < 0 || count > kColourTokenCount) return E_INVALIDARG;
        for (int32_t i = 0; i < count; ++i) out[i] = {ToColorRef(SchemeColour(scheme, static_cast<Colour>(i))), 0};
        return S_OK;
    }
    HRESULT GetIndexMap(int32_t count, int16_t* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        if (count < 0 || count > static_cast<int32_t>(indexMap_.size())) return E_INVALIDARG;
        std::copy_n(indexMap_.begin(), count, out);
        return S_OK;
    }
    HRESULT SetIndexMap(int32_t count, const int16_t* map) override {
        if (!map) return E_POINTER;
        if (count < 0 || count > kColourTokenCount) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        std::copy_n(map, count, indexMap_.begin());
        return S_OK;
    }

    // IPresentationCatalogue
    HRESULT DrawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                        const CMDispParams* params) override;
    HRESULT drawQueries(IGeoDatabaseQuery* const* queries, int32_t count, GeoCanvas* canvas,
                        const CMDispParams* params);
    HRESULT drawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params);
    // The settings the table asks for, at this presentation's symbol magnification.
    PortrayalSettings settingsOf(const CMDispParams* params) const {
        PortrayalSettings s = SettingsOf(params);
        s.symbolScale = symbolScale_;
        return s;
    }

    // IGeoProperties: property 4 is the presentation library's version,
    // property 5 the highlight switch.
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        if (id != 5) return E_INVALIDARG;
        int32_t on = 0;
        if (!value.ToInt32(&on)) return DISP_E_TYPEMISMATCH;
        highlight_.store(on != 0);
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        if (id == 4) {
            *out = Variant::Text("pelvo3 S-52 presentation 1.0");
            return S_OK;
        }
        if (id == 5) {
            *out = Variant::I4(highlight_.load() ? 1 : 0);
            return S_OK;
        }
        out->Clear();
        return S_FALSE;
    }

private:
    std::mutex mutex_;
    draw_support::SharedScheme scheme_;
    GUID topic_;
    std::string name_;
    int32_t scaleA_;
    int32_t scaleB_;
    // The symbols' magnification: the first of the pair, the metric across.
    double symbolScale_;
    std::vector<int16_t> indexMap_;
    std::atomic<bool> highlight_{false};
};

}  // namespace chartkernel::presentation
