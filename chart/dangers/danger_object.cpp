#include "chart/dangers/danger_object.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace chart::dangers {

namespace {

constexpr int32_t kDangerClasses[] = {4,  5,  6,  7,  8,  9,   11,  14,  15,  16,  17,  18,  19,  21,
                                      27, 34, 39, 55, 66, 68,  76,  77,  80,  82,  83,  84,  86,  87,
                                      88, 89, 90, 93, 98, 112, 120, 129, 133, 135, 150, 153, 159, 163};
constexpr int32_t kPointDangerClasses[] = {5,  6,  7,  8,  9,  11, 14, 15, 16, 17, 18, 19,  21,  34,  39, 55,
                                           66, 76, 77, 80, 84, 86, 87, 89, 90, 93, 98, 129, 153, 159, 163};

chartkernel::GUID FilledGuid(uint8_t byte) {
    uint8_t bytes[16];
    std::fill(std::begin(bytes), std::end(bytes), byte);
    return chartkernel::GuidFromBytes(bytes);
}

int CompareGuid(const chartkernel::GUID& a, const chartkernel::GUID& b) {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1 ? -1 : 1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2 ? -1 : 1;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3 ? -1 : 1;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i] ? -1 : 1;
    return 0;
}

}  // namespace

chartkernel::GUID CheckFailureMarkerGuid() { return FilledGuid(0x09); }
chartkernel::GUID CheckTooManyMarkerGuid() { return FilledGuid(0x08); }

bool IsDangerObjectClass(int32_t classCode) {
    return std::binary_search(std::begin(kDangerClasses), std::end(kDangerClasses), classCode);
}

bool IsDangerPointClass(int32_t classCode) {
    return std::binary_search(std::begin(kPointDangerClasses), std::end(kPointDangerClasses), classCode);
}

bool ClearanceLeavesRoom(const std::string& valueText, int32_t shipHeight) {
    if (!(valueText < std::string("0"))) return false;
    // Minus the text read as a whole number; anything else reads as 0.
    long whole = 0;
    if (!valueText.empty()) {
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(valueText.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0' && end != valueText.c_str()) whole = v;
    }
    return -whole > shipHeight;
}

double DangerTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const std::time_t asUtc = timegm(&local);
    // OLE dates count days from 1899-12-30; Unix time 0 is day 25569.
    return 25569.0 + static_cast<double>(asUtc) / 86400.0;
}

bool DangerObjectLess(const TDangerObject& a, const TDangerObject& b) {
    if (int c = CompareGuid(a.guid, b.guid)) return c < 0;
    if (a.leg != b.leg) return a.leg < b.leg;
    return a.piece < b.piece;
}

bool RouteDangerLess(const TDangerObject& a, const TDangerObject& b) {
    if (a.leg != b.leg) return a.leg < b.leg;
    if (a.piece != b.piece) return a.piece < b.piece;
    if (a.flags[0] != b.flags[0]) return a.flags[0] > b.flags[0];
    if (a.flags[2] != b.flags[2]) return a.flags[2] > b.flags[2];
    return CompareGuid(a.guid, b.guid) < 0;
}

bool DangerObjectEqual(const TDangerObject& a, const TDangerObject& b) {
    return a.leg == b.leg && a.piece == b.piece && a.turn == b.turn && a.guid == b.guid;
}

}  // namespace chart::dangers
