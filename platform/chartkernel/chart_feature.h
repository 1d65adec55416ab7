#pragma once

// The in-memory form of a chart cell, as the kernel keeps it after loading
// and as drawing and queries read it: features with their S-57 object class,
// attributes by S-57 attribute code with typed values, and geometry in chart
// units (GeoPoint). A CellData is immutable once loaded and shared between
// threads through std::shared_ptr<const CellData>.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel {

// Geometry kinds as the kernel reports them (IGeoObject::GetGeometryKind).
enum class GeometryKind : int32_t {
    None = 0,  // meta or collection objects without geometry
    Point = 1,
    Line = 2,
    Area = 3,
    Sounding = 6,  // a set of 3-D points (SOUNDG)
};

// One attribute value. S-57 types: E and I -> Integer, F -> Real,
// L -> List (the list of enumerated values), A and S -> Text.
struct AttributeValue {
    enum class Kind : uint8_t { Integer, Real, Text, List };
    Kind kind = Kind::Text;
    int32_t integer = 0;
    double real = 0.0;
    std::string text;           // Text, and the original text of every kind
    std::vector<int32_t> list;  // List

    // Integer and Real as a number; Text when it reads fully as a number.
    bool AsDouble(double* out) const;
};

struct FeatureAttribute {
    uint16_t code = 0;  // S-57 attribute code (e.g. 179 VALSOU)
    AttributeValue value;
};

struct SoundingPoint {
    GeoPoint position;
    double depth = 0.0;  // metres, positive down
};

// S-57 attribute codes the kernel and the chart view read.
namespace attr {
constexpr uint16_t CATCOV = 18;
constexpr uint16_t CATLIT = 37;
constexpr uint16_t COLOUR = 75;
constexpr uint16_t CSCALE = 80;
constexpr uint16_t DATEND = 85;
constexpr uint16_t DATSTA = 86;
constexpr uint16_t DRVAL1 = 87;
constexpr uint16_t DRVAL2 = 88;
constexpr uint16_t HEIGHT = 95;
constexpr uint16_t LITCHR = 107;
constexpr uint16_t OBJNAM = 116;
constexpr uint16_t PEREND = 118;
constexpr uint16_t PERSTA = 119;
constexpr uint16_t RECDAT = 128;
constexpr uint16_t RECIND = 129;
constexpr uint16_t SCAMAX = 132;
constexpr uint16_t SCAMIN = 133;
constexpr uint16_t SECTR1 = 136;
constexpr uint16_t SECTR2 = 137;
constexpr uint16_t SIGGRP = 141;
constexpr uint16_t SIGPER = 142;
constexpr uint16_t SORDAT = 147;
constexpr uint16_t SORIND = 148;
constexpr uint16_t STATUS = 149;
constexpr uint16_t VALDCO = 174;
constexpr uint16_t VALNMR = 178;
constexpr uint16_t VALSOU = 179;
constexpr uint16_t VERCLR = 181;
constexpr uint16_t VERCCL = 182;
constexpr uint16_t VERCOP = 183;
constexpr uint16_t VERCSA = 184;
constexpr uint16_t WATLEV = 187;
}  // namespace attr

// S-57 object class codes the kernel itself reads.
namespace objclass {
constexpr uint16_t BCNLAT = 7;
constexpr uint16_t BOYLAT = 17;
constexpr uint16_t BRIDGE = 11;
constexpr uint16_t CBLOHD = 21;
constexpr uint16_t COALNE = 30;
constexpr uint16_t CONVYR = 34;
constexpr uint16_t DEPARE = 42;
constexpr uint16_t DEPCNT = 43;
constexpr uint16_t DRGARE = 46;
constexpr uint16_t LIGHTS = 75;
constexpr uint16_t LNDARE = 71;
constexpr uint16_t OBSTRN = 86;
constexpr uint16_t PIPOHD = 93;
constexpr uint16_t SOUNDG = 129;
constexpr uint16_t UNSARE = 154;
constexpr uint16_t UWTROC = 153;
constexpr uint16_t WRECKS = 159;
constexpr uint16_t M_COVR = 302;
}  // namespace objclass

