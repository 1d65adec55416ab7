#include "platform/chartkernel/s57_cell_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include "platform/chartkernel/s57_catalogue.h"
#include "platform/iso8211/ddf_module.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel {

namespace fs = std::filesystem;

HRESULT CheckIso8211File(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        if (error) *error = "cannot open " + path;
        return KERNEL_E_IO;
    }
    std::streamoff size = f.tellg();
    if (size <= 0) {
        if (error) *error = path + ": empty file";
        return KERNEL_E_BADCELL;
    }
    // S-57 cells are limited to a few megabytes; far larger files are not cells.
    constexpr std::streamoff kMaxCellFile = 256LL * 1024 * 1024;
    if (size > kMaxCellFile) {
        if (error) *error = path + ": too large for an S-57 cell (" + std::to_string(size) + " bytes)";
        return KERNEL_E_BADCELL;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    f.seekg(0);
    if (!f.read(bytes.data(), size)) {
        if (error) *error = "cannot read " + path;
        return KERNEL_E_IO;
    }
    size_t pos = 0;
    int record = 0;
    const size_t total = bytes.size();
    while (pos < total) {
        if (total - pos < 24) {
            if (error) *error = path + ": truncated in the leader of record " + std::to_string(record);
            return KERNEL_E_BADCELL;
        }
        size_t length = 0;
        for (int i = 0; i < 5; ++i) {
            char c = bytes[pos + i];
            if (c < '0' || c > '9') {
                if (error) *error = path + ": not an ISO 8211 record at byte " + std::to_string(pos);
                return KERNEL_E_BADCELL;
            }
            length = length * 10 + static_cast<size_t>(c - '0');
        }
        if (length < 24) {
            if (error) *error = path + ": record " + std::to_string(record) + " shorter than its leader";
            return KERNEL_E_BADCELL;
        }
        if (length > total - pos) {
            if (error)
                *error = path + ": truncated: record " + std::to_string(record) + " needs " + std::to_string(length) +
                         " bytes, " + std::to_string(total - pos) + " remain";
            return KERNEL_E_BADCELL;
        }
        if (bytes[pos + length - 1] != 0x1e) {
            if (error) *error = path + ": record " + std::to_string(record) + " does not end with a field terminator";
            return KERNEL_E_BADCELL;
        }
        pos += length;
        ++record;
    }
    if (record < 2) {
        if (error) *error = path + ": no data records";
        return KERNEL_E_BADCELL;
    }
    return S_OK;
}

std::vector<std::string> FindUpdateFiles(const std::string& baseCellPath) {
    std::vector<std::string> out;
    fs::path base(baseCellPath);
    for (int n = 1; n < 1000; ++n) {
        char ext[8];
        std::snprintf(ext, sizeof ext, ".%03d", n);
        fs::path update = base;
        update.replace_extension(ext);
        std::error_code ec;
        if (!fs::is_regular_file(update, ec)) break;
        out.push_back(update.string());
    }
    return out;
}

