#pragma once

// The chart database object model: databases, datasets (chart cells) and
// their iterators, chart objects with their attributes, property tables,
// queries with their per-object filter, the class dictionary, the cell
// property interface and the dataset filter.
//
// Methods are declared in table order: the first after the three of
// IUnknown is slot 3. Slots no caller uses are kept as ReservedSlotN so that
// the positions stay fixed; kernel_slots.h lists every role by slot.
// Out interface pointers carry one reference for the caller. Texts are 8-bit.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/variant.h"
#include "platform/geodesy/geodesy.h"

// A table position that no caller uses; answers E_NOTIMPL.
#define CHARTKERNEL_RESERVED_SLOT(n) \
    virtual HRESULT ReservedSlot##n() { return E_NOTIMPL; }

namespace chartkernel {

struct UpdateOutcome;

class IGeoDatabase;
class IGeoDataSet;
class IGeoDataSetIterator;
class IGeoObject;
class IGeoObjectIterator;
class IGeoAttribute;
class IGeoDatabaseQuery;
class IGeoDatabaseQueryFilter;
class IGeoDictionary;

// A point in the plane units of a projection.
struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};
struct PlaneRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The shape of an object in projection units: kind 1 point, 2 line, 3 area,
// 6 point group; points of all parts in order, partSizes per part (one part
// for a point or point group).
struct TMapMetrics {
    int32_t kind = 0;
    std::vector<PlanePoint> points;
    std::vector<uint32_t> partSizes;
};
void TMapMetrics__init(TMapMetrics* metrics);
void TMapMetrics__clear(TMapMetrics* metrics);

// Geographic to plane conversion, answered by a projection object so that
// objects can give their shape in its units.
class IGeoPlaneConverter : public IUnknown {
public:
    static constexpr GUID kIID{0x2FA1494E, 0xC4B9, 0x4198, {0xB6, 0xF8, 0x28, 0x84, 0xC0, 0x80, 0x1C, 0x68}};
    virtual HRESULT GeoToPlane(const GeoPoint& point, PlanePoint* out) = 0;  // 3
    virtual HRESULT PlaneToGeo(const PlanePoint& point, GeoPoint* out) = 0;  // 4

protected:
    ~IGeoPlaneConverter() = default;
};

