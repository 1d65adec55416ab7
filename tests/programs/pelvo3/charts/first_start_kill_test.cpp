// The first start's import of the demo database is killed (SIGKILL) at
// several moments: before its first cell, while a cell is stored, after a
// cell's row (its kept files whole or half written), between cells and at a
// moment of the clock. Each time the next start takes it up again: it
// repairs what the kill left, imports the cells not yet in (and those whose
// kept files are not in place) and finalizes, so the database is whole and
// no longer marked as being loaded.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/charts/program_enc_import.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/exchange_set.h"
#include "tools/s57demo/s57_cell.h"

extern char** environ;

namespace pelvo3 {
namespace {

namespace fs = std::filesystem;
namespace ck = chartkernel;

constexpr int kCells = 6;

std::string CellName(int i) { return "AA5KIL0" + std::to_string(i + 1); }

// ENC_ROOT of a set of small base cells, a buoy each.
void MakeSet(const fs::path& root) {
    std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    for (int i = 0; i < kCells; ++i) {
        s57demo::CellHeader h;
        h.cellName = CellName(i);
        h.compilationScale = 12000;
        h.issueDate = "20261101";
        h.agency = 1810;
        s57demo::S57Cell cell(h);
        s57demo::Feature buoy;
        buoy.objl = 17;  // BOYLAT
        buoy.prim = s57demo::Primitive::Point;
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9 + 0.01 * i, 10.65}))};
        cell.addFeature(buoy);
        const fs::path file = root / h.cellName / (h.cellName + ".000");
        fs::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(cell.write(file.string(), &error)) << error;
        s57demo::CatalogEntry entry;
        ASSERT_TRUE(s57demo::baseCellEntry(file, h.cellName, {58.85 + 0.01 * i, 10.6}, {58.95 + 0.01 * i, 10.7}, &entry,
                                           &error))
            << error;
        entries.push_back(entry);
    }
    std::string error;
    ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;
}

// Kills its process at the n-th notice of a kind, once `first` has run.
class KillAtNotice final : public ck::ObjectBase<KillAtNotice, ck::INotify> {
public:
    KillAtNotice(int32_t code, int n, std::function<void()> first = {})
        : code_(code), left_(n), first_(std::move(first)) {}
    ck::HRESULT OnNotify(int32_t code, int32_t) override {
        if (code != code_ || --left_ != 0) return ck::S_OK;
        if (first_) first_();
        ::raise(SIGKILL);
        return ck::S_OK;
    }
    ck::HRESULT OnNotify2(int32_t, int32_t) override { return ck::S_OK; }

private:
    int32_t code_;
    int left_;
    std::function<void()> first_;
};

// Cuts the copy of a cell's base cell kept in the database short: waits
// until the copy is whole, then leaves its first half.
void CutKeptCopyShort(const fs::path& program, const std::string& cell) {
    const fs::path source = program / "set" / "ENC_ROOT" / cell / (cell + ".000");
    const fs::path copy = program / "Charts" / "Demo" / "ENC" / (cell + ".new") / (cell + ".000");
    std::error_code ec;
    const uintmax_t size = fs::file_size(source, ec);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::file_size(copy, ec) != size && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fs::resize_file(copy, size / 2, ec);
}

// The process the parent kills: a first start that kills itself where
// PELVO3_KILL_AT says ("cell N": as the N-th cell is begun; "storing N",
// "stored N": as the N-th cell is stored, before and after its row;
// "halfkept N": after the N-th cell's row, its kept files half written;
// "after MICROSECONDS").
TEST(Pelvo3FirstStartKill, Child) {
    const char* folder = std::getenv("PELVO3_KILL_FOLDER");
    const char* at = std::getenv("PELVO3_KILL_AT");
    if (!folder || !at) GTEST_SKIP() << "started by FirstStartCutShortIsTakenUpAgain";
    const fs::path program = folder;
    ProgramEncImport encImport;
    encImport.Start(program, nullptr);
    ck::SetChartArea((program / "Charts").string());
    char kind[16] = "";
    int n = 0;
    ASSERT_EQ(std::sscanf(at, "%15s %d", kind, &n), 2) << at;
    const std::string how = kind;
    ck::ComPtr<ck::INotifyManager> notices;
    ck::ComPtr<KillAtNotice> killer;
    if (how == "cell") {
        encImport.Manager()->now = [n, count = 0]() mutable {
            if (++count == n) ::raise(SIGKILL);
            return win::NowLocalDateTime();
        };
    } else if (how == "storing" || how == "stored" || how == "halfkept") {
        std::function<void()> first;
        if (how == "halfkept") first = [program, cell = CellName(n - 1)] { CutKeptCopyShort(program, cell); };
        killer = KillAtNotice::Create(how == "storing" ? ck::kNotifyUpdating : ck::kNotifyUpdated, n, first);
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_NotifyManager, &notices), ck::S_OK);
        notices->Subscribe(ck::Variant::Text(ck::UpdatingTopic("Demo")), 0, killer.Get());
    } else {
        std::thread([n] {
            std::this_thread::sleep_for(std::chrono::microseconds(n));
            ::raise(SIGKILL);
        }).detach();
    }
    std::string why;
    encImport.PrepareDatabase(program / "set" / "ENC_ROOT", "Demo", &why);
    std::fflush(nullptr);
    ::_exit(3);  // not killed
}

