// Objects received one sentence at a time on a serial input.

#include <cstdlib>
#include <cstring>

#include "userobjects/lst_format.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

namespace userobjects {

namespace {

// Fields of a received sentence; the dispatcher's buffer has blanks in
// place of the commas.
std::vector<std::string> BlankFields(const std::string& sentence) {
    std::vector<std::string> out;
    std::string field;
    for (char c : sentence) {
        if (c == ',' || c == ' ' || c == '*') {
            if (!field.empty()) out.push_back(field);
            field.clear();
            if (c == '*') break;
        } else if (c != '\r' && c != '\n') {
            field += c;
        }
    }
    if (!field.empty()) out.push_back(field);
    return out;
}

bool SmallInt(const std::string& s, int* out) {
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    *out = std::atoi(s.c_str());
    return true;
}

constexpr int32_t kSerialPoolFirst = 200000;
constexpr int32_t kSerialPoolEnd = 210000;

}  // namespace

void SerialObjectReceiver::ParseReceivedObjectSentence(const std::string& raw, bool fromObjectInput) {
    std::string sentence = raw;
    while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n')) sentence.pop_back();
    if (sentence.size() >= 3 && sentence[sentence.size() - 3] == '*') sentence.resize(sentence.size() - 3);
    MapDosLetters(&sentence);
    const auto f = BlankFields(sentence);
    if (f.empty()) return;
    if (f[0] == "$PODNP" && lineId_ != 0) {
        // The next point of the open line.
        int32_t lat = 0, lon = 0;
        const std::size_t at = f.size() > 2 && (f[2] == "N" || f[2] == "S") ? 1 : 2;
        if (f.size() < at + 4 || !ParseLstCoordinate(f[at], f[at + 1], false, true, &lat) ||
            !ParseLstCoordinate(f[at + 2], f[at + 3], true, true, &lon))
            return;
        PointRecord p;
        p.objectId = lineId_;
        p.number = static_cast<int16_t>(++linePoint_);
        p.lat = lat;
        p.lon = lon;
        p.time = static_cast<int32_t>(store_.Now());
        if (lineKind_ == 30) p.extra = 9999;
        store_.SavePoint(p);
        return;
    }
    lineId_ = 0;  // any other sentence closes the open line
    if (f[0] != "$PODNS") return;
    int kind = 0, colour = 0;
    if (f.size() < 7 || !SmallInt(f[1], &kind) || !SmallInt(f[2], &colour)) return;
    if (kind == 100) {
        // Deletes arrive only from the input the settings name for them.
        if (!fromObjectInput) return;
        std::vector<ObjectRecord> doomed;
        store_.ForEachObjectAnyType([&](const ObjectRecord& r) {
            if (r.id >= kSerialPoolFirst && r.id < kSerialPoolEnd) doomed.push_back(r);
            return true;
        });
        for (const ObjectRecord& r : doomed) {
            ObjectRecord current;
            if (store_.ReadObject(r.type, r.id, &current) == isam::kOk) store_.DeleteCurrentObject();
            store_.DeletePoints(r.id);
        }
        return;
    }
    int32_t lat = 0, lon = 0;
    if (!ParseLstCoordinate(f[3], f[4], false, false, &lat) || !ParseLstCoordinate(f[5], f[6], true, false, &lon))
        return;
    int pool = kSymbol;
    if (kind >= 101) {
        kind -= 100;
        pool = kRouteLinked;  // ids from 200,000
    }
    ObjectRecord rec;
    rec.type = kSymbol;
    rec.time = static_cast<int32_t>(store_.Now());
    rec.lat1 = rec.lat2 = lat;
    rec.lon1 = rec.lon2 = lon;
    rec.style = static_cast<int16_t>(LstColour(colour, true));
    if (kind == 20 || kind == 30) {
        rec.type = kLine;
        if (kind == 30) rec.style = static_cast<int16_t>(rec.style + 10);
    } else {
        rec.valueB = static_cast<uint16_t>(SymbolNumberOfKind(kind));
    }
    rec.SetName(sentence.size() > 40 ? sentence.substr(40) : std::string());
    rec.id = store_.NewObjectId(pool);
    int rc = isam::kDuplicateKey;
    for (int attempt = 0; attempt < 20 && rc != isam::kOk; ++attempt) {
        if (attempt > 0) ++rec.lat1;
        rc = store_.AddObjectOnce(rec);
    }
    if (rc == isam::kOk && (kind == 20 || kind == 30)) {
        lineId_ = rec.id;
        lineKind_ = kind;
        linePoint_ = 0;
    }
}

}  // namespace userobjects
