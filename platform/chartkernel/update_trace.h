#pragma once

// A cell's feature and vector records followed through its update files:
// each update is checked against the records as they stand (what it
// deletes or modifies exists at the version it expects, what it inserts does
// not, pointer changes stay inside their lists), and the objects it touches
// are collected, directly or through the nodes and edges of their geometry.
// From them a cut-down copy of the base cell is written that holds just
// those objects and the vectors they need, so that the states of the cell
// before and after each update can be read cheaply.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/chartkernel/s57_records.h"

namespace chartkernel {

class UpdateTrace {
public:
    explicit UpdateTrace(const S57FileRecords& base);

    // Applies an update's records in order; false with the reason when they
    // do not fit the cell as it stands. A refused update leaves the trace
    // as it was.
    bool Apply(const S57FileRecords& update, std::string* why);

    size_t UpdateCount() const { return touched_.size(); }
    // The objects update n (from 1, in the order applied) inserted, deleted
    // or changed.
    const std::set<GUID>& Touched(size_t n) const { return touched_[n - 1]; }
    std::set<GUID> AllTouched() const;

    // The bytes of the base cell reduced to the given objects and every
    // vector they and the updates' versions of them point to (the other
    // records, data set identification and parameters, stay). False with
    // the reason.
    bool ReducedBase(const std::set<GUID>& objects, std::string* out, std::string* why) const;

    // The highest record id the base cell and the updates applied use.
    uint32_t HighestRecordId() const { return highestId_; }
    // The feature and vector records ReducedBase keeps, with `shift` added
    // to their record ids and to those their pointers name, for reading
    // after the base cell's own records in the same file: no update names
    // them, so they keep the base cell's state. False with the reason when
    // a record's ids are not where its own fields tell, or a shifted id
    // would not fit.
    bool ShiftedBaseRecords(const std::set<GUID>& objects, uint32_t shift, std::string* out, std::string* why) const;

private:
    struct State {
        GUID object;  // features only
        int version = 1;
        std::vector<S57Name> pointers;
    };
    using Records = std::map<S57Name, State>;

    static bool ApplyPointerChange(const S57Record& r, std::vector<S57Name>* list, std::string* why);
    // Objects whose features point, in either state, at a changed vector or
    // at an edge that points at one.
    void AddGeometryChanges(const Records& before, const Records& after, const std::set<S57Name>& changed,
                            std::set<GUID>* touched) const;

    // The base records of the objects and every vector they and the
    // updates' versions of them point to.
    std::set<S57Name> KeptNames(const std::set<GUID>& objects) const;

    const S57FileRecords& base_;
    uint32_t highestId_ = 0;
    Records records_;
    std::vector<std::set<GUID>> touched_;
    // For the reduced base: the base records by name (their pointers and
    // objects are the base's own), the pointers the updates' versions of
    // records held, and the objects of the feature records they inserted.
    std::vector<std::pair<S57Name, size_t>> baseIndex_;
    std::map<S57Name, std::vector<S57Name>> laterPointers_;
    std::map<S57Name, GUID> insertedObjects_;
};

}  // namespace chartkernel