// Starts this test program as the child; its wait status.
int RunChild(const fs::path& folder, const std::string& at) {
    std::vector<std::string> env;
    // The child's test output goes nowhere the parent's report is written.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("GTEST_", 0) != 0) env.emplace_back(*e);
    env.push_back("PELVO3_KILL_FOLDER=" + folder.string());
    env.push_back("PELVO3_KILL_AT=" + at);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string output = (folder / "child.out").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        char filter[] = "--gtest_filter=Pelvo3FirstStartKill.Child";
        char* argv[] = {const_cast<char*>("/proc/self/exe"), filter, nullptr};
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(Pelvo3FirstStartKill, FirstStartCutShortIsTakenUpAgain) {
    struct Point {
        std::string at;
        bool mustKill;  // the moment comes in every run
    };
    const std::vector<Point> points = {{"cell 1", true},       {"storing 1", true},   {"stored 2", true},
                                       {"halfkept 3", true},   {"cell 4", true},      {"storing 6", true},
                                       {"after 30000", false}, {"after 90000", false}};
    int killed = 0, midImport = 0;
    for (const Point& point : points) {
        SCOPED_TRACE(point.at);
        testsupport::TempDir dir;
        MakeSet(dir.path() / "set" / "ENC_ROOT");
        const int status = RunChild(dir.path(), point.at);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (point.mustKill) {
            ASSERT_TRUE(wasKilled) << status << "\n" << testsupport::TempDir::read(dir.file("child.out"));
        }
        const fs::path database = dir.path() / "Charts" / "Demo";
        if (wasKilled) {
            ++killed;
            // What the kill left: the database marked as being loaded.
            EXPECT_TRUE(!fs::exists(database) || s63loader::UpdatingMarkerNames(database.string(), "Demo"));
            if (fs::exists(database / "catalogue.db")) ++midImport;
        }

        // The next start.
        ProgramEncImport encImport;
        encImport.Start(dir.path(), nullptr);
        ck::SetChartArea((dir.path() / "Charts").string());
        std::string why;
        ASSERT_TRUE(encImport.PrepareDatabase(dir.path() / "set" / "ENC_ROOT", "Demo", &why)) << why;
        EXPECT_FALSE(fs::exists(database / s63loader::kUpdatingMarker));
        ck::ComPtr<ck::IGeoDatabase> opened;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &opened), ck::S_OK);
        ASSERT_EQ(opened->Open("Demo"), ck::S_OK);
        EXPECT_EQ(opened->LastError(), "");  // nothing left unrepaired
        uint32_t count = 0;
        ASSERT_EQ(opened->GetDataSetCount(&count), ck::S_OK);
        EXPECT_EQ(count, static_cast<uint32_t>(kCells));
        std::vector<std::string> cells, logs;
        for (int i = 0; i < kCells; ++i) {
            cells.push_back(CellName(i));
            logs.push_back(CellName(i) + ".LLL");
        }
        EXPECT_EQ(testsupport::SortedNames(database / "ENC"), cells);
        std::vector<std::string> files = testsupport::SortedNames(database), cellLogs;
        std::copy_if(files.begin(), files.end(), std::back_inserter(cellLogs),
                     [](const std::string& f) { return f.ends_with(".LLL"); });
        EXPECT_EQ(cellLogs, logs);
        for (const std::string& f : files) EXPECT_FALSE(f.ends_with("-journal")) << f;
        for (const std::string& f : testsupport::SortedNames(database / "cells"))
            EXPECT_FALSE(f.ends_with(".tmp")) << f;
        // A start after that one finds the database ready as it is.
        EXPECT_TRUE(encImport.PrepareDatabase(dir.path() / "nothing", "Demo", &why)) << why;
        ck::SetChartArea("");
    }
    std::printf("%zu kill points: %d killed, %d with the database begun\n", points.size(), killed, midImport);
}

}  // namespace
}  // namespace pelvo3
