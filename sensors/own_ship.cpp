#include "sensors/own_ship.h"

#include <mutex>

namespace sensors {

OwnShipState ownShip;
InputFlags inputFlags;

namespace {

struct Published {
    std::mutex lock;
    OwnShipState state;
};

Published& Shared() {
    static Published* p = new Published();  // output threads may outlive main
    return *p;
}

}  // namespace

void PublishOwnShip() {
    Published& p = Shared();
    std::lock_guard<std::mutex> hold(p.lock);
    p.state = ownShip;
}

OwnShipState TakeOwnShipSnapshot() {
    Published& p = Shared();
    std::lock_guard<std::mutex> hold(p.lock);
    return p.state;
}

void ResetOwnShipState() {
    ownShip = OwnShipState{};
    inputFlags = InputFlags{};
    PublishOwnShip();
}

}  // namespace sensors