// An S-57 object class acronym ("BOYLAT"), one of a few hundred: each
// feature refers to the one copy of its text the process keeps instead of
// holding a string of its own (a small-scale form keeps thousands of
// features, a harbour cell's shoreline constructions most of them). It
// reads as a const std::string&; copies are a pointer.
class ObjectAcronym {
public:
    ObjectAcronym() = default;
    ObjectAcronym(std::string_view text);  // NOLINT: implicit, as the string it stands for
    ObjectAcronym(const std::string& text) : ObjectAcronym(std::string_view(text)) {}  // NOLINT
    ObjectAcronym(const char* text) : ObjectAcronym(std::string_view(text)) {}         // NOLINT

    operator const std::string&() const { return *text_; }  // NOLINT
    const std::string& str() const { return *text_; }
    const char* c_str() const { return text_->c_str(); }
    size_t size() const { return text_->size(); }
    bool empty() const { return text_->empty(); }
    size_t length() const { return text_->size(); }
    const char* data() const { return text_->data(); }
    char operator[](size_t i) const { return (*text_)[i]; }
    std::string::const_iterator begin() const { return text_->begin(); }
    std::string::const_iterator end() const { return text_->end(); }
    std::string_view view() const { return *text_; }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    std::string substr(size_t pos = 0, size_t n = std::string::npos) const { return text_->substr(pos, n); }
    int compare(std::string_view other) const { return view().compare(other); }

    // One copy of each text: the same text is the same copy.
    friend bool operator==(const ObjectAcronym& a, const ObjectAcronym& b) { return a.text_ == b.text_; }
    friend bool operator==(const ObjectAcronym& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const ObjectAcronym& a, std::string_view b) { return *a.text_ == b; }
    friend bool operator==(const ObjectAcronym& a, const char* b) { return *a.text_ == b; }
    friend bool operator<(const ObjectAcronym& a, const ObjectAcronym& b) { return *a.text_ < *b.text_; }
    friend std::string operator+(const ObjectAcronym& a, const std::string& b) { return *a.text_ + b; }
    friend std::string operator+(const std::string& a, const ObjectAcronym& b) { return a + *b.text_; }
    friend std::string operator+(const ObjectAcronym& a, const char* b) { return *a.text_ + b; }
    friend std::string operator+(const char* a, const ObjectAcronym& b) { return a + *b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectAcronym& a);

private:
    static const std::string* Empty();
    const std::string* text_ = Empty();
};

struct Feature {
    GUID guid;               // unique in its database
    uint16_t classCode = 0;  // S-57 object class code
    GeometryKind kind = GeometryKind::None;
    int32_t scamin = 0;     // SCAMIN, 0 when absent
    GeoRect bounds;         // of all points; west east of east across 180 degrees
    ObjectAcronym acronym;   // S-57 object class acronym ("BOYLAT")
    // Point: one point. Line: the points of all parts, partSizes says how many
    // each part has. Area: the rings of all faces the same way; ringFlags
    // marks each ring (bit 0 outer ring of a face).
    std::vector<GeoPoint> points;
    std::vector<uint32_t> partSizes;
    std::vector<uint8_t> ringFlags;
    std::vector<SoundingPoint> soundings;      // Sounding only
    std::vector<FeatureAttribute> attributes;  // ordered by code
    // The objects this one is the master of (S-57 slave relations, as the
    // cell gives them): the parts of a structure such as a buoy's light.
    std::vector<GUID> parts;

    const AttributeValue* Find(uint16_t code) const;
    // The attribute as a number; false when absent or not numeric.
    bool Number(uint16_t code, double* out) const;
};

// What the catalogue and the header block say about one cell.
struct DataSetInfo {
    GUID id;                        // first 8 bytes: the cell name
    std::string cellName;           // "NO5F1611" (file name without extension)
    uint32_t compilationScale = 0;  // CSCALE denominator
    int32_t usageBand = 0;          // INTU 1 overview .. 6 berthing
    uint16_t edition = 0;           // EDTN
    uint16_t update = 0;            // UPDN of the last update applied
    int32_t issueDate = 0;          // ISDT of the base cell, yyyymmdd
    int32_t updateDate = 0;         // UADT/ISDT of the last update, yyyymmdd
    int32_t producer = 0;           // AGEN
    std::string producerName;       // agency acronym or empty
    int32_t status = 0;             // 0 usable
    int32_t type = 0;               // 0 S-57 base cell
    GeoRect cover;                  // bounds of the data coverage (may cross 180 degrees)
    uint32_t objectCount = 0;
    uint32_t tideStations = 0;  // tide and stream stations (catalogue only, not in the header block)
};

