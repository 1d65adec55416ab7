#include "platform/chartkernel/s57_cell_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/chartkernel/geometry_tests.h"
#include "platform/chartkernel/gdal_library.h"
#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/s57_records.h"
#include "platform/iso8211/ddf_module.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel {

namespace fs = std::filesystem;

std::vector<std::string> FindUpdateFiles(const std::string& baseCellPath) {
    const fs::path base(baseCellPath);
    const std::string stem = base.stem().string();
    const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
    std::vector<std::pair<int, std::string>> numbered;
    // Listed through the folder's own handle: the names tell the updates,
    // and only those are asked whether they are files.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name.size() != stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.')
            continue;
        const char* ext = e->d_name + stem.size();
        if (!std::isdigit(static_cast<unsigned char>(ext[1])) || !std::isdigit(static_cast<unsigned char>(ext[2])) ||
            !std::isdigit(static_cast<unsigned char>(ext[3])))
            continue;
        const int n = (ext[1] - '0') * 100 + (ext[2] - '0') * 10 + (ext[3] - '0');
        if (n == 0) continue;
        fs::path p = folder / e->d_name;
        struct stat st {};
        const bool file = e->d_type == DT_REG ||
                          ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && ::stat(p.c_str(), &st) == 0 &&
                           S_ISREG(st.st_mode));
        if (file) numbered.emplace_back(n, std::move(p).string());
    }
    ::closedir(dir);
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> out;
    out.reserve(numbered.size());
    for (auto& [n, path] : numbered) out.push_back(std::move(path));
    return out;
}

bool LargeCell(const std::string& baseCellPath) {
    std::error_code ec;
    const auto size = fs::file_size(baseCellPath, ec);
    return !ec && LargeCell(size);
}

bool LargeCell(uintmax_t baseCellBytes) { return baseCellBytes >= 256 * 1024; }

