#pragma once

// The charts a Notice to Mariners may name: the producing agencies of a
// database's cells, each with its abbreviation, full name and charts, for
// the "From Notice to Mariners" page of an added object.

#include <string>
#include <vector>

#include "manualupdate/chart_catalogue_model.h"

namespace manualupdate {

struct NoticeChart {
    std::string name;
    chartkernel::GUID cell;
};

struct NoticeAgency {
    int32_t code = 0;
    std::string abbreviation;
    std::string name;
    std::vector<NoticeChart> charts;  // by name
};

// The agencies of the cells by abbreviation, each with its charts by name
// (both without regard to case); a cell whose agency the agency table does
// not know is passed over.
std::vector<NoticeAgency> NoticeAgencies(const std::vector<CatalogueCell>& cells);
const NoticeAgency* FindNoticeAgency(const std::vector<NoticeAgency>& agencies, int32_t code);
// The cell of the named chart of the agency; false when either is missing.
bool FindNoticeChart(const std::vector<NoticeAgency>& agencies, int32_t code, const std::string& chart,
                     chartkernel::GUID* cell);
// "Please provide valid values for " with "Descriptor ", "Agency ", "Chart "
// for each that is empty; empty when all three are given.
std::string MissingNoticeValues(const std::string& notice, const std::string& agency, const std::string& chart);

}  // namespace manualupdate
