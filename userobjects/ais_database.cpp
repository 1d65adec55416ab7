#include "userobjects/ais_database.h"

#include <charconv>
#include <cstring>

#include "platform/isam/isam_engine.h"

namespace userobjects {

namespace {

bool NumberKey(const std::string& typed, std::string* key) {
    int32_t value = 0;
    const char* end = typed.data() + typed.size();
    const auto [p, error] = std::from_chars(typed.data(), end, value);
    if (typed.empty() || error != std::errc() || p != end || value < 0) return false;
    key->assign(reinterpret_cast<const char*>(&value), sizeof value);
    return true;
}

}  // namespace

std::vector<AisInfoRecord> ListAisRecords(isam::IsamEngine& engine, AisOrder order, int max) {
    std::vector<AisInfoRecord> out;
    const int index = static_cast<int>(order);
    AisInfoRecord r;
    for (int code = engine.First(index, &r, sizeof r); code == isam::kOk && static_cast<int>(out.size()) < max;
         code = engine.Next(index, &r, sizeof r))
        out.push_back(r);
    return out;
}

std::optional<AisInfoRecord> FindAisRecord(isam::IsamEngine& engine, AisOrder order, const std::string& typed) {
    std::string key;
    switch (order) {
        case AisOrder::kMmsi:
        case AisOrder::kImo:
            if (!NumberKey(typed, &key)) return std::nullopt;
            break;
        case AisOrder::kName:
            key = typed.substr(0, 12);
            key.resize(12, '\0');  // the engine keys whole segments: zeros sort lowest
            break;
        case AisOrder::kCallSign:
            key = typed.substr(0, 8);
            key.resize(8, '\0');
            break;
    }
    AisInfoRecord r;
    if (engine.GreaterOrEqual(static_cast<int>(order), key, &r, sizeof r) != isam::kOk) return std::nullopt;
    return r;
}

std::string AisText(const char* field, std::size_t size) {
    std::string s(field, strnlen(field, size));
    while (!s.empty() && (s.back() == ' ' || s.back() == '@')) s.pop_back();
    return s;
}

}  // namespace userobjects
