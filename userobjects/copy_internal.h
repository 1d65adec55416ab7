#pragma once

// Shared steps of the object copies (not for other modules).

#include <optional>
#include <string>

#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

namespace userobjects::copy {

// The state of one CopyUserObjects call.
struct Run {
    TDbObj& store;
    const CopyOptions& options;
    CopyContext& context;
    CopyResult result;
    CopyAnswer lastAnswer = CopyAnswer::kYes;
    bool besideMode = false;  // "$PODNAD": colliding objects go beside the stored ones
    // When set, the object's writes land whole: the store functions below
    // open it before their first write (see ObjectSave).
    std::optional<ObjectSave>* save = nullptr;
};

// Stores an imported object (in store.ObjectBuffer-like rec): an object of
// the same type at the same first position is replaced when the new one is
// newer (or the mariner agrees). pool 0 keeps the id. True when stored.
bool StoreImportedObject(Run& run, ObjectRecord* rec, int pool, bool besideMode);

// Replaces the stored route of the same id by the received one.
bool ReplaceRouteById(Run& run, ObjectRecord* rec);

// Appends a "$PODNI" line's text to the info text (id, sequence).
void AppendInfoLine(TDbObj& store, int32_t id, int sequence, const std::string& line);

// Kind of an object for the counts: track, route, symbol or line.
void CountObject(CopyResult& result, int type);

bool ExportBackup(Run& run, const std::filesystem::path& dataFile, std::vector<int32_t>* written);
void ImportBackup(Run& run, const std::filesystem::path& dataFile);
void ImportLst(Run& run);

// The CRC of the backup's route blocks.
constexpr uint32_t kRouteCrcStart = 3145;
// Routes whose time lies above this are in the new route layout.
constexpr int32_t kNewRouteLayoutTime = 1328800000;

}  // namespace userobjects::copy
