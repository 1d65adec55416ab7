// The view's chart databases in draw order, its presentations and palette,
// and the kernel queries built from them for a drawing pass or a search.

#include <exception>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/manager/queries_shuffle.h"
#include "chart/view/map_view.h"
#include "chart/view/view_properties.h"

namespace chart::view {

using namespace chartkernel;

int32_t ScaleToUsageBand(uint32_t s) {
    if (s >= 5000001u) return 7;
    if (s >= 1500001u) return 8;
    if (s >= 500001u) return 1;
    if (s >= 150001u) return 2;
    if (s >= 50001u) return 3;
    if (s >= 15001u) return 4;
    if (s >= 5001u) return 5;
    return 6;
}

namespace {

// Whether a prepared query tells that it selects no dataset (a query that
// cannot list its datasets may still draw).
bool SelectsNoDataSet(IGeoDatabaseQuery* query) {
    ComPtr<IGeoDataSetIterator> it;
    if (FAILED(query->GetDataSetIterator(it.Put())) || !it) return false;
    it->Reset();
    ComPtr<IGeoDataSet> first;
    return it->Next(1, first.Put(), nullptr) != S_OK || !first;
}

bool NamePresent(const std::vector<TMapViewDatabase>& list, const char* name) {
    return std::any_of(list.begin(), list.end(), [&](const TMapViewDatabase& r) { return r.name == name; });
}

// Other databases first (the latest added first), then the products in a
// fixed order.
size_t DrawOrderIndex(const std::vector<TMapViewDatabase>& list, const std::string& name) {
    const size_t n = list.size();
    const size_t caes = NamePresent(list, "CAES"), encPlus = NamePresent(list, "ENC+"),
                 primar = NamePresent(list, "JeppesenPRIMAR"), professional = NamePresent(list, "Professional+");
    if (name == "CAES") return n;
    if (name == "ENC+") return n - caes;
    if (name == "JeppesenPRIMAR") return n - caes - encPlus;
    if (name == "Professional+") return n - caes - encPlus - primar;
    if (name == "World") return n - caes - encPlus - primar - professional;
    return 0;
}

bool GuidFromText(const std::string& text, GUID* out) {
    unsigned a = 0, b = 0, c = 0, d[8]{};
    if (std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &a, &b, &c, &d[0], &d[1], &d[2], &d[3],
                    &d[4], &d[5], &d[6], &d[7]) != 11)
        return false;
    out->Data1 = a;
    out->Data2 = static_cast<uint16_t>(b);
    out->Data3 = static_cast<uint16_t>(c);
    for (int i = 0; i < 8; ++i) out->Data4[i] = static_cast<uint8_t>(d[i]);
    return true;
}

}  // namespace

HRESULT MapView::AddDatabase(const TMapViewDatabase& record) {
    if (!record.database && !record.databaseInfo) return E_INVALIDARG;
    BeginUpdate();
    {
        ordan::util::cLock lock(queryLock_.get());
        databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                        [&](const TMapViewDatabase& r) { return r.name == record.name; }),
                         databases_.end());
        TMapViewDatabase added = record;
        added.datasetFilter = nullptr;
        // The dataset filter knows its database by name; unnamed it stays null.
        ComPtr<IGeoDataSetFilter> filter;
        if (SUCCEEDED(CreateInstance(CLSID_GeoDataSetFilter, &filter)) && filter &&
            SUCCEEDED(filter->SetDatabaseName(record.name)))
            added.datasetFilter = ComPtr<IUnknown>(filter.Get());
        const size_t n = databases_.size();
        const size_t at = std::min(DrawOrderIndex(databases_, record.name), n);
        databases_.insert(databases_.begin() + static_cast<std::ptrdiff_t>(at), added);
        if (n == 0 && !mainFilter_) {
            auto make = [&](ComPtr<IViewingGroupFilter>* out) {
                ComPtr<IViewingGroupFilter> f;
                if (FAILED(CreateViewingGroupFilter(f.Put())) || !f) return;
                if (FAILED(f->Init(added.database ? added.database.Get() : added.databaseInfo.Get()))) return;
                f->Reset();
                *out = f;
            };
            make(&mainFilter_);
            make(&lightsFilter_);
            make(&thirdFilter_);
            if (lightsFilter_) {
                lightsFilter_->Switch(0, 10000, 4);
                lightsFilter_->Switch(1, 27070, 0);
            }
            if (thirdFilter_) {
                thirdFilter_->Switch(0, 10000, 4);
                for (int32_t g : {12410, 14010, 14050, 24020, 34050, 34051, 33020}) thirdFilter_->Switch(1, g, 0);
            }
        }
        UpdateDatabaseMix();
        state_.SetDatabaseCount(databases_.size());
    }
    EndUpdate(false);
    return S_OK;
}

