#pragma once

// The AIS ship database as the mariner browses it: the static-data records
// in the order of one of their indexes (name, MMSI, IMO number, call sign)
// and the record a typed name, number or call sign leads to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "userobjects/records.h"

namespace isam {
class IsamEngine;
}

namespace userobjects {

// The indexes the browser walks (their store numbers).
enum class AisOrder : int { kName = 11, kMmsi = 12, kImo = 13, kCallSign = 14 };

// Up to max records in the order of the index; none when the file is not open.
std::vector<AisInfoRecord> ListAisRecords(isam::IsamEngine& engine, AisOrder order, int max = 100000);

// The first record at or after what was typed in the order of the index: a
// number for MMSI and IMO (digits only, else nothing), the leading letters
// of a name or call sign (any case). Nothing past the last record.
std::optional<AisInfoRecord> FindAisRecord(isam::IsamEngine& engine, AisOrder order, const std::string& typed);

// A record's fixed-width text fields without their padding.
std::string AisText(const char* field, std::size_t size);

}  // namespace userobjects
