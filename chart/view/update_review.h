#pragma once

// The update review: chart objects changed by updates issued within a date
// period, collected per drawing pass and drawn highlighted. The period
// rules and the update data-set lookup are plain functions.

#include <cstdint>
#include <list>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace chart::view {

// One reviewed object; superseded when a later update in the period
// changed it again.
struct TMapReviewedObject {
    chartkernel::ComPtr<chartkernel::IGeoObject> object;
    uint8_t superseded = 0;
};
using TMapReviewedList = std::list<TMapReviewedObject>;
using TMapPreviousVersions = std::vector<chartkernel::ComPtr<chartkernel::IGeoObject>>;

// The date (days) cut to whole seconds, as the kernel takes dates.
double WholeSecondDate(double date);
// An update issued at `date` is reviewed: start <= date and, with an end,
// date < end (the end being the day after the period's last date).
bool IsReviewedIssueDate(double date, double start, double end, bool withEnd);

// The stored review and a request; `end` is the request's end plus one day.
struct UpdateReviewState {
    bool on = false;
    double start = 0;
    bool hasEnd = false;
    double end = 0;
};
// False when the request would change nothing (or is incomplete).
bool UpdateReviewChanges(const UpdateReviewState& stored, bool on, const double* start, bool openEnded,
                         const double* end);

// Update data sets: the first 32-bit value of the id is the update number,
// the last 8 bytes the identifier of the updated cell (its name).
int32_t UpdateNumberOf(const chartkernel::GUID& id);
// The cell identifier (8 bytes) of a cell's own data-set id.
void CellIdentifierOf(const chartkernel::GUID& cellId, uint8_t out[8]);
// The id of the cell's update data set with that number (-1 the base edition).
chartkernel::GUID UpdateDataSetId(int32_t updateNumber, const uint8_t cellIdentifier[8]);
// The next data set of the iterator that updates the cell; E_NOINTERFACE
// when the iterator is exhausted.
chartkernel::HRESULT FindUpdateDataset(chartkernel::IGeoDatabase* database, const uint8_t cellIdentifier[8],
                                       chartkernel::IGeoDataSetIterator* iterator, chartkernel::IGeoDataSet** out);

}  // namespace chart::view
