#include "manualupdate/chart_catalogue_model.h"
#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/notice_charts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/demo_database.h"
#include "support/temp_dir.h"

namespace manualupdate {
namespace {

using namespace chartkernel;

GeoRect Deg(double w, double s, double e, double n) { return {deg2nrm(w), deg2nrm(s), deg2nrm(e), deg2nrm(n)}; }
GeoPoint P(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

CatalogueCell Cell(const char* name, const char* label, GeoRect rect, int usage, int producer) {
    CatalogueCell c;
    c.name = name;
    c.label = label;
    c.rect = rect;
    c.usage = usage;
    c.producer = producer;
    return c;
}

TEST(ChartCatalogueModel, RectanglesMeetAcross180Degrees) {
    struct Case {
        GeoRect a, b;
        bool meet;
    } cases[] = {
        {Deg(10, 50, 11, 51), Deg(10.5, 50.5, 12, 52), true},
        {Deg(10, 50, 11, 51), Deg(12, 50, 13, 51), false},
        {Deg(10, 50, 11, 51), Deg(10, 52, 11, 53), false},
        {Deg(179, -17, -179, -16), Deg(179.5, -16.5, 179.8, -16.2), true},   // west of the meridian
        {Deg(179, -17, -179, -16), Deg(-179.8, -16.5, -179.5, -16.2), true}, // east of it
        {Deg(179, -17, -179, -16), Deg(170, -17, 175, -16), false},
        {Deg(-10, -10, 10, 10), Deg(-1, -1, 1, 1), true},  // one inside the other
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsMeet(c.a, c.b), c.meet);
        EXPECT_EQ(RectsMeet(c.b, c.a), c.meet);
    }
}

TEST(ChartCatalogueModel, SelectsByBandProducerRouteAreaAndName) {
    std::vector<CatalogueCell> all = {
        Cell("AA1OVERV", "Overview", Deg(0, 50, 20, 60), 1, 550),
        Cell("AA5HARB1", "Harbour", Deg(10, 55, 10.5, 55.5), 5, 550),
        Cell("BB5HARB2", "Other harbour", Deg(12, 55, 12.5, 55.5), 5, 540),
        Cell("CC5DATEL", "Date line", Deg(179.5, -17, -179.5, -16), 5, 540),
    };
    ChartCatalogueModel m;
    ASSERT_TRUE(m.Load(all, 0, -1));
    EXPECT_TRUE(m.Cells().empty());
    m.Load(all, 1u << 6, -1);  // Harbor
    EXPECT_EQ(m.Cells().size(), 3u);
    m.Load(all, 1u << 6, 550);
    EXPECT_EQ(m.Cells().size(), 1u);
    m.Load(all, 0xFF, -1);
    EXPECT_EQ(m.FindInRect(0, Deg(10.2, 55.2, 10.3, 55.3)), 0);
    EXPECT_EQ(m.FindInRect(1, Deg(10.2, 55.2, 10.3, 55.3)), 1);
    EXPECT_EQ(m.FindInRect(2, Deg(10.2, 55.2, 10.3, 55.3)), -1);

    // One point: the cells holding it.
    EXPECT_TRUE(m.LoadWithList(all, {P(10.25, 55.25)}, 0xFF, -1));
    EXPECT_EQ(m.Cells().size(), 2u);
    EXPECT_FALSE(m.LoadWithList(all, {}, 0xFF, -1));
    // A route passing between the harbours meets neither of them.
    EXPECT_TRUE(m.LoadWithList(all, {P(11, 54), P(11, 56)}, 1u << 6, -1) == false);
    // An area holding a cell whole, no edge meeting it, takes it.
    EXPECT_TRUE(m.LoadWithList(all, {P(9, 54), P(11, 54), P(11, 56), P(9, 56), P(9, 54)}, 1u << 6, -1));
    ASSERT_EQ(m.Cells().size(), 1u);
    EXPECT_EQ(m.Cells()[0].name, "AA5HARB1");
    // A route across the date line.
    EXPECT_TRUE(m.LoadWithList(all, {P(179, -16.5), P(-179, -16.5)}, 1u << 6, -1));
    EXPECT_EQ(m.Cells().at(0).name, "CC5DATEL");

    ASSERT_TRUE(m.LoadByName(all, "ABC;AA5HARB1;BB5HARB2"));
    ASSERT_EQ(m.Cells().size(), 1u);
    EXPECT_EQ(m.Cells()[0].name, "AA5HARB1");
}

TEST(ChartCatalogueTree, ProducersAndLabelOrderAndFind) {
    std::vector<CatalogueCell> cells = {
        Cell("GB5X0001", "zulu", Deg(0, 0, 1, 1), 5, 540), Cell("NO5X0002", "Alpha", Deg(0, 0, 1, 1), 5, 578),
        Cell("GB5X0003", "bravo", Deg(0, 0, 1, 1), 5, 540), Cell("XX5X0004", "charlie", Deg(0, 0, 1, 1), 5, 65000),
    };
    cells[2].status = kCellWithdrawn;
    CatalogueTree tree = BuildCatalogueTree("(S57-TEST)", cells);
    ASSERT_EQ(tree.producers.size(), 3u);
    EXPECT_EQ(tree.cells[0].label, "Alpha");
    EXPECT_EQ(tree.producers[0].code, 578);
    EXPECT_EQ(tree.producers[1].cells, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(tree.producers[2].name, "65000");  // an agency the table does not know
    EXPECT_EQ(tree.NodeText(1), "bravo    GB5X0003 (Withdrawn)");
    EXPECT_EQ(tree.FindByText("CHAR"), 2);
    EXPECT_EQ(tree.FindByText("q"), -1);
    EXPECT_TRUE(RemoveAllowed("(S57-TEST)", 2));
    EXPECT_FALSE(RemoveAllowed("(S57-TEST)", 1));
    EXPECT_FALSE(RemoveAllowed("ENC", 5));
}

TEST(ChartCatalogueTree, CellInformationWithStatusAndImportLog) {
    testsupport::TempDir dir;
    dir.write("GB5X0001.LLL", "line one\r\nline two\r\n");
    CatalogueCell c = Cell("GB5X0001", "zulu", Deg(0, 0, 1, 1), 5, 540);
    CellStatus all{true, true, false};
    std::vector<std::string> lines = CellInfoLines(c, all, dir.path().string());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "This cell has been withdrawn and is not available for display.");
    EXPECT_EQ(lines[1], "A newer edition of this cell is available.");
    EXPECT_EQ(lines[2], "This cell is not up to date!");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[lines.size() - 3], "S57 Import log:");
    EXPECT_EQ(lines.back(), "line two");
    std::vector<std::string> plain = CellInfoLines(c, CellStatus{}, "");
    EXPECT_EQ(plain[0], "Cell name : GB5X0001");
}

TEST(ChartCatalogueTree, LoadsTheDemoDatabaseOnItsThreadAndExportsItsStatus) {
    std::string root = PELVO_DEMO_ENC_ROOT;
    if (!std::filesystem::exists(std::filesystem::path(root) / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP();
    testsupport::TempDir dir;
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(testsupport::ImportDemoDatabase(dir.path(), "(S57-DEMO)", root, &db), "");
    std::shared_ptr<CatalogueTree> result;
    std::string error;
    {
        CatalogueLoader loader;
        ASSERT_TRUE(loader.Start("(S57-DEMO)", [db](const std::string&) { return db; },
                                 [&](std::shared_ptr<CatalogueTree> tree, std::string e) {
                                     result = tree;
                                     error = e;
                                 }));
        loader.Join();
        EXPECT_FALSE(loader.Busy());
        // A database that cannot be opened: an error, no tree.
        ASSERT_TRUE(loader.Start("(NONE)", [](const std::string&) { return ComPtr<IGeoDatabase>(); },
                                 [&](std::shared_ptr<CatalogueTree> tree, std::string e) {
                                     EXPECT_FALSE(tree);
                                     EXPECT_FALSE(e.empty());
                                 }));
    }
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->cells.size(), 2u);
    std::string path = (dir.path() / "DBstatus.dix").string();
    ASSERT_TRUE(ExportDatabaseStatus(db.Get(), path, &error)) << error;
    std::string text = testsupport::TempDir::read(path);
    EXPECT_NE(text.find("AA5PELV1;1;1;"), std::string::npos) << text;
    EXPECT_FALSE(ExportDatabaseStatus(db.Get(), (dir.path() / "no" / "such" / "x.dix").string(), &error));
    SetChartArea("");
}

// The notice page lists the agencies by abbreviation and each agency's
// charts by name, whatever order the database holds them in.
TEST(NoticeCharts, AgenciesAndChartsComeSorted) {
    const GeoRect r = Deg(10, 55, 11, 56);
    const std::vector<CatalogueCell> cells{Cell("NO300002", "", r, 3, 340), Cell("FI100001", "", r, 3, 160),
                                           Cell("no300001", "", r, 3, 340), Cell("DE200001", "", r, 3, 180),
                                           Cell("XX000001", "", r, 3, 999999)};
    const std::vector<NoticeAgency> agencies = NoticeAgencies(cells);
    std::vector<std::string> abbreviations;
    for (const NoticeAgency& a : agencies) abbreviations.push_back(a.abbreviation);
    EXPECT_EQ(abbreviations, (std::vector<std::string>{"DE", "FI", "NO"}));  // the unknown agency passed over
    ASSERT_EQ(agencies.size(), 3u);
    ASSERT_EQ(agencies[2].charts.size(), 2u);
    EXPECT_EQ(agencies[2].charts[0].name, "no300001");
    EXPECT_EQ(agencies[2].charts[1].name, "NO300002");
}

}  // namespace
}  // namespace manualupdate
