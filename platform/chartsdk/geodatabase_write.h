#pragma once
// The write side of our geodatabase: the catalogue "root.cat" of a
// workspace folder (format in README.md), as the SENC builder leaves it.
// The overlay only reads; the builder, the AIO generator and tests write.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartsdk/geodatabase_read.h"

struct sqlite3;

namespace sdk::gdb {

struct StoredAttribute {
    int32_t code = 0;
    uint16_t type = 14;    // 14 text, 2 enumerated byte, 5/9 integer, 11 real, 13 time, 16 list
    std::string text;      // 14; 16 as "1,2,3"
    int64_t integer = 0;   // integers; 13: seconds since 1970 UTC
    double real = 0;
    uint64_t timeMask = 0x3F;
};

class GeodatabaseWriter {
public:
    // Creates (replacing) folder/root.cat; false with the reason in error().
    bool Open(const std::filesystem::path& folder);
    // issued, updated: seconds since 1970 UTC, 0 unknown.
    bool AddDataset(uint32_t id, const std::string& name, int32_t edition, int32_t update, uint32_t catalogue,
                    const geometry::GeometryData& coverage, int64_t issued = 0, int64_t updated = 0);
    bool AddFeature(uint32_t dataset, ObjectID id, int32_t classCode, const geometry::GeometryData& g,
                    const std::vector<StoredAttribute>& attributes);
    // A geometry stored as raw bytes (tests of damaged records).
    bool AddFeatureRaw(uint32_t dataset, ObjectID id, int32_t classCode, const std::vector<uint8_t>& blob);
    bool AddClass(uint32_t catalogue, int32_t kind, int32_t code, const std::string& name, int32_t valueKind = 1);
    bool AddListedValue(uint32_t catalogue, int32_t attribute, uint32_t value, const std::string& text);
    bool AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A value of the meta table (the workspace's "name", its "compiled" time).
    bool SetMeta(const std::string& key, const std::string& value);
    bool Close();
    ~GeodatabaseWriter();
    const std::string& error() const { return error_; }

private:
    bool Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::string error_;
};

// An area of one outer ring (closed by the drawing, not repeated).
geometry::GeometryData AreaOf(const std::vector<GeoIntPoint>& ring);
// Degrees to normalised units (2^32 per 360 degrees), wrapped into range.
int32_t NormalisedFromDegrees(double degrees);

}  // namespace sdk::gdb