// Numbered properties of an object (VARIANTs addressed by number).
class IGeoProperties : public IUnknown {
public:
    static constexpr GUID kIID{0x253F130F, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT SetProperty(int32_t id, const Variant& value) = 0;  // 3
    virtual HRESULT GetProperty(int32_t id, Variant* out) = 0;          // 4: VT_EMPTY and S_FALSE when not held

protected:
    ~IGeoProperties() = default;
};
// The database's property interface answers the same table under its own id.
constexpr GUID kIID_GeoDatabaseProperties{0x253F1355, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};

class IGeoAttribute : public IUnknown {
public:
    static constexpr GUID kIID{0x8D5B87B4, 0x057F, 0x43B6, {0xAD, 0x1D, 0x4E, 0x15, 0xA1, 0xFB, 0x94, 0xBA}};
    virtual HRESULT GetCode(int32_t* code) = 0;            // 3: S-57 attribute code
    virtual HRESULT GetAcronym(std::string* acronym) = 0;  // 4
    virtual HRESULT GetType(int32_t* type) = 0;            // 5: S-57 type letter ('E', 'L', 'F', 'I', 'A', 'S')
    virtual HRESULT GetValue(Variant* value) = 0;          // 6: VT_I4, VT_R8 or VT_BSTR (lists as "1,2")
    virtual HRESULT GetText(std::string* text) = 0;        // 7: the value as S-57 text

protected:
    ~IGeoAttribute() = default;
};

class IGeoObject : public IUnknown {
public:
    static constexpr GUID kIID{0xEB573866, 0x3898, 0x472C, {0xAD, 0xED, 0xA3, 0xDE, 0x70, 0xC6, 0xE7, 0xA2}};
    virtual HRESULT GetDataSet(IGeoDataSet** out) = 0;    // 3
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;  // 4
    virtual HRESULT GetGuid(GUID* out) = 0;               // 5
    virtual HRESULT GetDataSetId(GUID* out) = 0;          // 6
    virtual HRESULT GetClass(int32_t* code) = 0;          // 7: S-57 object class code
    virtual HRESULT GetGeometryKind(int32_t* kind) = 0;   // 8: GeometryKind
    // 9: the packed geometry block (form 0) whose first bytes also read as
    // the geometry summary: box flag 0, type, rectangles at the type's offset.
    virtual HRESULT GetGeometry(std::vector<uint8_t>* out) = 0;
    // 10: the attribute of that S-57 code; KERNEL_E_NOTFOUND when absent.
    virtual HRESULT GetAttribute(int32_t code, IGeoAttribute** out) = 0;
    virtual HRESULT GetAttributeCount(uint32_t* count) = 0;                        // 11
    virtual HRESULT GetAttributeByIndex(uint32_t index, IGeoAttribute** out) = 0;  // 12
    virtual HRESULT GetAcronym(std::string* acronym) = 0;                          // 13: class acronym
    // 14: object property: 0 update flags (VT_UI4), 1 SCAMIN (VT_I4).
    virtual HRESULT GetProperty(int32_t id, Variant* out) = 0;
    // 15: the shape in the units of the projection (which must answer
    // IGeoPlaneConverter). S_OK when it lies wholly inside the rectangle (or
    // none is given), S_FALSE when it reaches beyond it.
    virtual HRESULT GetShape(IUnknown* projection, const PlaneRect* rect, TMapMetrics* out) = 0;
    // 16: the metrics record of the object's geometry (metrics_record.h),
    // what the manual update editor edits; S_FALSE, and `out` emptied, for
    // an object without geometry.
    virtual HRESULT GetMetrics(std::vector<uint8_t>* out) = 0;

    // Direct access for drawing: the feature, valid while this object lives.
    virtual const Feature* GetFeature() = 0;

protected:
    ~IGeoObject() = default;
};

// Objects of a dataset, of a coverage or of a query result.
class IGeoObjectIterator : public IUnknown {
public:
    static constexpr GUID kIID{0x70941CDD, 0x2B52, 0x4356, {0xA4, 0xA0, 0xEE, 0x2A, 0x99, 0x58, 0xD8, 0x9D}};
    virtual HRESULT GetDataSet(IGeoDataSet** out) = 0;  // 3: E_FAIL for results of several datasets
    virtual HRESULT GetCount(uint32_t* count) = 0;      // 4
    // 5: up to n GUIDs; S_FALSE when the end came first.
    virtual HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) = 0;
    // 6: up to n objects; S_FALSE when the end came first.
    virtual HRESULT Next(uint32_t n, IGeoObject** objects, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t n) = 0;                 // 7
    virtual HRESULT Reset() = 0;                          // 8
    virtual HRESULT Clone(IGeoObjectIterator** out) = 0;  // 9

protected:
    ~IGeoObjectIterator() = default;
};

// Dataset properties (GetProperty numbers).
namespace dsprop {
constexpr int32_t kUpdateNumber = 2;       // VT_UI4
constexpr int32_t kBand = 4;               // VT_UI1, the usage band
constexpr int32_t kCoverage = 13;          // VT_ARRAY|VT_I4: 0, polygon count, per polygon holes, n, pairs, holes
constexpr int32_t kStatusFlags = 257;      // VT_I4, bit 1: status mark
constexpr int32_t kCellType = 258;         // VT_I4, 0 base cell
constexpr int32_t kUpdateIssueDate = 260;  // VT_DATE
constexpr int32_t kStatusValue = 261;      // VT_I4, -1 none
}  // namespace dsprop

