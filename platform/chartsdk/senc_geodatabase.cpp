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

#include "platform/chartsdk/geodatabase_write.h"
#include "platform/iso8211/ddf_field.h"
#include "platform/iso8211/ddf_field_defn.h"
#include "platform/iso8211/ddf_module.h"
#include "platform/iso8211/ddf_record.h"

namespace chartsdk {

namespace fs = std::filesystem;
using sdk::GeoIntPoint;
using sdk::geometry::GeometryData;
namespace geomtype = sdk::geometry::geomtype;

namespace {

constexpr uint32_t kClassCatalogue = 1;
constexpr int32_t kClassCoverage = 302;  // M_COVR
constexpr int32_t kAttrCatcov = 18;      // CATCOV: 1 coverage available

// What the catalogue stores of the attributes it knows: S-57 code, name,
// stored type (14 text, 2 enumerated, 16 list, 11 real, 5 integer, 13 date).
struct KnownAttribute {
    int32_t code;
    const char* name;
    uint16_t type;
};
constexpr KnownAttribute kAttributes[] = {
    {18, "Category of coverage", 2},  {85, "Date end", 13},
    {86, "Date start", 13},           {102, "Information", 14},
    {103, "Information in national language", 14},
    {113, "Nature of surface", 16},   {116, "Object name", 14},
    {117, "Orientation", 11},         {120, "Pictorial representation", 14},
    {147, "Source date", 13},         {148, "Source indication", 14},
    {158, "Textual description", 14}, {300, "Object name in national language", 14},
    {22284, "ENC affected", 14},
};
struct KnownClass {
    int32_t code;
    const char* name;
};
constexpr KnownClass kClasses[] = {
    {21384, "AIO no information"},
    {21385, "AIO temporary notice"},
    {21386, "AIO preliminary notice"},
    {kClassCoverage, "Coverage"},
};
// Attributes that name files beside the cell.
constexpr int32_t kFileAttributes[] = {120, 158};

const KnownAttribute* FindAttribute(int32_t code) {
    for (const KnownAttribute& a : kAttributes)
        if (a.code == code) return &a;
    return nullptr;
}

// Seconds since 1970 UTC of a "yyyymmdd" date; nothing for another form.
std::optional<int64_t> SecondsOfDate(const std::string& text) {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    std::from_chars(text.data(), text.data() + 4, y);
    std::from_chars(text.data() + 4, text.data() + 6, m);
    std::from_chars(text.data() + 6, text.data() + 8, d);
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    return static_cast<int64_t>(timegm(&tm));
}

std::optional<int64_t> Integer(const std::string& text) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// An attribute as the catalogue stores it; nothing when its text does not fit its type.
std::optional<sdk::gdb::StoredAttribute> Stored(int32_t code, const std::string& text) {
    sdk::gdb::StoredAttribute a;
    a.code = code;
    const KnownAttribute* known = FindAttribute(code);
    a.type = known ? known->type : 14;
    switch (a.type) {
        case 2:
        case 5: {
            const auto v = Integer(text);
            if (!v) return std::nullopt;
            a.integer = *v;
            return a;
        }
        case 11: {
            double v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
            a.real = v;
            return a;
        }
        case 13: {
            const auto seconds = SecondsOfDate(text);
            if (!seconds) {  // a partial or periodic date stays text
                a.type = 14;
                a.text = text;
                return a;
            }
            a.integer = *seconds;
            a.timeMask = 0x07;  // year, month and day
            return a;
        }
        default: a.text = text; return text.empty() ? std::nullopt : std::optional(a);
    }
}

struct Pointer {
    uint8_t rcnm = 0;
    uint32_t rcid = 0;
    int orient = 1;  // 1 forward, 2 reverse
};

struct CellFeature {
    int prim = 0;
    int32_t objl = 0;
    sdk::gdb::ObjectID id;
    std::vector<std::pair<int32_t, std::string>> attributes;
    std::vector<Pointer> spatial;
};

struct CellData {
    std::string name;
    int32_t edition = 0, update = 0;
    std::string issued, updated;
    double comf = 10000000.0;
    std::map<uint32_t, GeoIntPoint> nodes;  // isolated and connected, by record id
    struct Edge {
        uint32_t begin = 0, end = 0;
        std::vector<GeoIntPoint> inner;
    };
    std::map<uint32_t, Edge> edges;
    std::vector<CellFeature> features;
};

std::vector<Pointer> Pointers(const iso8211::DDFRecord* record, const char* tag) {
    std::vector<Pointer> out;
    const iso8211::DDFField* field = record->FindField(tag);
    if (!field) return out;
    const iso8211::DDFSubfieldDefn* name = field->GetFieldDefn()->FindSubfieldDefn("NAME");
    if (!name) return out;
    for (int i = 0; i < field->GetRepeatCount(); ++i) {
        int left = 0;
        const auto* p = reinterpret_cast<const uint8_t*>(field->GetSubfieldData(name, &left, i));
        if (!p || left < 5) break;
        Pointer ptr;
        ptr.rcnm = p[0];
        ptr.rcid = uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 24;
        bool ok = false;
        const int64_t orient = record->GetIntSubfield(tag, 0, "ORNT", i, &ok);
        ptr.orient = ok && orient == 2 ? 2 : 1;
        out.push_back(ptr);
    }
    return out;
}

std::vector<GeoIntPoint> Coordinates(const iso8211::DDFRecord* record, double comf) {
    std::vector<GeoIntPoint> out;
    const iso8211::DDFField* field = record->FindField("SG2D");
    if (!field) field = record->FindField("SG3D");
    if (!field) return out;
    const std::string tag = field->GetFieldDefn()->GetName();
    for (int i = 0; i < field->GetRepeatCount(); ++i) {
        bool okY = false, okX = false;
        const int64_t y = record->GetIntSubfield(tag, 0, "YCOO", i, &okY);
        const int64_t x = record->GetIntSubfield(tag, 0, "XCOO", i, &okX);
        if (!okY || !okX) break;
        out.push_back({sdk::gdb::NormalisedFromDegrees(static_cast<double>(x) / comf),
                       sdk::gdb::NormalisedFromDegrees(static_cast<double>(y) / comf)});
    }
    return out;
}

bool ReadCell(const fs::path& file, CellData* cell, std::string* why) {
    iso8211::DDFModule module;
    if (!module.Open(file.string(), true)) {
        *why = "not readable as an ISO 8211 file";
        return false;
    }
    bool identified = false;
    for (const iso8211::DDFRecord* r = module.ReadRecord(); r; r = module.ReadRecord()) {
        if (r->FindField("DSID")) {
            cell->name = r->GetStringSubfield("DSID", 0, "DSNM", 0);
            cell->name = cell->name.substr(0, cell->name.find('.'));
            cell->edition = static_cast<int32_t>(Integer(r->GetStringSubfield("DSID", 0, "EDTN", 0)).value_or(0));
            cell->update = static_cast<int32_t>(Integer(r->GetStringSubfield("DSID", 0, "UPDN", 0)).value_or(0));
            cell->issued = r->GetStringSubfield("DSID", 0, "ISDT", 0);
            cell->updated = r->GetStringSubfield("DSID", 0, "UADT", 0);
            identified = true;
        } else if (r->FindField("DSPM")) {
            bool ok = false;
            const int64_t comf = r->GetIntSubfield("DSPM", 0, "COMF", 0, &ok);
            if (ok && comf > 0) cell->comf = static_cast<double>(comf);
        } else if (r->FindField("VRID")) {
            const int rcnm = static_cast<int>(r->GetIntSubfield("VRID", 0, "RCNM", 0));
            const uint32_t rcid = static_cast<uint32_t>(r->GetIntSubfield("VRID", 0, "RCID", 0));
            std::vector<GeoIntPoint> points = Coordinates(r, cell->comf);
            if ((rcnm == 110 || rcnm == 120) && !points.empty()) {
                cell->nodes[rcid] = points.front();
            } else if (rcnm == 130) {
                const std::vector<Pointer> ends = Pointers(r, "VRPT");
                if (ends.size() < 2) continue;
                CellData::Edge& e = cell->edges[rcid];
                e.begin = ends[0].rcid;
                e.end = ends[1].rcid;
                e.inner = std::move(points);
            }
        } else if (r->FindField("FRID")) {
            CellFeature f;
            f.prim = static_cast<int>(r->GetIntSubfield("FRID", 0, "PRIM", 0));
            f.objl = static_cast<int32_t>(r->GetIntSubfield("FRID", 0, "OBJL", 0));
            // The object id: the identification number, then producing agency and subdivision.
            f.id = {static_cast<uint32_t>(r->GetIntSubfield("FOID", 0, "FIDN", 0)),
                    static_cast<uint32_t>(r->GetIntSubfield("FOID", 0, "AGEN", 0) & 0xFFFF) << 16 |
                        static_cast<uint32_t>(r->GetIntSubfield("FOID", 0, "FIDS", 0) & 0xFFFF)};
            if (const iso8211::DDFField* attf = r->FindField("ATTF"))
                for (int i = 0; i < attf->GetRepeatCount(); ++i)
                    f.attributes.emplace_back(static_cast<int32_t>(r->GetIntSubfield("ATTF", 0, "ATTL", i)),
                                              r->GetStringSubfield("ATTF", 0, "ATVL", i));
            f.spatial = Pointers(r, "FSPT");
            cell->features.push_back(std::move(f));
        }
    }
    if (!identified) {
        *why = "no data set identification";
        return false;
    }
    return true;
}

// The points of an edge in the pointer's direction, its nodes included.
std::optional<std::vector<GeoIntPoint>> EdgePoints(const CellData& cell, const Pointer& p) {
    const auto e = cell.edges.find(p.rcid);
    if (e == cell.edges.end()) return std::nullopt;
    const auto b = cell.nodes.find(e->second.begin), n = cell.nodes.find(e->second.end);
    if (b == cell.nodes.end() || n == cell.nodes.end()) return std::nullopt;
    std::vector<GeoIntPoint> points{b->second};
    points.insert(points.end(), e->second.inner.begin(), e->second.inner.end());
    points.push_back(n->second);
    if (p.orient == 2) std::reverse(points.begin(), points.end());
    return points;
}

bool Same(const GeoIntPoint& a, const GeoIntPoint& b) { return a.x == b.x && a.y == b.y; }

GeometryData Line(std::vector<GeoIntPoint> points) {
    GeometryData g;
    g.type = geomtype::kLine;
    g.parts = {static_cast<uint32_t>(points.size())};
    g.points = std::move(points);
    return g;
}

// The feature's geometry from its spatial pointers; nothing when a pointer
// leads nowhere or the rings do not close.
std::optional<GeometryData> Geometry(const CellData& cell, const CellFeature& f) {
    if (f.prim == 1) {
        if (f.spatial.empty()) return std::nullopt;
        const auto node = cell.nodes.find(f.spatial.front().rcid);
        if (node == cell.nodes.end()) return std::nullopt;
        GeometryData g;
        g.type = geomtype::kPoint;
        g.points = {node->second};
        g.parts = {1};
        return g;
    }
    if (f.prim != 2 && f.prim != 3) return std::nullopt;
    // Edges chained in pointer order; a chain ends where the next edge does not go on from it.
    std::vector<std::vector<GeoIntPoint>> chains;
    for (const Pointer& p : f.spatial) {
        auto points = EdgePoints(cell, p);
        if (!points) return std::nullopt;
        const bool closed = !chains.empty() && chains.back().size() > 2 && Same(chains.back().front(), chains.back().back());
        if (chains.empty() || closed || !Same(chains.back().back(), points->front())) {
            chains.push_back(std::move(*points));
        } else {
            chains.back().insert(chains.back().end(), points->begin() + 1, points->end());
        }
    }
    if (chains.empty()) return std::nullopt;
    if (f.prim == 2) {
        if (chains.size() == 1) return Line(std::move(chains.front()));
        GeometryData lines;
        lines.type = geomtype::kLines;
        for (auto& chain : chains) lines.members.push_back(Line(std::move(chain)));
        return lines;
    }
    GeometryData area;
    area.type = geomtype::kArea;
    for (auto& ring : chains) {
        if (ring.size() < 4 || !Same(ring.front(), ring.back())) return std::nullopt;
        ring.pop_back();  // closed by the drawing
        area.members.push_back(Line(std::move(ring)));
    }
    return area;
}

// The dataset's coverage: its coverage areas (CATCOV 1), else the extent of its nodes.
GeometryData Coverage(const CellData& cell) {
    GeometryData coverage;
    coverage.type = geomtype::kArea;
    for (const CellFeature& f : cell.features) {
        if (f.objl != kClassCoverage) continue;
        const bool covered = std::any_of(f.attributes.begin(), f.attributes.end(),
                                         [](const auto& a) { return a.first == kAttrCatcov && a.second == "1"; });
        if (!covered) continue;
        if (auto g = Geometry(cell, f); g && g->type == geomtype::kArea)
            coverage.members.insert(coverage.members.end(), g->members.begin(), g->members.end());
    }
    if (!coverage.members.empty() || cell.nodes.empty()) return coverage;
    int32_t w = INT32_MAX, s = INT32_MAX, e = INT32_MIN, n = INT32_MIN;
    for (const auto& [id, p] : cell.nodes) {
        w = std::min(w, p.x);
        e = std::max(e, p.x);
        s = std::min(s, p.y);
        n = std::max(n, p.y);
    }
    return sdk::gdb::AreaOf({{w, s}, {e, s}, {e, n}, {w, n}});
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

}  // namespace

bool WriteSencGeodatabase(const fs::path& workspace, const std::vector<std::string>& datasets,
                          std::vector<SencCellNote>* notes, std::string* error) {
    sdk::gdb::GeodatabaseWriter writer;
    const auto failed = [&] {
        if (error) *error = writer.error();
        return false;
    };
    if (!writer.Open(workspace)) return failed();
    for (const KnownClass& c : kClasses)
        if (!writer.AddClass(kClassCatalogue, 0, c.code, c.name)) return failed();
    for (const KnownAttribute& a : kAttributes)
        if (!writer.AddClass(kClassCatalogue, 1, a.code, a.name, a.type == 2 ? 2 : 1)) return failed();
    const fs::path cells = workspace / "cells";
    std::set<std::string> files;
    uint32_t datasetId = 0;
    for (const std::string& name : datasets) {
        const std::string file = name + ".000";
        CellData cell;
        std::string why;
        if (!ReadCell(cells / file, &cell, &why)) {
            if (notes) notes->push_back({file, why});
            continue;
        }
        ++datasetId;
        const int64_t issued = SecondsOfDate(cell.issued).value_or(0);
        const int64_t updated = SecondsOfDate(cell.updated).value_or(issued);
        if (!writer.AddDataset(datasetId, name, cell.edition, cell.update, kClassCatalogue, Coverage(cell), issued, updated))
            return failed();
        int undrawn = 0;
        for (const CellFeature& f : cell.features) {
            if (f.objl == kClassCoverage) continue;
            std::vector<sdk::gdb::StoredAttribute> attributes;
            for (const auto& [code, text] : f.attributes) {
                if (auto a = Stored(code, text)) attributes.push_back(std::move(*a));
                if (std::find(std::begin(kFileAttributes), std::end(kFileAttributes), code) != std::end(kFileAttributes))
                    for (const std::string& n : FileNames(text)) files.insert(n);
            }
            const auto g = Geometry(cell, f);
            if (!g) ++undrawn;
            // A feature whose geometry cannot be assembled keeps its attributes without a shape.
            if (!writer.AddFeature(datasetId, f.id, f.objl, g.value_or(GeometryData{}), attributes)) return failed();
        }
        if (undrawn && notes) notes->push_back({file, std::to_string(undrawn) + " features without a readable geometry"});
    }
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
