#pragma once

// What the kernel reads of an S-57 file's records itself (GDAL builds the
// geometry): the data set identification, and for each feature and vector
// record its name, update instruction and version, the feature's object
// identifier, its pointers and where its bytes lie in the file. Enough to
// check update files against their cell, to find the objects each update
// touches and to cut a cell down to those objects.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/kernel_result.h"

namespace iso8211 {
class DDFModule;
class DDFRecord;
}

namespace chartkernel {

// Every record length is five digits, at least a leader long, ends with the
// field terminator and the records fill the file exactly; no subfield list
// has a '*' past its start (GDAL would read other subfields); and no feature's
// object class code (FRID OBJL) is above 65535, which a file whose field
// definitions give OBJL more than two bytes could hold.
HRESULT CheckIso8211File(const std::string& path, std::string* error);
// The whole file, as the readers here take it: refused when it is empty or
// far larger than any cell.
HRESULT ReadS57FileBytes(const std::string& path, std::vector<char>* bytes, std::string* error);
// CheckIso8211File on the file's bytes, read once for every use; `path`
// names the file in the error. Given `module`, the bytes' field definitions
// stay open there (as they pass) for the caller's further reads.
HRESULT CheckIso8211Bytes(const std::string& path, const std::vector<char>& bytes, std::string* error,
                          iso8211::DDFModule* module = nullptr);

// What GDAL takes from an update file as it applies it, read here first:
// every record (refused when one cannot be read, as when its directory
// gives a field's length or position in other than digits), and the
// attributes (ATTF) of each as whole label and value pairs. GDAL copies an
// update's attributes one by one into the record it changes and dereferences
// each without a check: a field that ends after a label crashes it.
HRESULT CheckS57UpdateRecords(const std::string& path, const std::vector<char>& bytes, std::string* error);

// The data set identification of a base cell or an update file.
struct S57Identification {
    int edition = -1;        // EDTN
    int update = -1;         // UPDN
    int32_t issueDate = 0;   // ISDT, yyyymmdd
    int32_t updateDate = 0;  // UADT, yyyymmdd (0 when not given)
};
HRESULT ReadS57Identification(const std::string& path, S57Identification* out, std::string* error);
HRESULT ReadS57IdentificationOf(const std::string& path, const std::vector<char>& bytes, S57Identification* out,
                                std::string* error);
// The identification in a record holding the DSID field; false without one.
bool S57IdentificationIn(const iso8211::DDFRecord& record, S57Identification* out);
// A yyyymmdd date field as a number; 0 when it is not eight digits.
int32_t YmdFromText(const std::string& text);

// The object id of a feature: its identifier (AGEN, FIDN, FIDS) in the
// first 8 bytes, the cell name in the last 8.
GUID S57ObjectGuid(int agen, int fidn, int fids, const std::string& cellName);

// A record name: RCNM (100 feature, 110 isolated node, 120 connected node,
// 130 edge, 140 face) and RCID.
struct S57Name {
    uint8_t rcnm = 0;
    uint32_t rcid = 0;
    friend auto operator<=>(const S57Name&, const S57Name&) = default;
};
constexpr uint8_t kS57Feature = 100;

// An update's change to a pointer list (FSPC, VRPC): instruction 1 insert,
// 2 delete, 3 modify; index from 1; count of pointers.
struct S57PointerChange {
    int instruction = 0;  // 0: the list is not changed
    int index = 0;
    int count = 0;
};

struct S57Record {
    S57Name name;                    // rcnm 0 for other records (DSID, DSPM ...)
    int instruction = 1;             // RUIN: 1 insert, 2 delete, 3 modify
    int version = 1;                 // RVER
    GUID object;                     // features with an identifier (FOID); null otherwise
    std::vector<S57Name> pointers;   // FSPT (feature) or VRPT (vector), in order
    S57PointerChange pointerChange;  // FSPC or VRPC of an update record
    size_t offset = 0;               // the record's bytes in the file
    size_t size = 0;
};

struct S57FileRecords {
    std::vector<char> bytes;     // the whole file
    size_t descriptiveSize = 0;  // bytes of the descriptive record at the start
    std::vector<S57Record> records;
    // As ReadS57Identification reads it (within the first four records).
    bool identified = false;
    S57Identification identification;
};

// Reads the records of a base cell or update file; object ids carry the
// cell name. KERNEL_E_BADCELL with the reason when a record cannot be read.
HRESULT ReadS57Records(const std::string& path, const std::string& cellName, S57FileRecords* out, std::string* error);
// The same of the file's bytes, read already.
HRESULT ReadS57RecordsOf(const std::string& path, std::vector<char> bytes, const std::string& cellName,
                         S57FileRecords* out, std::string* error);

}  // namespace chartkernel
