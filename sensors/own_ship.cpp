#include "sensors/own_ship.h"

namespace sensors {

OwnShipState ownShip;
InputFlags inputFlags;

ordan::util::CritSection& OwnShipLock() {
    static ordan::util::CritSection* lock = new ordan::util::CritSection();
    return *lock;
}

OwnShipState TakeOwnShipSnapshot() {
    ordan::util::AutoLockCritSection hold(OwnShipLock());
    return ownShip;
}

void ResetOwnShipState() {
    ordan::util::AutoLockCritSection hold(OwnShipLock());
    ownShip = OwnShipState{};
    inputFlags = InputFlags{};
}

}  // namespace sensors
