#include "shell/settingsfile/key_table_text.h"

#include <cstdio>
#include <string>

namespace settingsfile {

namespace {

const char* TypeText(KeyType type) {
    switch (type) {
        case KeyType::Int: return "int";
        case KeyType::Bool: return "bool";
        case KeyType::Float: return "float";
        case KeyType::DateTime: return "date-time";
        case KeyType::String: return "string";
        case KeyType::Flags: return "flags";
        case KeyType::HexMask: return "hex flags";
    }
    return "?";
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string DefaultText(const KeyRow& row) {
    switch (row.def) {
        case DefaultRule::Field: return "current";
        case DefaultRule::Computed: return "computed";
        case DefaultRule::Fixed:
            if (row.type == KeyType::String || row.type == KeyType::HexMask || row.type == KeyType::Flags)
                return std::string("\"") + row.fixedText + "\"";
            return Number(row.fixedNumber);
    }
    return "?";
}

std::string KeyText(const KeyRow& row) {
    if (row.count == 0) return row.key;
    // "sensor_port_%d" with 30 keys: "sensor_port_1..30"
    std::string key = row.key;
    const std::size_t at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, "1.." + std::to_string(row.count));
    return key;
}

}  // namespace

std::string DescribeKeyTables(std::span<const SectionTable> sections) {
    std::string out;
    for (const SectionTable& s : sections) {
        for (const KeyRow& row : s.rows) {
            out += std::string("[") + s.name + "] " + KeyText(row) + "  " + TypeText(row.type) + "  ";
            out += row.access == kReadWrite ? "RW" : row.access == kRead ? "R" : "W";
            if (row.access & kRead) out += "  default " + DefaultText(row);
            if (row.scale != 1.0 || row.offset != 0.0)
                out += "  stored x" + Number(row.scale) + (row.offset != 0.0 ? " + " + Number(row.offset) : "");
            if (row.hasValid)
                out += (row.type == KeyType::String ? "  length " : "  accepted ") + Number(row.validMin) + ".." +
                       Number(row.validMax);
            if (row.hasLimit) out += "  limit " + std::to_string(row.limitMin) + ".." + std::to_string(row.limitMax);
            if (row.rule) out += "  +rule";
            out += '\n';
        }
    }
    return out;
}

}  // namespace settingsfile
