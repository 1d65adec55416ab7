// The day's DR log as the log view reads it: any bytes as the day's file
// "Log/DRyymmdd.txt", shown in the text viewer the way its button shows
// it, its lines taken, saved where the mariner chose, printed. A copy
// saved and shown again shows the same lines.

#include <QApplication>
#include <QPrinter>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/dr_log.h"
#include "fuzz/files/scratch_file.h"
#include "userobjects/object_store.h"
#include "userobjects/route_export.h"
#include "userobjects/ui/text_viewer_window.h"
#include "userobjects/ui/window_host.h"

namespace fs = std::filesystem;
namespace uo = userobjects;
using fuzzfiles::Require;

namespace {

struct Viewer {
    Viewer() {
        static int argc = 1;
        static char name[] = "fuzz_dr_log_view";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        fs::create_directories(folder / "Log");
        settings.programFolder = folder;
        hooks.message = [](uo::BoxKind, const std::string&, const std::string&) {};
        hooks.askYesNo = [](const std::string&, const std::string&) { return true; };
        hooks.now = [] { return int64_t{1717243200}; };
        store = std::make_unique<uo::TDbObj>(settings, hooks);
        Require(store->OpenDatabase());
        exporter = std::make_unique<uo::RouteExporter>(*store);
        host.saveFile = [this](const QString&, const QString&, const QString&, int, const QString&) {
            return uo::ui::FileChoice{QString::fromStdString(copy.string()), 1};
        };
        host.openFile = [](const QString&, const QString&, const QString&) { return uo::ui::FileChoice{}; };
        host.redraw = [](int) {};
        window = std::make_unique<uo::ui::TextViewerWindow>(*store, *exporter, host);
    }
    const fs::path folder = fuzzfiles::ScratchFolder() / "program";
    const fs::path copy = fuzzfiles::ScratchFolder() / "copy.txt";
    std::unique_ptr<QApplication> app;
    uo::StoreSettings settings;
    uo::StoreHooks hooks;
    std::unique_ptr<uo::TDbObj> store;
    std::unique_ptr<uo::RouteExporter> exporter;
    uo::ui::WindowHost host;
    std::unique_ptr<uo::ui::TextViewerWindow> window;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    // Kept for the process: Qt tears down at exit before statics would.
    static Viewer& v = *new Viewer;
    const fs::path day = v.folder / "Log" / bridge::DrLogFileName(2026, 12, 29);
    {
        std::FILE* out = std::fopen(day.c_str(), "wb");
        Require(out != nullptr);
        if (size > 0) Require(std::fwrite(data, 1, size, out) == size);
        std::fclose(out);
    }
    // As the log view's button: no heading lines, not the ENC log.
    v.window->ShowFile(QString::fromStdString(day.string()), 0, false, false);
    const std::vector<std::string> lines = v.window->Lines();
    std::error_code ec;
    fs::remove(v.copy, ec);
    if (v.window->SaveClicked()) {
        v.window->ShowFile(QString::fromStdString(v.copy.string()), 0, false, false);
        Require(v.window->Lines() == lines);
    }
    // Printing costs a hundred times the rest: one input in eight.
    if (size > 0 && size < 2048 && data[size - 1] % 8 == 0) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((fuzzfiles::ScratchFolder() / "print.pdf").string()));
        v.window->Print(&printer);
    }
    v.window->hide();
    return 0;
}