struct CellData;
using CellDataPtr = std::shared_ptr<const CellData>;

// Object update flags (object property 0) of an update's objects.
constexpr uint32_t kObjectDeleted = 0x02000000u;
constexpr uint32_t kObjectChanged = 0x04000000u;

// What one update file of a cell changed, told apart by the objects' S-57
// feature identifiers.
struct CellUpdate {
    int32_t number = 0;  // the update number (UPDN)
    // Changed and inserted objects as the update left them, deleted ones as
    // they were before; with updateFlags and earlierUpdate filled.
    CellDataPtr changes;
    // The changed and deleted objects as they were before the update.
    CellDataPtr before;
};

struct CellData {
    DataSetInfo info;
    std::vector<Feature> features;
    // Rings of the data coverage (M_COVR with CATCOV 1), outer rings only.
    std::vector<std::vector<GeoPoint>> coverage;
    // Only in an update's change set, one per feature: the update flags and
    // the update number under which the object was changed before (0 none).
    std::vector<uint32_t> updateFlags;
    std::vector<uint32_t> earlierUpdate;
    // The cell's updates, oldest first (empty for a cell imported without them).
    std::vector<CellUpdate> updates;
};

// The dataset header block: a fixed 576-byte little-endian record, as
// IGeoDataSet::GetHeader and IGeoDatabase::GetDataSetHeader hand it out.
namespace header {
constexpr size_t kSize = 576;
constexpr size_t kId = 0;                 // 16 bytes, dataset identifier
constexpr size_t kCompilationScale = 16;  // uint32
constexpr size_t kUsageBand = 20;         // int32, larger = more detailed
constexpr size_t kEdition = 24;           // uint16
constexpr size_t kUpdate = 26;            // uint16
constexpr size_t kUpdateDate = 28;        // int64 Windows file time of the last update's issue
constexpr size_t kIssueDate = 36;         // int64 Windows file time of the base cell's issue
constexpr size_t kStatus = 44;            // int32, 0 usable (also the "not ENC" marker word)
constexpr size_t kReserved48 = 48;        // int32, always 0
constexpr size_t kProducer = 52;          // int32 producing agency code
constexpr size_t kType = 56;              // int32 dataset type, 0 base cell
constexpr size_t kCellName = 60;          // 32 bytes, zero-terminated
constexpr size_t kProducerName = 92;      // 32 bytes, zero-terminated
constexpr size_t kCover = 124;            // 4 x int32 west, south, east, north
constexpr size_t kObjectCount = 140;      // uint32
constexpr size_t kIssueYmd = 144;         // int32 yyyymmdd
constexpr size_t kUpdateYmd = 148;        // int32 yyyymmdd
constexpr size_t kReserved572 = 572;      // int32, always 0
}  // namespace header

std::vector<uint8_t> BuildHeaderBlock(const DataSetInfo& info);
// Reads a block back; false when it is shorter than header::kSize.
bool ParseHeaderBlock(const std::vector<uint8_t>& block, DataSetInfo* out);

// The dataset identifier of a cell: the 8-character cell name (padded with
// blanks, cut at 8) followed by 8 zero bytes.
GUID DataSetIdFromCellName(const std::string& cellName);

// The data set of a cell's update: the update number (-1 the base edition)
// as the first 32-bit value, four zero bytes, then the cell identifier (the
// first 8 bytes of the cell's own id).
GUID UpdateDataSetId(int32_t updateNumber, const GUID& cellId);
// True for such an id; then the number and the cell's own id.
bool SplitUpdateDataSetId(const GUID& id, int32_t* updateNumber, GUID* cellId);

// Windows file time (100 ns since 1601-01-01) of a yyyymmdd date; 0 for 0.
int64_t FileTimeFromYmd(int32_t ymd);

}  // namespace chartkernel