HRESULT MapView::RemoveDatabase(const TMapViewDatabase& record) {
    BeginUpdate();
    HRESULT hr = E_FAIL;
    try {
        ordan::util::cLock lock(queryLock_.get());
        auto it = std::find_if(databases_.begin(), databases_.end(),
                               [&](const TMapViewDatabase& r) { return r.name == record.name; });
        if (it != databases_.end()) {
            databases_.erase(it);
            hr = S_OK;
        }
        UpdateDatabaseMix();
        state_.SetDatabaseCount(databases_.size());
    } catch (const std::exception&) { hr = E_UNEXPECTED; }
    EndUpdate(false);
    return hr;
}

void MapView::UpdateDatabaseMix() {
    databaseMix_ = false;
    if (databases_.size() < 2) return;
    for (const auto& r : databases_) {
        if (r.hasEnc != databases_.front().hasEnc) {
            databaseMix_ = true;
            return;
        }
    }
}

HRESULT MapView::AddTopicPresentation(IUnknown* object) {
    if (!object) return E_INVALIDARG;
    ComPtr<ITopicPresentation> topic;
    if (FAILED(object->QueryInterface(ITopicPresentation::kIID, reinterpret_cast<void**>(topic.Put()))) || !topic)
        return E_INVALIDARG;
    std::string name, classText;
    if (FAILED(topic->GetName(&name)) || FAILED(topic->GetClassText(&classText))) return E_INVALIDARG;
    GUID clsid{};
    if (!GuidFromText(classText, &clsid)) return E_INVALIDARG;
    {
        ordan::util::cLock lock(queryLock_.get());
        auto it = std::find_if(symbs_.begin(), symbs_.end(),
                               [&](const TMapViewSymb& s) { return std::memcmp(&s.clsid, &clsid, sizeof(GUID)) == 0; });
        if (it != symbs_.end()) symbs_.erase(it);
        symbs_.push_back(TMapViewSymb{ComPtr<IUnknown>(object), name, clsid});
    }
    BeginUpdate();
    EndUpdate(false);
    return S_OK;
}

int32_t MapView::ReleasePresentations() {
    ordan::util::cLock lock(queryLock_.get());
    symbs_.clear();
    presentation_ = nullptr;
    secondPresentation_ = nullptr;
    return 0;
}

HRESULT MapView::SetPalette(const PaletteHandle& palette, int32_t scheme) {
    if (!palette || palette->entries.empty()) return E_INVALIDARG;
    BeginUpdate();
    state_.SetPalette(std::make_shared<ChartPalette>(*palette), scheme);
    SetKernelProperty(viewprop::kPalette, Variant::I4(state_.KernelPalette()));
    LoadColourMap(secondPresentation_.Get());
    EndUpdate(false);
    return S_OK;
}

void MapView::LoadColourMap(IUnknown* second) {
    std::vector<int16_t> map(1024);
    for (int i = 0; i < 1024; ++i) map[i] = static_cast<int16_t>(i);
    if (second) {
        ComPtr<IColorTable> table;
        if (SUCCEEDED(second->QueryInterface(IColorTable::kIID, reinterpret_cast<void**>(table.Put()))) && table) {
            int32_t count = 0;
            if (SUCCEEDED(table->GetCount(&count)) && count > 0 && count <= 65536) {
                std::vector<int16_t> read(static_cast<size_t>(count));
                if (SUCCEEDED(table->GetIndexMap(count, read.data()))) map = std::move(read);
            }
        }
    }
    colourMap_ = std::move(map);
}

uint32_t MapView::MappedPaletteColour(size_t index) const {
    const int16_t entry = index < colourMap_.size() ? colourMap_[index] : static_cast<int16_t>(index);
    const PaletteHandle palette = state_.Palette();
    return palette && entry >= 0 && static_cast<size_t>(entry) < palette->entries.size()
               ? palette->entries[static_cast<size_t>(entry)]
               : 0;
}

