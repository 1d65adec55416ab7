#include "platform/chartsdk/senc_geodatabase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartsdk/geodatabase_write.h"

namespace chartsdk {

namespace fs = std::filesystem;
using sdk::geometry::GeometryData;
namespace geomtype = sdk::geometry::geomtype;

namespace {

constexpr uint32_t kClassCatalogue = 1;
constexpr int32_t kClassCoverage = 302;  // M_COVR
// Attributes of type "A" that hold dates (yyyymmdd), stored as times.
constexpr int32_t kDateAttributes[] = {85, 86, 118, 119, 128, 147};  // DATEND DATSTA PEREND PERSTA RECDAT SORDAT
// Attributes that name files beside the cell.
constexpr int32_t kFileAttributes[] = {120, 158};  // PICREP TXTDSC

template <size_t N>
bool IsOneOf(const int32_t (&codes)[N], int32_t code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Seconds since 1970 UTC of a yyyymmdd date; nothing for another form.
std::optional<int64_t> SecondsOfYmd(int32_t ymd) {
    const int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
    if (ymd <= 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    return static_cast<int64_t>(timegm(&tm));
}

std::optional<int64_t> SecondsOfDate(const std::string& text) {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t ymd = 0;
    std::from_chars(text.data(), text.data() + 8, ymd);
    return SecondsOfYmd(ymd);
}

// An attribute as the catalogue stores it, by the S-57 type of its class;
// nothing when it holds no value.
std::optional<sdk::gdb::StoredAttribute> Stored(const chartkernel::FeatureAttribute& f) {
    using Kind = chartkernel::AttributeValue::Kind;
    sdk::gdb::StoredAttribute a;
    a.code = f.code;
    const chartkernel::S57AttributeEntry* known = chartkernel::S57Catalogue::Instance().AttributeByCode(f.code);
    const char type = known ? known->type : 'S';
    const chartkernel::AttributeValue& v = f.value;
    if (v.kind == Kind::List) {
        a.type = 16;
        a.text = v.text;
    } else if (v.kind == Kind::Integer) {
        a.type = type == 'E' && v.integer >= 0 && v.integer <= 255 ? 2 : 9;
        a.integer = v.integer;
    } else if (v.kind == Kind::Real) {
        a.type = 11;
        a.real = v.real;
    } else if (const auto seconds = IsOneOf(kDateAttributes, f.code) ? SecondsOfDate(v.text) : std::nullopt) {
        a.type = 13;
        a.integer = *seconds;
        a.timeMask = 0x07;  // year, month and day; a partial or periodic date stays text
    } else {
        a.type = 14;
        a.text = v.text;
    }
    if (a.type == 14 || a.type == 16) return a.text.empty() ? std::nullopt : std::optional(a);
    return a;
}

sdk::GeoIntPoint Point(const GeoPoint& p) { return {p.lon, p.lat}; }

GeometryData Line(std::vector<sdk::GeoIntPoint> points) {
    GeometryData g;
    g.type = geomtype::kLine;
    g.parts = {static_cast<uint32_t>(points.size())};
    g.points = std::move(points);
    return g;
}

// The points of one part (count from `from`); a ring without its closing point.
std::vector<sdk::GeoIntPoint> Part(const chartkernel::Feature& f, size_t from, uint32_t count, bool ring) {
    std::vector<sdk::GeoIntPoint> points;
    for (size_t i = from; i < from + count && i < f.points.size(); ++i) points.push_back(Point(f.points[i]));
    if (ring && points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();  // closed by the drawing
    return points;
}

// The feature's shape as the geodatabase stores it: a point, a line or
// lines, an area (outer ring and holes) or areas.
GeometryData Shape(const chartkernel::Feature& f) {
    using chartkernel::GeometryKind;
    GeometryData g;
    if (f.kind == GeometryKind::Point && !f.points.empty()) {
        g.type = geomtype::kPoint;
        g.points = {Point(f.points.front())};
        g.parts = {1};
        return g;
    }
    if (f.kind != GeometryKind::Line && f.kind != GeometryKind::Area) return g;
    std::vector<GeometryData> areas;
    std::vector<GeometryData> lines;
    size_t at = 0;
    for (size_t part = 0; part < f.partSizes.size(); ++part) {
        const uint32_t n = f.partSizes[part];
        if (f.kind == GeometryKind::Line) {
            lines.push_back(Line(Part(f, at, n, false)));
        } else {
            const bool outer = part < f.ringFlags.size() && (f.ringFlags[part] & 1);
            if (outer || areas.empty()) {
                GeometryData area;
                area.type = geomtype::kArea;
                areas.push_back(std::move(area));
            }
            areas.back().members.push_back(Line(Part(f, at, n, true)));
        }
        at += n;
    }
    if (f.kind == GeometryKind::Line) {
        if (lines.size() == 1) return std::move(lines.front());
        g.type = geomtype::kLines;
        g.members = std::move(lines);
        return g;
    }
    if (areas.size() == 1) return std::move(areas.front());
    g.type = geomtype::kAreas;
    g.members = std::move(areas);
    return g;
}

// The dataset's coverage: its coverage areas (CATCOV 1), else its extent.
GeometryData Coverage(const chartkernel::CellData& cell) {
    GeometryData coverage;
    coverage.type = geomtype::kArea;
    for (const auto& ring : cell.coverage) {
        std::vector<sdk::GeoIntPoint> points;
        for (const GeoPoint& p : ring) points.push_back(Point(p));
        if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
            points.pop_back();
        if (points.size() >= 3) coverage.members.push_back(Line(std::move(points)));
    }
    if (!coverage.members.empty()) return coverage;
    const GeoRect& r = cell.info.cover;
    if (r.west == r.east && r.south == r.north) return coverage;
    return sdk::gdb::AreaOf({{r.west, r.south}, {r.east, r.south}, {r.east, r.north}, {r.west, r.north}});
}

// The object id: the identification number, then producing agency and subdivision.
sdk::gdb::ObjectID IdOf(const chartkernel::Feature& f) {
    uint8_t b[16];
    chartkernel::GuidToBytes(f.guid, b);
    const uint32_t agen = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    const uint32_t fidn = uint32_t(b[2]) | uint32_t(b[3]) << 8 | uint32_t(b[4]) << 16 | uint32_t(b[5]) << 24;
    const uint32_t fids = uint32_t(b[6]) | uint32_t(b[7]) << 8;
    return {fidn, agen << 16 | fids};
}

// The file names a text attribute lists ("A.TXT,B.TXT").
std::vector<std::string> FileNames(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t cut = std::min(text.find_first_of(",;", at), text.size());
        std::string name = text.substr(at, cut - at);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
            name != "." && name != "..")
            names.push_back(name);
        at = cut + 1;
    }
    return names;
}

// The class catalogue of what the datasets hold: object classes and
// attributes by their S-57 names, enumerated attributes with the texts of
// their listed values.
bool WriteClassCatalogue(sdk::gdb::GeodatabaseWriter& writer, const std::set<int32_t>& classes,
                         const std::set<int32_t>& attributes) {
    const chartkernel::S57Catalogue& s57 = chartkernel::S57Catalogue::Instance();
    for (int32_t code : classes) {
        const chartkernel::S57ClassEntry* c = s57.ClassByCode(code);
        if (!writer.AddClass(kClassCatalogue, 0, code, c ? c->name : std::to_string(code))) return false;
    }
    for (int32_t code : attributes) {
        const chartkernel::S57AttributeEntry* a = s57.AttributeByCode(code);
        const bool listed = a && (a->type == 'E' || a->type == 'L');
        if (!writer.AddClass(kClassCatalogue, 1, code, a ? a->name : std::to_string(code), listed ? 2 : 1))
            return false;
        if (listed)
            for (const auto& [value, text] : s57.ListedValues(code))
                if (!writer.AddListedValue(kClassCatalogue, code, static_cast<uint32_t>(value), text)) return false;
    }
    return true;
}

}  // namespace

bool WriteSencGeodatabase(const fs::path& workspace, const std::string& databaseName, int64_t compiled,
                          const std::vector<std::string>& datasets, std::vector<SencCellNote>* notes,
                          std::string* error) {
    sdk::gdb::GeodatabaseWriter writer;
    const auto failed = [&] {
        if (error) *error = writer.error();
        return false;
    };
    if (!writer.Open(workspace) || !writer.SetMeta("name", databaseName) ||
        !writer.SetMeta("compiled", std::to_string(compiled)))
        return failed();
    const fs::path cells = workspace / "cells";
    std::set<std::string> files;
    std::set<int32_t> classes{kClassCoverage}, attributes;
    uint32_t datasetId = 0;
    for (const std::string& name : datasets) {
        const std::string file = name + ".000";
        // The cell with its update files applied in sequence, as an ENC cell
        // is imported: an update that does not fit is refused with those after it.
        chartkernel::CellData cell;
        chartkernel::UpdateOutcome outcome;
        std::string why;
        if (chartkernel::FAILED(chartkernel::ReadS57Cell((cells / file).string(), &cell, &why, &outcome))) {
            if (notes) notes->push_back({file, why});
            continue;
        }
        if (!outcome.refusedFile.empty() && notes)
            notes->push_back({fs::path(outcome.refusedFile).filename().string(),
                              "update refused with those after it: " + outcome.why});
        ++datasetId;
        const int64_t issued = SecondsOfYmd(cell.info.issueDate).value_or(0);
        const int64_t updated = SecondsOfYmd(cell.info.updateDate).value_or(issued);
        if (!writer.AddDataset(datasetId, name, cell.info.edition, cell.info.update, kClassCatalogue, Coverage(cell),
                               issued, updated))
            return failed();
        int undrawn = 0;
        for (const chartkernel::Feature& f : cell.features) {
            if (f.classCode == kClassCoverage) continue;
            std::vector<sdk::gdb::StoredAttribute> stored;
            for (const chartkernel::FeatureAttribute& a : f.attributes) {
                if (auto s = Stored(a)) {
                    stored.push_back(std::move(*s));
                    attributes.insert(a.code);
                }
                if (IsOneOf(kFileAttributes, a.code))
                    for (const std::string& n : FileNames(a.value.text)) files.insert(n);
            }
            GeometryData shape = Shape(f);
            if (shape.type == geomtype::kNone) ++undrawn;
            // A feature without a readable shape keeps its attributes.
            if (!writer.AddFeature(datasetId, IdOf(f), f.classCode, shape, stored)) return failed();
            classes.insert(f.classCode);
        }
        if (undrawn && notes) notes->push_back({file, std::to_string(undrawn) + " features without a readable geometry"});
    }
    if (!WriteClassCatalogue(writer, classes, attributes)) return failed();
    // The text and picture files the features name, as they lie beside the cells.
    for (const std::string& name : files) {
        std::ifstream in(cells / name, std::ios::binary);
        if (!in) continue;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!writer.AddFile(name, bytes)) return failed();
    }
    return writer.Close() || failed();
}

}  // namespace chartsdk