namespace {

struct DsidValues {
    int edition = -1;
    int update = -1;
    int32_t issueDate = 0;
};

int32_t YmdOf(const std::string& s) {
    if (s.size() != 8) return 0;
    for (char c : s)
        if (c < '0' || c > '9') return 0;
    return std::atoi(s.c_str());
}

// Edition, update number and issue date from a file's data set identification.
HRESULT ReadDsid(const std::string& path, DsidValues* out, std::string* error) {
    iso8211::DDFModule module;
    if (!module.Open(path, true)) {
        *error = path + ": not readable as an ISO 8211 file";
        return KERNEL_E_BADCELL;
    }
    for (int i = 0; i < 4; ++i) {
        iso8211::DDFRecord* record = module.ReadRecord();
        if (!record) break;
        if (!record->FindField("DSID")) continue;
        bool okEdition = false, okUpdate = false;
        std::string edition = record->GetStringSubfield("DSID", 0, "EDTN", 0, &okEdition);
        std::string update = record->GetStringSubfield("DSID", 0, "UPDN", 0, &okUpdate);
        out->edition = okEdition && !edition.empty() ? std::atoi(edition.c_str()) : -1;
        out->update = okUpdate && !update.empty() ? std::atoi(update.c_str()) : -1;
        out->issueDate = YmdOf(record->GetStringSubfield("DSID", 0, "ISDT", 0));
        return S_OK;
    }
    *error = path + ": no data set identification record";
    return KERNEL_E_BADCELL;
}

void RegisterGdalOnce() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// Collects GDAL's error texts of this thread while it lives.
class GdalErrorScope {
public:
    GdalErrorScope() { CPLPushErrorHandlerEx(&GdalErrorScope::Handler, this); }
    ~GdalErrorScope() { CPLPopErrorHandler(); }
    const std::string& Text() const { return text_; }

private:
    static void CPL_STDCALL Handler(CPLErr level, CPLErrorNum, const char* msg) {
        auto* self = static_cast<GdalErrorScope*>(CPLGetErrorHandlerUserData());
        if (self && level >= CE_Failure && msg && self->text_.empty()) self->text_ = msg;
    }
    std::string text_;
};

struct DatasetCloser {
    void operator()(void* ds) const {
        if (ds) GDALClose(ds);
    }
};
struct FeatureCloser {
    void operator()(void* f) const {
        if (f) OGR_F_Destroy(f);
    }
};

int FieldInt(OGRFeatureH f, const char* name, int fallback = 0) {
    int i = OGR_F_GetFieldIndex(f, name);
    if (i < 0 || !OGR_F_IsFieldSetAndNotNull(f, i)) return fallback;
    return OGR_F_GetFieldAsInteger(f, i);
}

std::string FieldText(OGRFeatureH f, const char* name) {
    int i = OGR_F_GetFieldIndex(f, name);
    if (i < 0 || !OGR_F_IsFieldSetAndNotNull(f, i)) return {};
    return OGR_F_GetFieldAsString(f, i);
}

GeoPoint ToGeo(double lon, double lat) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

void Extend(GeoRect* r, bool* first, const GeoPoint& p) {
    if (*first) {
        *r = GeoRect{p.lon, p.lat, p.lon, p.lat};
        *first = false;
        return;
    }
    r->west = std::min(r->west, p.lon);
    r->east = std::max(r->east, p.lon);
    r->south = std::min(r->south, p.lat);
    r->north = std::max(r->north, p.lat);
}

void AddRing(OGRGeometryH ring, Feature* f, bool outer) {
    int n = OGR_G_GetPointCount(ring);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) f->points.push_back(ToGeo(OGR_G_GetX(ring, i), OGR_G_GetY(ring, i)));
    f->partSizes.push_back(static_cast<uint32_t>(n));
    f->ringFlags.push_back(outer ? 1 : 0);
}

void AddPolygon(OGRGeometryH poly, Feature* f) {
    int rings = OGR_G_GetGeometryCount(poly);
    for (int r = 0; r < rings; ++r) AddRing(OGR_G_GetGeometryRef(poly, r), f, r == 0);
}

void AddLine(OGRGeometryH line, Feature* f) {
    int n = OGR_G_GetPointCount(line);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) f->points.push_back(ToGeo(OGR_G_GetX(line, i), OGR_G_GetY(line, i)));
    f->partSizes.push_back(static_cast<uint32_t>(n));
}

