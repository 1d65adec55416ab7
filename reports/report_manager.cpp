#include "reports/report_manager.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/win/worker_thread.h"
#include "reports/log_texts.h"

namespace reports {

struct ReportManager::Words {
    const char* folder;       // below Temp
    const char* program;      // the generator
    const char* lower;        // "route" / "charts"
    const char* capital;      // "Route" / "Charts"
    const char* exception;    // "route report" / "chart report"
    const char* dataFiles[2];
};

namespace {

const ReportManager::Words kRouteWords{"Route", "OrdReportRoute", "route", "Route", "route report",
                                       {"route.rpd", nullptr}};
const ReportManager::Words kChartsWords{"Charts", "OrdReportCharts", "charts", "Charts", "chart report",
                                        {"config.chd", "route.chd"}};

const ReportManager::Words& WordsOf(ReportKind kind) {
    return kind == ReportKind::Route ? kRouteWords : kChartsWords;
}

}  // namespace

ReportManager::ReportManager(ReportManagerSetup setup) : setup_(std::move(setup)), words_(WordsOf(setup_.kind)) {
    worker_ = std::make_unique<win::WorkerThread>(win::WorkerThread::Options{}, [this] { RunJob(); });
    worker_->Start();
}

ReportManager::~ReportManager() {
    worker_->Stop();
    ClearPages(true);
}

std::filesystem::path ReportManager::InputFolder() const { return setup_.programFolder / "Temp" / words_.folder; }
std::filesystem::path ReportManager::PageFolder() const { return InputFolder() / "Screen"; }
std::filesystem::path ReportManager::ErrorFile() const {
    return setup_.programFolder / (std::string(words_.program) + "_error.txt");
}
std::filesystem::path ReportManager::GeneratorProgram() const { return setup_.generatorFolder / words_.program; }

std::string ReportManager::PageFileName(int32_t page) { return Format("page%04d.svg", page); }

void ReportManager::SetScreenParams(uint32_t text, uint32_t background, uint32_t face) {
    std::lock_guard guard(lock_);
    textColour_ = text;
    backgroundColour_ = background;
    faceColour_ = face;
}

void ReportManager::GetScreenParams(uint32_t& text, uint32_t& background, uint32_t& face) const {
    std::lock_guard guard(lock_);
    text = textColour_;
    background = backgroundColour_;
    face = faceColour_;
}

bool ReportManager::SetPreferences(const ChartsReportPreferences& preferences) {
    std::lock_guard guard(lock_);
    preferences_ = preferences;
    return true;
}

ChartsReportPreferences ReportManager::Preferences() const {
    std::lock_guard guard(lock_);
    return preferences_;
}

bool ReportManager::IsIdle() const {
    std::lock_guard guard(lock_);
    return idle_ && deferred_ == kReportNone;
}

int32_t ReportManager::TakeResult() {
    std::lock_guard guard(lock_);
    const int32_t code = completion_;
    if (idle_) completion_ = kReportNothingNew;
    return code;
}

int32_t ReportManager::GetPageCount() const {
    std::lock_guard guard(lock_);
    return pageCount_;
}

std::string ReportManager::GetErrorText() const {
    std::lock_guard guard(lock_);
    return errorText_;
}

std::string ReportManager::GetPdfPath() const {
    std::lock_guard guard(lock_);
    return pdfPath_;
}

bool ReportManager::PrepareData() {
    {
        std::lock_guard guard(lock_);
        if (!idle_) return true;  // written when the kept request is sent
    }
    return PrepareNow();
}

bool ReportManager::PrepareNow() {
    std::error_code error;
    const std::filesystem::path temp = setup_.programFolder / "Temp";
    for (const std::filesystem::path& folder : {temp, InputFolder()}) {
        if (std::filesystem::is_directory(folder, error)) continue;
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder, error)) {
            std::lock_guard guard(lock_);
            errorText_ = "Failed to create directory '" + folder.string() + "'";
            return false;
        }
    }
    if (!setup_.writeData) return true;
    const ChartsReportPreferences preferences = Preferences();
    std::string reason;
    if (!setup_.writeData(InputFolder(), preferences, reason)) {
        std::lock_guard guard(lock_);
        errorText_ = reason;
        return false;
    }
    return true;
}

bool ReportManager::Request(ReportCommand command, const std::string& pdfPath) {
    if (!worker_ || !worker_->running()) {
        std::lock_guard guard(lock_);
        errorText_ = std::string(words_.capital) + " report worker thread not running";
        return false;
    }
    {
        std::lock_guard guard(lock_);
        if (!idle_) {
            // Kept for the poll; a later request replaces an earlier one.
            deferred_ = command;
            deferredPdf_ = pdfPath;
            return true;
        }
    }
    return Queue(command, pdfPath);
}

bool ReportManager::Queue(ReportCommand command, const std::string& pdfPath) {
    if (command == kReportScreen) ClearPages(false);
    {
        std::lock_guard guard(lock_);
        if (command == kReportScreen) pageCount_ = 0;
        if (command == kReportPdf) pdfPath_ = pdfPath;
        pending_ = command;
        completion_ = kReportNothingNew;
        idle_ = false;
    }
    worker_->Wake();
    return true;
}

void ReportManager::Poll() {
    int32_t command = kReportNone;
    std::string pdf;
    {
        std::lock_guard guard(lock_);
        if (!idle_ || deferred_ == kReportNone) return;
        command = deferred_;
        pdf = deferredPdf_;
        deferred_ = kReportNone;
        deferredPdf_.clear();
    }
    if (!PrepareNow()) {
        std::lock_guard guard(lock_);
        completion_ = kReportFailed;
        return;
    }
    Queue(static_cast<ReportCommand>(command), pdf);
}