class IGeoDataSet : public IUnknown {
public:
    static constexpr GUID kIID{0xB9DD7D60, 0x0DA0, 0x4209, {0xAF, 0x57, 0x3B, 0x15, 0x1B, 0x7A, 0xF2, 0xFE}};
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;                  // 3
    virtual HRESULT GetName(std::string* cellName) = 0;                   // 4
    virtual HRESULT GetId(GUID* id) = 0;                                  // 5
    virtual HRESULT GetCompilationScale(uint32_t* scale) = 0;             // 6
    virtual HRESULT GetUsageBand(int32_t* band) = 0;                      // 7
    virtual HRESULT GetEdition(uint32_t* edition, uint32_t* update) = 0;  // 8
    virtual HRESULT GetCover(GeoRect* rect) = 0;                          // 9
    virtual HRESULT GetHeader(std::vector<uint8_t>* block) = 0;           // 10: header::kSize bytes
    virtual HRESULT GetObjectCount(uint32_t* count) = 0;                  // 11
    // 12: the coverage parts (M_COVR areas) as objects.
    virtual HRESULT GetCoverageParts(IGeoObjectIterator** out) = 0;
    virtual HRESULT GetObjectById(const GUID& guid, IGeoObject** out) = 0;  // 13
    virtual HRESULT GetObjects(IGeoObjectIterator** out) = 0;               // 14
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    CHARTKERNEL_RESERVED_SLOT(17)
    CHARTKERNEL_RESERVED_SLOT(18)
    CHARTKERNEL_RESERVED_SLOT(19)
    CHARTKERNEL_RESERVED_SLOT(20)
    CHARTKERNEL_RESERVED_SLOT(21)
    CHARTKERNEL_RESERVED_SLOT(22)
    CHARTKERNEL_RESERVED_SLOT(23)
    virtual HRESULT GetProperty(int32_t id, Variant* out) = 0;  // 24: dsprop numbers

    // Direct access for drawing: the loaded cell (loads it on first use).
    virtual HRESULT GetCellData(CellDataPtr* out) = 0;

protected:
    ~IGeoDataSet() = default;
};

// Datasets of a database; answers IGeoProperties (property 4: product code
// filter, only datasets of that product; our databases hold product 0).
class IGeoDataSetIterator : public IUnknown {
public:
    static constexpr GUID kIID{0xF5E8149A, 0x97A4, 0x4534, {0x85, 0xAB, 0x50, 0x65, 0x51, 0x96, 0x7B, 0x6B}};
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;  // 3
    // 4: keep only datasets whose cover meets the cover (null: all) and whose
    // compilation scale lies in [minScale, maxScale]; then Reset.
    virtual HRESULT SetCover(const GeoCover* cover, uint32_t minScale, uint32_t maxScale) = 0;
    virtual HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) = 0;            // 5
    virtual HRESULT Next(uint32_t n, IGeoDataSet** datasets, uint32_t* fetched) = 0;  // 6
    virtual HRESULT Skip(uint32_t n) = 0;                                             // 7
    virtual HRESULT Reset() = 0;                                                      // 8
    virtual HRESULT Clone(IGeoDataSetIterator** out) = 0;                             // 9
    virtual HRESULT GetCount(uint32_t* count) = 0;                                    // 10

protected:
    ~IGeoDataSetIterator() = default;
};