// ---- queries ------------------------------------------------------------------------

HRESULT MapView::createQueries(chart::manager::TMapViewQueries* queries, const ClientRect& screen, GeoCanvas* canvas, int32_t mode,
                               bool* outFlag) {
    if (!queries || !canvas || !canvas->projection) return E_INVALIDARG;
    ordan::util::cLock lock(queryLock_.get());
    if (outFlag) *outFlag = false;
    if (databases_.empty()) {
        std::lock_guard cache(bandCacheMutex_);
        bandCache_.clear();
    } else {
        const PlaneRect plane{static_cast<double>(screen.left), static_cast<double>(screen.top),
                              static_cast<double>(screen.right), static_cast<double>(screen.bottom)};
        GeoRect rect = kWholeWorldGeoRect;
        canvas->projection->PlaneRectToGeo(&plane, &rect, 1);
        GeoCover area;
        GeoCover__asn_GeoRect(&area, rect);
        if (mode == 1) lastQueryRect_ = rect;
        TGeoProjectionInit init;
        canvas->projection->GetInit(&init);
        const uint32_t h = init.scale;
        uint32_t f = h;
        int32_t c = -1, d = 0;
        uint32_t dataScale = 0;
        bool shipPicksChart = false;
        GeoPoint ship{};
        {
            // Written by the main thread under the state lock.
            dataScale = state_.Position().dataScale;
            const OwnShipState own = state_.OwnShip();
            shipPicksChart = own.set && own.picksChart;
            ship = own.position;
        }
        if (dataScale != 0) {
            f = dataScale;
            c = static_cast<int32_t>(dataScale);
            d = ScaleToUsageBand(dataScale);
        }
        uint32_t m = static_cast<uint32_t>(f * 0.8333333333333334);
        // Levels: a drawing pass refills the band cache (at the own ship when
        // it picks the chart and is on screen); every mode moves the query
        // scale towards nearby more detailed data.
        std::vector<TMapViewScaleLevel> levels;
        if (mode == 0) {
            const bool atShip = shipPicksChart && cross__GeoPoint_GeoRect(ship, rect);
            RefillBandCache(atShip ? &ship : nullptr);
        }
        levels = BandCache();
        m = QueryScaleForLevels(levels, h, f, m);
        // The shuffle's scale limit: half the smallest scale of ENC data at hand.
        uint32_t t = 0xFFFFFFFFu;
        for (const TMapViewScaleLevel& level : levels)
            if (level.enc) t = std::min(t, level.scale);
        t >>= 1;
        const int32_t flags = mode == 0 ? 0 : 1;
        const bool lights = mode == 3, mode2 = mode == 2;
        const auto newQuery = [](const TMapViewDatabase& record) -> IGeoDatabaseQuery* {
            ComPtr<IGeoDatabase> database;
            if (!record.database ||
                FAILED(record.database->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(database.Put()))))
                return nullptr;
            IGeoDatabaseQuery* query = nullptr;
            return SUCCEEDED(database->CreateQuery(&query)) ? query : nullptr;
        };
        if (databases_.size() == 1) {
            if (IGeoDatabaseQuery* query = newQuery(databases_.front());
                query && SUCCEEDED(SetupQuery(query, databases_.front(), area, m, f, c, d, flags, lights, mode2)))
                queries->AddQuery(ComPtr<IGeoDatabaseQuery>::Adopt(query));
        } else {
            // The datasets of all databases drawn in one priority order: the
            // queries, run in list order, are rebuilt as runs of one database.
            std::vector<IGeoDatabaseQuery*> collected;
            for (const TMapViewDatabase& record : databases_) {
                IGeoDatabaseQuery* query = newQuery(record);
                if (!query) continue;
                if (chart::manager::IsExtraScaleDatabase(record.database.Get())) {
                    if (SUCCEEDED(SetupQuery(query, record, area, m, f, c, d, flags, lights, mode2)))
                        queries->AddQuery(ComPtr<IGeoDatabaseQuery>::Adopt(query));
                } else if (SUCCEEDED(SetupQuery(query, record, area, m, f, c, d, 8, lights, mode2))) {
                    collected.push_back(query);
                }
            }
            // A database with no dataset in the area has nothing to order or
            // draw (the open sea, or the view's place before the start
            // position is set): its query goes, and with no dataset at all
            // there is no drawing order to find.
            IViewingGroupFilter* const modeFilter =
                mode == 2 ? thirdFilter_.Get() : mode == 3 ? lightsFilter_.Get() : mainFilter_.Get();
            std::vector<IGeoDatabaseQuery*> empty;
            collected.erase(std::remove_if(collected.begin(), collected.end(),
                                           [&](IGeoDatabaseQuery* query) {
                                               if (!SelectsNoDataSet(query)) return false;
                                               empty.push_back(query);
                                               return true;
                                           }),
                            collected.end());
            ReleaseQueryArray(empty.data(), static_cast<int32_t>(empty.size()), false, modeFilter);
            if (!collected.empty()) {
                std::vector<ComPtr<IGeoDatabaseQuery>> shuffled;
                const HRESULT hr = chart::manager::CM93v3_QueriesShuffle(collected, &shuffled, t, databaseMix_);
                if (!FAILED(hr)) lastShuffleFailure_ = 0;
                if (FAILED(hr) && hr != lastShuffleFailure_) {
                    lastShuffleFailure_ = hr;
                    char text[128];
                    std::snprintf(text, sizeof text,
                                  "<MapView::createQueries> CM93v3_QueriesShuffle FAILED (cQueries=%d Result=0x%8x)",
                                  static_cast<int>(collected.size()), static_cast<unsigned>(hr));
                    LogDebug(2, text);
                }
                IViewingGroupFilter* filter = modeFilter;
                if (hr == S_FALSE) {
                    // The order stands: the shuffle hands the same queries back,
                    // so they are let go here without being closed.
                    for (IGeoDatabaseQuery*& query : collected) std::exchange(query, nullptr)->Release();
                } else {
                    ReleaseQueryArray(collected.data(), static_cast<int32_t>(collected.size()), false, filter);
                }
                for (ComPtr<IGeoDatabaseQuery>& query : shuffled) {
                    if (!query) continue;
                    query->ResetSelection(0, 0);
                    IGeoDatabaseQuery* raw = query.Detach();
                    if (SUCCEEDED(SetupQuery(raw, databases_.back(), area, m, f, c, d, flags, lights, mode2)))
                        queries->AddQuery(ComPtr<IGeoDatabaseQuery>::Adopt(raw));
                }
            }
        }
        if (mode == 0 && kind_ == kMapViewMain && h >= kWeatherLayerMinScale) AddWeatherQuery(queries, area, h);
        GeoCover__clear(&area);
    }
    return queries->Entries().empty() ? E_NOINTERFACE : S_OK;
}

