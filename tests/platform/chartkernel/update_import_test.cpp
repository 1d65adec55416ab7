// Updates followed through their own records: what an update may do to the
// records of its cell, the objects it touches through nodes and edges, the
// copies of the touched objects' records under other ids, a cell whose
// second update file is bad, imported at its first update, and the history
// of updates that touch one object twice or each their own objects.

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/update_history.h"
#include "platform/chartkernel/update_trace.h"
#include "support/temp_dir.h"
#include "tools/s57demo/demo_chart.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

GUID Object(uint32_t n) { return S57ObjectGuid(1810, static_cast<int>(n), 1, "AA5TRACE"); }

S57Record Rec(uint8_t rcnm, uint32_t rcid, int instruction, int version, std::vector<S57Name> pointers = {},
              uint32_t object = 0) {
    S57Record r;
    r.name = {rcnm, rcid};
    r.instruction = instruction;
    r.version = version;
    r.pointers = std::move(pointers);
    if (object) r.object = Object(object);
    return r;
}

constexpr uint8_t VI = 110, VC = 120, VE = 130, FE = kS57Feature;

// Buoy 1 on isolated node 1, a coastline (2) on edge 1 between connected
// nodes 1 and 2, a wreck (3) on isolated node 2.
S57FileRecords Base() {
    S57FileRecords b;
    b.records = {Rec(VI, 1, 1, 1),
                 Rec(VI, 2, 1, 1),
                 Rec(VC, 1, 1, 1),
                 Rec(VC, 2, 1, 1),
                 Rec(VE, 1, 1, 1, {{VC, 1}, {VC, 2}}),
                 Rec(FE, 1, 1, 1, {{VI, 1}}, 1),
                 Rec(FE, 2, 1, 1, {{VE, 1}}, 2),
                 Rec(FE, 3, 1, 1, {{VI, 2}}, 3)};
    return b;
}

