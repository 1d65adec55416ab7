#include "chart/dangers/route_check.h"

#include <exception>
#include <algorithm>

#include "chart/manager/packed_geometry.h"

namespace chart::dangers {

namespace {

using chartkernel::ComPtr;
using chartkernel::HRESULT;
using chartkernel::S_OK;

TDangerObject MarkerRecord(int32_t objectClass, int32_t leg, int32_t piece) {
    TDangerObject r;
    r.time = DangerTimeNow();
    r.objectClass = objectClass;
    r.leg = leg;
    r.piece = piece;
    r.turn = piece == 0;
    return r;
}

}  // namespace

RouteCheck::RouteCheck(DangerCheckHost& host) : host_(host) {}

RouteCheck::~RouteCheck() { StopWorker(); }

chartkernel::HRESULT RouteCheck::Init(const SafetyKernelMaker& maker) {
    SafetyKernelObjects objects;
    HRESULT hr = chartkernel::E_UNEXPECTED;
    try {
        hr = maker ? maker(&objects) : chartkernel::E_POINTER;
    } catch (const std::exception&) { hr = chartkernel::E_UNEXPECTED; }
    if (hr >= 0 && (!objects.navigation || !objects.contour || !objects.filter)) hr = chartkernel::E_NOINTERFACE;
    initResult_ = hr;
    if (hr >= 0) kernel_ = std::move(objects);
    return hr;
}

ordan::util::CritSection& RouteCheck::LegLock() {
    ordan::util::CritSection* lock = host_.RouteLegLock();
    return lock ? *lock : ownLegLock_;
}
ordan::util::CritSection& RouteCheck::ResultLock() {
    ordan::util::CritSection* lock = host_.RouteResultLock();
    return lock ? *lock : ownResultLock_;
}
ordan::util::CritSection& RouteCheck::DangerLock() {
    ordan::util::CritSection* lock = host_.RouteDangerLock();
    return lock ? *lock : ownDangerLock_;
}

void RouteCheck::ClearRouteCheckLegs() {
    ordan::util::AutoLockCritSection lock(LegLock());
    legs_.clear();
}

int32_t RouteCheck::AddRouteCheckLeg(const TRouteCheckLeg* leg) {
    if (!leg) return 1;
    ordan::util::AutoLockCritSection lock(LegLock());
    legs_.push_back(*leg);
    return 0;
}

int32_t RouteCheck::StartRouteCheck(bool route1, bool startWorker) {
    ClearRouteDangers(route1 ? 1 : 2);
    checkedRoute1_ = route1;
    int32_t result = 0;
    if (startWorker && !worker_.running()) result = StartWorker() ? 1 : 0;
    // A worker started here (result 1) checks these legs at once. Arming it
    // as well would wake it once more after the next drawing pass, with the
    // legs already taken, and that empty pass would wipe the dangers found.
    if (result == 0) armed_ = true;
    host_.Redraw();
    return result;
}

void RouteCheck::AfterDrawingPass() {
    if (!armed_.exchange(false)) return;
    worker_.Wake();
}

int32_t RouteCheck::TakeRouteCheckResults(std::vector<TDangerObject>* first, std::vector<TDangerObject>* second) {
    if (!first || !second) return 1;
    ordan::util::AutoLockCritSection lock(ResultLock());
    first->clear();
    second->clear();
    std::swap(*first, first_);
    std::swap(*second, second_);
    return 0;
}

void RouteCheck::ClearRouteDangers(int32_t which) {
    {
        ordan::util::AutoLockCritSection lock(DangerLock());
        const int32_t set = (which == 1 || which == 2) ? which : activeSet_.load();
        (set == 1 ? set1_ : set2_).clear();
    }
    host_.Redraw();
}

void RouteCheck::SetRouteDangerSet(int32_t route) {
    const int32_t set = route < 2 ? 1 : 2;
    if (activeSet_.exchange(set) != set) host_.Redraw();
}

void RouteCheck::SetAlwaysHighlightRoutes(bool both) {
    if (bothSets_.exchange(both) != both) host_.Redraw();
}

void RouteCheck::SwapRouteDangerSets() {
    {
        ordan::util::AutoLockCritSection lock(DangerLock());
        std::swap(set1_, set2_);
    }
    host_.Redraw();
}

RouteDangerSet RouteCheck::CopyDangerSet(int32_t which) {
    ordan::util::AutoLockCritSection lock(DangerLock());
    return which == 2 ? set2_ : set1_;
}

void RouteCheck::EvaluateLegDangers(bool dangerKind, const std::vector<goGUID>& hits, int32_t leg, int32_t piece,
                                    const ZoneDangerObjects* collector) {
    ordan::util::AutoLockCritSection lock(ResultLock());
    const int32_t height = shipHeight_.load();
    for (const goGUID& hit : hits) {
        if (!dangerKind) {
            if (!hit.database) continue;
            TDangerObject record = MarkerRecord(-1, leg, piece);
            record.flags[0] = 1;
            FormatDanger(&record, hit);
            if (ClearanceLeavesRoom(record.valueText, height)) continue;
            // Ferry routes and territorial seas are listed with the dangers.
            if (record.objectClass == 53 || record.objectClass == 135) {
                record.flags[0] = 0;
                second_.push_back(std::move(record));
            } else {
                first_.push_back(std::move(record));
            }
            continue;
        }
        if (hit.guid == CheckFailureMarkerGuid() && !hit.database) {
            second_.push_back(MarkerRecord(kCheckFailureClass, leg, piece));
        } else if (hit.guid == CheckTooManyMarkerGuid() && !hit.database) {
            second_.push_back(MarkerRecord(kCheckTooManyClass, leg, piece));
        } else if (hit.database) {
            TDangerObject record = MarkerRecord(-1, leg, piece);
            FormatDanger(&record, hit);
            if (record.objectClass == 129 && collector) {
                auto it = collector->indexMap.find(hit.guid);
                if (it != collector->indexMap.end()) record.indexes = it->second;
            }
            second_.push_back(std::move(record));
        }
    }
}

void RouteCheck::CheckPiece(const TRouteCheckLeg& leg, double safetyValue, const std::vector<DangerDatabase>& databases,
                            RouteDangerSet* set, SafetyFailures* passFailures) {
    auto collector = ZoneDangerObjects::Create();
    std::vector<goGUID> others, dangers;
    auto failed = [&](const std::string& why) {
        collector->failed = true;
        dangers.push_back(goGUID{nullptr, CheckFailureMarkerGuid()});
        passFailures->Add(why);
    };

    // The ring as given, never more points than the piece holds.
    TGeoPolygone polygon;
    const size_t count = std::min<size_t>(leg.points.size(), static_cast<size_t>(std::max(leg.pointCount, 0)));
    polygon.points.assign(leg.points.begin(), leg.points.begin() + static_cast<std::ptrdiff_t>(count));
    collector->polygon = polygon;
    TGeoPolygone__calcCover_GeoRect(collector->polygon, &collector->cover);
    collector->safetyValue = safetyValue;
    collector->corridorWidth = leg.width;

    const HRESULT area = kernel_.navigation->SetCheckArea(&polygon);
    if (area != S_OK) {
        // A piece the kernel does not take was not checked: it is not clean.
        failed("check area of leg " + std::to_string(leg.leg) + " piece " + std::to_string(leg.piece));
    } else {
        for (const DangerDatabase& entry : databases) {
            if (!entry.database || (skipNonEnc_.load() && IsNonEncDatabaseName(entry.name))) continue;
            if (kernel_.navigation->SelectDatabase(entry.database.Get()) < 0) failed("select database " + entry.name);
            ComPtr<chartkernel::ISafetyResultIterator> items;
            const HRESULT hr = kernel_.navigation->RunQuery(items.Put());
            if (hr < 0 || !items) {
                if (hr != chartkernel::E_NOINTERFACE) failed("query " + entry.name);
            } else {
                if (ZoneDangerObjects::Collect(items.Get(), &collector->first, &collector->second, collector.Get()) <
                    0) {
                    if (collector->tooMany) {
                        dangers.push_back(goGUID{nullptr, CheckTooManyMarkerGuid()});
                        passFailures->Add("too many objects");
                    } else {
                        failed("collect " + entry.name);
                    }
                } else {
                    others.insert(others.end(), collector->first.begin(), collector->first.end());
                    dangers.insert(dangers.end(), collector->second.begin(), collector->second.end());
                }
                items = nullptr;
                if (collector->ReferenceCount() > 0) {
                    // Read by the drawing after the check: a copy of the identifiers.
                    ComPtr<chartkernel::IGeoDataSetIterator> datasets, packed;
                    if (kernel_.navigation->TakeDataSets(datasets.Put()) >= 0 && datasets &&
                        chart::manager::CreatePackedGeoDataSetIterator(datasets.Get(), packed.Put()) == S_OK)
                        collector->dataSetMap[entry.database.Get()] = {entry.database, packed};
                }
            }
            kernel_.navigation->SelectDatabase(nullptr);
            if (stopRequested_.load()) return;
        }
    }
    if (!others.empty()) EvaluateLegDangers(false, others, leg.leg, leg.piece, collector.Get());
    if (!dangers.empty()) EvaluateLegDangers(true, dangers, leg.leg, leg.piece, collector.Get());
    // Failed pieces are kept too, so that the drawing can hatch them.
    if (collector->ReferenceCount() > 0 || collector->failed) {
        auto& pieces = (*set)[leg.leg];
        pieces.emplace(leg.piece, collector);
    }
}

void RouteCheck::PublishPass(RouteDangerSet* set, const SafetyFailures& failures, bool wholePassFailed) {
    DangerCheckReport report;
    report.code = kRouteCheckReport;
    {
        ordan::util::AutoLockCritSection lock(ResultLock());
        if (wholePassFailed) second_.push_back(MarkerRecord(kCheckFailureClass, -1, -1));
        for (std::vector<TDangerObject>* list : {&first_, &second_}) {
            std::sort(list->begin(), list->end(), DangerObjectLess);
            list->erase(std::unique(list->begin(), list->end(), DangerObjectEqual), list->end());
            std::sort(list->begin(), list->end(), RouteDangerLess);
        }
        if (first_.size() + second_.size() > kMaxHighlightedRouteRecords) routeMask_ = 0;
        report.firstCount = static_cast<int32_t>(first_.size());
        report.secondCount = static_cast<int32_t>(second_.size());
    }
    {
        ordan::util::AutoLockCritSection lock(DangerLock());
        RouteDangerSet& target = checkedRoute1_.load() ? set1_ : set2_;
        target.clear();
        std::swap(target, *set);
    }
    report.failures = failures.count;
    report.reason = failures.reason;
    report.status = wholePassFailed                              ? DangerCheckStatus::NotRun
                    : failures.count > 0                         ? DangerCheckStatus::Failed
                    : report.firstCount + report.secondCount > 0 ? DangerCheckStatus::Dangers
                                                                 : DangerCheckStatus::Clean;
    host_.Report(report);
    host_.Redraw();
}

void RouteCheck::RunPass() {
    RouteDangerSet set;
    SafetyFailures failures;
    std::vector<TRouteCheckLeg> legs;
    {
        ordan::util::AutoLockCritSection lock(LegLock());
        legs.swap(legs_);
    }
    if (legs.empty()) {
        {
            ordan::util::AutoLockCritSection lock(ResultLock());
            first_.clear();
            second_.clear();
        }
        PublishPass(&set, failures, false);
        return;
    }
    if (initResult_ < 0) {
        failures.Add("safety-navigation objects could not be made");
        PublishPass(&set, failures, true);
        return;
    }

    // Parameters of the pass; without them nothing can be checked.
    SafetyQueryValues values;
    chartkernel::Variant safety, v;
    double safetyValue = 0;
    const int32_t safetyId = standby_.load() ? kPropSafetyDepth : kPropSafetyContour;
    if (!ReadDangerProperty(host_, safetyId, &safety, &failures) || !safety.ToDouble(&safetyValue))
        failures.Add("safety value");
    values.contour = safetyValue;
    values.safetyDepth = chartkernel::Variant::R8(safetyValue);
    values.shipHeight = shipHeight_.load();
    if (ReadDangerProperty(host_, kPropFirstDate, &v, &failures)) v.ChangeType(chartkernel::VT_R8, &values.firstDate);
    if (ReadDangerProperty(host_, kPropLastDate, &v, &failures)) v.ChangeType(chartkernel::VT_R8, &values.lastDate);
    if (ReadDangerProperty(host_, kPropDisplayMode, &v, &failures))
        v.ChangeType(chartkernel::VT_I4, &values.displayMode);
    ComPtr<chartkernel::ISafetyNavigationFilter3> judge;
    if (failures.count == 0) ApplySafetyParameters(kernel_, values, &judge, &failures);
    if (failures.count > 0) {
        PublishPass(&set, failures, true);
        return;
    }

    const std::vector<DangerDatabase> databases = host_.DangerDatabases();
    for (const TRouteCheckLeg& leg : legs) {
        if (stopRequested_.load()) return;
        try {
            CheckPiece(leg, safetyValue, databases, &set, &failures);
        } catch (const std::exception&) {
            // One piece's trouble is that piece's failure, not the route's end.
            {
                ordan::util::AutoLockCritSection lock(ResultLock());
                second_.push_back(MarkerRecord(kCheckFailureClass, leg.leg, leg.piece));
            }
            failures.Add("piece " + std::to_string(leg.piece) + " of leg " + std::to_string(leg.leg));
        }
    }
    kernel_.navigation->Reset();
    PublishPass(&set, failures, false);
}

bool RouteCheck::StartWorker() {
    if (worker_.running()) return true;
    stopRequested_ = false;
    return worker_.Start();
}

void RouteCheck::StopWorker() {
    if (!worker_.running()) return;
    stopRequested_ = true;
    worker_.Stop();
}

}  // namespace chart::dangers
