#include "platform/chartkernel/chart_feature.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/variant.h"

namespace chartkernel {

namespace {

// The one copy of each acronym the process has met, never let go (they
// are a few hundred, and every feature may refer to one). Each thread
// finds those it met before without the lock: a cell's decoding names
// one for every feature.
const std::string* InternedAcronym(std::string_view text) {
    thread_local std::unordered_map<std::string_view, const std::string*> met;
    if (auto hit = met.find(text); hit != met.end()) return hit->second;
    static std::mutex mu;
    static auto* all = new std::unordered_set<std::string>;
    const std::string* copy = nullptr;
    {
        std::lock_guard<std::mutex> lock(mu);
        copy = &*all->emplace(text).first;
    }
    met.emplace(std::string_view(*copy), copy);
    return copy;
}

}  // namespace

const std::string* ObjectAcronym::Empty() {
    static const auto* empty = new std::string;
    return empty;
}

ObjectAcronym::ObjectAcronym(std::string_view text) : text_(text.empty() ? Empty() : InternedAcronym(text)) {}

std::ostream& operator<<(std::ostream& out, const ObjectAcronym& a) { return out << a.str(); }

bool AttributeValue::AsDouble(double* out) const {
    if (!out) return false;
    switch (kind) {
        case Kind::Integer: *out = integer; return true;
        case Kind::Real: *out = real; return true;
        case Kind::Text: {
            if (text.empty()) return false;
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
            *out = v;
            return true;
        }
        case Kind::List: return false;
    }
    return false;
}

const AttributeValue* Feature::Find(uint16_t code) const {
    auto it = std::lower_bound(attributes.begin(), attributes.end(), code,
                               [](const FeatureAttribute& a, uint16_t c) { return a.code < c; });
    if (it == attributes.end() || it->code != code) return nullptr;
    return &it->value;
}

bool Feature::Number(uint16_t code, double* out) const {
    const AttributeValue* v = Find(code);
    return v && v->AsDouble(out);
}

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutText(std::vector<uint8_t>& b, size_t at, size_t width, const std::string& s) {
    size_t n = std::min(s.size(), width - 1);
    std::memcpy(b.data() + at, s.data(), n);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string GetText(const std::vector<uint8_t>& b, size_t at, size_t width) {
    const char* p = reinterpret_cast<const char*>(b.data() + at);
    return std::string(p, strnlen(p, width));
}

}  // namespace

std::vector<uint8_t> BuildHeaderBlock(const DataSetInfo& info) {
    std::vector<uint8_t> b(header::kSize, 0);
    GuidToBytes(info.id, b.data() + header::kId);
    Put32(b, header::kCompilationScale, info.compilationScale);
    Put32(b, header::kUsageBand, static_cast<uint32_t>(info.usageBand));
    Put16(b, header::kEdition, info.edition);
    Put16(b, header::kUpdate, info.update);
    Put64(b, header::kUpdateDate,
          static_cast<uint64_t>(FileTimeFromYmd(info.updateDate ? info.updateDate : info.issueDate)));
    Put64(b, header::kIssueDate, static_cast<uint64_t>(FileTimeFromYmd(info.issueDate)));
    Put32(b, header::kStatus, static_cast<uint32_t>(info.status));
    Put32(b, header::kProducer, static_cast<uint32_t>(info.producer));
    Put32(b, header::kType, static_cast<uint32_t>(info.type));
    PutText(b, header::kCellName, 32, info.cellName);
    PutText(b, header::kProducerName, 32, info.producerName);
    Put32(b, header::kCover + 0, static_cast<uint32_t>(info.cover.west));
    Put32(b, header::kCover + 4, static_cast<uint32_t>(info.cover.south));
    Put32(b, header::kCover + 8, static_cast<uint32_t>(info.cover.east));
    Put32(b, header::kCover + 12, static_cast<uint32_t>(info.cover.north));
    Put32(b, header::kObjectCount, info.objectCount);
    Put32(b, header::kIssueYmd, static_cast<uint32_t>(info.issueDate));
    Put32(b, header::kUpdateYmd, static_cast<uint32_t>(info.updateDate));
    return b;
}

bool ParseHeaderBlock(const std::vector<uint8_t>& b, DataSetInfo* out) {
    if (!out || b.size() < header::kSize) return false;
    DataSetInfo info;
    info.id = GuidFromBytes(b.data() + header::kId);
    info.compilationScale = Get32(b, header::kCompilationScale);
    info.usageBand = static_cast<int32_t>(Get32(b, header::kUsageBand));
    info.edition = Get16(b, header::kEdition);
    info.update = Get16(b, header::kUpdate);
    info.status = static_cast<int32_t>(Get32(b, header::kStatus));
    info.producer = static_cast<int32_t>(Get32(b, header::kProducer));
    info.type = static_cast<int32_t>(Get32(b, header::kType));
    info.cellName = GetText(b, header::kCellName, 32);
    info.producerName = GetText(b, header::kProducerName, 32);
    info.cover.west = static_cast<int32_t>(Get32(b, header::kCover + 0));
    info.cover.south = static_cast<int32_t>(Get32(b, header::kCover + 4));
    info.cover.east = static_cast<int32_t>(Get32(b, header::kCover + 8));
    info.cover.north = static_cast<int32_t>(Get32(b, header::kCover + 12));
    info.objectCount = Get32(b, header::kObjectCount);
    info.issueDate = static_cast<int32_t>(Get32(b, header::kIssueYmd));
    info.updateDate = static_cast<int32_t>(Get32(b, header::kUpdateYmd));
    *out = info;
    return true;
}

GUID DataSetIdFromCellName(const std::string& cellName) {
    uint8_t bytes[16] = {};
    for (size_t i = 0; i < 8; ++i) bytes[i] = i < cellName.size() ? static_cast<uint8_t>(cellName[i]) : ' ';
    return GuidFromBytes(bytes);
}

GUID UpdateDataSetId(int32_t updateNumber, const GUID& cellId) {
    uint8_t cell[16], bytes[16] = {};
    GuidToBytes(cellId, cell);
    const uint32_t n = static_cast<uint32_t>(updateNumber);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
    std::copy(cell, cell + 8, bytes + 8);
    return GuidFromBytes(bytes);
}

bool SplitUpdateDataSetId(const GUID& id, int32_t* updateNumber, GUID* cellId) {
    uint8_t bytes[16];
    GuidToBytes(id, bytes);
    // A cell's own id ends in zero bytes; an update's carries the cell there.
    if (bytes[4] || bytes[5] || bytes[6] || bytes[7]) return false;
    if (std::all_of(bytes + 8, bytes + 16, [](uint8_t b) { return b == 0; })) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    uint8_t cell[16] = {};
    std::copy(bytes + 8, bytes + 16, cell);
    if (updateNumber) *updateNumber = static_cast<int32_t>(n);
    if (cellId) *cellId = GuidFromBytes(cell);
    return true;
}

int64_t FileTimeFromYmd(int32_t ymd) {
    if (ymd <= 0) return 0;
    int year = ymd / 10000, month = (ymd / 100) % 100, day = ymd % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    // OLE day 0 is 1899-12-30; file time 0 is 1601-01-01, 109205 days earlier.
    double ole = OleDateFromCivil(year, month, day);
    int64_t days = static_cast<int64_t>(ole) + 109205;
    return days * 86400LL * 10000000LL;
}

void TMapMetrics__init(TMapMetrics* metrics) {
    if (metrics) *metrics = TMapMetrics{};
}

void TMapMetrics__clear(TMapMetrics* metrics) {
    if (metrics) *metrics = TMapMetrics{};
}

}  // namespace chartkernel
