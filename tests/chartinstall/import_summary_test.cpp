// The summary of a chart load: cells loaded by authority, withdrawn cells,
// cells not loaded, and a state that could not be read.

#include "chartinstall/import_summary.h"

#include <gtest/gtest.h>

#include "platform/win/ole_date.h"

using namespace chartinstall;
using s63loader::S57_VerifyData;

namespace {

const std::string kDashes(73, '-');

S57_VerifyData Cell(const std::string& name, int edition, int update, int agency, int y, int m, int d) {
    S57_VerifyData e;
    e.cellName = name;
    e.edition = edition;
    e.update = update;
    e.agencyCode = agency;
    double date = 0;
    win::EncodeDateTime(y, m, d, 0, 0, 0, 0, &date);
    e.updateDate = date;
    win::EncodeDateTime(y - 1, m, d, 0, 0, 0, 0, &date);
    e.issueDate = date;
    return e;
}

std::vector<std::string> Build(const CellStateMap& cells, std::vector<std::string> loaded,
                               std::vector<std::string> notLoaded, bool stateRead = true) {
    SummaryInput in;
    in.cells = &cells;
    in.stateRead = stateRead;
    in.loaded = &loaded;
    in.notLoaded = &notLoaded;
    in.agencyName = [](uint32_t code) { return code == 540 ? std::string("UKHO") : std::string(); };
    return BuildImportSummary(in);
}

}  // namespace

TEST(ImportSummary, NothingChanged) {
    EXPECT_EQ(Build({}, {}, {}), (std::vector<std::string>{kDashes, "SUMMARY", "", "No changes to SENC.", ""}));
}

TEST(ImportSummary, LoadedCellsByAuthorityWithTheirDates) {
    CellStateMap cells{{"GB123456", Cell("GB123456", 5, 1, 540, 2024, 3, 3)},
                       {"GB000001", Cell("GB000001", 2, 0, 540, 2024, 3, 3)}};
    EXPECT_EQ(Build(cells, {"GB123456.000", "GB123456.001", "GB000001.000"}, {}),
              (std::vector<std::string>{
                  kDashes, "SUMMARY", "", "Issuing authority: UKHO",
                  "Cell: GB000001  (Edition 2, Update 0, Issue date 03.03.2023) Cells files loaded: 000",
                  "Cell: GB123456  (Edition 5, Update 1, Issue date 03.03.2024) Cells files loaded: 000,001"}));
}

TEST(ImportSummary, WithdrawnCellsPackedEightToALineAndNotLoadedCells) {
    std::vector<std::string> loaded;
    for (int i = 1; i <= 9; ++i) loaded.push_back("AA00000" + std::to_string(i) + ".000");
    CellStateMap cells{{"ZZ", Cell("ZZ", 1, 0, 1, 2024, 1, 1)}};
    const std::vector<std::string> lines = Build(cells, loaded, {"XX000001.000", "NOEXT"});
    const std::vector<std::string> expected{
        kDashes,
        "SUMMARY",
        "",
        "The following cells have been withdrawn and are no longer available for display:",
        "AA000001, AA000002, AA000003, AA000004, AA000005, AA000006, AA000007, AA000008",
        "AA000009",
        "",
        "WARNING! The cell files listed below were NOT LOADED. Review logs for details.",
        kDashes,
        "Cell: XX000001 (Not present in SENC) Cell files NOT LOADED: 000",
        kDashes,
        "WARNING! The cell files listed above were NOT LOADED. Review logs for details."};
    EXPECT_EQ(lines, expected);
}

TEST(ImportSummary, AStateNotReadNeverReportsLoadedCellsAsWithdrawn) {
    const std::vector<std::string> lines = Build({}, {"GB123456.000", "GB123456.001"}, {}, false);
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "The following cells have been withdrawn and are no longer available for display:"),
              lines.end());
    EXPECT_EQ(lines.back(), "Cell: GB123456 Cell files loaded: 000,001");
}