void ReadGeometry(OGRGeometryH g, Feature* f) {
    if (!g) return;
    OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(g));
    switch (type) {
        case wkbPoint:
            f->kind = f->classCode == objclass::SOUNDG ? GeometryKind::Sounding : GeometryKind::Point;
            if (f->kind == GeometryKind::Sounding)
                f->soundings.push_back({ToGeo(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0)), OGR_G_GetZ(g, 0)});
            else
                f->points.push_back(ToGeo(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0)));
            break;
        case wkbMultiPoint: {
            int n = OGR_G_GetGeometryCount(g);
            f->kind = f->classCode == objclass::SOUNDG || OGR_G_Is3D(g) ? GeometryKind::Sounding : GeometryKind::Point;
            for (int i = 0; i < n; ++i) {
                OGRGeometryH p = OGR_G_GetGeometryRef(g, i);
                GeoPoint pos = ToGeo(OGR_G_GetX(p, 0), OGR_G_GetY(p, 0));
                if (f->kind == GeometryKind::Sounding)
                    f->soundings.push_back({pos, OGR_G_GetZ(p, 0)});
                else
                    f->points.push_back(pos);
            }
            if (f->kind == GeometryKind::Point && f->points.size() > 1) {
                // A point group that is not a sounding: keep it as one part per point.
                f->kind = GeometryKind::Sounding;
                for (const GeoPoint& p : f->points) f->soundings.push_back({p, 0.0});
                f->points.clear();
            }
            break;
        }
        case wkbLineString:
            f->kind = GeometryKind::Line;
            AddLine(g, f);
            break;
        case wkbMultiLineString:
            f->kind = GeometryKind::Line;
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) AddLine(OGR_G_GetGeometryRef(g, i), f);
            break;
        case wkbPolygon:
            f->kind = GeometryKind::Area;
            AddPolygon(g, f);
            break;
        case wkbMultiPolygon:
            f->kind = GeometryKind::Area;
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) AddPolygon(OGR_G_GetGeometryRef(g, i), f);
            break;
        default: break;
    }
    bool first = true;
    for (const GeoPoint& p : f->points) Extend(&f->bounds, &first, p);
    for (const SoundingPoint& s : f->soundings) Extend(&f->bounds, &first, s.position);
    if ((f->kind == GeometryKind::Line || f->kind == GeometryKind::Area) && f->points.empty())
        f->kind = GeometryKind::None;
}

bool ParseAttribute(const S57AttributeEntry& e, const std::string& text, AttributeValue* v) {
    v->text = text;
    switch (e.type) {
        case 'E':
        case 'I': {
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            if (end == text.c_str()) return false;
            v->kind = AttributeValue::Kind::Integer;
            v->integer = static_cast<int32_t>(n);
            return true;
        }
        case 'F': {
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            if (end == text.c_str()) return false;
            v->kind = AttributeValue::Kind::Real;
            v->real = d;
            return true;
        }
        case 'L': {
            v->kind = AttributeValue::Kind::List;
            // GDAL gives lists as "(n:a,b,c)" or "a,b,c".
            std::string s = text;
            size_t colon = s.find(':');
            if (!s.empty() && s.front() == '(' && colon != std::string::npos) s = s.substr(colon + 1);
            if (!s.empty() && s.back() == ')') s.pop_back();
            std::string clean;
            const char* p = s.c_str();
            while (*p) {
                char* end = nullptr;
                long n = std::strtol(p, &end, 10);
                if (end == p) {
                    ++p;
                    continue;
                }
                v->list.push_back(static_cast<int32_t>(n));
                if (!clean.empty()) clean += ',';
                clean += std::to_string(n);
                p = end;
            }
            v->text = clean;
            return !v->list.empty();
        }
        default: v->kind = AttributeValue::Kind::Text; return !text.empty();
    }
}

GUID ObjectGuid(int agen, int fidn, int fids, const std::string& cellName) {
    uint8_t b[16] = {};
    b[0] = static_cast<uint8_t>(agen);
    b[1] = static_cast<uint8_t>(agen >> 8);
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(fidn) >> (8 * i));
    b[6] = static_cast<uint8_t>(fids);
    b[7] = static_cast<uint8_t>(fids >> 8);
    for (size_t i = 0; i < 8; ++i) b[8 + i] = i < cellName.size() ? static_cast<uint8_t>(cellName[i]) : ' ';
    return GuidFromBytes(b);
}

// Tide and tidal stream objects carry the kernel's own station classes, so
// that the tides side finds them whatever S-57 class the producer chose.
uint16_t KernelStationClass(int objl) {
    switch (objl) {
        case 140:  // T_HMON tide, harmonic prediction
        case 141:  // T_NHMN tide, non-harmonic prediction
        case 142:  // T_TIMS tide, time series
            return 53362;
        case 136:  // TS_PRH stream, harmonic prediction
            return 53360;
        case 137:  // TS_PNH stream, non-harmonic prediction
            return 53361;
        case 138:  // TS_PAD stream panel data
        case 139:  // TS_TIS stream time series
            return 53363;
        default: return 0;
    }
}