void ReportManager::ClearPages(bool withDataFiles) {
    std::lock_guard guard(lock_);
    pageCount_ = 0;
    std::error_code error;
    if (withDataFiles)
        for (const char* name : words_.dataFiles)
            if (name) std::filesystem::remove(InputFolder() / name, error);
    for (std::filesystem::directory_iterator it(PageFolder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_directory(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

int32_t ReportManager::CountPages() const {
    int32_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(PageFolder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (!it->is_directory(ignored) && name.rfind("page", 0) == 0 && name.size() > 8 &&
            name.compare(name.size() - 4, 4, ".svg") == 0)
            ++count;
    }
    return count;
}

std::filesystem::path ReportManager::GetPage(int32_t page) {
    std::lock_guard guard(lock_);
    if (page < 1 || page > pageCount_) {
        errorText_ = Format("Page number %d is outside range of created pages.", page);
        return {};
    }
    const std::filesystem::path file = PageFolder() / PageFileName(page);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        errorText_ = Format("Page number %d has not been created.", page);
        return {};
    }
    return file;
}

void ReportManager::RunJob() {
    int32_t command = kReportNone;
    uint32_t text = 0, background = 0, face = 0;
    std::string pdfPath;
    int32_t pages = 0;
    {
        std::lock_guard guard(lock_);
        if (pending_ == kReportNone) return;  // a time-out pass without a request
        command = pending_;
        pending_ = kReportNone;
        text = textColour_;
        background = backgroundColour_;
        face = faceColour_;
        pdfPath = pdfPath_;
        if (command == kReportScreen)
            pageCount_ = 0;
        else
            pages = pageCount_;
        errorText_.clear();
        completion_ = kReportNothingNew;
        idle_ = false;
    }

    std::string error;
    std::string words;
    switch (command) {
        case kReportScreen: words = Format("screen %d %d %d", static_cast<int32_t>(text), static_cast<int32_t>(background),
                                           static_cast<int32_t>(face));
            break;
        case kReportPrint: words = "print"; break;
        case kReportPdf: words = "pdf"; break;
        default: break;
    }
    bool failed = false;
    if (!words.empty()) failed = !RunGenerator(words, pdfPath, text, background, face, error);
    if (worker_->stopping()) return;

    int32_t code = kReportFailed;
    if (!failed) {
        switch (command) {
            case kReportScreen:
                pages = CountPages();
                code = kReportScreenReady;
                break;
            case kReportPrint: code = kReportPrinted; break;
            case kReportPdf: code = kReportPdfSaved; break;
            default: error = "Unknown command specified to report generator."; break;
        }
    }
    std::lock_guard guard(lock_);
    pageCount_ = pages;
    errorText_ = error;
    completion_ = code;
    idle_ = true;
}

bool ReportManager::RunGenerator(const std::string& command, const std::string& pdfPath, uint32_t text,
                                 uint32_t background, uint32_t face, std::string& error) {
    const std::filesystem::path program = GeneratorProgram();
    std::error_code exists;
    if (!std::filesystem::is_regular_file(program, exists)) {
        error = std::string(words_.program) + " is missing.";
        return false;
    }
    QStringList arguments;
    if (command == "pdf") {
        arguments << "pdf" << QString::fromStdString(pdfPath);
    } else if (command == "print") {
        arguments << "print";
    } else {
        arguments << "screen" << QString::number(static_cast<int32_t>(text))
                  << QString::number(static_cast<int32_t>(background)) << QString::number(static_cast<int32_t>(face));
    }
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(setup_.programFolder.string()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000)) {
        const std::string reason = process.errorString().toStdString();
        error = std::string("Failed to launch ") + words_.lower + " report generator.";
        if (!reason.empty()) error += "\nReason: " + reason;
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // Waited in slices so that the end of the program is noticed; a run
    // past its limit is ended.
    const auto started = std::chrono::steady_clock::now();
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning) break;
        const bool overdue = std::chrono::steady_clock::now() - started > setup_.runLimit;
        if (worker_->stopping() || overdue) {
            process.kill();
            process.waitForFinished(2000);
            if (worker_->stopping()) return false;
            error = Format("%s report generator did not finish within %lld seconds and was stopped.",
                           words_.capital,
                           static_cast<long long>(
                               std::chrono::duration_cast<std::chrono::seconds>(setup_.runLimit).count()));
            std::error_code ignored;
            std::filesystem::remove(ErrorFile(), ignored);
            return false;
        }
    }
    const bool normal = process.exitStatus() == QProcess::NormalExit;
    return JudgeRun(true, normal ? process.exitCode() : -98, error);
}

bool ReportManager::JudgeRun(bool, int exitCode, std::string& error) {
    const std::filesystem::path file = ErrorFile();
    std::error_code fault;
    if (std::filesystem::exists(file, fault)) {
        std::ifstream in(file);
        std::string first;
        if (in && std::getline(in, first)) {
            if (!first.empty() && first.back() == '\r') first.pop_back();
            error = std::string(words_.capital) + " report generator failed.\nReason: " + first;
        } else if (in.is_open()) {
            error = std::string(words_.capital) + " report generator failed with unknown error.";
        }
        in.close();
        std::error_code removeFault;
        if (!std::filesystem::remove(file, removeFault) && error.empty())
            error = std::string("Failed to delete ") + words_.lower + " report generator error report.";
        return error.empty();
    }
    if (exitCode == 0) return true;
    if (exitCode == -99)
        error = std::string("Failed to get ") + words_.lower + " report generator exit code.";
    else if (exitCode == -98)
        error = std::string("Failed to get ") + words_.lower + " report generator exit code (2).";
    else
        error = Format("%s report generator failed with exit code %d", words_.capital, exitCode);
    return false;
}

}  // namespace reports
