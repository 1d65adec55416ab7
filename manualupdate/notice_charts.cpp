#include "manualupdate/notice_charts.h"

#include "manualupdate/containers/row_cursor.h"
#include "manualupdate/containers/table.h"

#include "manualupdate/chart_catalogue_tree.h"

namespace manualupdate {

std::vector<NoticeAgency> NoticeAgencies(const std::vector<CatalogueCell>& cells) {
    std::vector<NoticeAgency> agencies;
    for (const CatalogueCell& cell : cells) {
        NoticeAgency* agency = nullptr;
        for (NoticeAgency& a : agencies)
            if (a.code == cell.producer) agency = &a;
        if (!agency) {
            NoticeAgency made;
            made.code = cell.producer;
            made.abbreviation = AgencyToken(cell.producer);
            made.name = AgencyName(cell.producer);
            if (made.abbreviation.empty() || made.name.empty()) continue;
            agencies.push_back(std::move(made));
            agency = &agencies.back();
        }
        agency->charts.push_back({cell.name, cell.id});
    }
    // The page's lists are sorted: the agencies by abbreviation, each
    // agency's charts by name, through a sort order on a table of them.
    const auto sorted = [](auto& items, auto key) {
        containers::Table names("T,key");
        for (const auto& item : items) names.AddValue(0, std::string(key(item)));
        containers::RowCursor cursor(&names);
        cursor.SortBy(0);
        std::remove_reference_t<decltype(items)> ordered;
        for (bool more = cursor.First(); more; more = cursor.Next())
            ordered.push_back(std::move(items[static_cast<size_t>(cursor.CurrentRow())]));
        items = std::move(ordered);
    };
    for (NoticeAgency& agency : agencies) sorted(agency.charts, [](const NoticeChart& c) { return c.name; });
    sorted(agencies, [](const NoticeAgency& a) { return a.abbreviation; });
    return agencies;
}

const NoticeAgency* FindNoticeAgency(const std::vector<NoticeAgency>& agencies, int32_t code) {
    for (const NoticeAgency& a : agencies)
        if (a.code == code) return &a;
    return nullptr;
}

bool FindNoticeChart(const std::vector<NoticeAgency>& agencies, int32_t code, const std::string& chart,
                     chartkernel::GUID* cell) {
    const NoticeAgency* agency = FindNoticeAgency(agencies, code);
    if (!agency) return false;
    for (const NoticeChart& c : agency->charts)
        if (c.name == chart) {
            if (cell) *cell = c.cell;
            return true;
        }
    return false;
}

std::string MissingNoticeValues(const std::string& notice, const std::string& agency, const std::string& chart) {
    if (!notice.empty() && !agency.empty() && !chart.empty()) return {};
    std::string text = "Please provide valid values for ";
    if (notice.empty()) text += "Descriptor ";
    if (agency.empty()) text += "Agency ";
    if (chart.empty()) text += "Chart ";
    return text;
}

}  // namespace manualupdate
