#include <gtest/gtest.h>

#include "chart/manager/queries_shuffle.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"
#include "support/temp_dir.h"

using namespace chart::manager;

namespace {

namespace ck = chartkernel;

// Two databases holding the same two demo cells (approach 1:45 000 and
// harbour 1:12 000); one query per database over all its datasets.
class ShuffleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ck::SetChartArea(dir.path().string());
        for (const char* name : {"A", "B"}) {
            ck::ComPtr<ck::IInstalledDatabases> installed;
            ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
            ASSERT_EQ(installed->Create(name), ck::S_OK);
            ck::ComPtr<ck::IGeoDatabase> db;
            ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), ck::S_OK);
            ASSERT_EQ(db->Open(name), ck::S_OK);
            ck::ComPtr<ck::IGeoDatabaseImport> import;
            ASSERT_EQ(db.As(&import), ck::S_OK);
            uint32_t imported = 0, failed = 0;
            ASSERT_TRUE(ck::SUCCEEDED(import->ImportFolder(PELVO_DEMO_ENC_ROOT, &imported, &failed)));
            databases.push_back(db);
            queries.push_back(AllDatasets(db.Get()));
        }
    }
    void TearDown() override { ck::SetChartArea(""); }

    static ck::ComPtr<ck::IGeoDatabaseQuery> AllDatasets(ck::IGeoDatabase* db) {
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        EXPECT_EQ(db->GetDataSetIterator(it.Put()), ck::S_OK);
        std::vector<ck::GUID> ids;
        ck::GUID id;
        uint32_t n = 0;
        while (it->NextIds(1, &id, &n) == ck::S_OK && n == 1) ids.push_back(id);
        ck::ComPtr<ck::IGeoDatabaseQuery> q;
        EXPECT_EQ(db->CreateQuery(q.Put()), ck::S_OK);
        q->SetDataSets(ids);
        q->Execute();
        return q;
    }
    static std::vector<std::string> Cells(ck::IGeoDatabaseQuery* q) {
        q->Execute();
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        std::vector<std::string> names;
        if (ck::FAILED(q->GetDataSetIterator(it.Put()))) return names;
        for (;;) {
            ck::ComPtr<ck::IGeoDataSet> ds;
            if (it->Next(1, ds.Put(), nullptr) != ck::S_OK || !ds) break;
            std::string name;
            ds->GetName(&name);
            names.push_back(name);
        }
        return names;
    }

    testsupport::TempDir dir;
    std::vector<ck::ComPtr<ck::IGeoDatabase>> databases;
    std::vector<ck::ComPtr<ck::IGeoDatabaseQuery>> queries;
};

TEST_F(ShuffleTest, InterleavesDatabasesByScale) {
    std::vector<ck::ComPtr<ck::IGeoDatabaseQuery>> result;
    ASSERT_EQ(CM93v3_QueriesShuffle({queries[0].Get(), queries[1].Get()}, &result, 0xFFFFFFFFu, false), ck::S_OK);
    ASSERT_EQ(result.size(), 4u);
    std::vector<std::string> order;
    for (auto& q : result) {
        auto cells = Cells(q.Get());
        ASSERT_EQ(cells.size(), 1u);
        order.push_back(cells[0]);
        ck::ComPtr<ck::IGeoDatabase> db;
        ASSERT_EQ(q->GetDatabase(db.Put()), ck::S_OK);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"AA5PELV1", "AA5PELV1", "AA4PELV1", "AA4PELV1"}));
}

TEST_F(ShuffleTest, OneQueryOrKeptOrderIsUnchanged) {
    std::vector<ck::ComPtr<ck::IGeoDatabaseQuery>> result;
    ASSERT_EQ(CM93v3_QueriesShuffle({queries[0].Get()}, &result, 0, false), ck::S_FALSE);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].Get(), queries[0].Get());

    // Database B restricted to its harbour cell, A to its approach cell:
    // B's cell comes first only when B is given first.
    auto harbourOnly = [&](ck::IGeoDatabase* db, const char* cell) {
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        db->GetDataSetIterator(it.Put());
        std::vector<ck::GUID> ids;
        for (;;) {
            ck::ComPtr<ck::IGeoDataSet> ds;
            if (it->Next(1, ds.Put(), nullptr) != ck::S_OK || !ds) break;
            std::string name;
            ds->GetName(&name);
            ck::GUID id;
            ds->GetId(&id);
            if (name == cell) ids.push_back(id);
        }
        ck::ComPtr<ck::IGeoDatabaseQuery> q;
        db->CreateQuery(q.Put());
        q->SetDataSets(ids);
        q->Execute();
        return q;
    };
    auto harbour = harbourOnly(databases[1].Get(), "AA5PELV1");
    auto approach = harbourOnly(databases[0].Get(), "AA4PELV1");
    ASSERT_EQ(CM93v3_QueriesShuffle({harbour.Get(), approach.Get()}, &result, 0xFFFFFFFFu, false), ck::S_FALSE);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].Get(), harbour.Get());
    ASSERT_EQ(CM93v3_QueriesShuffle({approach.Get(), harbour.Get()}, &result, 0xFFFFFFFFu, false), ck::S_OK);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(Cells(result[0].Get()), std::vector<std::string>{"AA5PELV1"});
}

}  // namespace
