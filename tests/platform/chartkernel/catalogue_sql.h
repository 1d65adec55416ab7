#pragma once

// SQL run on a chart database's catalogue beside the database's own
// connection: tests reach under the kernel to damage or refuse its writes.

#include <filesystem>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace chartkernel::testing {

inline void OnCatalogue(const std::filesystem::path& folder, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "catalogue.db").c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

}  // namespace chartkernel::testing
