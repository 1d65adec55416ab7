#include "userobjects/store_files.h"

#include "userobjects/records.h"

namespace userobjects {

namespace {

using isam::SegmentMode;
constexpr SegmentMode S = SegmentMode::kSigned;
constexpr SegmentMode T = SegmentMode::kText;

}  // namespace

isam::FileDef ObjectFileDef(const std::filesystem::path& folder) {
    isam::FileDef d;
    d.number = kObjectFile;
    d.path = folder / "Data_A" / "id";
    d.recordLength = sizeof(ObjectRecord);
    d.indexes = {
        {kObjectTypeIdIndex, {{2, 2, S}, {4, 4, S}}, false},
        {kObjectTypePositionIndex, {{2, 2, S}, {8, 4, S}, {12, 4, S}}, false},
        {kObjectIdIndex, {{4, 4, S}}, false},
    };
    return d;
}

isam::FileDef PointFileDef(const std::filesystem::path& folder) {
    isam::FileDef d;
    d.number = kPointFile;
    d.path = folder / "Data_A" / "point";
    d.recordLength = sizeof(PointRecord);
    d.indexes = {{kPointIndex, {{2, 4, S}, {6, 2, S}}, false}};
    return d;
}

isam::FileDef InfoFileDef(const std::filesystem::path& folder) {
    isam::FileDef d;
    d.number = kInfoFile;
    d.path = folder / "Data_A" / "info";
    d.recordLength = sizeof(InfoHead);
    d.variableLength = true;
    d.maxRecordLength = sizeof(InfoHead) + kInfoTextMax + 1;
    d.fullSync = false;
    d.indexes = {{kInfoIndex, {{2, 4, S}, {6, 2, S}}, false}};
    return d;
}

isam::FileDef AisFileDef(const std::filesystem::path& folder) {
    isam::FileDef d;
    d.number = kAisFile;
    d.path = folder / "Replay" / "aisinfo";
    d.recordLength = sizeof(AisInfoRecord);
    d.fullSync = false;
    d.indexes = {
        {kAisNameIndex, {{18, 12, T}}, true},
        {kAisMmsiIndex, {{2, 4, S}}, false},
        {kAisImoIndex, {{6, 4, S}}, true},
        {kAisCallSignIndex, {{10, 8, T}}, true},
    };
    return d;
}

isam::FileDef MetFileDef(const std::filesystem::path& folder) {
    isam::FileDef d = InfoFileDef(folder);
    d.number = kMetFile;
    d.path = folder / "Replay" / "metinfo";
    d.indexes[0].number = kMetIndex;
    return d;
}

}  // namespace userobjects
