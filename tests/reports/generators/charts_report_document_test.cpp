// The ENC update status report's rows where no S-63 product folder is
// installed: the cells the chart database holds, read from its catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_catalogue.h"
#include "reports/generators/charts_report_document.h"
#include "support/temp_dir.h"

namespace {

using reports::generators::ChartsReportDocument;
using reports::generators::ReportDocument;

// A database of the chart area with the given cells in its catalogue.
void MakeDatabase(const std::filesystem::path& area, const std::string& name,
                  const std::vector<chartkernel::CatalogueEntry>& cells) {
    std::filesystem::create_directories(area / name);
    chartkernel::ChartCatalogue catalogue;
    std::string error;
    ASSERT_EQ(catalogue.Open((area / name / "catalogue.db").string(), true, &error), chartkernel::S_OK) << error;
    for (const chartkernel::CatalogueEntry& cell : cells)
        ASSERT_EQ(catalogue.Put(cell, nullptr, 0, &error), chartkernel::S_OK) << error;
}

chartkernel::CatalogueEntry Cell(const char* name, int edition, int update, const char* source) {
    chartkernel::CatalogueEntry e;
    std::memcpy(e.info.id.Data4, name, 8);
    e.info.cellName = name;
    e.info.edition = static_cast<uint16_t>(edition);
    e.info.update = static_cast<uint16_t>(update);
    e.storeFile = std::string("cells/") + name + ".pkc";
    e.source = source;
    return e;
}

TEST(ChartsReportDocument, WithoutAProductFolderListsTheCellsTheDatabaseHolds) {
    testsupport::TempDir home;
    const std::filesystem::path area = home.path() / "Charts";
    MakeDatabase(
        area, "(S57)",
        {Cell("US5MD1MC", 3, 7, "/media/enc/US5MD1MC/ENC_ROOT/US5MD1MC/US5MD1MC.000"), Cell("US4MD81M", 12, 0, "")});
    MakeDatabase(area, "Empty", {});

    reports::TReportChartsData data;
    data.chartDatabase = "(S57)";
    const ReportDocument d = ChartsReportDocument(data, area);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0], (std::vector<std::string>{"US4MD81M", "12", "0", "Charts/(S57)/cells/US4MD81M.pkc"}));
    EXPECT_EQ(d.rows[1], (std::vector<std::string>{"US5MD1MC", "3", "7", "Charts/(S57)/cells/US5MD1MC.pkc"}));
    EXPECT_EQ(d.columns.back().header, "Kept in");
    EXPECT_EQ(d.closing, std::vector<std::string>{"2 cells"});

    // A notice only where the database really holds no cell or cannot be read.
    const struct {
        const char* database;
        const char* notice;
    } cases[] = {
        {"Empty", "The chart database 'Empty' holds no cells."},
        {"ENC", "The chart database 'ENC' cannot be read: no chart database 'ENC'"},
        {"../Charts/(S57)", "The chart database '../Charts/(S57)' cannot be read: no chart database is named"},
    };
    for (const auto& c : cases) {
        data.chartDatabase = c.database;
        const ReportDocument notice = ChartsReportDocument(data, area);
        ASSERT_EQ(notice.rows.size(), 1u) << c.database;
        ASSERT_EQ(notice.rows[0].size(), 1u) << c.database;
        EXPECT_EQ(notice.rows[0][0].rfind(c.notice, 0), 0u) << notice.rows[0][0];
        EXPECT_EQ(notice.closing, std::vector<std::string>{""}) << c.database;
    }
}

}  // namespace
