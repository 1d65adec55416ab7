// What charts lie under a point: the most detailed cell of each database,
// the usage bands with their compilation scales, overscale state, ENC
// coverage and the compilation scale that sets the view's scale. Every
// query walks the view's databases in draw order and reads dataset headers;
// none changes chart data.

#include <exception>
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "chart/dangers/zone_danger_objects.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/polygon_tests.h"
#include "chart/view/map_view.h"
#include "platform/geodesy/geodesy.h"

namespace chart::view {

using namespace chartkernel;

namespace {

constexpr uint32_t kCellsUpToScale = 100000000u;
constexpr uint32_t kCellsAllScales = 0xFFFFFFFFu;
constexpr int32_t kDatasetTypeBase = 0;
constexpr int32_t kDatasetTypeExtra = 189;

struct CellHeader {
    uint32_t scale = 0;
    int32_t band = 0;
    int32_t marker = 0;
    int32_t producer = 0;
    int32_t type = 0;
    bool Enc() const { return IsEncDatasetHeader(marker, producer); }
};

bool ReadCellHeader(IGeoDatabase* database, const GUID& id, CellHeader* out) {
    if (!database) return false;
    std::vector<uint8_t> block;
    if (FAILED(database->GetDataSetHeader(id, &block))) return false;
    chart::manager::DatasetHeaderValues v;
    if (!chart::manager::ReadDatasetHeader(block, &v)) return false;
    out->scale = static_cast<uint32_t>(v.scale);
    out->band = v.level;
    out->marker = v.status;
    out->producer = v.producer;
    out->type = v.secondStatus;
    return true;
}

ComPtr<IGeoDatabase> CellsDatabaseOf(const TMapViewDatabase& record) {
    ComPtr<IGeoDatabase> database;
    IUnknown* source = record.database ? record.database.Get() : record.databaseInfo.Get();
    if (source) source->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(database.Put()));
    return database;
}

// Dataset ids of the database whose cover meets the point between the scales.
bool CellIdsAt(IGeoDatabase* database, const GeoPoint& point, uint32_t maxScale, std::vector<GUID>* out) {
    out->clear();
    if (!database) return false;
    ComPtr<IGeoDataSetIterator> it;
    if (FAILED(database->GetDataSetIterator(it.Put())) || !it) return false;
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, GeoRect{point.lon, point.lat, point.lon, point.lat});
    const HRESULT hr = it->SetCover(&cover, 0, maxScale);
    GeoCover__clear(&cover);
    if (FAILED(hr)) return false;
    it->Reset();
    for (;;) {
        GUID id;
        uint32_t fetched = 0;
        if (it->NextIds(1, &id, &fetched) != S_OK || fetched != 1) break;
        out->push_back(id);
    }
    return true;
}

// A view database's cells at the point and where their coverage is asked.
struct ViewCellsAt {
    ComPtr<IGeoDatabase> database;
    std::vector<GUID> ids;
    IUnknown* coverage = nullptr;  // the record's cell information, else the database
};

bool FindViewCellsAt(const TMapViewDatabase& record, const GeoPoint& point, uint32_t maxScale, ViewCellsAt* out) {
    out->database = CellsDatabaseOf(record);
    if (!CellIdsAt(out->database.Get(), point, maxScale, &out->ids)) return false;
    out->coverage = record.databaseInfo ? record.databaseInfo.Get() : out->database.Get();
    return true;
}

// The dataset with the smallest compilation scale at the point (a later one
// wins a tie); false when there is none.
bool SmallestScaleCellAt(IGeoDatabase* database, const GeoPoint& point, GUID* out) {
    std::vector<GUID> ids;
    if (!CellIdsAt(database, point, kCellsUpToScale, &ids)) return false;
    bool found = false;
    uint32_t best = 0;
    for (const GUID& id : ids) {
        CellHeader h;
        if (!ReadCellHeader(database, id, &h)) continue;
        if (!found || h.scale <= best) {
            best = h.scale;
            *out = id;
            found = true;
        }
    }
    return found;
}

std::string CellNameOf(const GUID& id) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&id);
    std::string name(reinterpret_cast<const char*>(bytes), 8);
    return name;
}

// A display list's extra value, where the kernel offers one.
class IDisplayListAuxValue : public IUnknown {
public:
    static constexpr GUID kIID{0xF7C18CDD, 0xFDB8, 0x460A, {0xAA, 0x00, 0x0E, 0x90, 0xD3, 0xAC, 0x06, 0xFD}};
    virtual int32_t GetValue() = 0;  // 3

protected:
    ~IDisplayListAuxValue() = default;
};

}  // namespace

