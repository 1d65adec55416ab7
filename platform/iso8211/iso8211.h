#pragma once

// ISO/IEC 8211 files as IHO S-57 uses them (exchange-set catalogues and
// cells): the module with its field definitions, data records, fields and
// subfields, for reading and writing.

#include "platform/iso8211/ddf_field.h"
#include "platform/iso8211/ddf_field_defn.h"
#include "platform/iso8211/ddf_module.h"
#include "platform/iso8211/ddf_record.h"
#include "platform/iso8211/ddf_subfield_defn.h"
#include "platform/iso8211/ddf_types.h"
