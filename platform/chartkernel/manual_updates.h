#pragma once

// The mariner's manual updates of a chart database, kept in the database's
// SQLite catalogue (table manual_updates) and applied to its cells when they
// are loaded, so that queries and drawing see them.
//
// Each update records one operation on one object: the object as the update
// leaves it (class, attributes with the meta attributes 45001-45006,
// geometry), its status bits and, for the parts of a complex object, the
// update of the object it belongs to. Keys: an object's and an update's
// last eight bytes are the first eight of its cell's id (the cell name).
// Updates are written one commit at a time, in one transaction; a commit
// that fails leaves the store as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

struct sqlite3;

namespace chartkernel {

// Operations of IManualUpdate::Update.
enum ManualUpdateOperation : int32_t {
    kMuAdd = 1,
    kMuDelete = 2,
    kMuModifyAttributes = 3,
    kMuModifyMetrics = 4,
    kMuHide = 5,
    kMuShow = 6,
};

// Status bits of an update.
constexpr uint32_t kMuStatusAdded = 0x1000000;
constexpr uint32_t kMuStatusModified = 0x8000000;
constexpr uint32_t kMuStatusMoved = 0x4000000;
constexpr uint32_t kMuStatusDeleted = 0x2000000;
constexpr uint32_t kMuStatusHidden = 0x10;

// Meta attributes of an updated object.
constexpr uint16_t kMetaDate = 45001;        // OLE date (real)
constexpr uint16_t kMetaInformation = 45002;  // text
constexpr uint16_t kMetaSource = 45003;       // text
constexpr uint16_t kMetaUser = 45004;         // text
constexpr uint16_t kMetaUpdateType = 45005;   // 0 local, 1 official
constexpr uint16_t kMetaReviewDate = 45006;   // OLE date (real)

struct ManualUpdateRecord {
    GUID updateKey;
    GUID cellId;     // the kernel's dataset id of the cell
    GUID objectKey;  // the object the update changes (a new object's own key)
    int32_t operation = 0;
    uint32_t status = 0;
    int32_t classCode = -1;
    // The object as the update leaves it (as it was, for a delete).
    Feature object;
    // The update of the object this one is a part of; null for none.
    GUID parentUpdateKey;
};

// The cell id of an object or update key: its last eight bytes first.
GUID CellIdOfKey(const GUID& key);
// A fresh key whose last eight bytes name the cell.
GUID NewKeyInCell(const GUID& cellId);

class ManualUpdateStore {
public:
    // The database's catalogue file ("catalogue.db" in its folder).
    explicit ManualUpdateStore(std::string catalogueFile) : file_(std::move(catalogueFile)) {}

    // Writes the records in one transaction; on failure nothing is written.
    HRESULT Commit(const std::vector<ManualUpdateRecord>& records, std::string* error) const;
    // The updates of one cell (all when cellId is null), in commit order.
    HRESULT List(const GUID* cellId, std::vector<ManualUpdateRecord>* out, std::string* error) const;
    // The cells that hold updates, in the order of their first update.
    HRESULT Cells(std::vector<GUID>* out, std::string* error) const;
    // Removes one update with the updates of its parts; KERNEL_E_NOTFOUND
    // when there is none of that key.
    HRESULT Reject(const GUID& updateKey, std::string* error) const;
    // Removes every update of the object the update changed.
    HRESULT RejectObject(const GUID& objectKey, std::string* error) const;
    // Removes every update of a cell.
    HRESULT RejectAll(const GUID& cellId, std::string* error) const;

private:
    std::string file_;
};

// ManualUpdateStore::List through a connection to the catalogue that is
// open already (a cell's load would otherwise open the file and read its
// schema once more); the caller keeps others off the connection meanwhile.
HRESULT ListManualUpdates(sqlite3* connection, const GUID* cellId, std::vector<ManualUpdateRecord>* out,
                          std::string* error);

// ManualUpdateStore::Cells through a connection open already; the caller
// keeps others off the connection meanwhile.
HRESULT ListUpdatedCells(sqlite3* connection, std::vector<GUID>* out, std::string* error);

// The cell with its manual updates applied, in order: added objects join it,
// modified ones take their new attributes and geometry, deleted and hidden
// ones leave it. The cell itself when there are none.
CellDataPtr ApplyManualUpdates(const CellDataPtr& cell, const std::vector<ManualUpdateRecord>& updates);

}  // namespace chartkernel
