#include "loader_test_support.h"

#include <algorithm>
#include <fstream>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/processing_log.h"
#include "S63Loader/exchange_set_files.h"
#include "chartinstall/kernel_media.h"
#include "platform/iso8211/catalogue_file.h"
#include "platform/chartkernel/chart_catalogue.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/temp_dir.h"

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
                                     const std::string& issue, bool selfSigned) {
    s63gen::S63SetOptions options;
    options.cellFiles = std::move(files);
    options.issue = issue;
    options.ihoCertificate = !selfSigned;
    const std::string path = dir.file(folder).string();
    std::string error;
    EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), path,
                                    selfSigned ? s63test::DataServer() : s63test::Administrator(), s63test::DataServer(),
                                    options, &error))
        << error;
    return path;
}

std::string BuildAioSet(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const fs::path demo(s63test::DemoEncRoot());
    std::vector<iso8211::CatalogueEntry> entries(1);
    entries[0].file = "CATALOG.031";
    entries[0].implementation = "ASC";
    const std::pair<const char*, fs::path> cells[] = {{"GB800001.000", demo / "AA4PELV1" / "AA4PELV1.000"},
                                                      {"GB800002.000", demo / "AA5PELV1" / "AA5PELV1.000"}};
    for (const auto& [name, from] : cells) {
        fs::copy_file(from, fs::path(folder) / name, fs::copy_options::overwrite_existing);
        uint32_t running = 0;
        s63loader::CalcFileCrc32(&running, (fs::path(folder) / name).string());
        iso8211::CatalogueEntry e;
        e.file = name;
        e.implementation = "BIN";
        e.crc = s63loader::Crc32ToText(running);
        entries.push_back(e);
    }
    std::string error;
    EXPECT_TRUE(iso8211::WriteCatalogue(folder + "/CATALOG.031", entries, &error)) << error;
    return folder;
}

void BuildKernelMedium(const std::string& folder, const std::string& name, int edition, MediumDamage damage) {
    std::filesystem::create_directories(folder + "/cells");
    chartkernel::ChartCatalogue catalogue;
    std::string error;
    EXPECT_GE(catalogue.Open(folder + "/catalogue.db", true, &error), 0) << error;
    catalogue.Close();
    for (const char* cell : {"WORLD001", "WORLD002"}) {
        std::ofstream out(folder + "/cells/" + cell + ".pkc", std::ios::binary);
        out << cell << " edition " << edition;
    }
    if (damage == MediumDamage::kNoManifest) return;
    ASSERT_TRUE(chartinstall::WriteKernelManifest(folder, name, edition));
    if (damage == MediumDamage::kChangedFile) {
        std::ofstream out(folder + "/cells/WORLD002.pkc", std::ios::binary | std::ios::app);
        out << " changed";
    }
}

}  // namespace loadertest
