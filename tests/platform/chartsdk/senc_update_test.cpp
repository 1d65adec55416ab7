// An AIO dataset with update files built into root.cat: the updates are
// applied as the kernel applies an ENC cell's (deleted, changed and inserted
// notices), one that does not fit is refused and noted, a new edition drops
// the old one's updates, and the class catalogue names classes, attributes
// and listed values.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/chartsdk/sdk_base.h"
#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"
#include "support/temp_dir.h"
#include "tools/s57demo/s57_cell.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kTemporary = 21385, kPreliminary = 21386, kObjnam = 116, kStatus = 149, kEncaff = 22284;

// Notices as points of one cell, its coverage and the record ids the updates name.
struct AioCell {
    s57demo::S57Cell cell;
    std::vector<uint32_t> rcids;
    explicit AioCell(const std::string& edition) : cell({"GB900001", 5, 0, edition, "0", "20261201"}) {}
    void Notice(uint16_t objl, const std::string& name, double lat, double lon,
                std::vector<std::pair<uint16_t, std::string>> more = {}) {
        s57demo::Feature f;
        f.objl = objl;
        f.prim = s57demo::Primitive::Point;
        f.attributes = {{kObjnam, name}};
        f.attributes.insert(f.attributes.end(), more.begin(), more.end());
        f.spatial = {s57demo::nodeRef(cell.addIsolatedNode({lat, lon}))};
        rcids.push_back(static_cast<uint32_t>(cell.addFeature(std::move(f))));
    }
    const s57demo::Feature& Base(size_t i) const { return cell.features()[rcids[i]]; }
    uint32_t Rcid(size_t i) const { return cell.featureRecordId(static_cast<int>(rcids[i])); }
};

// What root.cat holds: notice names by class, and single values.
struct RootCat {
    sqlite3* db = nullptr;
    explicit RootCat(const fs::path& file) { sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RootCat() { sqlite3_close(db); }
    std::string Text(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        std::string out = "-";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0) ? sqlite3_column_text(st, 0)
                                                                            : reinterpret_cast<const unsigned char*>(""));
        sqlite3_finalize(st);
        return out;
    }
    std::map<std::string, int> Notices() const {
        std::map<std::string, int> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT a.value, f.class FROM features f JOIN attributes a ON a.oid1 = f.oid1 AND "
                           "a.oid2 = f.oid2 AND a.code = 116",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        return out;
    }
};

struct Events : chartsdk::SencBuildEvents {
    std::vector<std::string> notes;
    bool OnProgress(const chartsdk::SencProgress&) override { return true; }
    void OnMessage(const chartsdk::SencMessage& m) override {
        if (m.kind == 3) notes.emplace_back(m.text.begin(), m.text.end());
    }
};

class SencUpdates : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    void SetUp() override { sdk::SetSDKConfigText("geodatabase/root_path", (dir.path() / "geo").string()); }
    void TearDown() override { sdk::RemoveSDKConfigValue("geodatabase/root_path"); }
    fs::path Medium(const std::string& name) {
        const fs::path m = dir.path() / name / "AIO";
        fs::create_directories(m);
        return m;
    }
    std::string Write(const s57demo::S57Cell& cell, const fs::path& folder, const std::string& file) {
        std::string error;
        EXPECT_TRUE(cell.write((folder / file).string(), &error)) << error;
        return error;
    }
    static s57demo::CellHeader UpdateHeader(const std::string& edition, const std::string& number) {
        return {"GB900001", 5, 0, edition, number, "20261208"};
    }
};

