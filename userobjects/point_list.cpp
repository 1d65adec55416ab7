#include "userobjects/point_list.h"

#include <cstdio>
#include <cstdlib>

#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

// The number at 1-based characters [from, to], blanks read as 0; -1 when a
// character is neither digit nor blank.
int Digits(const std::string& text, std::size_t from, std::size_t to) {
    int value = 0;
    for (std::size_t i = from; i <= to; ++i) {
        const char c = i - 1 < text.size() ? text[i - 1] : ' ';
        if (c == ' ' || c == '_') {
            value *= 10;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            return -1;
        }
    }
    return value;
}

char Letter(const std::string& text) {
    return text.size() >= 14 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[13]))) : ' ';
}

}  // namespace

TypedPosition ParseTypedLatitude(const std::string& text) {
    TypedPosition out;
    const int degrees = Digits(text, 2, 3), minutes = Digits(text, 6, 7), thousandths = Digits(text, 9, 11);
    if (degrees < 0 || minutes < 0 || thousandths < 0) {
        out.refusal = "The latitude is not a position: " + text;
        return out;
    }
    if (degrees == 0 && minutes == 0 && thousandths == 0) return out;
    // The layout takes up to 99 degrees; no latitude lies beyond the poles.
    if (degrees > 90 || (degrees == 90 && (minutes > 0 || thousandths > 0))) {
        out.refusal = "A latitude cannot exceed 90 degrees: " + text;
        return out;
    }
    if (minutes > 59) {
        out.refusal = "Minutes of the latitude must be below 60: " + text;
        return out;
    }
    out.value = degrees * 600000 + minutes * 10000 + thousandths * 10;
    if (Letter(text) == 'S') out.value = -out.value;
    out.ok = true;
    return out;
}

TypedPosition ParseTypedLongitude(const std::string& text) {
    TypedPosition out;
    int degrees = Digits(text, 1, 3), minutes = Digits(text, 6, 7), thousandths = Digits(text, 9, 11);
    if (degrees < 0 || minutes < 0 || thousandths < 0) {
        out.refusal = "The longitude is not a position: " + text;
        return out;
    }
    if (degrees == 0 && minutes == 0 && thousandths == 0) return out;
    if (degrees > 180) {
        degrees = 179;
        if (minutes == 0 && thousandths == 0) {
            minutes = 59;
            thousandths = 999;
        }
    }
    out.value = degrees * 600000 + minutes * 10000 + thousandths * 10;
    if (Letter(text) == 'W') out.value = -out.value;
    out.ok = true;
    return out;
}

CommitResult CommitRow(TDbObj& store, PointListTarget& target, int row, const std::string& latitude,
                       const std::string& longitude, std::function<void(int)> armSyncCountdown) {
    CommitResult result;
    const TypedPosition lat = ParseTypedLatitude(latitude);
    if (!lat.ok) {
        result.refusal = lat.refusal;
        return result;
    }
    const TypedPosition lon = ParseTypedLongitude(longitude);
    if (!lon.ok) {
        result.refusal = lon.refusal;
        return result;
    }
    int& pointCount = *target.newObjectPointCount;
    int32_t id = target.route ? (target.activeRoute ? target.activeRoute->routeId : 0)
                              : (target.selectedLine ? *target.selectedLine : 0);
    if (pointCount == 0 || id == 0) {
        ObjectRecord& rec = store.ObjectBuffer;
        rec = ObjectRecord{};
        rec.type = target.route ? kRoute : kLine;
        rec.style = static_cast<int16_t>(target.route ? (target.routeSync ? 27 : 2) : target.lineColourCode);
        if (target.route && target.routeSync && armSyncCountdown) armSyncCountdown(30);
        rec.id = store.NewObjectId(rec.type);
        rec.lat1 = rec.lat2 = lat.value;
        rec.lon1 = rec.lon2 = lon.value;
        rec.time = static_cast<int32_t>(store.Now());
        if (store.AddObject(&rec) != isam::kOk) {
            result.refusal = "The object could not be stored.";
            return result;
        }
        id = rec.id;
        if (target.route && target.activeRoute) target.activeRoute->routeId = id;
        if (!target.route && target.selectedLine) *target.selectedLine = id;
        store.PickBuffer = rec;
        result.createdObject = true;
    }
    PointRecord p;
    p.objectId = id;
    p.number = static_cast<int16_t>(row);
    p.lat = lat.value;
    p.lon = lon.value;
    p.time = static_cast<int32_t>(store.Now());
    store.SavePoint(p);
    PointRecord check;
    if (store.ReadPoint(id, row, &check) == isam::kOk) {
        ++pointCount;
        result.stored = true;
    }
    result.objectId = id;
    if (target.route && target.activeRoute) {
        // The route is read again from the store at the next draw.
        target.activeRoute->count = 0;
        target.activeRoute->criticalPointCount = 0;
        target.activeRoute->loadPending = 1;
    }
    return result;
}

}  // namespace userobjects