// The per-object filter of a query: decision is 0 on entry; set it to 1 to
// leave the object out, 2 to stop the query.
class IGeoDatabaseQueryFilter : public IUnknown {
public:
    static constexpr GUID kIID{0x253F1311, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT Filter(int32_t reserved, IGeoObject* object, int32_t* decision) = 0;  // 3

protected:
    ~IGeoDatabaseQueryFilter() = default;
};
constexpr int32_t kFilterKeep = 0;
constexpr int32_t kFilterLeaveOut = 1;
constexpr int32_t kFilterStop = 2;

// A query of one database: which datasets (chart cells) and objects an area
// at a scale shows. Answers IGeoProperties (property 0: query mode).
class IGeoDatabaseQuery : public IUnknown {
public:
    static constexpr GUID kIID{0xF78A7D87, 0xC3AD, 0x4C98, {0x8A, 0x83, 0x89, 0xC5, 0x4F, 0x20, 0x97, 0x72}};
    virtual HRESULT GetDatabase(IGeoDatabase** out) = 0;  // 3
    // 4: the area and scales: datasets meeting the area whose compilation
    // scale suits the query scale; an override scale above 0 keeps only
    // datasets of at least that scale denominator.
    virtual HRESULT SetArea(const GeoCover& area, uint32_t queryScale, uint32_t baseScale, int32_t overrideScale) = 0;
    virtual HRESULT GetArea(GeoCover* area) = 0;                              // 5
    virtual HRESULT SetDataSets(const std::vector<GUID>& datasets) = 0;       // 6: exactly these, in this order
    virtual HRESULT SetFilter(IGeoDatabaseQueryFilter* filter) = 0;           // 7: null removes it
    virtual HRESULT ResetSelection(int32_t flags, int32_t reserved) = 0;      // 8: forgets area and bands
    virtual HRESULT Execute() = 0;                                            // 9
    virtual HRESULT Close() = 0;                                              // 10
    virtual HRESULT GetObjects(IGeoObjectIterator** out) = 0;                 // 11: after Execute, filter applied
    virtual HRESULT GetObjectCount(uint32_t* count) = 0;                      // 12
    virtual HRESULT SetClasses(const std::vector<uint16_t>& classCodes) = 0;  // 13: empty = all classes
    CHARTKERNEL_RESERVED_SLOT(14)
    virtual HRESULT GetDataSetIterator(IGeoDataSetIterator** out) = 0;  // 15: the datasets, draw order
    // 16: the area and usage bands: datasets of bands minBand..maxBand.
    virtual HRESULT SetAreaBands(const GeoCover& area, int32_t band, int32_t minBand, int32_t maxBand) = 0;