TEST_F(SencUpdates, UpdateFilesAreAppliedAndOneThatDoesNotFitIsRefused) {
    AioCell base("1");
    base.Notice(kTemporary, "NM T 1/26 dredging", 50.1, -1.1);
    base.Notice(kPreliminary, "NM P 2/26 survey", 50.2, -1.2, {{kStatus, "1"}});
    base.Notice(kTemporary, "NM T 3/26 buoy", 50.3, -1.3, {{kEncaff, "AA5PELV1"}});
    const fs::path medium = Medium("week1");
    Write(base.cell, medium, "GB900001.000");

    // Update 1 withdraws notice 1, renames notice 2 and adds notice 4.
    s57demo::S57Update first(UpdateHeader("1", "1"));
    first.deleteFeature(base.Rcid(0), base.Base(0));
    first.changeAttributes(base.Rcid(1), base.Base(1), {{kObjnam, "NM P 2/26 survey (EP)"}});
    const uint32_t node = base.cell.nextIsolatedNodeId();
    first.insertIsolatedNode(node, {50.4, -1.4});
    s57demo::Feature added;
    added.objl = kTemporary;
    added.prim = s57demo::Primitive::Point;
    added.attributes = {{kObjnam, "NM T 4/26 wreck"}};
    added.spatial = {s57demo::nodeRef(node)};
    added.fidn = 900;
    first.insertFeature(base.Rcid(2) + 10, added);
    std::string error;
    ASSERT_TRUE(first.write((medium / "GB900001.001").string(), &error)) << error;
    // Update 2 withdraws a notice the cell never held: refused.
    s57demo::S57Update second(UpdateHeader("1", "2"));
    s57demo::Feature ghost = base.Base(2);
    ghost.fidn = 7777;
    second.deleteFeature(base.Rcid(2) + 50, ghost);
    ASSERT_TRUE(second.write((medium / "GB900001.002").string(), &error)) << error;

    Events events;
    ASSERT_EQ(chartsdk::BuildSencDatabase({medium.parent_path().string()}, "AIO", &events), 0);
    RootCat cat(fs::path(chartsdk::WorkspaceFolder("AIO")) / "root.cat");
    EXPECT_EQ(cat.Notices(), (std::map<std::string, int>{
                                 {"NM P 2/26 survey (EP)", kPreliminary},
                                 {"NM T 3/26 buoy", kTemporary},
                                 {"NM T 4/26 wreck", kTemporary},
                             }));
    EXPECT_EQ(cat.Text("SELECT update_no FROM datasets WHERE name = 'GB900001'"), "1");
    ASSERT_EQ(events.notes.size(), 1u);
    EXPECT_EQ(events.notes[0].rfind("GB900001.002: update refused", 0), 0u) << events.notes[0];

    // The catalogue names what the notices hold, listed values with their texts.
    EXPECT_EQ(cat.Text("SELECT name FROM classes WHERE kind = 0 AND code = 21386"), "AIO preliminary notice");
    EXPECT_EQ(cat.Text("SELECT name FROM classes WHERE kind = 1 AND code = 116"), "Object name");
    EXPECT_EQ(cat.Text("SELECT name FROM classes WHERE kind = 1 AND code = 22284"), "ENC affected");
    EXPECT_EQ(cat.Text("SELECT value_kind FROM classes WHERE kind = 1 AND code = 149"), "2");
    EXPECT_EQ(cat.Text("SELECT text FROM listed_values WHERE attribute = 149 AND value = 1"), "permanent");
    EXPECT_EQ(cat.Text("SELECT value FROM attributes WHERE code = 22284"), "AA5PELV1");
}

TEST_F(SencUpdates, ANewEditionDropsTheUpdatesOfTheOldOne) {
    AioCell one("1");
    one.Notice(kTemporary, "NM T 1/26 dredging", 50.1, -1.1);
    const fs::path week1 = Medium("week1");
    Write(one.cell, week1, "GB900001.000");
    s57demo::S57Update update(UpdateHeader("1", "1"));
    update.changeAttributes(one.Rcid(0), one.Base(0), {{kObjnam, "NM T 1/26 dredging extended"}});
    std::string error;
    ASSERT_TRUE(update.write((week1 / "GB900001.001").string(), &error)) << error;
    ASSERT_EQ(chartsdk::BuildSencDatabase({week1.parent_path().string()}, "AIO", nullptr), 0);
    const fs::path catFile = fs::path(chartsdk::WorkspaceFolder("AIO")) / "root.cat";
    EXPECT_EQ(RootCat(catFile).Notices().count("NM T 1/26 dredging extended"), 1u);

    // Week 2 brings edition 2 alone: the edition-1 update must not stay with it.
    AioCell two("2");
    two.Notice(kPreliminary, "NM P 9/26 new survey", 50.5, -1.5);
    const fs::path week2 = Medium("week2");
    Write(two.cell, week2, "GB900001.000");
    Events events;
    ASSERT_EQ(chartsdk::BuildSencDatabase({week2.parent_path().string()}, "AIO", &events), 0);
    RootCat cat(catFile);
    EXPECT_EQ(cat.Notices(), (std::map<std::string, int>{{"NM P 9/26 new survey", kPreliminary}}));
    EXPECT_EQ(cat.Text("SELECT edition || '/' || update_no FROM datasets"), "2/0");
    EXPECT_TRUE(events.notes.empty());
    EXPECT_FALSE(fs::exists(fs::path(chartsdk::WorkspaceFolder("AIO")) / "cells" / "GB900001.001"));
}

}  // namespace
