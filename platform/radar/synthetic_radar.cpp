#include "platform/radar/synthetic_radar.h"

#include <algorithm>
#include <cmath>

namespace radar {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kLandEcho = 220;
constexpr uint8_t kTargetEcho = 255;

}  // namespace

SyntheticRadar::SyntheticRadar(int sourceNumber, Scene scene) : number_(sourceNumber), scene_(std::move(scene)) {}

void SyntheticRadar::Tell(Connection state, const std::string& text) {
    if (callbacks_.connection) callbacks_.connection(state, 0, 0, text);
}

void SyntheticRadar::Connect(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    connected_ = false;
    Tell(Connection::kConnecting, Name());
    GeoPoint at;
    double heading = 0;
    if (!present_ || SourceName(number_).empty() || !scene_.ownShip || !scene_.ownShip(&at, &heading)) {
        Tell(Connection::kCouldNotConnect, Name());
        return;
    }
    connected_ = true;
    Tell(standby_ ? Connection::kStandby : Connection::kConnected, Name());
}

void SyntheticRadar::Disconnect() {
    connected_ = false;
    callbacks_ = {};
}

void SyntheticRadar::SetRange(double rangeNm) {
    if (!std::isfinite(rangeNm)) return;
    rangeNm_ = std::clamp(rangeNm, kMinRangeNm, kMaxRangeNm);
    if (callbacks_.command) callbacks_.command("RANGE " + std::to_string(rangeNm_));
}

void SyntheticRadar::SetStandby(bool standby) {
    if (standby_ == standby) return;
    standby_ = standby;
    if (callbacks_.command) callbacks_.command(standby ? "STANDBY" : "TRANSMIT");
    if (connected_) Tell(standby ? Connection::kStandby : Connection::kConnected, Name());
}

void SyntheticRadar::SetPresent(bool present) { present_ = present; }

void SyntheticRadar::Turn() {
    if (!connected_) return;
    Picture picture;
    if (!present_ || !Build(&picture)) {
        connected_ = false;
        Tell(Connection::kLost, Name());
        return;
    }
    ++turns_;
    if (standby_) return;
    if (callbacks_.echo) callbacks_.echo(picture);
    if (callbacks_.cycle) callbacks_.cycle(turns_);
}

// Cells are found on a local flat projection about the antenna: at radar
// ranges the error is far below one bin.
bool SyntheticRadar::Build(Picture* out) const {
    GeoPoint antenna;
    double heading = 0;
    if (!scene_.ownShip || !scene_.ownShip(&antenna, &heading) || !std::isfinite(heading)) return false;
    out->antenna = antenna;
    out->headingDeg = heading;
    out->rangeNm = rangeNm_;
    out->spokes = kSpokes;
    out->bins = kBins;
    out->levels.assign(static_cast<size_t>(kSpokes) * kBins, 0);

    const double lat0 = nrm2deg(antenna.lat);
    const double lon0 = nrm2deg(antenna.lon);
    const double cosLat = std::max(0.01, std::cos(deg2rad(lat0)));
    const double binNm = rangeNm_ / kBins;
    if (scene_.land) {
        for (int s = 0; s < kSpokes; ++s) {
            const double bearing = deg2rad(heading + (s + 0.5) * 360.0 / kSpokes);
            const double north = std::cos(bearing), east = std::sin(bearing);
            for (int b = 0; b < kBins; ++b) {
                const double r = (b + 0.5) * binNm;
                const GeoPoint at{deg2nrm(lon0 + r * east / (60.0 * cosLat)), deg2nrm(lat0 + r * north / 60.0)};
                if (scene_.land(at)) out->levels[static_cast<size_t>(s) * kBins + b] = kLandEcho;
            }
        }
    }
    if (scene_.targets) {
        for (const GeoPoint& t : scene_.targets()) {
            const double dn = (nrm2deg(t.lat) - lat0) * 60.0;
            const double de = nrm2deg(lonDelta(antenna.lon, t.lon)) * 60.0 * cosLat;
            const double r = std::hypot(dn, de);
            if (r >= rangeNm_) continue;
            double rel = std::atan2(de, dn) * 180.0 / kPi - heading;
            rel = std::fmod(std::fmod(rel, 360.0) + 360.0, 360.0);
            const int spoke = static_cast<int>(rel * kSpokes / 360.0) % kSpokes;
            const int bin = static_cast<int>(r / binNm);
            // A ship's echo: a few cells wide and deep.
            for (int ds = -1; ds <= 1; ++ds)
                for (int db = 0; db <= 1; ++db) {
                    const int s = (spoke + ds + kSpokes) % kSpokes;
                    const int b = std::min(kBins - 1, bin + db);
                    out->levels[static_cast<size_t>(s) * kBins + b] = kTargetEcho;
                }
        }
    }
    return true;
}

}  // namespace radar
