#pragma once

// The own-ship zone check (anti-grounding): at each interval, when the ship
// has moved, a rectangle ahead of it (twice the zone half-width wide, as
// long as the distance run in the look-ahead time) is checked for dangers
// in every chart database of the view. The results go into two record
// lists that the alert side takes by exchange, and the collected object
// references with the zone into the shared own-ship danger data that the
// highlight drawing reads. A failed check is reported as failed: a
// "Check failure" record, the collector's failed flag (the zone is
// hatched) and a report with status Failed.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "chart/dangers/danger_check_host.h"
#include "chart/dangers/safety_session.h"
#include "chart/dangers/zone_danger_objects.h"
#include "platform/win/worker_thread.h"

namespace chart::dangers {

// The shared own-ship danger data: the last published collector under its lock.
struct OwnShipDangerData {
    ordan::util::CritSection lock;
    chartkernel::ComPtr<ZoneDangerObjects> collector = ZoneDangerObjects::Create();
};
// The program's one instance.
OwnShipDangerData& MapAGNDData();

struct OwnShipBlock {
    bool set = false;
    GeoPoint position;
    double course = 0;  // degrees
    double speed = 0;   // knots
};

struct ZoneCheckParams {
    int32_t shipHeight = 10;        // metres
    double lookAheadSeconds = 300;  // 1 stands for 0.1 s
    double halfWidthNm = 0.1;       // accepted 0 <= w < 10
    int32_t holdSeconds = 10;       // 0..60; 0 empties at each check, 60 never ages
    double minimumSpeed = 0.2;      // knots
    bool skipNonEnc = false;        // leave out "World" and "Professional+"
};

// The zone ring A, B, C, D, A ahead of the ship.
TGeoPolygone OwnShipZone(const OwnShipBlock& ship, const ZoneCheckParams& params);

class OwnShipZoneCheck {
public:
    explicit OwnShipZoneCheck(DangerCheckHost& host, OwnShipDangerData* shared = &MapAGNDData());
    ~OwnShipZoneCheck();
    OwnShipZoneCheck(const OwnShipZoneCheck&) = delete;
    OwnShipZoneCheck& operator=(const OwnShipZoneCheck&) = delete;

    // Makes the kernel objects. On failure the check reports NotRun and
    // every later cycle reports it again instead of running silently empty.
    chartkernel::HRESULT Init(const SafetyKernelMaker& maker = MakeSafetyKernelObjects);

    // Main thread: the own-ship block as one unit (the worker copies it whole).
    void SetOwnShip(const OwnShipBlock& ship);
    // Out-of-range half-width is ignored, hold time clamped, look-ahead 0 kept.
    void SetParams(const ZoneCheckParams& params);
    ZoneCheckParams Params() const;
    // -1 pauses (no checks until another interval is set).
    void SetInterval(int32_t milliseconds);

    // One cycle as the worker runs it: check when moved, drop the results
    // when the own ship is gone, publish. True when a check ran.
    bool RunCycle();

    // Hands both result lists out by exchange (waits for a running check).
    void TakeZoneDangerLists(std::vector<TDangerObject>* first, std::vector<TDangerObject>* second);

    // The worker thread: a cycle at each interval or wake-up.
    bool StartWorker();
    void StopWorker();
    void Wake();
    bool WorkerRunning() const { return worker_.running(); }

private:
    void CheckZone(const OwnShipBlock& ship, ZoneDangerObjects& collector, bool* abandoned);
    void TakeItem(chartkernel::ISafetyResultItem* item, const std::string& dbName, bool nonEnc, bool s63, bool s57,
                  const ZoneCheckParams& params, const TGeoPolygone& zone, ZoneDangerObjects& collector);
    void PlaceRecord(TDangerObject record, bool danger, bool point, const ZoneCheckParams& params);
    void Publish(ZoneDangerObjects& collector, bool moved, bool cleared);
    void Age(int32_t holdSeconds);
    ordan::util::CritSection& ResultLock();

    DangerCheckHost& host_;
    OwnShipDangerData* shared_;
    SafetyKernelObjects kernel_;
    chartkernel::HRESULT initResult_ = chartkernel::E_UNEXPECTED;

    mutable std::mutex blockMutex_;  // own-ship block and parameters as one unit
    OwnShipBlock ship_;
    ZoneCheckParams params_;

    ordan::util::CritSection ownResultLock_;
    std::vector<TDangerObject> first_;
    std::vector<TDangerObject> second_;

    GeoPoint previous_{};
    bool havePrevious_ = false;
    int32_t lastCount_ = 0;
    int32_t heldBack_ = 0;

    std::atomic<int32_t> interval_{1000};
    std::atomic<bool> stopRequested_{false};  // a running check ends after its current database
    // A wake-up before the worker runs (a new interval): its first cycle runs at once.
    std::atomic<bool> wokenBeforeStart_{false};
    win::WorkerThread worker_{{.waitMs = 1000}, [this] { RunCycle(); }};
};

}  // namespace chart::dangers
