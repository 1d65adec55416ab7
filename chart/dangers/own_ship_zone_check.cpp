#include "chart/dangers/own_ship_zone_check.h"

#include <exception>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "chart/manager/danger_geometry.h"
#include "chart/manager/packed_geometry.h"

namespace chart::dangers {

namespace {

using chartkernel::ComPtr;
using chartkernel::HRESULT;
using chartkernel::S_OK;

constexpr double kOneMetreNm = 1.0 / 1852.0;
constexpr double kPi = 3.14159265358979323846;

bool SameGuid(const TDangerObject& r, const chartkernel::GUID& g) { return r.guid == g; }

DangerCheckReport KernelMissingReport() {
    DangerCheckReport report;
    report.code = kOwnShipCheckReport;
    report.status = DangerCheckStatus::NotRun;
    report.failures = 1;
    report.reason = "safety-navigation objects could not be made";
    return report;
}

}  // namespace

OwnShipDangerData& MapAGNDData() {
    static OwnShipDangerData data;
    return data;
}

TGeoPolygone OwnShipZone(const OwnShipBlock& ship, const ZoneCheckParams& params) {
    const double theta = ship.course * kPi / 180.0;
    const double speed = std::max(ship.speed, params.minimumSpeed);
    const double hours = params.lookAheadSeconds == 1.0 ? 1.0 / 36000.0 : params.lookAheadSeconds / 3600.0;
    const double length = std::max(speed * hours, kOneMetreNm);
    const double w = params.halfWidthNm;
    GeoPoint a, b, c, d;
    DirPosComputation(ship.position, &a, theta + kPi / 2, w);
    DirPosComputation(ship.position, &b, theta - kPi / 2, w);
    DirPosComputation(b, &c, theta, length);
    DirPosComputation(a, &d, theta, length);
    TGeoPolygone zone;
    for (const GeoPoint& p : {a, b, c, d, a}) TGeoPolygone__add_GeoPoint(&zone, p);
    return zone;
}

OwnShipZoneCheck::OwnShipZoneCheck(DangerCheckHost& host, OwnShipDangerData* shared)
    : host_(host), shared_(shared ? shared : &MapAGNDData()) {}

OwnShipZoneCheck::~OwnShipZoneCheck() { StopWorker(); }

chartkernel::HRESULT OwnShipZoneCheck::Init(const SafetyKernelMaker& maker) {
    SafetyKernelObjects objects;
    HRESULT hr = chartkernel::E_UNEXPECTED;
    try {
        hr = maker ? maker(&objects) : chartkernel::E_POINTER;
    } catch (const std::exception&) { hr = chartkernel::E_UNEXPECTED; }
    if (hr >= 0 && (!objects.navigation || !objects.contour || !objects.filter)) hr = chartkernel::E_NOINTERFACE;
    initResult_ = hr;
    if (hr >= 0) {
        kernel_ = std::move(objects);
    } else {
        host_.Report(KernelMissingReport());
    }
    return hr;
}

void OwnShipZoneCheck::SetOwnShip(const OwnShipBlock& ship) {
    std::lock_guard<std::mutex> lock(blockMutex_);
    OwnShipBlock next = ship;
    // A ship that barely moves keeps its last course.
    if (!(ship.speed > params_.minimumSpeed)) next.course = ship_.course;
    ship_ = next;
}

void OwnShipZoneCheck::SetParams(const ZoneCheckParams& params) {
    std::lock_guard<std::mutex> lock(blockMutex_);
    params_.holdSeconds = std::clamp(params.holdSeconds, 0, 60);
    params_.minimumSpeed = params.minimumSpeed;
    params_.skipNonEnc = params.skipNonEnc;
    params_.shipHeight = params.shipHeight;
    if (params.halfWidthNm >= 0 && params.halfWidthNm < 10) params_.halfWidthNm = params.halfWidthNm;
    if (params.lookAheadSeconds != 0) params_.lookAheadSeconds = params.lookAheadSeconds;
}

ZoneCheckParams OwnShipZoneCheck::Params() const {
    std::lock_guard<std::mutex> lock(blockMutex_);
    return params_;
}

void OwnShipZoneCheck::SetInterval(int32_t milliseconds) {
    worker_.SetWaitMs(milliseconds < 0 ? win::NamedEvent::kInfinite : static_cast<uint32_t>(milliseconds));
    if (interval_.exchange(milliseconds) != milliseconds) Wake();
}

ordan::util::CritSection& OwnShipZoneCheck::ResultLock() {
    ordan::util::CritSection* lock = host_.OwnShipResultLock();
    return lock ? *lock : ownResultLock_;
}

void OwnShipZoneCheck::Age(int32_t hold) {
    try {
        if (hold == 0) {
            first_.clear();
            second_.clear();
            return;
        }
        if (hold >= 60) return;
        const double now = DangerTimeNow();
        const double limit = hold / 86400.0;
        auto old = [&](const TDangerObject& r) { return now - r.time >= limit - 1e-9; };
        first_.erase(std::remove_if(first_.begin(), first_.end(), old), first_.end());
        second_.erase(std::remove_if(second_.begin(), second_.end(), old), second_.end());
    } catch (const std::exception&) {}
}

void OwnShipZoneCheck::PlaceRecord(TDangerObject record, bool danger, bool point, const ZoneCheckParams& params) {
    const int32_t hold = params.holdSeconds;
    const bool notCurrent = record.flags[3] || record.flags[4];
    if (danger) {
        record.flags[0] = 0;
        record.flags[1] = point;
        if ((!second_.empty() && hold != 0) || notCurrent) {
            const bool found = std::any_of(second_.begin(), second_.end(),
                                           [&](const TDangerObject& r) { return SameGuid(r, record.guid); });
            if (!found && !notCurrent) second_.push_back(std::move(record));
        } else {
            second_.push_back(std::move(record));
        }
        return;
    }
    record.flags[0] = 1;
    if (ClearanceLeavesRoom(record.valueText, params.shipHeight)) return;
    if ((!first_.empty() && hold != 0) || notCurrent) {
        auto it = std::find_if(first_.begin(), first_.end(),
                               [&](const TDangerObject& r) { return SameGuid(r, record.guid); });
        if (it != first_.end())
            it->time = DangerTimeNow();
        else if (!notCurrent)
            first_.push_back(std::move(record));
    } else {
        first_.push_back(std::move(record));
    }
}

void OwnShipZoneCheck::TakeItem(chartkernel::ISafetyResultItem* item, const std::string& dbName, bool nonEnc, bool s63,
                                bool s57, const ZoneCheckParams& params, const TGeoPolygone& zone,
                                ZoneDangerObjects& collector) {
    ComPtr<chartkernel::IGeoObject> object;
    if (item->GetObject(object.Put()) < 0 || !object) return;
    TDangerObject record;
    record.time = DangerTimeNow();
    record.flags[6] = s63;
    record.flags[7] = s57;
    goGUID reference;
    ComPtr<chartkernel::IGeoDataSet> dataset;
    if (object->GetDataSet(dataset.Put()) >= 0 && dataset) {
        if (nonEnc) {
            std::vector<uint8_t> header;
            if (dataset->GetHeader(&header) == S_OK && IsOverviewHeader(header)) return;
        }
        if (dataset->GetDatabase(reference.database.Put()) < 0) return;
        if (!s63) record.flags[5] = ObjectHasStatusProperty(dataset.Get());
    }
    int32_t cls = -1, kind = 0;
    if (object->GetGuid(&record.guid) != S_OK || object->GetClass(&cls) != S_OK ||
        object->GetGeometryKind(&kind) != S_OK)
        return;
    reference.guid = record.guid;
    record.objectClass = cls;
    const bool danger = IsDangerObjectClass(cls);
    const bool point = IsDangerPointClass(cls);
    if (kind == static_cast<int32_t>(chartkernel::GeometryKind::Area)) {
        // A danger area that holds the whole zone is no news to the mariner.
        if (danger && !point && !chart::manager::PolylineCrossesArea(zone, object.Get())) return;
        (danger ? collector.second : collector.first).push_back(reference);
    } else {
        std::vector<goGUID>& list = danger ? collector.second : collector.first;
        list.insert(list.begin(), reference);
        if (kind == static_cast<int32_t>(chartkernel::GeometryKind::Sounding)) {
            chartkernel::Variant v;
            if (item->GetProperty(1, &v) == S_OK && v.IsArray()) {
                collector.indexMap[record.guid] = v.UInt32Elements();
                if (cls == 129) record.indexes = collector.indexMap[record.guid];
            }
        }
    }
    record.name = dbName;
    record.flags[2] = kind == static_cast<int32_t>(chartkernel::GeometryKind::Area);
    FillDangerText(&record, object.Get());
    PlaceRecord(std::move(record), danger, point, params);
}

void OwnShipZoneCheck::CheckZone(const OwnShipBlock& ship, ZoneDangerObjects& collector, bool* abandoned) {
    const ZoneCheckParams params = Params();
    TDangerObject failure;
    failure.objectClass = kCheckFailureClass;
    failure.time = DangerTimeNow();
    SafetyFailures failures;

    Age(params.holdSeconds);

    // Kernel parameters from the view's display properties.
    SafetyQueryValues values;
    chartkernel::Variant contour, depth;
    double contourValue = 0;
    const bool haveContour =
        ReadDangerProperty(host_, kPropSafetyContour, &contour, &failures) && contour.ToDouble(&contourValue);
    if (!haveContour) kernel_.contour->GetSafetyContour(&contourValue);
    values.contour = contourValue;
    if (ReadDangerProperty(host_, kPropSafetyDepth, &depth, &failures)) {
        double d = 0;
        if (depth.ToDouble(&d)) values.safetyDepth = chartkernel::Variant::R4(static_cast<float>(d));
    }
    values.shipHeight = params.shipHeight;
    chartkernel::Variant v;
    if (ReadDangerProperty(host_, kPropFirstDate, &v, &failures)) v.ChangeType(chartkernel::VT_R8, &values.firstDate);
    if (ReadDangerProperty(host_, kPropLastDate, &v, &failures)) v.ChangeType(chartkernel::VT_R8, &values.lastDate);
    if (ReadDangerProperty(host_, kPropDisplayMode, &v, &failures))
        v.ChangeType(chartkernel::VT_I4, &values.displayMode);
    ComPtr<chartkernel::ISafetyNavigationFilter3> judge;
    ApplySafetyParameters(kernel_, values, &judge, &failures);
    collector.safetyValue = contourValue;

    // The zone ahead.
    previous_ = ship.position;
    havePrevious_ = true;
    const TGeoPolygone zone = OwnShipZone(ship, params);
    // A zone the kernel does not take is not checked: that is a failure.
    if (kernel_.navigation->SetCheckArea(&zone) != S_OK) failures.Add("check area rejected");
    collector.polygon = zone;
    TGeoPolygone__calcCover_GeoRect(collector.polygon, &collector.cover);

    for (const DangerDatabase& entry : host_.DangerDatabases()) {
        const bool s63 = IsS63DatabaseName(entry.name);
        const bool s57 = IsS57DatabaseName(entry.name);
        const bool nonEnc = IsNonEncDatabaseName(entry.name);
        if ((nonEnc && params.skipNonEnc) || !entry.database) continue;
        if (kernel_.navigation->SelectDatabase(entry.database.Get()) < 0) {
            failures.Add("select database " + entry.name);
            continue;
        }
        ComPtr<chartkernel::ISafetyResultIterator> items;
        const HRESULT hr = kernel_.navigation->RunQuery(items.Put());
        if (hr < 0 || !items) {
            if (hr != chartkernel::E_NOINTERFACE) failures.Add("query " + entry.name);
        } else {
            try {
                for (;;) {
                    ComPtr<chartkernel::ISafetyResultItem> item;
                    uint32_t fetched = 0;
                    if (items->Next(1, item.Put(), &fetched) != S_OK || !item) break;
                    TakeItem(item.Get(), entry.name, nonEnc, s63, s57, params, zone, collector);
                }
            } catch (const std::exception&) { failures.Add("items of " + entry.name); }
            items = nullptr;
            // The drawing reads the data sets long after the check: a copy of
            // their identifiers, not the kernel's iterator of this check.
            ComPtr<chartkernel::IGeoDataSetIterator> datasets, packed;
            if (kernel_.navigation->TakeDataSets(datasets.Put()) < 0 || !datasets ||
                chart::manager::CreatePackedGeoDataSetIterator(datasets.Get(), packed.Put()) != S_OK)
                failures.Add("data sets of " + entry.name);
            else
                collector.dataSetMap[entry.database.Get()] = {entry.database, packed};
        }
        kernel_.navigation->SelectDatabase(nullptr);
        if (stopRequested_.load()) {
            // Stopping: what was found so far is published, flagged as incomplete.
            collector.failed = true;
            *abandoned = true;
            return;
        }
    }

    // End of the check.
    if (failures.count > 0) {
        second_.push_back(failure);
        collector.failed = true;
    }
    if (interval_.load() == -1 || stopRequested_.load()) {
        first_.clear();
        second_.clear();
    }
    host_.Redraw();
    lastCount_ = static_cast<int32_t>(first_.size() + second_.size());
    DangerCheckReport report;
    report.code = kOwnShipCheckReport;
    report.firstCount = static_cast<int32_t>(first_.size());
    report.secondCount = static_cast<int32_t>(second_.size());
    report.failures = failures.count;
    report.reason = failures.reason;
    report.status = failures.count > 0 ? DangerCheckStatus::Failed
                    : lastCount_ > 0   ? DangerCheckStatus::Dangers
                                       : DangerCheckStatus::Clean;
    host_.Report(report);
}

void OwnShipZoneCheck::Publish(ZoneDangerObjects& collector, bool moved, bool cleared) {
    if (!moved && !cleared && !collector.failed) return;
    // An empty result replaces a published one only at the second empty
    // check in a row; a failed check is shown at once.
    if (heldBack_ >= 1 || !moved || collector.ReferenceCount() > 0 || collector.failed) {
        heldBack_ = 0;
        try {
            ordan::util::AutoLockCritSection lock(shared_->lock);
            ZoneDangerObjects::Swap(collector, *shared_->collector);
        } catch (const std::exception&) {}
    } else {
        heldBack_ = 1;
    }
}

bool OwnShipZoneCheck::RunCycle() {
    OwnShipBlock ship;
    int32_t interval = interval_.load();
    {
        std::lock_guard<std::mutex> lock(blockMutex_);
        ship = ship_;
    }
    auto collector = ZoneDangerObjects::Create();
    bool moved = false, cleared = false, abandoned = false;
    {
        ordan::util::cLock lock(ResultLock());
        if (initResult_ < 0) {
            if (ship.set && interval != -1) {
                // No kernel objects: say so at every cycle rather than show "no dangers".
                host_.Report(KernelMissingReport());
            }
            return false;
        }
        const bool changed = !havePrevious_ || ship.position.lon != previous_.lon || ship.position.lat != previous_.lat;
        if (interval != -1 && ship.set && changed) {
            moved = true;
            try {
                CheckZone(ship, *collector, &abandoned);
            } catch (const std::exception&) {
                collector->failed = true;
                abandoned = true;
            }
        } else if (!ship.set && lastCount_ > 0) {
            cleared = true;
            lastCount_ = 0;
            first_.clear();
            second_.clear();
            host_.Redraw();
            DangerCheckReport report;
            report.code = kOwnShipCheckReport;
            host_.Report(report);
        }
        if (!abandoned) kernel_.navigation->Reset();
    }
    Publish(*collector, moved, cleared);
    return moved;
}

void OwnShipZoneCheck::TakeZoneDangerLists(std::vector<TDangerObject>* first, std::vector<TDangerObject>* second) {
    ordan::util::cLock lock(ResultLock());
    if (first) {
        first->clear();
        std::swap(*first, first_);
    }
    if (second) {
        second->clear();
        std::swap(*second, second_);
    }
}

bool OwnShipZoneCheck::StartWorker() {
    if (worker_.running()) return true;
    {
        std::lock_guard<std::mutex> lock(blockMutex_);
        previous_ = ship_.position;
        havePrevious_ = true;
    }
    stopRequested_ = false;
    if (!worker_.Start()) return false;
    if (wokenBeforeStart_.exchange(false)) worker_.Wake();
    return true;
}

void OwnShipZoneCheck::StopWorker() {
    if (!worker_.running()) return;
    stopRequested_ = true;
    worker_.Stop();
}

void OwnShipZoneCheck::Wake() {
    if (worker_.running())
        worker_.Wake();
    else
        wokenBeforeStart_ = true;
}

}  // namespace chart::dangers