// The station's time zone (local = UTC - zone), from its longitude when the
// cell gives none: the nautical zone of the meridian.
void AddStationTimeZone(Feature* f) {
    constexpr uint16_t kTimeZone = 54017;
    if (f->Find(kTimeZone) || f->points.empty()) return;
    FeatureAttribute a;
    a.code = kTimeZone;
    a.value.kind = AttributeValue::Kind::Real;
    a.value.real = -std::round(nrm2deg(f->points[0].lon) / 15.0);
    if (a.value.real == 0.0) a.value.real = 0.0;  // no negative zero in texts
    char text[16];
    std::snprintf(text, sizeof text, "%g", a.value.real);
    a.value.text = text;
    f->attributes.push_back(std::move(a));
}

}  // namespace

HRESULT ReadS57Cell(const std::string& baseCellPath, CellData* out, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    HRESULT hr = CheckIso8211File(baseCellPath, error);
    if (FAILED(hr)) return hr;
    DsidValues base;
    hr = ReadDsid(baseCellPath, &base, error);
    if (FAILED(hr)) return hr;
    // Updates must follow the base cell's edition in unbroken sequence.
    DsidValues last = base;
    std::vector<std::string> updates = FindUpdateFiles(baseCellPath);
    for (size_t i = 0; i < updates.size(); ++i) {
        hr = CheckIso8211File(updates[i], error);
        if (FAILED(hr)) return hr;
        DsidValues u;
        hr = ReadDsid(updates[i], &u, error);
        if (FAILED(hr)) return hr;
        int expected = std::max(base.update, 0) + static_cast<int>(i) + 1;
        if (u.edition != base.edition || u.update != expected) {
            *error = updates[i] + ": update " + std::to_string(expected) + " of edition " +
                     std::to_string(base.edition) + " expected, the file holds update " + std::to_string(u.update) +
                     " of edition " + std::to_string(u.edition) + " (out of sequence)";
            return KERNEL_E_BADCELL;
        }
        last = u;
    }

    RegisterGdalOnce();
    GdalErrorScope errors;
    const char* drivers[] = {"S57", nullptr};
    const char* options[] = {"UPDATES=APPLY",
                             "RETURN_PRIMITIVES=OFF",
                             "RETURN_LINKAGES=OFF",
                             "SPLIT_MULTIPOINT=OFF",
                             "ADD_SOUNDG_DEPTH=OFF",
                             "LNAM_REFS=ON",
                             "PRESERVE_EMPTY_NUMBERS=OFF",
                             "RECODE_BY_DSSI=ON",
                             nullptr};
    std::unique_ptr<void, DatasetCloser> ds(
        GDALOpenEx(baseCellPath.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
    if (!ds) {
        *error = baseCellPath + ": not readable as an S-57 cell" + (errors.Text().empty() ? "" : ": " + errors.Text());
        return KERNEL_E_BADCELL;
    }

    const S57Catalogue& catalogue = S57Catalogue::Instance();
    CellData cell;
    cell.info.cellName = fs::path(baseCellPath).stem().string();
    cell.info.id = DataSetIdFromCellName(cell.info.cellName);
    bool haveDsid = false;
    bool firstCover = true, firstAll = true;
    GeoRect allBounds;

    int layers = GDALDatasetGetLayerCount(ds.get());
    for (int li = 0; li < layers; ++li) {
        OGRLayerH layer = GDALDatasetGetLayer(ds.get(), li);
        std::string layerName = OGR_L_GetName(layer);
        OGR_L_ResetReading(layer);
        if (layerName == "DSID") {
            std::unique_ptr<void, FeatureCloser> f(OGR_L_GetNextFeature(layer));
            if (!f) continue;
            haveDsid = true;
            cell.info.edition = static_cast<uint16_t>(std::atoi(FieldText(f.get(), "DSID_EDTN").c_str()));
            cell.info.update = static_cast<uint16_t>(std::atoi(FieldText(f.get(), "DSID_UPDN").c_str()));
            cell.info.issueDate = YmdOf(FieldText(f.get(), "DSID_ISDT"));
            int32_t uadt = YmdOf(FieldText(f.get(), "DSID_UADT"));
            cell.info.updateDate = uadt ? uadt : cell.info.issueDate;
            cell.info.usageBand = FieldInt(f.get(), "DSID_INTU");
            cell.info.compilationScale = static_cast<uint32_t>(std::max(0, FieldInt(f.get(), "DSPM_CSCL")));
            cell.info.producer = FieldInt(f.get(), "DSID_AGEN");
            continue;
        }
        const S57ClassEntry* cls = catalogue.ClassByAcronym(layerName);
        for (;;) {
            std::unique_ptr<void, FeatureCloser> f(OGR_L_GetNextFeature(layer));
            if (!f) break;
            Feature feature;
            int objl = FieldInt(f.get(), "OBJL", cls ? cls->code : 0);
            if (objl <= 0 || objl > 65535) continue;
            feature.classCode = static_cast<uint16_t>(objl);
            const S57ClassEntry* own = catalogue.ClassByCode(objl);
            feature.acronym = own ? own->acronym : layerName;
            feature.guid = ObjectGuid(FieldInt(f.get(), "AGEN"), FieldInt(f.get(), "FIDN"), FieldInt(f.get(), "FIDS"),
                                      cell.info.cellName);
            ReadGeometry(OGR_F_GetGeometryRef(f.get()), &feature);

            OGRFeatureDefnH defn = OGR_F_GetDefnRef(f.get());
            int fields = OGR_FD_GetFieldCount(defn);
            for (int fi = 0; fi < fields; ++fi) {
                if (!OGR_F_IsFieldSetAndNotNull(f.get(), fi)) continue;
                const char* name = OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, fi));
                const S57AttributeEntry* e = catalogue.AttributeByAcronym(name);
                if (!e) continue;
                FeatureAttribute a;
                a.code = static_cast<uint16_t>(e->code);
                if (ParseAttribute(*e, OGR_F_GetFieldAsString(f.get(), fi), &a.value))
                    feature.attributes.push_back(std::move(a));
            }
            if (uint16_t station = KernelStationClass(objl)) {
                feature.classCode = station;
                AddStationTimeZone(&feature);
            }
            std::sort(feature.attributes.begin(), feature.attributes.end(),
                      [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
            double scamin = 0;
            if (feature.Number(attr::SCAMIN, &scamin) && scamin > 0 && scamin < 2147483647.0)
                feature.scamin = static_cast<int32_t>(scamin);

            if (feature.kind != GeometryKind::None) {
                Extend(&allBounds, &firstAll, GeoPoint{feature.bounds.west, feature.bounds.south});
                Extend(&allBounds, &firstAll, GeoPoint{feature.bounds.east, feature.bounds.north});
            }
            double catcov = 0;
            if (feature.classCode == objclass::M_COVR && feature.kind == GeometryKind::Area &&
                feature.Number(attr::CATCOV, &catcov) && catcov == 1) {
                size_t at = 0;
                for (size_t r = 0; r < feature.partSizes.size(); ++r) {
                    if (feature.ringFlags[r] & 1)
                        cell.coverage.emplace_back(
                            feature.points.begin() + static_cast<long>(at),
                            feature.points.begin() + static_cast<long>(at + feature.partSizes[r]));
                    at += feature.partSizes[r];
                }
                Extend(&cell.info.cover, &firstCover, GeoPoint{feature.bounds.west, feature.bounds.south});
                Extend(&cell.info.cover, &firstCover, GeoPoint{feature.bounds.east, feature.bounds.north});
            }
            cell.features.push_back(std::move(feature));
        }
    }
    if (!haveDsid) {
        *error = baseCellPath + ": no dataset identification record";
        return KERNEL_E_BADCELL;
    }
    // A failure while reading (an update that could not be applied, a broken
    // record) would leave a chart that differs from the producer's.
    if (!errors.Text().empty()) {
        *error = baseCellPath + ": " + errors.Text();
        return KERNEL_E_BADCELL;
    }
    // GDAL reports the identification of the last update applied; the base
    // cell's issue date is its own.
    if (base.issueDate) cell.info.issueDate = base.issueDate;
    if (!updates.empty()) {
        cell.info.update = static_cast<uint16_t>(last.update);
        if (last.issueDate) cell.info.updateDate = last.issueDate;
    }
    if (firstCover) cell.info.cover = firstAll ? GeoRect{} : allBounds;
    cell.info.objectCount = static_cast<uint32_t>(cell.features.size());
    *out = std::move(cell);
    return S_OK;
}

}  // namespace chartkernel