void MapView::SetWeather(std::shared_ptr<MapViewWeather> weather) {
    std::shared_ptr<MapViewWeather> previous;
    std::lock_guard hold(weatherLock_);
    previous = std::exchange(weather_, std::move(weather));
}

bool MapView::WeatherLayerWanted() const {
    if (kind_ != kMapViewMain || Scale() < kWeatherLayerMinScale) return false;
    std::lock_guard hold(weatherLock_);
    return weather_ && weather_->IsShown() && !weather_->IsLayerDisabled();
}

void MapView::AddWeatherQuery(chart::manager::TMapViewQueries* queries, const GeoCover& area, uint32_t h) {
    std::lock_guard hold(weatherLock_);
    if (!weather_ || !weather_->IsShown() || weather_->IsLayerDisabled()) return;
    // The layer's data are filed under the all-zero identifier.
    const GUID none{};
    if (FAILED(weather_->PrepareLayer(none))) return;
    const ComPtr<IGeoDatabase> database = weather_->GetWeatherInterface();
    if (!database) return;
    IGeoDatabaseQuery* raw = nullptr;
    if (FAILED(database->CreateQuery(&raw)) || !raw) return;
    ComPtr<IGeoDatabaseQuery> query = ComPtr<IGeoDatabaseQuery>::Adopt(raw);
    ComPtr<IMapViewLayerQuery> layer;
    if (FAILED(query->SetArea(area, h, h, -1)) || FAILED(query.As(&layer)) || !layer) return;
    weather_->BuildDrawParams();
    if (FAILED(layer->SetDrawParams(weather_->GetDrawParams())) || FAILED(query->Execute())) return;
    queries->AddQueryForDatabase(none, std::move(query));
}