TEST(UpdateTrace, ObjectsTouchedDirectlyAndThroughTheirGeometry) {
    struct Case {
        const char* what;
        S57Record record;
        std::set<GUID> touched;
    } const cases[] = {
        {"moved connected node", Rec(VC, 1, 3, 2), {Object(2)}},
        {"moved isolated node", Rec(VI, 1, 3, 2), {Object(1)}},
        {"changed attributes", Rec(FE, 1, 3, 2, {}, 1), {Object(1)}},
        {"deleted feature", Rec(FE, 3, 2, 2), {Object(3)}},
        {"inserted feature", Rec(FE, 9, 1, 1, {{VI, 2}}, 9), {Object(9)}},
        {"inserted node", Rec(VI, 7, 1, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const S57FileRecords base = Base();
        UpdateTrace trace(base);
        S57FileRecords update;
        update.records = {c.record};
        std::string why;
        ASSERT_TRUE(trace.Apply(update, &why)) << why;
        EXPECT_EQ(trace.Touched(1), c.touched);
    }
}

TEST(UpdateTrace, UpdatesThatDoNotFitTheCellAreRefusedWithoutTrace) {
    S57Record outside = Rec(FE, 1, 3, 2, {}, 1);
    outside.pointerChange = {2, 5, 1};  // delete the fifth of one pointer
    struct Case {
        S57Record record;
        const char* says;
    } const cases[] = {
        {Rec(FE, 1, 1, 1, {{VI, 1}}, 1), "already holds"},
        {Rec(FE, 8, 2, 2), "does not hold"},
        {Rec(VC, 5, 3, 2), "does not hold"},
        {Rec(FE, 1, 3, 3, {}, 1), "version 3, but the cell holds version 1"},
        {outside, "outside the 1 pointers"},
        {Rec(VI, 2, 2, 2), "still points"},
        {Rec(FE, 9, 1, 1, {{VI, 42}}, 9), "points at node record 42"},
        {Rec(FE, 1, 7, 2), "unknown update instruction 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const S57FileRecords base = Base();
        UpdateTrace trace(base);
        S57FileRecords bad;
        bad.records = {Rec(VI, 1, 3, 2), c.record};  // a good record first: none of it may stay
        std::string why;
        EXPECT_FALSE(trace.Apply(bad, &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(trace.UpdateCount(), 0u);
        S57FileRecords good;
        good.records = {Rec(VI, 1, 3, 2)};
        ASSERT_TRUE(trace.Apply(good, &why)) << why << ": the refused update left something behind";
    }
}

// The demo harbour cell with its first update, and a bad second one
// followed by a third.
class BadSecondUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
        fs::create_directories(in());
        std::string error;
        ASSERT_TRUE(s57demo::buildDemoCell(harbour).write(file(0).string(), &error)) << error;
        s57demo::S57Update first{s57demo::CellHeader{}};
        ASSERT_TRUE(s57demo::buildDemoUpdate(harbour, &first));
        ASSERT_TRUE(first.write(file(1).string(), &error)) << error;

        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Updates"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("Updates"), S_OK);
        ASSERT_EQ(db_.As(&import_), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    fs::path in() const { return dir_.path() / "in"; }
    fs::path file(int n) const {
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%03d", n);
        return in() / (std::string("AA5PELV1") + ext);
    }
    // An update of the harbour cell with the given number that renames a
    // buoy (P3 in update 2, S3 in update 3); with `missing` it deletes a
    // feature record the cell lacks instead.
    void WriteUpdate(int n, bool missing) {
        const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
        const s57demo::S57Cell base = s57demo::buildDemoCell(harbour);
        s57demo::CellHeader h = base.header();
        h.update = std::to_string(n);
        h.issueDate = "20261220";
        s57demo::S57Update update(h);
        int buoy = 0;
        for (int i = 0; i < base.featureCount(); ++i)
            for (const auto& [code, value] : base.features()[static_cast<size_t>(i)].attributes)
                if (code == 116 && value == (n == 2 ? "P3" : "S3")) buoy = i;
        ASSERT_GT(buoy, 0);
        const s57demo::Feature& f = base.features()[static_cast<size_t>(buoy)];
        if (missing)
            update.deleteFeature(9999, f);
        else
            update.changeAttributes(base.featureRecordId(buoy), f, {{116, "Renamed"}});
        std::string error;
        ASSERT_TRUE(update.write(file(n).string(), &error)) << error;
    }

    // The cell as GDAL reads it with none, then each, of its first
    // `updates` updates.
    void StatesAfterEach(int updates, std::vector<CellData>* states) {
        testsupport::TempDir scratch;
        states->assign(static_cast<size_t>(updates) + 1, CellData{});
        for (int v = 0; v <= updates; ++v) {
            fs::copy_file(file(v), scratch.file(file(v).filename().string()));
            std::string error;
            ASSERT_EQ(ReadThroughGdal(scratch.file(file(0).filename().string()).string(), &(*states)[v], &error), S_OK)
                << error;
        }
    }
    // Object -> (flags, earlier update, points, attributes), of changes and of the states before.
    static std::map<GUID, std::tuple<uint32_t, uint32_t, std::vector<GeoPoint>, std::vector<std::string>>> Index(
        const CellData& part, bool withFlags) {
        std::map<GUID, std::tuple<uint32_t, uint32_t, std::vector<GeoPoint>, std::vector<std::string>>> out;
        for (size_t i = 0; i < part.features.size(); ++i) {
            std::vector<std::string> values;
            for (const FeatureAttribute& a : part.features[i].attributes) values.push_back(a.value.text);
            out[part.features[i].guid] = {withFlags ? part.updateFlags[i] : 0, withFlags ? part.earlierUpdate[i] : 0,
                                          part.features[i].points, values};
        }
        return out;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
};

TEST_F(BadSecondUpdateTest, TheCellIsImportedAtItsFirstUpdateAndTheLogSaysWhy) {
    struct Case {
        const char* damage;
        const char* says;
    } const cases[] = {
        {"truncated", "truncated"},
        {"missing record", "deletes feature record 9999, which the cell does not hold"},
        {"out of sequence", "out of sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        WriteUpdate(3, false);
        if (std::string(c.damage) == "out of sequence") {
            WriteUpdate(2, false);
            fs::copy_file(file(3), file(2), fs::copy_options::overwrite_existing);  // update 3 where 2 belongs
        } else {
            WriteUpdate(2, std::string(c.damage) == "missing record");
        }
        if (std::string(c.damage) == "truncated") fs::resize_file(file(2), fs::file_size(file(2)) - 40);

        EXPECT_EQ(import_->ImportCell(file(0).string(), nullptr), S_FALSE) << db_->LastError();
        std::vector<std::string> log;
        ASSERT_EQ(import_->GetImportLog(&log), S_OK);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("update AA5PELV1.002 refused with the 1 after it"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("imported at edition 1 update 1"), std::string::npos) << log[0];
        EXPECT_EQ(db_->LastError(), log[0]);

        ComPtr<IGeoDataSet> cell;
        ASSERT_EQ(db_->GetDataSet(DataSetIdFromCellName("AA5PELV1"), cell.Put()), S_OK);
        uint32_t edition = 0, update = 0;
        ASSERT_EQ(cell->GetEdition(&edition, &update), S_OK);
        EXPECT_EQ(update, 1u);
        ComPtr<IGeoDataSet> first, second;
        ASSERT_EQ(db_->GetDataSet(UpdateDataSetId(1, DataSetIdFromCellName("AA5PELV1")), first.Put()), S_OK);
        uint32_t changes = 0;
        EXPECT_EQ(first->GetObjectCount(&changes), S_OK);
        EXPECT_EQ(changes, 3u) << "the first update's history is kept";
        EXPECT_EQ(db_->GetDataSet(UpdateDataSetId(2, DataSetIdFromCellName("AA5PELV1")), second.Put()),
                  KERNEL_E_NOTFOUND);

        std::string folder;
        ASSERT_EQ(db_->GetFolder(&folder), S_OK);
        EXPECT_TRUE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.001"));
        EXPECT_FALSE(fs::exists(fs::path(folder) / "ENC" / "AA5PELV1" / "AA5PELV1.002"));
        std::ifstream saved(fs::path(folder) / "import.log");
        std::string last, line;
        while (std::getline(saved, line)) last = line;
        EXPECT_EQ(last, log[0]);
    }

    // Once the bad file is replaced, all three updates apply.
    WriteUpdate(2, false);
    WriteUpdate(3, false);
    ASSERT_EQ(import_->ImportCell(file(0).string(), nullptr), S_OK) << db_->LastError();
    ComPtr<IGeoDataSet> third;
    EXPECT_EQ(db_->GetDataSet(UpdateDataSetId(3, DataSetIdFromCellName("AA5PELV1")), third.Put()), S_OK);
}

// Update 2 renames and moves the buoy update 1 inserted and renames a buoy
// no update touched before; update 3 renames another. The history kept at
// import equals the one found by reading the whole cell after each update.
TEST_F(BadSecondUpdateTest, AnObjectTwoUpdatesTouchHasTheStateOfEachInTheHistory) {
    const s57demo::DemoCellLayout& harbour = s57demo::demoCells()[1];
    const s57demo::S57Cell base = s57demo::buildDemoCell(harbour);
    s57demo::CellHeader h = base.header();
    h.update = "2";
    h.issueDate = "20261220";
    s57demo::S57Update second(h);
    s57demo::Feature wave;  // as update 1 inserted it
    wave.objl = s57demo::objl::BOYSPP;
    wave.prim = s57demo::Primitive::Point;
    wave.fidn = static_cast<uint32_t>(harbour.usageBand) * 100000u + static_cast<uint32_t>(base.featureCount() + 1);
    second.changeAttributes(static_cast<uint32_t>(base.featureCount() + 1), wave, {{116, "Wave buoy (renamed)"}});
    second.moveIsolatedNode(base.nextIsolatedNodeId(), s57demo::demoPosition(2300.0, -1100.0));
    for (int i = 0; i < base.featureCount(); ++i)
        for (const auto& [code, value] : base.features()[static_cast<size_t>(i)].attributes)
            if (code == 116 && value == "P3")
                second.changeAttributes(base.featureRecordId(i), base.features()[static_cast<size_t>(i)],
                                        {{116, "P3 renamed"}});
    std::string error;
    ASSERT_TRUE(second.write(file(2).string(), &error)) << error;
    WriteUpdate(3, false);

    CellData cell;
    UpdateOutcome outcome;
    ASSERT_EQ(ReadS57Cell(file(0).string(), &cell, &error, &outcome), S_OK) << error;
    ASSERT_EQ(outcome.applied, 3) << outcome.why;
    ASSERT_EQ(cell.updates.size(), 3u);

    std::vector<CellData> states;
    ASSERT_NO_FATAL_FAILURE(StatesAfterEach(3, &states));
    std::map<GUID, int32_t> last;
    const GUID waveBuoy = S57ObjectGuid(base.header().agency, static_cast<int>(wave.fidn), 1, "AA5PELV1");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const CellUpdate exact = DiffCellStates(states[k - 1], states[k], k, 0, &last);
        const CellUpdate& kept = cell.updates[static_cast<size_t>(k - 1)];
        EXPECT_EQ(Index(*kept.changes, true), Index(*exact.changes, true));
        EXPECT_EQ(Index(*kept.before, false), Index(*exact.before, false));
        EXPECT_EQ(k <= 2, Index(*kept.changes, true).count(waveBuoy) == 1) << "the wave buoy is in updates 1 and 2";
    }
}

// The copies of the records of the objects update 1 touches, under ids
// shifted past the cell's own, read back: the records ReducedBase keeps,
// each with its id and its pointers shifted; a record whose pointers are not
// where its fields were read to be is not copied.
TEST_F(BadSecondUpdateTest, TheTouchedObjectsRecordsAreCopiedUnderShiftedIds) {
    std::string error;
    S57FileRecords base, update;
    ASSERT_EQ(ReadS57Records(file(0).string(), "AA5PELV1", &base, &error), S_OK) << error;
    ASSERT_EQ(ReadS57Records(file(1).string(), "AA5PELV1", &update, &error), S_OK) << error;
    UpdateTrace trace(base);
    ASSERT_TRUE(trace.Apply(update, &error)) << error;
    const std::set<GUID> touched = trace.AllTouched();
    ASSERT_EQ(touched.size(), 3u);
    EXPECT_GE(trace.HighestRecordId(), static_cast<uint32_t>(base.records.size() / 2));

    const std::string head(base.bytes.data(), base.descriptiveSize);
    auto recordsOf = [&](const std::string& bytes) {
        S57FileRecords read;
        EXPECT_EQ(ReadS57RecordsOf("copies", std::vector<char>(bytes.begin(), bytes.end()), "AA5PELV1", &read, &error),
                  S_OK)
            << error;
        std::vector<S57Record> out;
        for (const S57Record& r : read.records)
            if (r.name.rcnm != 0) out.push_back(r);
        return out;
    };
    std::string reduced, copies;
    ASSERT_TRUE(trace.ReducedBase(touched, &reduced, &error)) << error;
    const uint32_t shift = trace.HighestRecordId() + 1;
    ASSERT_TRUE(trace.ShiftedBaseRecords(touched, shift, &copies, &error)) << error;
    const std::vector<S57Record> kept = recordsOf(reduced), shifted = recordsOf(head + copies);
    ASSERT_EQ(shifted.size(), kept.size());
    ASSERT_GE(kept.size(), 4u) << "two features of the base and their nodes";
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shifted[i].name.rcnm, kept[i].name.rcnm);
        EXPECT_EQ(shifted[i].name.rcid, kept[i].name.rcid + shift);
        EXPECT_EQ(shifted[i].object, kept[i].object);
        ASSERT_EQ(shifted[i].pointers.size(), kept[i].pointers.size());
        for (size_t p = 0; p < kept[i].pointers.size(); ++p)
            EXPECT_EQ(shifted[i].pointers[p], (S57Name{kept[i].pointers[p].rcnm, kept[i].pointers[p].rcid + shift}));
    }

    EXPECT_FALSE(trace.ShiftedBaseRecords(touched, 0x7fffffffu, &copies, &error)) << "ids past the largest";
    for (S57Record& r : base.records)
        if (r.name.rcnm == kS57Feature && touched.count(r.object) && !r.pointers.empty()) ++r.pointers[0].rcid;
    EXPECT_FALSE(trace.ShiftedBaseRecords(touched, shift, &copies, &error));
    EXPECT_NE(error.find("cannot be copied under another id"), std::string::npos) << error;
}

// Update 2 and 3 each rename a buoy no other update touches: the objects'
// earlier states are all the base cell's and are read with the cell. The
// cell holds just its own objects, as GDAL reads it with the three updates,
// and the history equals the one found by reading the whole cell after each.
TEST_F(BadSecondUpdateTest, UpdatesOfTheirOwnObjectsHaveTheHistoryOfReadingEachState) {
    WriteUpdate(2, false);
    WriteUpdate(3, false);
    std::string error;
    CellData cell;
    UpdateOutcome outcome;
    ASSERT_EQ(ReadS57Cell(file(0).string(), &cell, &error, &outcome), S_OK) << error;
    ASSERT_EQ(outcome.applied, 3) << outcome.why;
    ASSERT_EQ(cell.updates.size(), 3u);

    std::vector<CellData> states;
    ASSERT_NO_FATAL_FAILURE(StatesAfterEach(3, &states));
    EXPECT_EQ(cell.features.size(), states[3].features.size());
    EXPECT_EQ(Index(cell, false), Index(states[3], false));
    EXPECT_EQ(cell.info.cover, states[3].info.cover);
    EXPECT_EQ(cell.coverage, states[3].coverage);
    std::map<GUID, int32_t> last;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const CellUpdate exact = DiffCellStates(states[k - 1], states[k], k, 0, &last);
        const CellUpdate& kept = cell.updates[static_cast<size_t>(k - 1)];
        ASSERT_GT(exact.changes->features.size(), 0u);
        EXPECT_EQ(Index(*kept.changes, true), Index(*exact.changes, true));
        EXPECT_EQ(Index(*kept.before, false), Index(*exact.before, false));
    }
}

}  // namespace
}  // namespace chartkernel