GeoPoint MapView::PointOrCentre(const GeoPoint* point) const { return point ? *point : Centre(); }

bool MapView::IsPointInDatasetCoverage(const GeoPoint& point, const GUID& dataset, IUnknown* companion) {
    if (!companion) return false;
    try {
        ComPtr<IGeoDatabaseCells> cells;
        if (FAILED(companion->QueryInterface(IGeoDatabaseCells::kIID, reinterpret_cast<void**>(cells.Put()))) || !cells)
            return false;
        Variant type;
        if (FAILED(cells->GetCellProperty(dataset, 258, &type))) return false;
        int32_t t = -1;
        if (!type.ToInt32(&t) || (t != kDatasetTypeBase && t != kDatasetTypeExtra)) return false;
        Variant coverage;
        if (FAILED(cells->GetCellProperty(dataset, 13, &coverage))) return false;
        const std::vector<uint32_t> raw = coverage.UInt32Elements();
        const size_t n = raw.size();
        // Vertices are tested relative to the point (longitudes wrap), so a
        // ring across the 180th meridian is tested as drawn.
        std::vector<int32_t> ring;
        size_t at = 2;
        if (n < 2) return false;
        const uint32_t polygons = raw[1];
        auto readRing = [&](int32_t* inside) {
            if (at >= n) return false;
            const uint32_t count = raw[at++];
            if (count > (n - at) / 2) return false;
            ring.assign(static_cast<size_t>(count) * 2, 0);
            for (uint32_t k = 0; k < count; ++k) {
                ring[2 * k] = static_cast<int32_t>(raw[at + 2 * k] - static_cast<uint32_t>(point.lon));
                ring[2 * k + 1] = static_cast<int32_t>(raw[at + 2 * k + 1] - static_cast<uint32_t>(point.lat));
            }
            at += static_cast<size_t>(count) * 2;
            if (count >= 3 && chart::manager::IsPointInPolygon(0, 0, ring.data(), static_cast<int32_t>(count))) ++*inside;
            return true;
        };
        for (uint32_t p = 0; p < polygons && at < n; ++p) {
            const uint32_t holes = raw[at++];
            int32_t inside = 0;
            if (!readRing(&inside)) return false;
            for (uint32_t h = 0; h < holes; ++h)
                if (!readRing(&inside)) return false;
            if (inside % 2 == 1) return true;
        }
    } catch (const std::exception&) {}
    return false;
}

bool MapView::GetCellsAt(const GeoPoint& point, std::vector<std::string>* databases, std::vector<std::string>* cells,
                         bool skipS63, bool skipS57, bool skipUnbracketed) {
    if (!databases || !cells) return false;
    ordan::util::cLock lock(queryLock_.get());
    try {
        for (const TMapViewDatabase& record : databases_) {
            const std::string& name = record.name;
            if (skipS63 && name.size() >= 4 && name.compare(0, 4, "(S63") == 0) continue;
            if (skipS57 && name.size() >= 4 && name.compare(0, 4, "(S57") == 0) continue;
            if (skipUnbracketed && !name.empty() && name[0] != '(') continue;
            GUID best;
            if (!SmallestScaleCellAt(CellsDatabaseOf(record).Get(), point, &best)) continue;
            databases->push_back(name);
            cells->push_back(CellNameOf(best));
        }
    } catch (const std::exception&) {}
    return !cells->empty();
}

uint32_t MapView::GetScaleOfNamedCellAt(const GeoPoint& point, const std::vector<std::string>& names,
                                        const std::function<bool(const std::string&)>& databaseKind) {
    if (names.empty() || !IsReady()) return 0;
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    std::vector<std::string> wanted;
    for (const std::string& n : names)
        if (!n.empty()) wanted.push_back(upper(n));
    uint32_t scale = 0;
    ordan::util::cLock lock(queryLock_.get());
    for (const TMapViewDatabase& record : databases_) {
        if (databaseKind && !databaseKind(record.name)) continue;
        const ComPtr<IGeoDatabase> database = CellsDatabaseOf(record);
        std::vector<GUID> ids;
        if (!CellIdsAt(database.Get(), point, kCellsAllScales, &ids)) continue;
        for (const GUID& id : ids) {
            const std::string cell = upper(CellNameOf(id));
            const bool named = std::any_of(wanted.begin(), wanted.end(),
                                           [&](const std::string& n) { return cell.find(n) != std::string::npos; });
            CellHeader h;
            if (named && ReadCellHeader(database.Get(), id, &h) && h.scale != 0) scale = h.scale;
        }
    }
    return scale;
}

