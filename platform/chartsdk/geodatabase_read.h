#pragma once
// The read side of the SDK's geodatabases: workspaces opened through the
// workspace factory ("SencGdbWorkspaceFactoryCID"), their datasets with
// coverage and envelope, features with geometry and attributes, the dataset
// catalogue, the class catalogue (object and attribute classes, listed
// values) and the stored files (attachments) of a workspace.
//
// A workspace is read whole when it is opened and never changes afterwards,
// so every object handed out may be used from any thread. The file format
// is told in README.md ("Geodatabase of ours").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartsdk/geodatabase_read_base.h"

namespace sdk {

// ---- geometry --------------------------------------------------------------------

namespace geometry {

// Type codes: 0 none, 1 point, 2 line (one point collection), 3 lines
// (collection of point collections), 4 area (collection of rings), 12 areas
// (collection of areas). Other codes are not drawable.
namespace geomtype {
constexpr int32_t kNone = 0;
constexpr int32_t kPoint = 1;
constexpr int32_t kLine = 2;
constexpr int32_t kLines = 3;
constexpr int32_t kArea = 4;
constexpr int32_t kAreas = 12;
}  // namespace geomtype

// Coordinate format 8: normalised units.
constexpr int32_t kFormatNormalised = 8;

class IPointCollection;
class IGeometry : public ISDKComponent {
public:
    static constexpr const char* kName = "IGeometry";
    virtual SDKResult GetType(int32_t* type) = 0;
    // The geometry's own point collection (argument 0).
    virtual SDKResult GetPointCollection(int32_t which, IPointCollection** out) = 0;
};
class IPoint : public ISDKComponent {
public:
    static constexpr const char* kName = "IPoint";
    virtual SDKResult GetCoords(int32_t format, int32_t* x, int32_t* y) = 0;
};
class IPointCollection : public ISDKComponent {
public:
    static constexpr const char* kName = "IPointCollection";
    virtual SDKResult GetPointCount(uint32_t* count) = 0;
    // count points from first; form 1 fills GeoIntPoint3D records, 0 GeoIntPoint.
    virtual SDKResult GetPoints(uint32_t first, uint32_t count, int32_t form, void* out) = 0;
};
class IGeometryCollection : public ISDKComponent {
public:
    static constexpr const char* kName = "IGeometryCollection";
    virtual SDKResult GetGeometryCount(uint32_t* count) = 0;
    virtual SDKResult GetGeometry(uint32_t index, IGeometry** out) = 0;
};
class IEnvelope : public ISDKComponent {
public:
    static constexpr const char* kName = "IEnvelope";
    // West, south, east, north (format 8).
    virtual SDKResult GetBounds(int32_t format, int32_t* xmin, int32_t* ymin, int32_t* xmax, int32_t* ymax) = 0;
};

// The plain record behind a geometry: parts of points, or member geometries.
struct GeometryData {
    int32_t type = geomtype::kNone;
    std::vector<GeoIntPoint> points;           // all parts, in order
    std::vector<uint32_t> parts;               // part sizes
    std::vector<GeometryData> members;         // lines of 3, rings of 4, areas of 12
};
// A geometry object over a record.
SDKRefPtr<IGeometry> MakeGeometry(const GeometryData& data);
SDKRefPtr<IEnvelope> MakeEnvelope(int32_t west, int32_t south, int32_t east, int32_t north);

// The stored form of a geometry: type, part count, per part its point count
// and points, member count, members (same form). False on a damaged blob.
std::vector<uint8_t> EncodeGeometry(const GeometryData& data);
bool DecodeGeometry(const uint8_t* bytes, size_t size, GeometryData* out);

}  // namespace geometry

// ---- geodatabase ---------------------------------------------------------------------

namespace gdb {

struct ObjectID {
    uint32_t first = 0xFFFFFFFFu;
    uint32_t second = 0;
    friend bool operator==(const ObjectID&, const ObjectID&) = default;
};
constexpr ObjectID kNoObject{0xFFFFFFFFu, 0};

class IWorkspace;
class IFeatureDataset;

class IAttribute : public ISDKComponent {
public:
    static constexpr const char* kName = "IAttribute";
    virtual SDKResult GetCode(int32_t* code) = 0;
    // A copy of the value; the caller clears it. A list (type 16) holds an
    // SDKArray owned by the attribute, valid while the attribute lives.
    virtual SDKResult GetValue(SDKAny* value) = 0;
    // Time components a type-13 value carries (0x01 year .. 0x20 second).
    virtual SDKResult GetTimeMask(uint64_t* mask) = 0;
};
class IAttributeCollection : public ISDKComponent {
public:
    static constexpr const char* kName = "IAttributeCollection";
    virtual SDKResult GetCount(uint32_t* count) = 0;
    virtual SDKResult GetAttribute(uint32_t index, IAttribute** out) = 0;
    // SDK_E_NOTHING_FOUND when the feature does not carry the code.
    virtual SDKResult GetAttributeByCode(int32_t code, IAttribute** out) = 0;
};
class IFeature : public ISDKComponent {
public:
    static constexpr const char* kName = "IFeature";
    virtual SDKResult GetObjectID(ObjectID* id) = 0;
    virtual SDKResult GetClassCode(int32_t* code) = 0;
    virtual SDKResult GetAttributes(IAttributeCollection** out) = 0;
    virtual SDKResult GetGeometry(geometry::IGeometry** out) = 0;
    virtual SDKResult GetEnvelope(geometry::IEnvelope** out) = 0;
    virtual SDKResult GetDataset(IFeatureDataset** out) = 0;
};
class IEnumFeature : public ISDKComponent {
public:
    static constexpr const char* kName = "IEnumFeature";
    virtual SDKResult Reset() = 0;
    // 1 and no feature at the end.
    virtual SDKResult Next(IFeature** out) = 0;
};
class IDataset : public ISDKComponent {
public:
    static constexpr const char* kName = "IDataset";
    virtual SDKResult GetName(SDKString* name) = 0;
    virtual SDKResult GetWorkspace(IWorkspace** out) = 0;
    // Properties: 6 edition, 7 update (16-bit), 8 update date, 9 issue date
    // (times, empty when unknown), 11 the number of the feature catalogue.
    virtual SDKResult GetProperty(int32_t id, SDKAny* value) = 0;
};
constexpr int32_t kDatasetPropertyCatalogue = 11;
class IFeatureDataset : public ISDKComponent {
public:
    static constexpr const char* kName = "IFeatureDataset";
    virtual SDKResult GetID(uint32_t* id) = 0;
    virtual SDKResult GetEnvelope(geometry::IEnvelope** out) = 0;
    virtual SDKResult GetGeometry(geometry::IGeometry** out) = 0;
    // Features whose envelope meets the filter (an envelope geometry; null: all).
    virtual SDKResult GetFeatures(geometry::IGeometry* filter, int32_t reserved1, int32_t reserved2,
                                  IEnumFeature** out) = 0;
};
class IEnumDataset : public ISDKComponent {
public:
    static constexpr const char* kName = "IEnumDataset";
    virtual SDKResult Reset() = 0;
    virtual SDKResult Next(IDataset** out) = 0;
};
class IQueryParameters : public ISDKComponent {
public:
    static constexpr const char* kName = "IQueryParameters";
    virtual SDKResult SetValue(uint32_t index, const SDKAny* value) = 0;
};
class ICatalogEntry : public ISDKComponent {
public:
    static constexpr const char* kName = "ICatalogEntry";
    // Attributes of a dataset entry: 3 name (string), 8 edition, 9 update.
    virtual SDKResult GetAttribute(int32_t number, SDKAny* value) = 0;
};
class IEnumCatalogEntry : public ISDKComponent {
public:
    static constexpr const char* kName = "IEnumCatalogEntry";
    virtual SDKResult Next(ICatalogEntry** out) = 0;
};
class ICatalog : public ISDKComponent {
public:
    static constexpr const char* kName = "ICatalog";
    virtual SDKResult EnumEntries(int32_t flags, IEnumCatalogEntry** out) = 0;
};
constexpr int32_t kCatalogDatasets = 14;

// The class catalogue: object classes (kind 0) and attribute classes (kind
// 1) by code; property 1 of a class or listed value is its text.
class IClassCatalogEntry : public ISDKComponent {
public:
    static constexpr const char* kName = "IClassCatalogEntry";
    virtual SDKResult GetProperty(int32_t id, SDKAny* value) = 0;
};
class IAttributeClass : public ISDKComponent {
public:
    static constexpr const char* kName = "IAttributeClass";
    // 2: enumerated (listed values), 1 free value.
    virtual SDKResult GetValueKind(int32_t* kind) = 0;
    virtual SDKResult GetListedValue(uint32_t low, uint32_t high, IClassCatalogEntry** out) = 0;
};
class IClassCatalog : public ISDKComponent {
public:
    static constexpr const char* kName = "IClassCatalog";
    virtual SDKResult GetClass(int32_t kind, int32_t code, IClassCatalogEntry** out) = 0;
};

class IWorkspaceConfiguration : public ISDKComponent {
public:
    static constexpr const char* kName = "IWorkspaceConfiguration";
    // Value 2: the root path (string) of the workspace folder; value 5: the
    // folder of the mariner's manual updates to the workspace (string).
    virtual SDKResult SetValue(uint32_t key, const SDKAny* value) = 0;
};
class IWorkspaceFactory;
class IWorkspace : public ISDKComponent {
public:
    static constexpr const char* kName = "IWorkspace";
    virtual SDKResult GetFactory(IWorkspaceFactory** out) = 0;
    // Datasets whose envelope meets the filter; 0x80000011 when none.
    virtual SDKResult GetDatasets(geometry::IGeometry* filter, IQueryParameters* parameters, IEnumDataset** out) = 0;
    virtual SDKResult GetFeatureByID(uint32_t first, uint32_t second, IFeature** out) = 0;
    virtual SDKResult GetCatalog(int32_t kind, ICatalog** out) = 0;
    virtual SDKResult GetClassCatalog(uint32_t number, IClassCatalog** out) = 0;
    // The bytes of a stored file (attachment) by its name; 0x80000011 when
    // the workspace holds no file of that name.
    virtual SDKResult ReadStoredFile(const SDKString* name, std::vector<uint8_t>* bytes) = 0;
    // The workspace's folder for temporary files (created on demand).
    virtual SDKResult GetTemporaryFolder(SDKString* folder) = 0;
    // Property 0 the database name (string), 1 its compile time (type 13,
    // seconds since 1970 UTC), 5 the manual-update folder it was opened with
    // (string); an empty value when the workspace has none.
    virtual SDKResult GetProperty(uint32_t index, SDKAny* value) = 0;
};
class IWorkspaceFactory : public ISDKComponent {
public:
    static constexpr const char* kName = "IWorkspaceFactory";
    virtual SDKResult CreateConfiguration(IWorkspaceConfiguration** out) = 0;
    virtual SDKResult Open(IWorkspaceConfiguration* configuration, IWorkspace** out) = 0;
};
class IWorkspaceFactoryUtil : public ISDKComponent {
public:
    static constexpr const char* kName = "IWorkspaceFactoryUtil";
    virtual SDKResult CreateEnvelopeGeometry(int32_t south, int32_t west, int32_t north, int32_t east,
                                             geometry::IGeometry** out) = 0;
    virtual SDKResult CreateQueryParameters(IQueryParameters** out) = 0;
    // The catalogue of data producer codes.
    virtual SDKResult OpenProducerCodesCatalog(int32_t reserved, ICatalog** out) = 0;
};

// The last error of a failed Open in this thread (for the log and tests).
std::string LastOpenError();

}  // namespace gdb

// Registers the geodatabase and graphics component classes (idempotent).
void RegisterGeodatabaseReadComponents();

// SDK time values (type 13): seconds since 1970-01-01 UTC in the value's
// eight bytes.
struct SDKTimeStruct {
    uint16_t year = 0;   // offset 0
    uint8_t month = 0;   // 2
    uint8_t reserved1 = 0;
    uint8_t weekday = 0; // 4
    uint8_t day = 0;     // 5
    uint8_t reserved2 = 0;
    uint8_t hour = 0;    // 7
    uint8_t minute = 0;  // 8
    uint8_t second = 0;  // 9
};
constexpr uint16_t kAnyTime = 13;
constexpr uint16_t kAnyList = 16;
void SetAnyTime(SDKAny* a, int64_t secondsSince1970);

}  // namespace sdk

// value: the eight bytes after a time variant's tag.
SDKResult SDKTimeToSDKTimeStruct(const void* value, sdk::SDKTimeStruct* out);

// SDK arrays: element count, type code, element size, element address.
#pragma pack(push, 1)
struct SDKArray {
    uint64_t count = 0;
    uint16_t type = 0;
    uint32_t elementSize = 0;
    void* elements = nullptr;
};
#pragma pack(pop)
static_assert(sizeof(SDKArray) == 14 + sizeof(void*));
SDKResult SDKArrayCreate(SDKArray* array, uint16_t type, uint32_t elementSize, uint64_t count);
SDKResult SDKArrayDelete(SDKArray* array);
