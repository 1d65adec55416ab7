// The update review (objects changed by chart updates issued in a period,
// drawn highlighted) and the kernel's two display times.

#include <exception>
#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/manager/update_list_cache.h"
#include "chart/view/map_view.h"
#include "chart/view/view_properties.h"
#include "platform/chartkernel/render/date_window.h"

namespace chart::view {

using namespace chartkernel;

namespace {

constexpr uint32_t kReviewDeletedBit = 0x02000000u;
constexpr uint32_t kReviewChangedBit = 0x04000000u;
constexpr int32_t kReviewUpdatedParams[] = {122, 120};
constexpr int32_t kReviewSupersededParams[] = {122, 120, 121};
constexpr int32_t kReviewPreviousParams[] = {122, 121};

double ReviewToday() { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

// A copy of the pass table with the listed ids set to VT_I4 1.
class ReviewParamTable {
public:
    template <size_t N>
    ReviewParamTable(const CMDispParams& pass, const int32_t (&on)[N]) {
        const uint32_t n = pass.idCount ? pass.idCount : pass.valueCount;
        for (uint32_t i = 0; i < n && pass.ids && pass.values; ++i) {
            ids_.push_back(pass.ids[i]);
            values_.push_back(pass.values[i]);
        }
        for (int32_t id : on) {
            auto it = std::find(ids_.begin(), ids_.end(), id);
            if (it != ids_.end()) {
                values_[static_cast<size_t>(it - ids_.begin())] = Variant::I4(1);
            } else {
                ids_.push_back(id);
                values_.push_back(Variant::I4(1));
            }
        }
        params_.ids = ids_.data();
        params_.values = values_.data();
        params_.valueCount = params_.idCount = static_cast<uint32_t>(ids_.size());
    }
    const CMDispParams* Get() const { return &params_; }

private:
    std::vector<int32_t> ids_;
    std::vector<Variant> values_;
    CMDispParams params_;
};

using ReviewKey = std::pair<std::array<uint8_t, 16>, int32_t>;

ReviewKey ReviewKeyOf(const GUID& guid, int32_t update) {
    ReviewKey key;
    std::memcpy(key.first.data(), &guid, 16);
    key.second = update;
    return key;
}

bool ReviewPropertyUInt(IGeoObject* object, int32_t id, uint32_t* out) {
    Variant v;
    return SUCCEEDED(object->GetProperty(id, &v)) && v.Type() == VT_UI4 && v.ToUInt32(out);
}

}  // namespace

// ---- period rules -----------------------------------------------------------------------

double WholeSecondDate(double date) {
    const double seconds = std::round(date * 86400.0);
    return seconds / 86400.0;
}

bool IsReviewedIssueDate(double date, double start, double end, bool withEnd) {
    // The end is the day after the last date; an update issued on that day
    // (at its midnight, as issue dates are whole days) is outside.
    return start <= date && (!withEnd || date < end);
}

bool UpdateReviewChanges(const UpdateReviewState& stored, bool on, const double* start, bool openEnded,
                         const double* end) {
    if (on && !start) return false;
    if (!openEnded && !end) return false;
    if (!on) return stored.on;
    if (!stored.on || *start != stored.start) return true;
    if (openEnded) return stored.hasEnd;
    return !stored.hasEnd || *end + 1.0 != stored.end;
}

int32_t UpdateNumberOf(const GUID& id) {
    int32_t n = 0;
    std::memcpy(&n, &id, 4);
    return n;
}

void CellIdentifierOf(const GUID& cellId, uint8_t out[8]) { std::memcpy(out, &cellId, 8); }

GUID UpdateDataSetId(int32_t updateNumber, const uint8_t cellIdentifier[8]) {
    GUID id{};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&id);
    std::memcpy(bytes, &updateNumber, 4);
    std::memcpy(bytes + 8, cellIdentifier, 8);
    return id;
}

HRESULT FindUpdateDataset(IGeoDatabase* database, const uint8_t cellIdentifier[8], IGeoDataSetIterator* iterator,
                          IGeoDataSet** out) {
    if (!database || !iterator || !out) return E_POINTER;
    *out = nullptr;
    for (;;) {
        GUID id{};
        uint32_t fetched = 0;
        if (iterator->NextIds(1, &id, &fetched) != S_OK || fetched != 1) return E_NOINTERFACE;
        if (std::memcmp(reinterpret_cast<const uint8_t*>(&id) + 8, cellIdentifier, 8) != 0) continue;
        if (SUCCEEDED(database->GetDataSet(id, out)) && *out) return S_OK;
    }
}

// ---- settings ------------------------------------------------------------------------------

void MapView::SetUpdateReview(uint8_t on, const double* startDate, uint8_t openEnded, const double* endDate) {
    const UpdateReviewState stored{reviewOn_, reviewStart_, reviewHasEnd_, reviewEnd_};
    if (!UpdateReviewChanges(stored, on != 0, startDate, openEnded != 0, endDate)) return;
    BeginUpdate();
    try {
        reviewOn_ = on != 0;
        if (startDate) reviewStart_ = *startDate;
        reviewHasEnd_ = openEnded == 0;
        if (endDate) reviewEnd_ = *endDate + 1.0;  // the end date counts in full
        if (owner) owner->SetDateDependentFilter(reviewHasEnd_, reviewEnd_);
        if (reviewOn_) {
            SetKernelProperty(viewprop::kReviewStart, Variant::Date(WholeSecondDate(reviewStart_)));
            SetKernelProperty(viewprop::kReviewEnd,
                              Variant::Date(WholeSecondDate(reviewHasEnd_ ? reviewEnd_ : ReviewToday() + 2.0)));
            SetKernelProperty(viewprop::kReviewOn, Variant::I4(1));
        } else {
            SetKernelProperty(viewprop::kReviewOn, Variant::I4(0));
        }
    } catch (const std::exception&) {}
    EndUpdate(false);
}

void MapView::SetDisplayTimes(double first, double second) {
    // The kernel shows what is in force on the whole days from the one time
    // to the other: the minute's new times draw again only on another day.
    const auto window = [](double a, double b) {
        return std::pair(a != 0 || b != 0, chartkernel::DayWindowOf(a, b));
    };
    const auto before = window(displayTime1_, displayTime2_);
    displayTime1_ = WholeSecondDate(first);
    displayTime2_ = WholeSecondDate(second);
    SetKernelProperty(viewprop::kDisplayTimeFirst, Variant::Date(displayTime1_));
    SetKernelProperty(viewprop::kDisplayTimeSecond, Variant::Date(displayTime2_));
    if (window(displayTime1_, displayTime2_) == before) return;
    BeginUpdate();
    EndUpdate(false);
}

// ---- collection and drawing -----------------------------------------------------------------

int32_t MapView::CollectReviewedUpdates(TMapReviewedList* list, TMapPreviousVersions* previous,
                                        const std::vector<DrawnObject>& drawn) {
    ordan::util::cLock lock(queryLock_.get());  // the database list changes on the main thread
    if (!list || !previous || !owner || databases_.empty()) return 0;
    const double start = WholeSecondDate(reviewStart_), end = WholeSecondDate(reviewEnd_);
    const bool withEnd = reviewHasEnd_;
    std::map<ReviewKey, TMapReviewedList::iterator> index;
    try {
        for (const TMapViewDatabase& record : databases_) {
            if (!record.companion) continue;
            ComPtr<IUpdateCompanion> companion;
            ComPtr<IGeoDatabase> database, updates;
            ComPtr<IGeoDictionary> dictionary;
            if (FAILED(record.companion->QueryInterface(IUpdateCompanion::kIID,
                                                        reinterpret_cast<void**>(companion.Put()))) ||
                FAILED(chart::manager::GetUnderlyingGeoDatabase(record.database.Get(), database.Put())) || !database ||
                FAILED(companion->GetDatabase(updates.Put())) || !updates ||
                FAILED(database->GetDictionary(dictionary.Put())) || !dictionary)
                continue;
            // The cells this pass drew of the database.
            ComPtr<IGeoDatabase> drawnAs;
            record.database->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(drawnAs.Put()));
            const uintptr_t tag = reinterpret_cast<uintptr_t>(drawnAs.Get());
            std::vector<GUID> cells;
            for (const DrawnObject& o : drawn) {
                if (o.database != tag) continue;
                if (std::none_of(cells.begin(), cells.end(),
                                 [&](const GUID& g) { return std::memcmp(&g, &o.dataSet, 16) == 0; }))
                    cells.push_back(o.dataSet);
            }
            if (cells.empty()) continue;
            const std::shared_ptr<chart::manager::TMapUpdateListCache> cache = owner->GetUpdateListCache(record.name);
            if (!cache) continue;
            const std::vector<uint8_t> updateList = cache->Records();
            ComPtr<IGeoDatabaseCells> cellProperties;
            database->QueryInterface(IGeoDatabaseCells::kIID, reinterpret_cast<void**>(cellProperties.Put()));
            for (size_t at = 0; at + kUpdateListRecordSize <= updateList.size(); at += kUpdateListRecordSize) {
                const uint8_t* r = updateList.data() + at;
                uint8_t identifier[8];
                std::memcpy(identifier, r, 8);
                GUID cellId{};
                std::memcpy(reinterpret_cast<uint8_t*>(&cellId), identifier, 8);
                if (std::none_of(cells.begin(), cells.end(),
                                 [&](const GUID& g) { return std::memcmp(&g, &cellId, 16) == 0; }))
                    continue;
                if (cellProperties) {
                    Variant type;
                    if (FAILED(cellProperties->GetCellProperty(cellId, 258, &type)) || type.Type() != VT_I4 ||
                        type.IntegerValue() < 0 || type.IntegerValue() > 2)
                        continue;
                }
                ComPtr<IGeoDataSetIterator> iterator;
                if (FAILED(updates->GetDataSetIterator(iterator.Put())) || !iterator) continue;
                iterator->Reset();
                ComPtr<IGeoDataSet> before;  // previous version data set, opened once per record
                for (;;) {
                    ComPtr<IGeoDataSet> update;
                    if (FindUpdateDataset(updates.Get(), identifier, iterator.Get(), update.Put()) != S_OK) break;
                    Variant issued;
                    double date = 0;
                    if (FAILED(update->GetProperty(260, &issued)) || issued.Type() != VT_DATE ||
                        !issued.ToDouble(&date) || !IsReviewedIssueDate(date, start, end, withEnd))
                        continue;
                    GUID updateId{};
                    update->GetId(&updateId);
                    const int32_t u = UpdateNumberOf(updateId);
                    ComPtr<IGeoObjectIterator> objects;
                    if (FAILED(update->GetObjects(objects.Put())) || !objects) throw std::runtime_error("objects");
                    for (;;) {
                        IGeoObject* raw = nullptr;
                        uint32_t fetched = 0;
                        if (objects->Next(1, &raw, &fetched) != S_OK || fetched != 1 || !raw) break;
                        ComPtr<IGeoObject> object = ComPtr<IGeoObject>::Adopt(raw);
                        int32_t kind = -1, cls = 0;
                        GUID guid{};
                        if (SUCCEEDED(object->GetGeometryKind(&kind)) && kind == 0) continue;
                        if (FAILED(object->GetGuid(&guid)) || FAILED(object->GetClass(&cls))) continue;
                        char acronym[16] = {};
                        if (FAILED(dictionary->GetClassAcronym(cls, sizeof acronym, acronym)) || acronym[0] == '$')
                            continue;
                        uint32_t flags = 0;
                        if (!ReviewPropertyUInt(object.Get(), 0, &flags)) continue;
                        if ((flags & (kReviewDeletedBit | kReviewChangedBit)) != 0) {
                            uint32_t earlier = 0;
                            ReviewPropertyUInt(object.Get(), 5, &earlier);
                            auto hit = earlier != 0 ? index.find(ReviewKeyOf(guid, static_cast<int32_t>(earlier)))
                                                    : index.end();
                            if (hit != index.end()) {
                                hit->second->superseded = 1;
                            } else {
                                if (!before)
                                    database->GetDataSet(UpdateDataSetId(u == 1 ? -1 : u - 1, identifier),
                                                         before.Put());
                                ComPtr<IGeoObject> old;
                                if (before && SUCCEEDED(before->GetObjectById(guid, old.Put())) && old)
                                    previous->push_back(old);
                            }
                        }
                        if ((flags & kReviewDeletedBit) == 0) {
                            list->push_back(TMapReviewedObject{object, 0});
                            index.emplace(ReviewKeyOf(guid, u), std::prev(list->end()));
                        }
                    }
                }
            }
        }
    } catch (const std::exception&) {}
    return 0;
}