bool MapView::IsBestCellFlaggedAt(const GeoPoint& point) {
    ordan::util::cLock lock(queryLock_.get());
    for (const TMapViewDatabase& record : databases_) {
        try {
            ComPtr<IGeoDatabase> database = CellsDatabaseOf(record);
            GUID best;
            if (!SmallestScaleCellAt(database.Get(), point, &best)) continue;
            ComPtr<IGeoDataSet> dataset;
            if (FAILED(database->GetDataSet(best, dataset.Put())) || !dataset) continue;
            if (chart::dangers::ObjectHasStatusProperty(dataset.Get())) return true;
        } catch (const std::exception&) {}
    }
    return false;
}

std::vector<MapView::DrawnDatasets> MapView::FrontSceneDatasets() {
    std::vector<DrawnDatasets> out;
    const ComPtr<IDisplayList> list = renderer_.FrontDisplayList();
    if (!list) return out;
    // The databases the scene drew from, in its own order, each matched to
    // the view's record; then the cells it drew of each.
    constexpr int32_t kMaxDrawn = 100000;
    int32_t databaseCount = 0;
    if (FAILED(list->GetDatabaseCount(&databaseCount)) || databaseCount <= 0) return out;
    databaseCount = std::min(databaseCount, kMaxDrawn);
    std::vector<IUnknown*> drawn(static_cast<size_t>(databaseCount), nullptr);
    int32_t fetched = 0;
    if (FAILED(list->GetDatabases(databaseCount, drawn.data(), &fetched))) fetched = 0;
    fetched = std::clamp(fetched, 0, databaseCount);
    ordan::util::cLock lock(queryLock_.get());
    for (int32_t d = 0; d < fetched; ++d) {
        ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(drawn[static_cast<size_t>(d)]);
        ComPtr<IGeoDatabase> database;
        if (!held || FAILED(held->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(database.Put()))))
            continue;
        DrawnDatasets entry;
        for (const TMapViewDatabase& record : databases_)
            if (CellsDatabaseOf(record).Get() == database.Get())
                entry.cells = record.databaseInfo ? record.databaseInfo : ComPtr<IUnknown>(database.Get());
        if (!entry.cells) continue;
        entry.database = database;
        int32_t count = 0;
        if (FAILED(list->GetDataSetCount(held.Get(), &count)) || count <= 0) continue;
        count = std::min(count, kMaxDrawn);
        entry.datasets.resize(static_cast<size_t>(count));
        int32_t got = 0;
        if (FAILED(list->GetDataSets(held.Get(), count, entry.datasets.data(), &got))) continue;
        entry.datasets.resize(static_cast<size_t>(std::clamp(got, 0, count)));
        if (!entry.datasets.empty()) out.push_back(std::move(entry));
    }
    return out;
}

bool MapView::DrawnDatasetAt(const GeoPoint& point, ComPtr<IGeoDatabase>* database, GUID* dataset) {
    IUnknown* raw = nullptr;
    if (search_.FindDatasetAt(nrm2deg(point.lon), nrm2deg(point.lat), &raw, dataset) != S_OK || !raw) return false;
    ComPtr<IUnknown> held = ComPtr<IUnknown>::Adopt(raw);
    return SUCCEEDED(held.As(database)) && *database;
}

uint32_t MapView::GetCompilationScaleAt(const GeoPoint* at) {
    const GeoPoint point = PointOrCentre(at);
    uint32_t answer = state_.Position().init.scale;
    ComPtr<IGeoDatabase> database;
    GUID dataset;
    bool found = DrawnDatasetAt(point, &database, &dataset);
    if (!found) {
        ordan::util::cLock lock(queryLock_.get());
        for (const TMapViewDatabase& record : databases_) {
            try {
                ComPtr<IGeoDatabase> candidate = CellsDatabaseOf(record);
                std::vector<GUID> ids;
                if (!CellIdsAt(candidate.Get(), point, kCellsUpToScale, &ids) || ids.empty()) continue;
                database = candidate;
                dataset = ids.front();
                found = true;
                break;
            } catch (const std::exception&) {}
        }
    }
    CellHeader h;
    if (found && ReadCellHeader(database.Get(), dataset, &h)) {
        const uint32_t cscale = search_.GetCscaleAt(&point);
        answer = cscale != 0 ? cscale : h.scale;
    }
    return answer;
}

