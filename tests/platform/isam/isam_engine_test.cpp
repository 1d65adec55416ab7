#include "platform/isam/isam_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace isam;

namespace isam_test {

// A 16-byte record: type (2, signed), id (4, signed), name (8, text), spare.
struct Rec {
    int16_t type = 0;
    int32_t id = 0;
    char name[8] = {};
    int16_t spare = 0;
} __attribute__((packed));
static_assert(sizeof(Rec) == 16);

Rec R(int16_t type, int32_t id, const char* name = "", int16_t spare = 0) {
    Rec r;
    r.type = type;
    r.id = id;
    std::memcpy(r.name, name, strnlen(name, sizeof r.name));
    r.spare = spare;
    return r;
}

FileDef Def(const fs::path& folder) {
    FileDef d;
    d.number = 0;
    d.path = folder / "objects";
    d.recordLength = sizeof(Rec);
    d.indexes = {
        {1, {{0, 2, SegmentMode::kSigned}, {2, 4, SegmentMode::kSigned}}, false},  // type, id
        {2, {{6, 8, SegmentMode::kText}}, true},                                   // name, duplicates
    };
    return d;
}

std::string TypeId(int16_t type, int32_t id) {
    Rec r = R(type, id);
    return KeyOf(Def("").indexes[0], &r);
}
std::string TypeOnly(int16_t type) { return std::string(reinterpret_cast<const char*>(&type), 2); }
std::string Name(const char* name) {
    char n[8] = {};
    std::memcpy(n, name, strnlen(name, sizeof n));
    return std::string(n, sizeof n);
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.Open(def), kFileMissing);
        ASSERT_EQ(engine.Create(def), kOk);
    }
    void Add(const Rec& r) { ASSERT_EQ(engine.Add(0, &r, sizeof r), kOk); }
    // The ids met walking an index with next from the first record.
    std::vector<int32_t> Walk(int index) {
        std::vector<int32_t> ids;
        Rec r;
        for (int rc = engine.First(index, &r, sizeof r); rc == kOk; rc = engine.Next(index, &r, sizeof r))
            ids.push_back(r.id);
        return ids;
    }
    testsupport::TempDir dir;
    FileDef def = Def(dir.path());
    IsamEngine engine;
};

}  // namespace isam_test

using namespace isam_test;

