#pragma once

// Object search and picking of a chart view: which chart objects the
// current display shows under a point or in the window (tide stations,
// piracy reports, the compilation scale, lights), the one selected object
// that the view brings into sight and marks on every presenting, and
// centring on a data set. Main thread, except the marker, which is drawn
// where the front scene is presented.

#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/view/light_description.h"
#include "chart/view/object_search.h"
#include "chart/view/view_window.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"

namespace chart::view {

class MapView;

class MapViewSearch {
public:
    explicit MapViewSearch(MapView& view) : view_(view) {}
    MapViewSearch(const MapViewSearch&) = delete;
    MapViewSearch& operator=(const MapViewSearch&) = delete;

    // ---- search under a point ------------------------------------------------
    // Objects the current display shows within radius pixels of the point. Plain
    // mode (no station, no GUID list): references into out. Filter mode: the last
    // tide station into station, piracy reports (class 58600) into guids.
    chartkernel::HRESULT SearchObjects(const GeoPoint& point, int32_t radius, std::vector<chart::dangers::goGUID>* out,
                                       TideStationRef* station, std::vector<chartkernel::GUID>* guids,
                                       chartkernel::IUnknown** drawnRecord, bool compilationScaleOnly);
    // The objects under the point as a byte array of references (ObjectReferencesToBytes).
    bool PickObjects(const GeoPoint& point, int32_t radius, chartkernel::Variant* out,
                     chartkernel::IUnknown** drawnRecord = nullptr);
    bool SearchObjectsAt(const GeoPoint& point, int32_t radius, TideStationRef* station,
                         std::vector<chartkernel::GUID>* guids);
    // Compilation scale of the M_CSCL object at the point (null: the view centre); 0 when none.
    uint32_t GetCscaleAt(const GeoPoint* point = nullptr);
    chartkernel::HRESULT FindDatasetAt(double lon, double lat, chartkernel::IUnknown** database,
                                       chartkernel::GUID* dataSet);

    // ---- lights ------------------------------------------------------------------
    // Lights in (and with an enlargement factor other than 1 around) the window.
    // records and positions have room for kMaxLightRecords each.
    int32_t GetLights(TMapLightRecord* records, int32_t* recordCount, std::vector<std::string>* names,
                      GeoPoint* positions, int32_t* nameCount, float enlargement);

    // ---- selection ------------------------------------------------------------------
    // 1 when nothing changed, 0 when the view was moved or rescaled.
    int32_t ShowObject(chartkernel::IGeoObject* object, bool show);
    // SelectObject (MapViewLink): flag is the redraw flag, reserved the point list
    // (const std::vector<uint32_t>* or null), reserved2 the notify flag; 1, or 0
    // for a text that is no GUID.
    chartkernel::HRESULT SelectObject(const char16_t* guidText, int32_t redraw, void* points, int32_t notify);
    int32_t SelectObjectById(const chartkernel::GUID& guid, bool redraw, const std::vector<uint32_t>* points);
    int32_t GetObjectPosition(const char16_t* guidText, GeoPoint* position, int32_t* kind,
                              chartkernel::IGeoObject** object);
    const chartkernel::GUID& SelectedObject() const { return selectedObject_; }
    const std::vector<uint32_t>& SelectedParts() const { return selectedParts_; }
    // Told of a selection with its database's name (the manual-update editor).
    using SelectionListener = std::function<void(const std::string& database, const chartkernel::GUID& object)>;
    void SetSelectionListener(SelectionListener listener) { selectionListener_ = std::move(listener); }
    chartkernel::HRESULT FindSelectedObject(const chartkernel::GUID& guid, chartkernel::IGeoObject** out);
    // The reference of an object named by its GUID and its database's name
    // (an alert's or a check result's object): the first database of the view
    // with that name is asked; false when it has no such object.
    bool ObjectReference(const chartkernel::GUID& guid, const std::string& databaseName,
                         chart::dangers::goGUID* out);

    // ---- the selected-object marker ---------------------------------------------------
    void DrawSelectedObject(QPainter& dc, const ClientRect& rect, chartkernel::GeoCanvas* canvas);
    void ClipToObjectDataSet(QPainter& dc, const ClientRect& rect, chartkernel::IGeoDataSet* dataSet,
                             chartkernel::GeoCanvas* canvas);
    // The view's default marker painter.
    static void PaintSelectedObject(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas);

    // ShowObjectInDatabase (MapViewLink): objectId is the data set's 16 identifier
    // bytes, or the identifier as GUID text.
    int32_t ShowObjectInDatabase(const std::string& databaseName, const std::string& dataSetId);

private:
    friend class MapView;
    // Objects the presentations show in a device rectangle: each query entry's
    // objects are portrayed into a scratch drawing object and the portrayed
    // objects that reach the probe (pixels; null: all) are handed to visit in
    // entry order, topmost first. Objects of classes never portrayed (meta
    // objects) that meet the geographic probe follow. visit returns false to stop.
    // S_OK once every entry was handled (a failing entry is logged and skipped),
    // DISP_E_EXCEPTION when an exception ended it, the set-up failure otherwise.
    struct VisibleObject {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        chartkernel::DrawnObject drawn;
        // Whether the object's cell lies under a more detailed one at a point
        // (for area searches, where the enumeration has no point of its own).
        std::function<bool(const GeoPoint&)> coveredAt;
    };
    chartkernel::HRESULT EnumerateVisibleObjects(int32_t mode, const chartkernel::PlaneRect& planeRect,
                                                 const ClientRect& deviceRect, const QRectF* probe,
                                                 const GeoRect* geoProbe, const char* who,
                                                 const std::function<bool(const VisibleObject&)>& visit);

    MapView& view_;
    chartkernel::GUID selectedObject_{};
    std::vector<uint32_t> selectedParts_;
    SelectionListener selectionListener_;
};

}  // namespace chart::view