uint32_t MapView::GetBestScaleAt(const GeoPoint* at, uint8_t skipProducts) {
    const GeoPoint point = PointOrCentre(at);
    const bool visible = IsGeoPointVisible(point.lon, point.lat);
    bool have = false;
    int32_t bestBand = 0, bestMarker = 1;
    uint32_t bestScale = 0;
    ordan::util::cLock lock(queryLock_.get());
    for (const TMapViewDatabase& record : databases_) {
        if (skipProducts && IsBandProductChartDatabase(record.name)) continue;
        try {
            ViewCellsAt cellsAt;
            if (!FindViewCellsAt(record, point, kCellsAllScales, &cellsAt)) continue;
            for (const GUID& id : cellsAt.ids) {
                if (visible && !IsPointInDatasetCoverage(point, id, cellsAt.coverage)) continue;
                CellHeader h;
                if (!ReadCellHeader(cellsAt.database.Get(), id, &h) || h.type != kDatasetTypeBase) continue;
                bool take = !have || h.band > bestBand || (h.band == bestBand && h.marker == 0);
                if (bestMarker == 0 && h.marker == 0 && h.scale != 0 && h.scale > bestScale) take = false;
                if (!take) continue;
                have = true;
                bestBand = h.band;
                bestScale = h.scale;
                bestMarker = h.marker;
            }
        } catch (const std::exception&) {}
    }
    return have ? bestScale : 0;
}

uint32_t MapView::ShowFoundScale(uint32_t found) {
    if (found == 0) return 0;
    double s = 0, rotation = 0;
    int32_t lon = 0, lat = 0;
    GetView(&s, &lon, &lat, &rotation, nullptr);
    SetView(found, lon, lat, rotation, 0);
    GetView(&s, nullptr, nullptr, nullptr, nullptr);
    return static_cast<uint32_t>(s);
}

uint32_t MapView::SetCompilationScaleAt(const GeoPoint* point) {
    return IsReady() ? ShowFoundScale(GetCompilationScaleAt(point)) : 0;
}

uint32_t MapView::SetBestScaleAt(uint8_t skipProducts, const GeoPoint* point) {
    return IsReady() ? ShowFoundScale(GetBestScaleAt(point, skipProducts)) : 0;
}

int32_t MapView::GetScaleStateOnScreen() {
    if (!renderer_.FrontDisplayList()) return 1;
    const uint32_t whole = state_.Position().init.scale;
    int32_t answer = 0;
    for (const DrawnDatasets& drawn : FrontSceneDatasets()) {
        for (const GUID& id : drawn.datasets) {
            CellHeader h;
            if (!ReadCellHeader(drawn.database.Get(), id, &h)) continue;
            if (!(h.type >= 0 && h.type <= 2) && h.type != kDatasetTypeExtra) continue;
            if (whole < h.scale) return 1;
            if (whole > h.scale) answer = -1;
        }
    }
    return answer;
}

int32_t MapView::GetScaleStateAt(const GeoPoint* point, int32_t* previous) {
    const uint32_t compilation = GetCompilationScaleAt(point);
    const uint32_t whole = state_.Position().init.scale;
    const int32_t state = whole < compilation ? 1 : (whole > compilation ? -1 : 0);
    // At the chart's own scale (and where no chart answers) the indication holds.
    if (state == 0) return previous ? *previous : 0;
    if (previous) *previous = state;
    return state;
}

int32_t MapView::QueryAuxValue() {
    const ComPtr<IDisplayList> list = renderer_.FrontDisplayList();
    ComPtr<IDisplayListAuxValue> aux;
    if (!list || FAILED(list->QueryInterface(IDisplayListAuxValue::kIID, reinterpret_cast<void**>(aux.Put()))) || !aux)
        return 0;
    return aux->GetValue();
}

bool MapView::HasEncAt(const GeoPoint* at) {
    ComPtr<IGeoDatabase> database;
    GUID dataset;
    if (!DrawnDatasetAt(PointOrCentre(at), &database, &dataset)) return false;
    CellHeader h;
    return ReadCellHeader(database.Get(), dataset, &h) && h.Enc();
}

