#pragma once

// Where callers name a method of the drawing side by its table position,
// this says which method of ours has that role (the database side keeps its
// own list in platform/chartkernel/kernel_slots.h). Slots count from 0 with
// the three methods of IUnknown first; render_interfaces.h declares the
// methods in this order.

#include <cstdint>

namespace chartkernel::render_slots {

struct RenderSlotRole {
    const char* interfaceName;
    int32_t slot;
    const char* method;
};

inline constexpr RenderSlotRole kRenderSlotRoles[] = {
    {"IGeoProjection", 3, "GetInit"},
    {"IGeoProjection", 4, "SetInit"},
    {"IGeoProjection", 5, "GetCentre"},
    {"IGeoProjection", 6, "GetScale"},
    {"IGeoProjection", 7, "PlaneToGeo"},
    {"IGeoProjection", 8, "GetRect"},
    {"IGeoProjection", 10, "GeoToPlane"},
    {"IGeoProjection", 12, "GeoRectToPlane"},
    {"IGeoProjection", 13, "PlaneRectToGeo"},
    {"IGeoProjection", 18, "GeoPointsToPlane"},

    {"IMapViewport", 5, "GetAngle"},
    {"IMapViewport", 7, "GetRotation"},
    {"IMapViewport", 8, "SetRotation"},
    {"IMapViewport", 9, "DeviceToPlane"},
    {"IMapViewport", 16, "PlaneToDevice"},
    {"IMapViewport", 17, "DeviceRectToPlane"},
    {"IMapViewport", 18, "PlaneRectToDevice"},

    {"IDisplayList", 3, "GetDatabaseCount"},
    {"IDisplayList", 4, "GetDatabases"},
    {"IDisplayList", 5, "GetDataSetCount"},
    {"IDisplayList", 6, "GetDataSets"},
    {"IDisplayList", 7, "GetDataSetAt"},
    {"IDisplayList", 8, "GetDataSetCoverage"},
    {"IDisplayList", 9, "GetSafetyContour"},
    {"IDisplayList", 10, "HitTest"},
    {"IDisplayList", 11, "GetCount"},
    {"IDisplayList", 12, "Clear"},

    {"IGeoDraw", 3, "Advise"},
    {"IGeoDraw", 4, "Unadvise"},
    {"IGeoDraw", 6, "Play"},
    {"IGeoDraw", 7, "Finish"},
    {"IDataSetClip", 3, "GetEntry"},
    {"IDataSetClip", 4, "PutEntry"},
    {"IDataSetClip", 6, "SetEntry"},
    {"IGeoDrawEvents", 3, "Invoke"},
    {"IDrawnObjects", 3, "GetDrawnRecord"},
    {"IDrawnRecord", 3, "WasDrawn"},

    {"IPresentationLibrary", 4, "CreatePresentation"},
    {"IPresentationLibrary", 5, "GetDrawObject"},
    {"IGeoPresentation", 3, "DrawObject"},
    {"IGeoPresentation", 4, "GetName"},
    {"IGeoPresentation", 5, "GetSymbolScale"},
    {"IGeoPresentation", 6, "GetTopic"},
    {"IGeoPresentation", 8, "FillArea"},
    {"ITopicPresentation", 5, "GetClassText"},
    {"ITopicPresentation", 7, "GetName"},
    {"IPresentationCatalogue", 14, "DrawQueries"},

    {"IColorTable", 4, "GetCount"},
    {"IColorTable", 5, "GetColours"},
    {"IColorTable", 7, "GetIndexMap"},
    {"IColorTable", 8, "SetIndexMap"},
    {"IPaletteService", 3, "MakePalette"},
    {"IPaletteService", 4, "UsePaletteFile"},

    {"IViewingGroupFilter", 3, "IsOn"},
    {"IViewingGroupFilter", 7, "Init"},
    {"IViewingGroupFilter", 8, "Switch"},
    {"IViewingGroupFilter", 9, "Reset"},
    {"IViewingGroupFilter", 12, "GetPropertyObject"},
    {"IViewingGroupFilter", 13, "AttachToQuery"},
    {"IViewingGroupFilter", 14, "DetachFromQuery"},
};

// The method of that role, or null when the slot has none.
constexpr const char* RenderMethodAt(const char* interfaceName, int32_t slot) {
    for (const RenderSlotRole& role : kRenderSlotRoles) {
        const char* a = role.interfaceName;
        const char* b = interfaceName;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b && role.slot == slot) return role.method;
    }
    return nullptr;
}

}  // namespace chartkernel::render_slots
