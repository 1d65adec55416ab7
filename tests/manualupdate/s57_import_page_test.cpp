// The S-57 import page of the chart catalogue without its window: the new
// database's name, "Start" following the folder's catalogue, and the run.

#include "manualupdate/s57_import_page.h"

#include <gtest/gtest.h>

namespace manualupdate {
namespace {

TEST(S57ImportPage, ANewDatabaseIsNamedInTheS57Frame) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"Pilot", "(S57 Pilot)"},
                 {"  North Sea ", "(S57 North Sea)"},
                 {"Baltic/2026", "(S57 Baltic 2026)"},
                 {"a-b_c", "(S57 a-b_c)"},
                 {"", ""},
                 {" ?* ", ""}};
    for (const auto& c : cases) EXPECT_EQ(NewS57DatabaseName(c.typed), c.name) << c.typed;
}

TEST(S57ImportPage, StartFollowsTheCatalogueAndHandsTheRunOver) {
    S57ImportPageHooks hooks;
    hooks.findCatalog = [](std::string* folder) {
        if (folder->find("set") == std::string::npos) return false;
        *folder += "ENC_ROOT/";
        return true;
    };
    std::string started;
    bool asked = false;
    hooks.startImport = [&](const std::string& folder, const std::string& database, bool errorReport, std::string*) {
        started = folder + " -> " + database;
        asked = errorReport;
        return true;
    };
    S57ImportPage page(hooks);
    page.Open("(S57 DEMO)");
    EXPECT_FALSE(page.StartEnabled());
    page.ChooseFolder("/media/empty");
    EXPECT_FALSE(page.StartEnabled());
    page.ChooseFolder("/media/set");
    EXPECT_TRUE(page.StartEnabled());
    EXPECT_FALSE(page.NewDatabase("  "));
    EXPECT_EQ(page.Database(), "(S57 DEMO)");
    ASSERT_TRUE(page.NewDatabase("Pilot"));
    page.SetErrorReport(false);
    std::string why;
    ASSERT_TRUE(page.Start(&why));
    EXPECT_EQ(started, "/media/set/ENC_ROOT/ -> (S57 Pilot)");
    EXPECT_FALSE(asked);
    // One run at a time; its end lets the next start.
    EXPECT_TRUE(page.Running());
    EXPECT_FALSE(page.StartEnabled());
    EXPECT_FALSE(page.Start(&why));
    page.Finished();
    EXPECT_TRUE(page.StartEnabled());
    // Shown again: nothing chosen.
    page.Open("(S57 DEMO)");
    EXPECT_FALSE(page.StartEnabled());
}

}  // namespace
}  // namespace manualupdate