void MapView::DrawReviewedUpdates(IUnknown* presentation, GeoCanvas* canvas, const CMDispParams& pass,
                                  const TMapReviewedList& list, const TMapPreviousVersions& previous) {
    if (!presentation || !canvas) return;
    ComPtr<IGeoPresentation> drawer;
    if (FAILED(presentation->QueryInterface(IGeoPresentation::kIID, reinterpret_cast<void**>(drawer.Put()))) || !drawer)
        return;
    ComPtr<IGeoDatabaseQueryFilter> groups;
    if (mainFilter_) mainFilter_->QueryInterface(IGeoDatabaseQueryFilter::kIID, reinterpret_cast<void**>(groups.Put()));
    const bool ownFilter = classFilterActive_;
    auto hidden = [&](IGeoObject* object) {
        int32_t decision = 0;
        if (groups && SUCCEEDED(groups->Filter(0, object, &decision)) && decision != 0) return true;
        decision = 0;
        return ownFilter && SUCCEEDED(Filter(0, object, &decision)) && decision != 0;
    };
    const ReviewParamTable updated(pass, kReviewUpdatedParams), superseded(pass, kReviewSupersededParams),
        earlier(pass, kReviewPreviousParams);
    ComPtr<IGeoProperties> properties;
    presentation->QueryInterface(IGeoProperties::kIID, reinterpret_cast<void**>(properties.Put()));
    if (properties) properties->SetProperty(5, Variant::I4(1));
    for (const TMapReviewedObject& entry : list) {
        if (!entry.object || hidden(entry.object.Get())) continue;
        drawer->DrawObject(entry.object.Get(), canvas, entry.superseded ? superseded.Get() : updated.Get());
    }
    for (const ComPtr<IGeoObject>& object : previous) {
        if (!object || hidden(object.Get())) continue;
        drawer->DrawObject(object.Get(), canvas, earlier.Get());
    }
    if (properties) properties->SetProperty(5, Variant::I4(0));
}

}  // namespace chart::view