    // Direct access for drawing: the selected cells in draw order (less
    // detailed first), valid after Execute.
    virtual HRESULT GetSelectedCells(std::vector<CellDataPtr>* out) = 0;
    // Direct access for drawing: the features the query's filter and class
    // list keep, as (index into the selected cells, index into the cell's
    // features); S_FALSE and no list when it keeps every feature (neither a
    // filter nor a class list is set). Valid after Execute.
    virtual HRESULT GetKeptFeatures(std::vector<std::pair<uint32_t, uint32_t>>* out) {
        if (!out) return E_POINTER;
        out->clear();
        return S_FALSE;
    }
    // Direct access for drawing at a display scale, with SCAMIN applied and
    // every feature kept: the selected cells as GetSelectedCells gives them,
    // except that a cell shown far smaller than its compilation scale may
    // come in its small-scale form (without the features SCAMIN hides there).
    virtual HRESULT GetCellsForDrawing(uint32_t displayScale, std::vector<CellDataPtr>* out) {
        (void)displayScale;
        return GetSelectedCells(out);
    }

protected:
    ~IGeoDatabaseQuery() = default;
};

// The S-57 object catalogue of a database. Texts go into caller buffers of
// the given size, cut to fit and always terminated.
class IGeoDictionary : public IUnknown {
public:
    static constexpr GUID kIID{0x253F1303, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT GetAttributeCount(int32_t* count) = 0;                                   // 3
    virtual HRESULT GetAttributeCodes(int32_t count, int32_t* codes, int32_t* fetched) = 0;  // 4
    virtual HRESULT GetClassCount(int32_t* count) = 0;                                       // 5
    virtual HRESULT GetClassCodes(int32_t count, int32_t* codes, int32_t* fetched) = 0;      // 6
    virtual HRESULT GetAttributeAcronym(int32_t code, int32_t bufferSize, char* out) = 0;    // 7
    virtual HRESULT GetAttributeName(int32_t code, int32_t bufferSize, char* out) = 0;       // 8
    virtual HRESULT GetAttributeCode(const char* acronym, int32_t* code) = 0;                // 9
    virtual HRESULT GetClassAcronym(int32_t code, int32_t bufferSize, char* out) = 0;        // 10
    virtual HRESULT GetClassCode(const char* acronym, int32_t* code) = 0;                    // 11
    virtual HRESULT GetClassName(int32_t code, int32_t bufferSize, char* out) = 0;           // 12

protected:
    ~IGeoDictionary() = default;
};

// Per-cell properties of a database and its notice that the set of open
// databases changed.
class IGeoDatabaseCells : public IUnknown {
public:
    static constexpr GUID kIID{0x253F1314, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT GetCellProperty(const GUID& cell, int32_t id, Variant* out) = 0;  // 3: dsprop numbers
    CHARTKERNEL_RESERVED_SLOT(4)
    CHARTKERNEL_RESERVED_SLOT(5)
    CHARTKERNEL_RESERVED_SLOT(6)
    CHARTKERNEL_RESERVED_SLOT(7)
    CHARTKERNEL_RESERVED_SLOT(8)
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    CHARTKERNEL_RESERVED_SLOT(14)
    CHARTKERNEL_RESERVED_SLOT(15)
    CHARTKERNEL_RESERVED_SLOT(16)
    CHARTKERNEL_RESERVED_SLOT(17)
    // 18: the set of open databases changed; loaded cells nobody holds are dropped.
    virtual HRESULT DatabasesChanged() = 0;

protected:
    ~IGeoDatabaseCells() = default;
};

// Which datasets of a named database a view may use.
class IGeoDataSetFilter : public IUnknown {
public:
    static constexpr GUID kIID{0x0691C300, 0x99A4, 0x11D2, {0xBD, 0xD4, 0x00, 0x80, 0x48, 0xC4, 0x09, 0x61}};
    // 3: pass 1 when the dataset belongs to the named database and is usable.
    virtual HRESULT Check(IGeoDataSet* dataset, int32_t* pass) = 0;
    virtual HRESULT SetScaleRange(uint32_t minScale, uint32_t maxScale) = 0;  // 4
    virtual HRESULT GetDatabaseName(std::string* name) = 0;                   // 5
    virtual HRESULT SetDatabaseName(const std::string& name) = 0;             // 6

protected:
    ~IGeoDataSetFilter() = default;
};

// The presentation topic of our S-57 databases (IGeoDatabase::GetTopic).
constexpr GUID kS52TopicGuid{0xCC6737FA, 0x8C0B, 0x4669, {0xB7, 0xA9, 0xC4, 0x8B, 0x2A, 0xB5, 0x94, 0xD7}};

// Database properties (IGeoProperties through kIID_GeoDatabaseProperties).
namespace dbprop {
constexpr int32_t kExtraScale = 3;  // VT_UI4, 0: an ordinary chart database
}  // namespace dbprop

// A chart database: a folder of the chart area with its cells and catalogue.
// Answers IGeoDictionary, IGeoDatabaseCells, IGeoProperties (both ids),
// ISupplementaryProducts and IGeoDatabaseImport.
class IGeoDatabase : public IUnknown {
public:
    static constexpr GUID kIID{0x253F1301, 0x4BA6, 0x11D1, {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF}};
    virtual HRESULT GetDictionary(IGeoDictionary** out) = 0;  // 3
    virtual HRESULT GetTopic(GUID* topic) = 0;                // 4: presentation topic (S-52)
    // 5: opens the named database of the chart area; null or "" the default.
    virtual HRESULT Open(const char* name) = 0;
    virtual HRESULT Close() = 0;                                                        // 6
    virtual HRESULT GetDataSet(const GUID& id, IGeoDataSet** out) = 0;                  // 7
    virtual HRESULT GetDataSetHeader(const GUID& id, std::vector<uint8_t>* block) = 0;  // 8
    virtual HRESULT GetObject(const GUID& guid, IGeoObject** out) = 0;                  // 9
    virtual HRESULT CreateQuery(IGeoDatabaseQuery** out) = 0;                           // 10
    virtual HRESULT GetDataSetCount(uint32_t* count) = 0;                               // 11
    virtual HRESULT GetFolder(std::string* folder) = 0;                                 // 12
    virtual HRESULT GetCover(GeoRect* rect) = 0;                                        // 13
    virtual HRESULT GetDataSetIterator(IGeoDataSetIterator** out) = 0;                  // 14
    // 15: objects whose geometry lies within radius (chart units) of the
    // point, most detailed cells first, point objects before lines and areas.
    virtual HRESULT FindObjectsAt(const GeoPoint& point, int32_t radius, IGeoObjectIterator** out) = 0;
    // 16: objects whose geometry meets the rectangle (west east of east:
    // across 180 degrees).
    virtual HRESULT FindObjectsInRect(const GeoRect& rect, IGeoObjectIterator** out) = 0;
    virtual HRESULT GetName(std::string* name) = 0;  // 17

