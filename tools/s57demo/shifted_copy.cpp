#include "tools/s57demo/shifted_copy.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace s57demo {

namespace {

constexpr char kFieldEnd = 0x1e;
constexpr char kUnitEnd = 0x1f;

struct Field {
    std::string tag;
    size_t at = 0;  // first byte of the field's data in the file
    size_t size = 0;
};

bool Number(const std::vector<char>& b, size_t at, size_t n, size_t* out) {
    if (at + n > b.size()) return false;
    *out = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = b[at + i];
        if (c < '0' || c > '9') return false;
        *out = *out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

// The fields of every data record (the descriptive record first is skipped).
bool Fields(const std::vector<char>& b, std::vector<Field>* out, std::string* why) {
    size_t at = 0;
    bool first = true;
    while (at < b.size()) {
        size_t length = 0, base = 0, sizeLength = 0, sizePosition = 0, sizeTag = 0;
        if (!Number(b, at, 5, &length) || length < 25 || at + length > b.size() || !Number(b, at + 12, 5, &base) ||
            !Number(b, at + 20, 1, &sizeLength) || !Number(b, at + 21, 1, &sizePosition) ||
            !Number(b, at + 23, 1, &sizeTag) || base > length) {
            *why = "record at byte " + std::to_string(at) + " is not an ISO 8211 record";
            return false;
        }
        if (!first) {
            const size_t entry = sizeTag + sizeLength + sizePosition;
            for (size_t d = at + 24; d + entry <= at + base && b[d] != kFieldEnd; d += entry) {
                Field f;
                f.tag.assign(&b[d], sizeTag);
                size_t position = 0;
                if (!Number(b, d + sizeTag, sizeLength, &f.size) ||
                    !Number(b, d + sizeTag + sizeLength, sizePosition, &position) || base + position + f.size > length) {
                    *why = "record at byte " + std::to_string(at) + " has a bad directory";
                    return false;
                }
                f.at = at + base + position;
                out->push_back(std::move(f));
            }
        }
        first = false;
        at += length;
    }
    return true;
}

int32_t Int32At(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

void PutInt32(std::vector<char>& b, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool WriteShiftedCopy(const std::string& source, const std::string& target, const std::string& cellName,
                      double dLat, double dLon, std::string* error) {
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    std::vector<char> bytes;
    if (in) {
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(bytes.data(), size);
        }
    }
    if (!in || bytes.empty()) {
        *error = source + ": cannot be read";
        return false;
    }
    std::vector<Field> fields;
    if (!Fields(bytes, &fields, error)) {
        *error = source + ": " + *error;
        return false;
    }
    // The coordinate multiplication factor (DSPM COMF, after 16 bytes of
    // other subfields).
    double comf = 0;
    for (const Field& f : fields)
        if (f.tag == "DSPM" && f.size >= 20) comf = Int32At(bytes, f.at + 16);
    if (!(comf > 0)) {
        *error = source + ": no coordinate multiplication factor";
        return false;
    }
    const auto dy = static_cast<int32_t>(std::lround(dLat * comf));
    const auto dx = static_cast<int32_t>(std::lround(dLon * comf));
    bool named = false;
    for (const Field& f : fields) {
        const size_t step = f.tag == "SG2D" ? 8 : f.tag == "SG3D" ? 12 : 0;
        if (step) {
            for (size_t p = f.at; p + 8 <= f.at + f.size - 1; p += step) {
                PutInt32(bytes, p, Int32At(bytes, p) + dy);
                PutInt32(bytes, p + 4, Int32At(bytes, p + 4) + dx);
            }
        } else if (f.tag == "DSID" && f.size > 7) {
            // DSNM follows 7 bytes of binary subfields: "NAME.000".
            const size_t start = f.at + 7;
            size_t end = start;
            while (end < f.at + f.size && bytes[end] != kUnitEnd) ++end;
            const size_t dot = std::string(&bytes[start], end - start).find('.');
            if (dot != cellName.size()) {
                *error = source + ": the new name \"" + cellName + "\" is not as long as the cell's own";
                return false;
            }
            std::memcpy(&bytes[start], cellName.data(), cellName.size());
            named = true;
        }
    }
    if (!named) {
        *error = source + ": no data set name";
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + target;
        return false;
    }
    return true;
}

}  // namespace s57demo
