#pragma once
// The generator writes through the SDK's geodatabase writer.
#include "platform/chartsdk/geodatabase_write.h"

namespace aiogen {

using AioDatabaseWriter = sdk::gdb::GeodatabaseWriter;
using AttributeValue = sdk::gdb::StoredAttribute;
using sdk::gdb::AreaOf;
inline int32_t Nrm(double degrees) { return sdk::gdb::NormalisedFromDegrees(degrees); }

}  // namespace aiogen