TEST_F(Engine, WalksFollowSignedAndCaseBlindKeyOrder) {
    Add(R(2, 5, "beta"));
    Add(R(-1, 9, "Alpha"));
    Add(R(2, -7, "ALPHA"));
    Add(R(1, 100000, "alpha"));
    Add(R(2, 70000, "Gamma"));
    EXPECT_EQ(Walk(1), (std::vector<int32_t>{9, 100000, -7, 5, 70000}));
    // Equal names in the order they were added.
    EXPECT_EQ(Walk(2), (std::vector<int32_t>{9, -7, 100000, 5, 70000}));

    Rec r;
    const struct {
        const char* what;
        int (IsamEngine::*seek)(int, const std::string&, void*, std::size_t);
        std::string key;
        int expectRc;
        int32_t expectId;
    } cases[] = {
        {"equal", &IsamEngine::Equal, TypeId(2, 5), kOk, 5},
        {"equal missing", &IsamEngine::Equal, TypeId(2, 6), kKeyNotFound, 0},
        {"gte between", &IsamEngine::GreaterOrEqual, TypeId(2, 6), kOk, 70000},
        {"gte partial type", &IsamEngine::GreaterOrEqual, TypeOnly(2), kOk, -7},
        {"gt partial type", &IsamEngine::Greater, TypeOnly(1), kOk, -7},
        {"lte partial type", &IsamEngine::LessOrEqual, TypeOnly(2), kOk, 70000},
        {"lt partial type", &IsamEngine::Less, TypeOnly(2), kOk, 100000},
        {"gte beyond end", &IsamEngine::GreaterOrEqual, TypeOnly(3), kKeyNotFound, 0},
        {"equal name any case", &IsamEngine::Equal, Name("GAMMA"), kOk, 70000},
        {"gte name picks first added", &IsamEngine::GreaterOrEqual, Name("alpha"), kOk, 9},
        {"lte name picks last added", &IsamEngine::LessOrEqual, Name("alpha"), kOk, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r = Rec{};
        const int index = c.key.size() == 8 ? 2 : 1;
        EXPECT_EQ((engine.*c.seek)(index, c.key, &r, sizeof r), c.expectRc);
        if (c.expectRc == kOk) { EXPECT_EQ(r.id, c.expectId); }
    }
    // Previous from a seek walks backwards in that index.
    ASSERT_EQ(engine.Equal(1, TypeId(2, 5), &r, sizeof r), kOk);
    ASSERT_EQ(engine.Previous(1, &r, sizeof r), kOk);
    EXPECT_EQ(r.id, -7);
    EXPECT_TRUE(engine.KeyExists(1, TypeId(-1, 9)));
    EXPECT_FALSE(engine.KeyExists(1, TypeId(-1, 8)));
}

TEST_F(Engine, UniqueKeysRewriteAndDeleteOfTheCurrentRecord) {
    Add(R(1, 1, "one"));
    Add(R(1, 2, "two"));
    Add(R(1, 3, "three"));
    Rec dup = R(1, 2, "other");
    EXPECT_EQ(engine.Add(0, &dup, sizeof dup), kDuplicateKey);
    uint64_t n = 0;
    ASSERT_EQ(engine.Count(0, &n), kOk);
    EXPECT_EQ(n, 3u);

    Rec r;
    ASSERT_EQ(engine.Equal(1, TypeId(1, 1), &r, sizeof r), kOk);
    r.id = 3;  // would collide
    EXPECT_EQ(engine.Rewrite(0, &r, sizeof r), kDuplicateKey);
    r.id = 10;
    std::strcpy(r.name, "ten");
    ASSERT_EQ(engine.Rewrite(0, &r, sizeof r), kOk);
    EXPECT_EQ(Walk(1), (std::vector<int32_t>{2, 3, 10}));

    // Delete the current record and walk on from where it stood.
    ASSERT_EQ(engine.Equal(1, TypeId(1, 2), &r, sizeof r), kOk);
    ASSERT_EQ(engine.Delete(0), kOk);
    EXPECT_EQ(engine.Delete(0), kNoCurrentRecord);
    EXPECT_EQ(engine.Rewrite(0, &r, sizeof r), kNoCurrentRecord);
    ASSERT_EQ(engine.Next(1, &r, sizeof r), kOk);
    EXPECT_EQ(r.id, 3);
    EXPECT_EQ(Walk(1), (std::vector<int32_t>{3, 10}));

    Rec shortRec{};
    EXPECT_EQ(engine.Add(0, &shortRec, 10), kBadRecordLength);
    // Every write asked for counts on its own file (a drawing of the records
    // redraws on a change); another file's count stays.
    EXPECT_EQ(engine.WriteCount(0), 10u);
    EXPECT_EQ(engine.WriteCount(4), 0u);
}

TEST_F(Engine, RecordsSurviveCloseAndReopenAndBatchesRollBack) {
    Add(R(1, 1));
    {
        Batch batch(engine, 0);
        for (int i = 2; i <= 100; ++i) Add(R(1, i));
    }
    {
        Batch batch(engine, 0);
        Add(R(1, 500));
        batch.Rollback();
    }
    ASSERT_EQ(engine.Close(0), kOk);
    EXPECT_EQ(engine.Next(1, nullptr, 0), kFileNotOpen);

    IsamEngine again;
    ASSERT_EQ(again.Open(def), kOk);
    uint64_t n = 0;
    ASSERT_EQ(again.Count(0, &n), kOk);
    EXPECT_EQ(n, 100u);
    EXPECT_FALSE(again.KeyExists(1, TypeId(1, 500)));
    // Later duplicates still sort after the earlier ones once reopened.
    Rec a = R(5, 1, "same"), b = R(5, 2, "same");
    ASSERT_EQ(again.Add(0, &a, sizeof a), kOk);
    ASSERT_EQ(again.Add(0, &b, sizeof b), kOk);
    Rec r;
    ASSERT_EQ(again.LessOrEqual(2, Name("same"), &r, sizeof r), kOk);
    EXPECT_EQ(r.id, 2);
}

TEST(EngineVariable, VariableRecordsKeepTheirLength) {
    testsupport::TempDir dir;
    FileDef d;
    d.number = 6;
    d.path = dir.path() / "info";
    d.recordLength = 8;
    d.variableLength = true;
    d.maxRecordLength = 8 + 4800;
    d.fullSync = false;
    d.indexes = {{7, {{2, 4, SegmentMode::kSigned}, {6, 2, SegmentMode::kSigned}}, false}};
    IsamEngine engine;
    ASSERT_EQ(engine.Create(d), kOk);
    std::string rec(8, '\0');
    rec[2] = 7;
    rec += std::string(4800, 'x');
    ASSERT_EQ(engine.Add(6, rec.data(), rec.size()), kOk);
    std::string tooLong = rec + "y";
    EXPECT_EQ(engine.Add(6, tooLong.data(), tooLong.size()), kBadRecordLength);

    char buffer[100] = {};
    const std::string key("\x07\0\0\0\0\0", 6);
    ASSERT_EQ(engine.Equal(7, key, buffer, sizeof buffer), kOk);
    std::size_t length = 0;
    ASSERT_EQ(engine.CurrentLength(6, &length), kOk);
    EXPECT_EQ(length, rec.size());
    std::string whole(length, '\0');
    ASSERT_EQ(engine.ReadCurrent(6, whole.data(), whole.size()), kOk);
    EXPECT_EQ(whole, rec);
}

TEST(EngineDamage, ADamagedFileIsKeptAsideAndWhatCanBeReadIsRecovered) {
    testsupport::TempDir dir;
    const FileDef def = Def(dir.path());
    {
        IsamEngine engine;
        ASSERT_EQ(engine.Create(def), kOk);
        Batch batch(engine, 0);
        for (int i = 1; i <= 3000; ++i) {
            Rec r = R(1, i, "rec");
            ASSERT_EQ(engine.Add(0, &r, sizeof r), kOk);
        }
    }
    const fs::path data = DataFilePath(def);
    const auto size = fs::file_size(data);
    {
        // Scribble over a stretch in the middle of the file.
        std::fstream f(data, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        const std::string junk(8192, '\x5A');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string damagedBytes = testsupport::TempDir::read(data);

    IsamEngine engine;
    EXPECT_EQ(engine.Open(def), kFileDamaged);
    EXPECT_EQ(testsupport::TempDir::read(data), damagedBytes);  // a failed open touches nothing
    RecoveryReport report;
    ASSERT_EQ(engine.Rebuild(def, &report), kOk);
    EXPECT_TRUE(report.damaged);
    EXPECT_GT(report.recovered, 0u);
    EXPECT_LE(report.recovered, 3000u);
    ASSERT_TRUE(fs::exists(report.keptAside));
    EXPECT_EQ(testsupport::TempDir::read(report.keptAside), damagedBytes);
    uint64_t n = 0;
    ASSERT_EQ(engine.Count(0, &n), kOk);
    EXPECT_EQ(n, report.recovered);
    Rec r;
    ASSERT_EQ(engine.First(1, &r, sizeof r), kOk);
    EXPECT_EQ(r.id, 1);

    // Create over an existing file keeps that one aside as well.
    fs::path aside;
    ASSERT_EQ(engine.Create(def, &aside), kOk);
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_NE(aside, report.keptAside);
}

TEST(EngineDamage, GarbageInPlaceOfTheDataFileIsKeptAside) {
    testsupport::TempDir dir;
    const FileDef def = Def(dir.path());
    dir.write("objects.dat", "this is no database at all");
    IsamEngine engine;
    EXPECT_EQ(engine.Open(def), kFileDamaged);
    RecoveryReport report;
    ASSERT_EQ(engine.Rebuild(def, &report), kOk);
    EXPECT_TRUE(report.damaged);
    EXPECT_EQ(report.recovered, 0u);
    EXPECT_EQ(testsupport::TempDir::read(report.keptAside), "this is no database at all");
}

// A recovery killed part way: before its new file was whole the damaged
// file is still in place and is recovered again; after, the whole new file
// takes its place at the next open.
TEST(EngineDamage, ARecoveryKilledPartWayLosesNothingAtTheNextOpen) {
    testsupport::TempDir dir;
    const FileDef def = Def(dir.path());
    {
        IsamEngine engine;
        ASSERT_EQ(engine.Create(def), kOk);
        for (int i = 1; i <= 20; ++i) {
            Rec r = R(1, i, "rec");
            ASSERT_EQ(engine.Add(0, &r, sizeof r), kOk);
        }
    }
    // Killed while copying: a half-made file under the working name.
    dir.write("objects.rebuilding.dat", "half a file");
    dir.write("objects.dat.keep", testsupport::TempDir::read(DataFilePath(def)));
    dir.write("objects.dat", "this is no database at all");
    {
        IsamEngine engine;
        ASSERT_EQ(engine.Open(def), kFileDamaged);
        RecoveryReport report;
        ASSERT_EQ(engine.Rebuild(def, &report), kOk);
        EXPECT_TRUE(report.damaged);
        EXPECT_FALSE(fs::exists(dir.path() / "objects.rebuilding.dat"));
    }
    // Killed after the copy was whole, before it took the data file's place.
    fs::rename(dir.path() / "objects.dat.keep", dir.path() / "objects.rebuilt.dat");
    dir.write("objects.dat", "damaged again");
    IsamEngine engine;
    ASSERT_EQ(engine.Open(def), kOk);
    uint64_t n = 0;
    ASSERT_EQ(engine.Count(0, &n), kOk);
    EXPECT_EQ(n, 20u);
    EXPECT_FALSE(fs::exists(dir.path() / "objects.rebuilt.dat"));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find("objects.dat.damaged-") == 0 &&
            testsupport::TempDir::read(e.path()) == "damaged again")
            ++kept;
    EXPECT_EQ(kept, 1);
}

TEST(EngineRebuild, ARebuildOfAHealthyFileKeepsEveryRecord) {
    testsupport::TempDir dir;
    const FileDef def = Def(dir.path());
    IsamEngine engine;
    ASSERT_EQ(engine.Create(def), kOk);
    for (int i = 1; i <= 50; ++i) {
        Rec r = R(2, i, i % 2 ? "odd" : "even");
        ASSERT_EQ(engine.Add(0, &r, sizeof r), kOk);
    }
    RecoveryReport report;
    ASSERT_EQ(engine.Rebuild(def, &report), kOk);
    EXPECT_FALSE(report.damaged);
    uint64_t n = 0;
    ASSERT_EQ(engine.Count(0, &n), kOk);
    EXPECT_EQ(n, 50u);
    Rec r;
    ASSERT_EQ(engine.Equal(2, Name("EVEN"), &r, sizeof r), kOk);
    EXPECT_EQ(r.id, 2);
}

TEST_F(Engine, ABatchReadStopsWhereThePrefixChanges) {
    for (int16_t type : {1, 2, 3})
        for (int32_t id = -2; id <= 2; ++id) Add(R(type, id));
    std::vector<int32_t> ids;
    auto collect = [&](const char* record, std::size_t length) {
        ASSERT_EQ(length, sizeof(Rec));
        Rec r;
        std::memcpy(&r, record, sizeof r);
        ids.push_back(r.id);
    };
    ASSERT_EQ(engine.ReadBatch(1, TypeId(2, -1), 2, 100, collect), kOk);
    EXPECT_EQ(ids, (std::vector<int32_t>{-1, 0, 1, 2}));
    ids.clear();
    ASSERT_EQ(engine.ReadBatch(1, TypeId(2, -5), 2, 2, collect), kOk);
    EXPECT_EQ(ids, (std::vector<int32_t>{-2, -1}));
}