bool MapView::EncAvailableAt(const GeoPoint* at) {
    const GeoPoint point = PointOrCentre(at);
    if (IsGeoPointVisible(point.lon, point.lat)) return HasEncAt(&point);
    ordan::util::cLock lock(queryLock_.get());
    for (const TMapViewDatabase& record : databases_) {
        if (IsBandProductChartDatabase(record.name)) continue;
        try {
            ViewCellsAt cellsAt;
            if (!FindViewCellsAt(record, point, kCellsAllScales, &cellsAt)) continue;
            for (const GUID& id : cellsAt.ids) {
                CellHeader h;
                if (!ReadCellHeader(cellsAt.database.Get(), id, &h) || h.type < 0 || h.type >= 3 || !h.Enc()) continue;
                if (IsPointInDatasetCoverage(point, id, cellsAt.coverage)) return true;
            }
        } catch (const std::exception&) {}
    }
    return false;
}

bool MapView::GetChartBandsAtUncached(std::vector<TMapViewScaleLevel>* out, uint8_t skipProducts, const GeoPoint* at) {
    if (!out || !IsReady()) return false;
    const GeoPoint point = PointOrCentre(at);
    std::vector<TMapViewScaleLevel> levels;
    ordan::util::cLock lock(queryLock_.get());
    try {
        for (const TMapViewDatabase& record : databases_) {
            if (record.name.empty()) continue;
            if (skipProducts && IsBandProductChartDatabase(record.name)) continue;
            try {
                ViewCellsAt cellsAt;
                if (!FindViewCellsAt(record, point, kCellsUpToScale, &cellsAt)) continue;
                ComPtr<IGeoDataSetFilter> filter;
                if (record.datasetFilter)
                    record.datasetFilter->QueryInterface(IGeoDataSetFilter::kIID,
                                                         reinterpret_cast<void**>(filter.Put()));
                for (const GUID& id : cellsAt.ids) {
                    if (!IsPointInDatasetCoverage(point, id, cellsAt.coverage)) continue;
                    CellHeader h;
                    if (!ReadCellHeader(cellsAt.database.Get(), id, &h)) continue;
                    if (h.type != kDatasetTypeBase && h.type != kDatasetTypeExtra) continue;
                    TMapViewScaleLevel level;
                    level.band = h.band;
                    level.scale = h.scale;
                    level.enc = h.Enc() ? 1 : 0;
                    level.productChart = IsBandProductChartDatabase(record.name) ? 1 : 0;
                    level.primary = IsBandPrimaryDatabase(record.name) ? 1 : 0;
                    if (h.band < 2) {
                        level.hasData = 1;
                    } else if (filter) {
                        ComPtr<IGeoDataSet> dataset;
                        int32_t pass = 0;
                        if (SUCCEEDED(cellsAt.database->GetDataSet(id, dataset.Put())) && dataset &&
                            SUCCEEDED(filter->Check(dataset.Get(), &pass)) && pass == 1)
                            level.hasData = 1;
                    }
                    levels.push_back(level);
                }
            } catch (const std::exception&) {}
        }
    } catch (const std::exception&) {}
    const bool found = !levels.empty();
    AppendReducedScaleLevels(std::move(levels), out);
    return found;
}

bool MapView::GetChartBandsAt(std::vector<TMapViewScaleLevel>* out, uint8_t skipProducts, const GeoPoint* point) {
    if (!out) return false;
    {
        std::lock_guard lock(bandCacheMutex_);
        const bool samePoint =
            (!point && !bandCacheHasPoint_) ||
            (point && bandCacheHasPoint_ && point->lon == bandCachePoint_.lon && point->lat == bandCachePoint_.lat);
        if (!bandCache_.empty() && bandCacheSkip_ == skipProducts && samePoint) {
            *out = bandCache_;
            return true;
        }
    }
    return GetChartBandsAtUncached(out, skipProducts, point);
}

std::vector<TMapViewScaleLevel> MapView::BandCache() const {
    std::lock_guard lock(bandCacheMutex_);
    return bandCache_;
}

void MapView::RefillBandCache(const GeoPoint* point) {
    std::vector<TMapViewScaleLevel> levels;
    GetChartBandsAtUncached(&levels, 0, point);
    std::lock_guard lock(bandCacheMutex_);
    bandCache_ = std::move(levels);
    bandCacheSkip_ = 0;
    bandCacheHasPoint_ = point != nullptr;
    bandCachePoint_ = point ? *point : GeoPoint{};
}

}  // namespace chart::view