HRESULT MapView::SetupQuery(IGeoDatabaseQuery* query, const TMapViewDatabase& record, const GeoCover& area,
                            uint32_t queryScale, uint32_t baseScale, int32_t overrideScale, int32_t overrideBand,
                            int32_t flags, bool lightsMode, bool mode2) {
    if (!query) return E_POINTER;
    ComPtr<IGeoProperties> props;
    if (SUCCEEDED(query->QueryInterface(IGeoProperties::kIID, reinterpret_cast<void**>(props.Put()))) && props) {
        uint32_t queryMode = 514;
        if (databaseMix_)
            queryMode = (record.hasEnc || baseScale <= 5000000u) ? 530 : 514;
        else
            queryMode = record.hasEnc ? 530 : 514;
        props->SetProperty(0, Variant::UI4(queryMode));
    }
    HRESULT hr = S_OK;
    if (lightsMode && lightsFilter_)
        hr = lightsFilter_->AttachToQuery(query);
    else if (mode2 && thirdFilter_)
        hr = thirdFilter_->AttachToQuery(query);
    else if (mainFilter_)
        hr = mainFilter_->AttachToQuery(query);
    if (classFilterActive_ || supplementaryProducts_ || piracy.load()) query->SetFilter(this);
    if (SUCCEEDED(hr)) {
        uint32_t o = 0;
        o = state_.Position().dataScale;  // the main thread changes it
        if (o == 0)
            hr = query->SetArea(area, queryScale, baseScale, overrideScale);
        else if (o >= 7200002u)
            hr = query->SetArea(area, queryScale, o, static_cast<int32_t>(o));
        else if (o > 1000000u || overrideBand <= 1)
            hr = query->SetAreaBands(area, overrideBand, overrideBand, overrideBand);
        else
            hr = query->SetAreaBands(area, overrideBand, overrideBand - 1, overrideBand);
    }
    if (SUCCEEDED(hr) && !(flags & 1)) hr = query->Execute();
    if (FAILED(hr)) {
        query->Close();
        query->Release();
    }
    return hr;
}

int32_t MapView::ReleaseQueries(chart::manager::TMapViewQueries* queries, bool keep, IViewingGroupFilter* filter) {
    if (!queries) return 0;
    ordan::util::cLock lock(queryLock_.get());
    try {
        if (filter) {
            for (const auto& entry : queries->Entries())
                if (entry)
                    for (const auto& q : entry->queries)
                        if (q) filter->DetachFromQuery(q.Get());
        }
        queries->Clear(!keep);
    } catch (const std::exception&) {}
    return 0;
}

int32_t MapView::ReleaseQueryArray(IGeoDatabaseQuery** queries, int32_t count, bool skip, IViewingGroupFilter* filter) {
    if (skip || count <= 0 || !queries) return 0;
    ordan::util::cLock lock(queryLock_.get());
    try {
        for (int32_t i = 0; i < count; ++i) {
            if (!queries[i]) continue;
            if (filter) filter->DetachFromQuery(queries[i]);
            queries[i]->Close();
            queries[i]->Release();
            queries[i] = nullptr;
        }
    } catch (const std::exception&) {}
    return 0;
}

namespace {

TMapViewDatabase ViewRecordOf(const chart::manager::TMapGeoDatabase& source) {
    TMapViewDatabase record;
    record.name = source.name;
    if (source.database) record.database = ComPtr<IUnknown>(source.database.Get());
    if (source.secondary) record.databaseInfo = ComPtr<IUnknown>(source.secondary.Get());
    if (source.companion) record.companion = ComPtr<IUnknown>(source.companion.Get());
    record.hasEnc = source.hasEnc != 0;
    return record;
}

}  // namespace

HRESULT MapView::AddDatabase(const chart::manager::TMapGeoDatabase& database) { return AddDatabase(ViewRecordOf(database)); }

HRESULT MapView::RemoveDatabase(const chart::manager::TMapGeoDatabase& database) { return RemoveDatabase(ViewRecordOf(database)); }

}  // namespace chart::view