namespace {

// Collects GDAL's error texts of this thread while it lives.
class GdalErrorScope {
public:
    GdalErrorScope() { gdal::CPLPushErrorHandlerEx(&GdalErrorScope::Handler, this); }
    ~GdalErrorScope() { gdal::CPLPopErrorHandler(); }
    const std::string& Text() const { return text_; }

private:
    static void CPL_STDCALL Handler(CPLErr level, CPLErrorNum, const char* msg) {
        auto* self = static_cast<GdalErrorScope*>(gdal::CPLGetErrorHandlerUserData());
        if (self && level >= CE_Failure && msg && self->text_.empty()) self->text_ = msg;
    }
    std::string text_;
};

struct DatasetCloser {
    void operator()(void* ds) const {
        if (ds) gdal::GDALClose(ds);
    }
};
struct FeatureCloser {
    void operator()(void* f) const {
        if (f) gdal::OGR_F_Destroy(f);
    }
};

int FieldInt(OGRFeatureH f, const char* name, int fallback = 0) {
    int i = gdal::OGR_F_GetFieldIndex(f, name);
    if (i < 0 || !gdal::OGR_F_IsFieldSetAndNotNull(f, i)) return fallback;
    return gdal::OGR_F_GetFieldAsInteger(f, i);
}

std::string FieldText(OGRFeatureH f, const char* name) {
    int i = gdal::OGR_F_GetFieldIndex(f, name);
    if (i < 0 || !gdal::OGR_F_IsFieldSetAndNotNull(f, i)) return {};
    return gdal::OGR_F_GetFieldAsString(f, i);
}

GeoPoint ToGeo(double lon, double lat) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

// Appends the points of a line or ring; their count.
int AddPoints(OGRGeometryH g, Feature* f) {
    const int n = gdal::OGR_G_GetPointCount(g);
    if (n <= 0) return 0;
    thread_local std::vector<double> xs, ys;
    xs.resize(static_cast<size_t>(n));
    ys.resize(static_cast<size_t>(n));
    gdal::OGR_G_GetPoints(g, xs.data(), sizeof(double), ys.data(), sizeof(double), nullptr, 0);
    f->points.reserve(f->points.size() + static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) f->points.push_back(ToGeo(xs[i], ys[i]));
    return n;
}

void AddRing(OGRGeometryH ring, Feature* f, bool outer) {
    const int n = AddPoints(ring, f);
    if (n <= 0) return;
    f->partSizes.push_back(static_cast<uint32_t>(n));
    f->ringFlags.push_back(outer ? 1 : 0);
}

void AddPolygon(OGRGeometryH poly, Feature* f) {
    int rings = gdal::OGR_G_GetGeometryCount(poly);
    for (int r = 0; r < rings; ++r) AddRing(gdal::OGR_G_GetGeometryRef(poly, r), f, r == 0);
}

void AddLine(OGRGeometryH line, Feature* f) {
    const int n = AddPoints(line, f);
    if (n > 0) f->partSizes.push_back(static_cast<uint32_t>(n));
}

void ReadGeometry(OGRGeometryH g, Feature* f) {
    if (!g) return;
    OGRwkbGeometryType type = gdal::OGR_GT_Flatten(gdal::OGR_G_GetGeometryType(g));
    switch (type) {
        case wkbPoint:
            f->kind = f->classCode == objclass::SOUNDG ? GeometryKind::Sounding : GeometryKind::Point;
            if (f->kind == GeometryKind::Sounding)
                f->soundings.push_back({ToGeo(gdal::OGR_G_GetX(g, 0), gdal::OGR_G_GetY(g, 0)), gdal::OGR_G_GetZ(g, 0)});
            else
                f->points.push_back(ToGeo(gdal::OGR_G_GetX(g, 0), gdal::OGR_G_GetY(g, 0)));
            break;
        case wkbMultiPoint: {
            int n = gdal::OGR_G_GetGeometryCount(g);
            f->kind =
                f->classCode == objclass::SOUNDG || gdal::OGR_G_Is3D(g) ? GeometryKind::Sounding : GeometryKind::Point;
            for (int i = 0; i < n; ++i) {
                OGRGeometryH p = gdal::OGR_G_GetGeometryRef(g, i);
                GeoPoint pos = ToGeo(gdal::OGR_G_GetX(p, 0), gdal::OGR_G_GetY(p, 0));
                if (f->kind == GeometryKind::Sounding)
                    f->soundings.push_back({pos, gdal::OGR_G_GetZ(p, 0)});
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
            for (int i = 0; i < gdal::OGR_G_GetGeometryCount(g); ++i) AddLine(gdal::OGR_G_GetGeometryRef(g, i), f);
            break;
        case wkbPolygon:
            f->kind = GeometryKind::Area;
            AddPolygon(g, f);
            break;
        case wkbMultiPolygon:
            f->kind = GeometryKind::Area;
            for (int i = 0; i < gdal::OGR_G_GetGeometryCount(g); ++i) AddPolygon(gdal::OGR_G_GetGeometryRef(g, i), f);
            break;
        default: break;
    }
    ComputeBounds(f);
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

// The objects a feature is the master of: its references whose relation
// indicator is 2 (slave). A reference names its object as AGEN, FIDN and
// FIDS in 16 hexadecimal digits; one that does not read so is left out.
void ReadSlaves(char** refs, OGRFeatureH feature, int rindField, const std::string& cellName, std::vector<GUID>* out) {
    int count = 0;
    const int* rind = gdal::OGR_F_GetFieldAsIntegerList(feature, rindField, &count);
    for (int i = 0; refs && refs[i] && i < count; ++i) {
        if (rind[i] != 2) continue;
        const std::string_view lnam(refs[i]);
        if (lnam.size() != 16) continue;
        uint32_t agen = 0, fidn = 0, fids = 0;
        auto hex = [&](size_t at, size_t n, uint32_t* v) {
            return std::from_chars(lnam.data() + at, lnam.data() + at + n, *v, 16).ptr == lnam.data() + at + n;
        };
        if (!hex(0, 4, &agen) || !hex(4, 8, &fidn) || !hex(12, 4, &fids)) continue;
        out->push_back(S57ObjectGuid(static_cast<int>(agen), static_cast<int>(fidn), static_cast<int>(fids), cellName));
    }
}

}  // namespace

// The S-57 driver alone: the import opens cells through no other, and
// registering GDAL's two hundred drivers costs each process tens of ms.
bool PrepareGdalRead(std::string* why) {
    if (!gdal::Available(why)) return false;
    static std::once_flag once;
    std::call_once(once, [] {
        PrepareGdalS57Tables();
        gdal::RegisterOGRS57();
    });
    return true;
}

HRESULT ReadThroughGdal(const std::string& baseCellPath, CellData* out, std::string* error) {
    return ReadThroughGdal(baseCellPath, out, error, nullptr);
}

HRESULT ReadThroughGdal(const std::string& baseCellPath, CellData* out, std::string* error,
                        const AppendedRecords* appended) {
    if (appended && !appended->into) appended = nullptr;
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    if (!PrepareGdalRead(error)) return E_FAIL;
    GdalErrorScope errors;
    const char* drivers[] = {"S57", nullptr};
    // Primitives are off by default: naming the option at all, even "OFF",
    // makes GDAL add their four layers, each looked up in vain through the
    // whole class table on every open.
    const char* options[] = {"UPDATES=APPLY",
                             "RETURN_LINKAGES=OFF",
                             "SPLIT_MULTIPOINT=OFF",
                             "ADD_SOUNDG_DEPTH=OFF",
                             "LNAM_REFS=ON",  // the slaves of an object are its parts
                             "PRESERVE_EMPTY_NUMBERS=OFF",
                             "RECODE_BY_DSSI=ON",
                             nullptr};
    std::unique_ptr<void, DatasetCloser> ds(
        gdal::GDALOpenEx(baseCellPath.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
    if (!ds) {
        *error = baseCellPath + ": not readable as an S-57 cell" + (errors.Text().empty() ? "" : ": " + errors.Text());
        return KERNEL_E_BADCELL;
    }

    const S57Catalogue& catalogue = S57Catalogue::Instance();
    CellData cell;
    cell.info.cellName = fs::path(baseCellPath).stem().string();
    cell.info.id = DataSetIdFromCellName(cell.info.cellName);
    bool haveDsid = false;
    std::vector<GeoRect> coverParts, allParts;

    int layers = gdal::GDALDatasetGetLayerCount(ds.get());
    for (int li = 0; li < layers; ++li) {
        OGRLayerH layer = gdal::GDALDatasetGetLayer(ds.get(), li);
        std::string layerName = gdal::OGR_L_GetName(layer);
        gdal::OGR_L_ResetReading(layer);
        if (layerName == "DSID") {
            std::unique_ptr<void, FeatureCloser> f(gdal::OGR_L_GetNextFeature(layer));
            if (!f) continue;
            haveDsid = true;
            cell.info.edition = static_cast<uint16_t>(std::atoi(FieldText(f.get(), "DSID_EDTN").c_str()));
            cell.info.update = static_cast<uint16_t>(std::atoi(FieldText(f.get(), "DSID_UPDN").c_str()));
            cell.info.issueDate = YmdFromText(FieldText(f.get(), "DSID_ISDT"));
            int32_t uadt = YmdFromText(FieldText(f.get(), "DSID_UADT"));
            cell.info.updateDate = uadt ? uadt : cell.info.issueDate;
            cell.info.usageBand = FieldInt(f.get(), "DSID_INTU");
            cell.info.compilationScale = static_cast<uint32_t>(std::max(0, FieldInt(f.get(), "DSPM_CSCL")));
            cell.info.producer = FieldInt(f.get(), "DSID_AGEN");
            continue;
        }
        const S57ClassEntry* cls = catalogue.ClassByAcronym(layerName);
        // The layer's fields, looked up once: the catalogue's attribute of
        // each, and where the identification fields are.
        OGRFeatureDefnH defn = gdal::OGR_L_GetLayerDefn(layer);
        const int fields = gdal::OGR_FD_GetFieldCount(defn);
        std::vector<const S57AttributeEntry*> attributeOf(static_cast<size_t>(std::max(fields, 0)));
        for (int fi = 0; fi < fields; ++fi)
            attributeOf[static_cast<size_t>(fi)] =
                catalogue.AttributeByAcronym(gdal::OGR_Fld_GetNameRef(gdal::OGR_FD_GetFieldDefn(defn, fi)));
        const int objlField = gdal::OGR_FD_GetFieldIndex(defn, "OBJL"),
                  agenField = gdal::OGR_FD_GetFieldIndex(defn, "AGEN"),
                  fidnField = gdal::OGR_FD_GetFieldIndex(defn, "FIDN"),
                  fidsField = gdal::OGR_FD_GetFieldIndex(defn, "FIDS");
        const int refsField = gdal::OGR_FD_GetFieldIndex(defn, "LNAM_REFS"),
                  rindField = gdal::OGR_FD_GetFieldIndex(defn, "FFPT_RIND");
        const int rcidField = appended ? gdal::OGR_FD_GetFieldIndex(defn, "RCID") : -1;
        if (appended && rcidField < 0) {
            *error = baseCellPath + ": layer " + layerName + " has no record ids";
            return KERNEL_E_BADCELL;
        }
        for (;;) {
            std::unique_ptr<void, FeatureCloser> f(gdal::OGR_L_GetNextFeature(layer));
            if (!f) break;
            auto number = [&](int field, int fallback) {
                return field >= 0 && gdal::OGR_F_IsFieldSetAndNotNull(f.get(), field)
                           ? gdal::OGR_F_GetFieldAsInteger(f.get(), field)
                           : fallback;
            };
            Feature feature;
            int objl = number(objlField, cls ? cls->code : 0);
            if (objl <= 0 || objl > 65535) continue;
            feature.classCode = static_cast<uint16_t>(objl);
            const S57ClassEntry* own = catalogue.ClassByCode(objl);
            feature.acronym = own ? own->acronym : layerName;
            feature.guid =
                S57ObjectGuid(number(agenField, 0), number(fidnField, 0), number(fidsField, 0), cell.info.cellName);
            ReadGeometry(gdal::OGR_F_GetGeometryRef(f.get()), &feature);
            if (refsField >= 0 && rindField >= 0 && gdal::OGR_F_IsFieldSetAndNotNull(f.get(), refsField) &&
                gdal::OGR_F_IsFieldSetAndNotNull(f.get(), rindField))
                ReadSlaves(gdal::OGR_F_GetFieldAsStringList(f.get(), refsField), f.get(), rindField, cell.info.cellName,
                           &feature.parts);

            for (int fi = 0; fi < fields; ++fi) {
                const S57AttributeEntry* e = attributeOf[static_cast<size_t>(fi)];
                if (!e || !gdal::OGR_F_IsFieldSetAndNotNull(f.get(), fi)) continue;
                FeatureAttribute a;
                a.code = static_cast<uint16_t>(e->code);
                if (ParseAttribute(*e, gdal::OGR_F_GetFieldAsString(f.get(), fi), &a.value))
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

            if (rcidField >= 0 && gdal::OGR_F_IsFieldSetAndNotNull(f.get(), rcidField) &&
                static_cast<uint32_t>(gdal::OGR_F_GetFieldAsInteger(f.get(), rcidField)) >= appended->from) {
                appended->into->features.push_back(std::move(feature));
                continue;
            }
            if (feature.kind != GeometryKind::None) allParts.push_back(feature.bounds);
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
                coverParts.push_back(feature.bounds);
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
    cell.info.cover = RectsUnion(coverParts.empty() ? allParts : coverParts);
    cell.info.objectCount = static_cast<uint32_t>(cell.features.size());
    *out = std::move(cell);
    return S_OK;
}

}  // namespace chartkernel
