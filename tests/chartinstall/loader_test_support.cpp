#include "loader_test_support.h"

#include <algorithm>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/processing_log.h"
#include "platform/chartkernel/chart_kernel.h"

namespace loadertest {

bool RecordingWindow::Saw(const std::string& call) const {
    std::lock_guard<std::mutex> guard(lock_);
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

LoaderBench::LoaderBench() {
    std::filesystem::create_directories(dir.file("S63SYS"));
    chartkernel::SetChartArea(dir.file("Charts").string());
    manager.Initialize();
    manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    importer.manager = &manager;
    importer.Connect();
}

LoaderBench::~LoaderBench() { importer.Disconnect(); }

chartinstall::LoaderServices LoaderBench::Services() {
    chartinstall::LoaderServices s;
    s.manager = &manager;
    s.importer = &importer;
    s.progress = &progress;
    s.flags = &flags;
    s.window = &window;
    s.sync = &sync;
    return s;
}

std::vector<std::string> LoaderBench::Screen() {
    chartinstall::ProcessingLog log;
    log.stamp = [] { return std::string("stamp"); };
    log.Drain(progress);
    return {log.Lines().begin(), log.Lines().end()};
}

std::string LoaderBench::BuildS63Set(const std::string& folder, std::vector<std::string> files,
                                     const std::string& issue) {
    s63gen::S63SetOptions options;
    options.cellFiles = std::move(files);
    options.issue = issue;
    const std::string path = dir.file(folder).string();
    std::string error;
    EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), path, s63test::Administrator(), s63test::DataServer(),
                                    options, &error))
        << error;
    return path;
}

}  // namespace loadertest
