#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "chart/manager/view_scene.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"
#include "support/temp_dir.h"

using namespace chart::manager;

namespace {

namespace ck = chartkernel;

TEST(Scene, PrepareKeepsOrRenewsTheImage) {
    ck::RegisterRenderClasses();
    Scene scene;
    SceneParameters p;
    p.scale = 50000;
    bool mustDraw = false;
    EXPECT_EQ(scene.Prepare(3, 3, p, &mustDraw), nullptr);
    EXPECT_TRUE(mustDraw);
    QImage* image = scene.Prepare(3, 100, p, &mustDraw);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(scene.state, Scene::kPrepared);
    EXPECT_TRUE(scene.displayList);

    image = scene.Prepare(200, 100, p, &mustDraw);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(mustDraw);
    EXPECT_EQ(scene.Prepare(200, 100, p, &mustDraw), image);
    EXPECT_FALSE(mustDraw);
    p.rotation = 10.0;
    EXPECT_EQ(scene.Prepare(200, 100, p, &mustDraw), image);  // drawn over
    EXPECT_TRUE(mustDraw);
    EXPECT_TRUE(scene.IsCurrent(200, 100, p));
    scene.MarkStale();
    EXPECT_FALSE(scene.IsCurrent(200, 100, p));
    QImage* wider = scene.Prepare(300, 100, p, &mustDraw);
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->width(), 300);

    Scene front;
    front.Swap(scene);
    EXPECT_EQ(front.state, Scene::kReady);
    EXPECT_EQ(front.width, 300);
    EXPECT_EQ(scene.image, nullptr);
    front.Free();
    EXPECT_FALSE(front.IsCurrent(300, 100, p));
}

// Queries are filed under their database's presentation topic: those of
// two databases one presentation draws share one entry, in the order they
// were filed (a drawing order across databases stays as it was made).
TEST(ViewQueries, FiledByDatabaseIdentifierInTheirOrder) {
    testsupport::TempDir dir;
    ck::SetChartArea(dir.path().string());
    ck::ComPtr<ck::IInstalledDatabases> installed;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
    ck::ComPtr<ck::IGeoDatabase> db[2];
    const char* names[2] = {"Demo", "Other"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(installed->Create(names[i]), ck::S_OK);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db[i]), ck::S_OK);
        ASSERT_EQ(db[i]->Open(names[i]), ck::S_OK);
    }
    TMapViewQueries queries;
    std::vector<ck::IGeoDatabaseQuery*> filed;
    for (int i : {0, 1, 0}) {
        ck::ComPtr<ck::IGeoDatabaseQuery> q;
        ASSERT_EQ(db[i]->CreateQuery(q.Put()), ck::S_OK);
        filed.push_back(q.Get());
        queries.AddQuery(q);
    }
    queries.AddQuery(nullptr);
    ASSERT_EQ(queries.Entries().size(), 1u);
    ck::GUID topic{};
    ASSERT_EQ(db[0]->GetTopic(&topic), ck::S_OK);
    EXPECT_EQ(queries.Entries()[0]->id, topic);
    ASSERT_EQ(queries.Entries()[0]->queries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(queries.Entries()[0]->queries[i].Get(), filed[i]) << i;
    // Another identifier gets an entry of its own.
    ck::ComPtr<ck::IGeoDatabaseQuery> q;
    ASSERT_EQ(db[1]->CreateQuery(q.Put()), ck::S_OK);
    queries.AddQueryForDatabase(ck::GUID{}, q);
    ASSERT_EQ(queries.Entries().size(), 2u);
    EXPECT_EQ(queries.Entries()[1]->id, ck::GUID{});
    queries.Clear(true);
    EXPECT_TRUE(queries.Entries().empty());
    ck::SetChartArea("");
}

}  // namespace
