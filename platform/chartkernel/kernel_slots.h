#pragma once

// Where callers name a kernel method by its table position (slot), this is
// the one place that says which method of ours has that role. Slots count
// from 0 with the three methods of IUnknown first; the interfaces declare
// their methods in this order, with ReservedSlotN where no role is known.

#include <cstdint>

namespace chartkernel::kernel_slots {

struct SlotRole {
    const char* interfaceName;
    int32_t slot;
    const char* method;
};

inline constexpr SlotRole kSlotRoles[] = {
    {"IGeoDatabase", 3, "GetDictionary"},
    {"IGeoDatabase", 4, "GetTopic"},
    {"IGeoDatabase", 5, "Open"},
    {"IGeoDatabase", 6, "Close"},
    {"IGeoDatabase", 7, "GetDataSet"},
    {"IGeoDatabase", 8, "GetDataSetHeader"},
    {"IGeoDatabase", 9, "GetObject"},
    {"IGeoDatabase", 10, "CreateQuery"},
    {"IGeoDatabase", 11, "GetDataSetCount"},
    {"IGeoDatabase", 12, "GetFolder"},
    {"IGeoDatabase", 13, "GetCover"},
    {"IGeoDatabase", 14, "GetDataSetIterator"},
    {"IGeoDatabase", 15, "FindObjectsAt"},
    {"IGeoDatabase", 16, "FindObjectsInRect"},
    {"IGeoDatabase", 17, "GetName"},

    {"IGeoDataSet", 3, "GetDatabase"},
    {"IGeoDataSet", 4, "GetName"},
    {"IGeoDataSet", 5, "GetId"},
    {"IGeoDataSet", 6, "GetCompilationScale"},
    {"IGeoDataSet", 7, "GetUsageBand"},
    {"IGeoDataSet", 8, "GetEdition"},
    {"IGeoDataSet", 9, "GetCover"},
    {"IGeoDataSet", 10, "GetHeader"},
    {"IGeoDataSet", 11, "GetObjectCount"},
    {"IGeoDataSet", 12, "GetCoverageParts"},
    {"IGeoDataSet", 13, "GetObjectById"},
    {"IGeoDataSet", 14, "GetObjects"},
    {"IGeoDataSet", 24, "GetProperty"},

    {"IGeoDataSetIterator", 3, "GetDatabase"},
    {"IGeoDataSetIterator", 4, "SetCover"},
    {"IGeoDataSetIterator", 5, "NextIds"},
    {"IGeoDataSetIterator", 6, "Next"},
    {"IGeoDataSetIterator", 7, "Skip"},
    {"IGeoDataSetIterator", 8, "Reset"},
    {"IGeoDataSetIterator", 9, "Clone"},
    {"IGeoDataSetIterator", 10, "GetCount"},

    {"IGeoObject", 3, "GetDataSet"},
    {"IGeoObject", 4, "GetDatabase"},
    {"IGeoObject", 5, "GetGuid"},
    {"IGeoObject", 6, "GetDataSetId"},
    {"IGeoObject", 7, "GetClass"},
    {"IGeoObject", 8, "GetGeometryKind"},
    {"IGeoObject", 9, "GetGeometry"},
    {"IGeoObject", 10, "GetAttribute"},
    {"IGeoObject", 11, "GetAttributeCount"},
    {"IGeoObject", 12, "GetAttributeByIndex"},
    {"IGeoObject", 13, "GetAcronym"},
    {"IGeoObject", 14, "GetProperty"},
    {"IGeoObject", 15, "GetShape"},
    {"IGeoObject", 16, "GetMetrics"},

    {"IGeoObjectIterator", 3, "GetDataSet"},
    {"IGeoObjectIterator", 4, "GetCount"},
    {"IGeoObjectIterator", 5, "NextIds"},
    {"IGeoObjectIterator", 6, "Next"},
    {"IGeoObjectIterator", 7, "Skip"},
    {"IGeoObjectIterator", 8, "Reset"},
    {"IGeoObjectIterator", 9, "Clone"},

    {"IGeoAttribute", 3, "GetCode"},
    {"IGeoAttribute", 4, "GetAcronym"},
    {"IGeoAttribute", 5, "GetType"},
    {"IGeoAttribute", 6, "GetValue"},
    {"IGeoAttribute", 7, "GetText"},

    {"IGeoProperties", 3, "SetProperty"},
    {"IGeoProperties", 4, "GetProperty"},

    {"IGeoDatabaseQueryFilter", 3, "Filter"},

    {"IGeoDatabaseQuery", 3, "GetDatabase"},
    {"IGeoDatabaseQuery", 4, "SetArea"},
    {"IGeoDatabaseQuery", 5, "GetArea"},
    {"IGeoDatabaseQuery", 6, "SetDataSets"},
    {"IGeoDatabaseQuery", 7, "SetFilter"},
    {"IGeoDatabaseQuery", 8, "ResetSelection"},
    {"IGeoDatabaseQuery", 9, "Execute"},
    {"IGeoDatabaseQuery", 10, "Close"},
    {"IGeoDatabaseQuery", 11, "GetObjects"},
    {"IGeoDatabaseQuery", 12, "GetObjectCount"},
    {"IGeoDatabaseQuery", 13, "SetClasses"},
    {"IGeoDatabaseQuery", 15, "GetDataSetIterator"},
    {"IGeoDatabaseQuery", 16, "SetAreaBands"},

    {"IGeoDictionary", 3, "GetAttributeCount"},
    {"IGeoDictionary", 4, "GetAttributeCodes"},
    {"IGeoDictionary", 5, "GetClassCount"},
    {"IGeoDictionary", 6, "GetClassCodes"},
    {"IGeoDictionary", 7, "GetAttributeAcronym"},
    {"IGeoDictionary", 8, "GetAttributeName"},
    {"IGeoDictionary", 9, "GetAttributeCode"},
    {"IGeoDictionary", 10, "GetClassAcronym"},
    {"IGeoDictionary", 11, "GetClassCode"},
    {"IGeoDictionary", 12, "GetClassName"},

    {"IGeoDatabaseImport", 3, "ImportCell"},
    {"IGeoDatabaseImport", 4, "ImportFolder"},
    {"IGeoDatabaseImport", 5, "RemoveDataSet"},
    {"IGeoDatabaseImport", 6, "Verify"},
    {"IGeoDatabaseImport", 7, "ImportCellData"},
    {"IGeoDatabaseImport", 8, "GetImportLog"},

    {"IGeoDatabaseCells", 3, "GetCellProperty"},
    {"IGeoDatabaseCells", 18, "DatabasesChanged"},

    {"IGeoDataSetFilter", 3, "Check"},
    {"IGeoDataSetFilter", 4, "SetScaleRange"},
    {"IGeoDataSetFilter", 5, "GetDatabaseName"},
    {"IGeoDataSetFilter", 6, "SetDatabaseName"},

    {"IInstalledDatabases", 3, "Refresh"},
    {"IInstalledDatabases", 4, "GetChartArea"},
    {"IInstalledDatabases", 5, "Find"},
    {"IInstalledDatabases", 6, "Create"},
    {"IInstalledDatabases", 7, "GetCount"},
    {"IInstalledDatabases", 8, "GetName"},
    {"IInstalledDatabases", 9, "GetPartCount"},
    {"IInstalledDatabases", 11, "GetDefaultIndex"},
    {"IInstalledDatabases", 12, "ExportStatus"},
    {"IInstalledDatabases", 24, "GetFolder"},

    {"ISupplementaryProducts", 3, "ListCodes"},
    {"ISupplementaryProducts", 4, "GetCount"},
    {"ISupplementaryProducts", 5, "GetTitle"},
    {"ISupplementaryProducts", 6, "GetDescription"},
    {"ISupplementaryProducts", 7, "Switch"},
    {"ISupplementaryProducts", 8, "GetState"},

    {"IManualUpdate", 3, "GetDatabase"},
    {"IManualUpdate", 4, "Attach"},
    {"IManualUpdate", 5, "Detach"},
    {"IManualUpdate", 15, "GetFlags"},
    {"IManualUpdate", 16, "SetFlags"},

    {"IUpdateCompanion", 3, "Attach"},
    {"IUpdateCompanion", 4, "GetDatabase"},

    {"IUpdateListProvider", 18, "Attach"},
    {"IUpdateListProvider", 20, "GetList"},

    {"INotifyManager", 3, "Subscribe"},
    {"INotifyManager", 4, "Unsubscribe"},
    {"INotifyManager", 5, "Announce"},
    {"INotify", 3, "OnNotify"},
    {"INotify", 4, "OnNotify2"},

    {"IDataSetRegions", 3, "Calculate"},
    {"IDataSetRegionList", 3, "Next"},
    {"IDataSetRegionList", 4, "GetCount"},
    {"IDataSetRegion", 3, "GetRings"},
    {"IDataSetRegion", 4, "GetDataSetId"},

    {"ISafetyNavigation2", 4, "SelectDatabase"},
    {"ISafetyNavigation2", 8, "SetQueryFilter"},
    {"ISafetyNavigation2", 14, "SetCheckArea"},
    {"ISafetyNavigation2", 15, "RunQuery"},
    {"ISafetyNavigation2", 16, "Reset"},
    {"ISafetyNavigation2", 17, "TakeDataSets"},
    {"ISafetyContourCM93v3", 4, "SetSafetyContour"},
    {"ISafetyContourCM93v3", 5, "GetSafetyContour"},
    {"ISafetyContourCM93v3", 6, "SetShipHeight"},
    {"ISafetyContourCM93v3", 7, "GetShipHeight"},
    {"ISafetyContourCM93v3", 8, "GetProperty"},
    {"ISafetyContourCM93v3", 9, "SetProperty"},
    {"ISafetyNavigationFilter3", 3, "IsDanger"},
    {"ISafetyResultIterator", 3, "Next"},
    {"ISafetyResultIterator", 4, "Reset"},
    {"ISafetyResultIterator", 5, "GetCount"},
    {"ISafetyResultItem", 3, "GetObject"},
    {"ISafetyResultItem", 4, "GetGeometryKind"},
    {"ISafetyResultItem", 5, "GetClass"},
    {"ISafetyResultItem", 6, "GetDataSetId"},
    {"ISafetyResultItem", 8, "GetProperty"},

    {"ICMCLTidalHLW", 3, "SetDateTime"},
    {"ICMCLTidalHLW", 4, "SetHeightMode"},
    {"ICMCLTidalHLW", 5, "SetHighLowMode"},
    {"ICMCLTidalHLW", 6, "SetStation"},
    {"ICMCLTidalHLW", 14, "GetResult"},
    {"ICMCLTidalHLW", 17, "GetHighLowWaters"},
    {"ICMCLStreamCalculator", 3, "SetDateTime"},
    {"ICMCLStreamCalculator", 6, "SetStation"},
    {"ICMCLStreamCalculator", 11, "GetStream"},
};

// The method of that role, or null when the slot has none.
constexpr const char* MethodAt(const char* interfaceName, int32_t slot) {
    for (const SlotRole& role : kSlotRoles) {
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

}  // namespace chartkernel::kernel_slots
