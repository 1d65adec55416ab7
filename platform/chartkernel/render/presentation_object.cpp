// A presentation's drawing of single (highlighted) objects, and the making
// of a presentation (the class: presentation_object.h; its drawing of
// queried cells: queried_cells_drawing.cpp).

#include "platform/chartkernel/render/presentation_object.h"

namespace chartkernel {

namespace presentation {

HRESULT PresentationObject::DrawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) {
    return Guarded([&] { return drawObject(object, canvas, params); });
}

HRESULT PresentationObject::drawObject(IGeoObject* object, GeoCanvas* canvas, const CMDispParams* params) {
    if (!object || !canvas || !canvas->dc || !canvas->draw) return E_INVALIDARG;
    const Feature* feature = object->GetFeature();
    if (!feature) return E_INVALIDARG;
    const std::optional<SceneGeometry> scene = SceneOf(*canvas);
    if (!scene) return E_FAIL;
    GUID dataSet;
    if (FAILED(object->GetDataSetId(&dataSet))) dataSet = GUID_NULL;
    FeaturePortrayer portrayer(*scene, settingsOf(params));
    const DrawnObject drawn{feature->guid, dataSet, feature->classCode, 0};
    DisplayItems& out = canvas->draw->PendingItems();
    const size_t first = out.items().size();
    const bool done =
        highlight_.load() ? portrayer.PortrayHighlight(*feature, drawn, out) : portrayer.Portray(*feature, drawn, out);
    if (!highlight_.load()) portrayer.Finish(out);
    // Single objects are marks of this pass over the chart, not the chart.
    out.MarkOverlay(first);
    // A data-set clip set by the caller limits the object to its region.
    ComPtr<IGeoDatabase> database;
    QPainterPath region;
    if (SUCCEEDED(object->GetDatabase(database.Put())) &&
        canvas->draw->DataSetClipPath(DatabaseTag(database.Get()), dataSet, &region))
        out.LimitTo(first, region);
    return done ? S_OK : S_FALSE;
}


}  // namespace presentation

namespace draw_support {

HRESULT CreatePresentation(SharedScheme libraryScheme, const GUID& topic, const std::string& name, int32_t symbolScaleA,
                           int32_t symbolScaleB, IUnknown** out) {
    if (!out) return E_POINTER;
    auto p = presentation::PresentationObject::Create(libraryScheme, topic, name, symbolScaleA, symbolScaleB);
    *out = static_cast<IGeoPresentation*>(p.Detach());
    return S_OK;
}

}  // namespace draw_support
}  // namespace chartkernel