    // The text of the last failure of this database (empty after success).
    virtual std::string LastError() = 0;

protected:
    ~IGeoDatabase() = default;
};

// Our own import side of a database: S-57 cells enter here (base cells with
// their updates), are checked, converted and catalogued.
class IGeoDatabaseImport : public IUnknown {
public:
    static constexpr GUID kIID{0x7C43ACAA, 0xC257, 0x4E59, {0xAC, 0x51, 0xC2, 0x9F, 0x62, 0x9B, 0x14, 0x3D}};
    // 3: imports the base cell (*.000) and the updates beside it
    // (*.001, *.002 ...), replacing an older edition of the same cell. On
    // failure nothing of the database changes; LastError says why. An
    // update that cannot be applied is refused with the ones after it: the
    // cell is imported at the update before it, the answer is S_FALSE and
    // LastError and the import log say which update failed and why.
    virtual HRESULT ImportCell(const std::string& baseCellPath, GUID* datasetId) = 0;
    // 4: imports every base cell below a folder (an exchange set's ENC_ROOT);
    // imported and failed counts; S_FALSE when some cells failed.
    virtual HRESULT ImportFolder(const std::string& folder, uint32_t* imported, uint32_t* failed) = 0;
    virtual HRESULT RemoveDataSet(const GUID& id) = 0;  // 5
    // 6: checks the stored form of every dataset; bad ones are marked unusable.
    virtual HRESULT Verify(uint32_t* bad) = 0;
    // 7: imports a cell already read into the in-memory form (by another
    // reader, or built by a tool); replaces the dataset of the same cell name.
    virtual HRESULT ImportCellData(const CellData& cell, GUID* datasetId) = 0;
    // 8: the import log of the last ImportCell or ImportFolder: a line per
    // cell imported or refused, and per update file refused (the cell is
    // then imported at the update before it and ImportCell answers S_FALSE).
    // The lines are also appended to "import.log" in the database's folder.
    virtual HRESULT GetImportLog(std::vector<std::string>* lines) = 0;
    // 9: imports a cell ReadS57Cell has read from baseCellPath, with what it
    // told of the updates, as ImportCell would (the cell, the applied
    // update files beside the catalogue, the log), without reading it again.
    virtual HRESULT ImportReadCell(const std::string& baseCellPath, CellData cell, const UpdateOutcome& outcome,
                                   GUID* datasetId) = 0;

protected:
    ~IGeoDatabaseImport() = default;
};

}  // namespace chartkernel
