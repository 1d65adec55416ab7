// Own-ship and radar-target tracks of the store.

#include <algorithm>
#include <cmath>

#include "shell/target_types.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

template <typename T>
T Scaled(float value, float factor) {
    return static_cast<T>(std::trunc(value * factor));
}

}  // namespace

void TDbObj::StartTrack() {
    const OwnShipSample own = ownShip ? ownShip() : OwnShipSample{};
    const int32_t id = NewObjectId(kTrack);
    trackStartTime = Now();
    ObjectBuffer = ObjectRecord{};
    ObjectBuffer.type = kTrack;
    ObjectBuffer.id = id;
    ObjectBuffer.lat1 = ObjectBuffer.lat2 = ToStoreUnits(own.position.lat);
    ObjectBuffer.lon1 = ObjectBuffer.lon2 = ToStoreUnits(own.position.lon);
    ObjectBuffer.time = static_cast<int32_t>(trackStartTime);
    ObjectBuffer.style = 1;
    // A track that starts where another one did moves one unit, so that it
    // gets its record and no point is stored without an owner.
    const int rc = AddObject(&ObjectBuffer, false, 100);
    if (rc != isam::kOk && rc != kDuplicateKey) WriteFailed("StartTrack ERROR, Database will be rebuilt!", rc);
    if (rc != isam::kOk) {
        CurrentTrackId = 0;
        return;
    }
    PreviousTrackId = CurrentTrackId;
    CurrentTrackId = id;
    currentPointCount = 0;
    currentTrackLength = 0;
    AddTrackPoint();
}

void TDbObj::FinishTrack() {
    if (CurrentTrackId == 0 || ReadObject(kTrack, CurrentTrackId, &ObjectBuffer) != isam::kOk) return;
    const OwnShipSample own = ownShip ? ownShip() : OwnShipSample{};
    if (own.position.lat != 0 || own.position.lon != 0) {
        ObjectBuffer.lat2 = ToStoreUnits(own.position.lat);
        ObjectBuffer.lon2 = ToStoreUnits(own.position.lon);
    }
    // The next drawing walk fills length and count again.
    ObjectBuffer.valueA = 0;
    ObjectBuffer.valueB = 0;
    const ObjectRecord finished = ObjectBuffer;
    AddTrackPoint();
    if (ReadObject(kTrack, finished.id, &ObjectBuffer) == isam::kOk) RewriteObject(finished);
    ObjectBuffer = finished;
}

bool TDbObj::AddTrackPoint() {
    const OwnShipSample own = ownShip ? ownShip() : OwnShipSample{};
    if (own.position.lat == 0 && own.position.lon == 0) return false;
    lastTrackPosition = own.position;
    if (CurrentTrackId == 0) return true;
    ++currentPointCount;
    PointBuffer = PointRecord{};
    PointBuffer.objectId = CurrentTrackId;
    PointBuffer.number = static_cast<int16_t>(currentPointCount);
    PointBuffer.lat = ToStoreUnits(own.position.lat);
    PointBuffer.lon = ToStoreUnits(own.position.lon);
    PointBuffer.time = static_cast<int32_t>(Now());
    PointBuffer.speed = Scaled<uint16_t>(own.sog, 10);
    PointBuffer.course = Scaled<uint16_t>(own.cog, 10);
    PointBuffer.waterTemp = Scaled<int16_t>(own.waterTemp, 100);
    PointBuffer.depth = PointBuffer.depthScale = Scaled<uint16_t>(own.depth, 10);
    PointBuffer.windSpeed = Scaled<uint16_t>(own.windSpeed, 100);
    PointBuffer.windDir = Scaled<uint16_t>(own.windDir, 10);
    PointBuffer.marker = own.pointRequested ? 1 : 0;
    SavePoint();
    return true;
}

void TDbObj::SaveArpaTrack(shell::Arpa_typ& target) {
    if (target.slotInUse < 0 || target.historyCount <= 4) return;
    const int n = std::min<int>(target.historyCount, shell::kTargetHistoryPoints - 1);
    const int32_t id = NewObjectId(kRadarTrackPool);
    ObjectBuffer = ObjectRecord{};
    ObjectBuffer.type = kTrack;
    ObjectBuffer.id = id;
    ObjectBuffer.valueB = static_cast<uint16_t>(n);
    // Position k of the history (from 1) lies at index k - 1, the oldest first.
    ObjectBuffer.lon1 = ToStoreUnits(target.history[n - 1][0]);
    ObjectBuffer.lat1 = ToStoreUnits(target.history[n - 1][1]);
    ObjectBuffer.lon2 = ToStoreUnits(target.history[0][0]);
    ObjectBuffer.lat2 = ToStoreUnits(target.history[0][1]);
    ObjectBuffer.time = static_cast<int32_t>(Now());
    ObjectBuffer.style = target.kind;
    const std::string name(target.name, strnlen(target.name, sizeof target.name));
    ObjectBuffer.SetName(name.empty() ? "ARPA" : name);
    // The track lands whole or not at all; when it does not, the history
    // stays with the target for the next save.
    ObjectSave save(*this, id);
    if (AddObjectOnce(ObjectBuffer) != isam::kOk) {
        save.Undo();
        return;
    }
    for (int k = 1; k <= n; ++k) {
        PointBuffer = PointRecord{};
        PointBuffer.objectId = id;
        PointBuffer.number = static_cast<int16_t>(k);
        PointBuffer.lon = ToStoreUnits(target.history[k - 1][0]);
        PointBuffer.lat = ToStoreUnits(target.history[k - 1][1]);
        PointBuffer.speed = static_cast<uint16_t>(target.storedTrack[k - 1].a);
        PointBuffer.course = static_cast<uint16_t>(target.storedTrack[k - 1].b);
        PointBuffer.time = target.storedTrack[k - 1].time;
        SavePoint();
    }
    const int rc = save.Commit();
    if (rc != isam::kOk) {
        WriteFailed("SavePoint ERROR, Database will be rebuilt!", rc);
        return;
    }
    // The track goes on from its newest point.
    target.history[0][0] = target.history[n - 1][0];
    target.history[0][1] = target.history[n - 1][1];
    target.storedTrack[0] = target.storedTrack[n - 1];
    target.historyCount = target.storedTrackCount = 1;
}

void TDbObj::ShowTrack(int32_t id) {
    for (int32_t& slot : ShownTracks) {
        if (slot == 0) {
            slot = id;
            return;
        }
    }
    ShownTracks.back() = id;
}

bool TDbObj::IsTrackShown(int32_t id) const {
    if (id == CurrentTrackId && id != 0) return true;
    for (int32_t slot : ShownTracks) {
        if (slot == 0) return false;
        if (slot == id) return true;
    }
    return false;
}

}  // namespace userobjects
