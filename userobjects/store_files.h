#pragma once

// The four record files of the user-object store with their indexes.

#include <filesystem>

#include "platform/isam/isam_engine.h"

namespace userobjects {

// Data file and index numbers.
enum StoreFile : int {
    kObjectFile = 0,
    kObjectTypeIdIndex = 1,        // type, id
    kObjectTypePositionIndex = 2,  // type, first latitude, first longitude
    kObjectIdIndex = 3,            // id
    kPointFile = 4,
    kPointIndex = 5,  // object id, point number
    kInfoFile = 6,
    kInfoIndex = 7,  // object id, sequence
    kAisFile = 10,
    kAisNameIndex = 11,      // vessel name, first 12 characters (duplicates)
    kAisMmsiIndex = 12,      // MMSI
    kAisImoIndex = 13,       // IMO number (duplicates)
    kAisCallSignIndex = 14,  // call sign (duplicates)
    // Meteorological reports of AIS stations and received AIS text messages,
    // kept apart from the objects' texts so that a station key never meets
    // an object id.
    kMetFile = 15,
    kMetIndex = 16,  // station key or time stamp, sequence
};

// In the order the store opens them: objects, points, info, AIS.
isam::FileDef ObjectFileDef(const std::filesystem::path& programFolder);
isam::FileDef PointFileDef(const std::filesystem::path& programFolder);
isam::FileDef InfoFileDef(const std::filesystem::path& programFolder);
isam::FileDef AisFileDef(const std::filesystem::path& programFolder);
isam::FileDef MetFileDef(const std::filesystem::path& programFolder);

}  // namespace userobjects
