#pragma once

// The link to one of the two report generator programs (route report,
// charts report). The viewer prepares the generator's input files and
// queues a command (screen pages, print, PDF); one worker thread per manager
// runs the generator with an argument vector, judges its error file and exit
// code and records the outcome, which the viewer takes with its once-a-second
// poll. The main thread never waits for the worker: a request made while a
// job runs is kept and sent by the poll once the worker is idle. A run that
// takes longer than its limit is ended and the job fails.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace win {
class WorkerThread;
}

namespace reports {

enum class ReportKind { Route, Charts };

enum ReportCommand : int32_t { kReportNone = 0, kReportScreen = 1, kReportPrint = 2, kReportPdf = 3 };
enum ReportCompletion : int32_t {
    kReportNothingNew = 0,
    kReportScreenReady = 1,
    kReportPrinted = 2,
    kReportPdfSaved = 3,
    kReportFailed = 4
};

// The window system's colour of a system colour index (window text 8,
// window 5, button face 15).
constexpr uint32_t SystemColour(int index) { return 0x80000000u | static_cast<uint32_t>(index); }

// What the charts report lists.
struct ChartsReportPreferences {
    std::string database;
    bool alongRoute = false;
    bool officialOnly = true;
    bool allScales = true;
};

struct ReportManagerSetup {
    ReportKind kind = ReportKind::Route;
    // The program folder: its Temp folder takes the input and page files,
    // and the generator runs in it and leaves its error file there.
    std::filesystem::path programFolder;
    // The folder of the generator programs (beside pelvo3).
    std::filesystem::path generatorFolder;
    // Longest run of the generator before it is ended.
    std::chrono::milliseconds runLimit{std::chrono::minutes(5)};
    // Writes the generator's input files into the input folder (Temp/Route
    // or Temp/Charts, which exists); false with the reason in `error`.
    // Runs on the main thread while the worker is idle.
    std::function<bool(const std::filesystem::path& inputFolder, const ChartsReportPreferences& preferences,
                       std::string& error)>
        writeData;
};

class ReportManager {
public:
    explicit ReportManager(ReportManagerSetup setup);
    ~ReportManager();
    ReportManager(const ReportManager&) = delete;
    ReportManager& operator=(const ReportManager&) = delete;

    void SetScreenParams(uint32_t text, uint32_t background, uint32_t face);
    void GetScreenParams(uint32_t& text, uint32_t& background, uint32_t& face) const;
    bool SetPreferences(const ChartsReportPreferences& preferences);
    ChartsReportPreferences Preferences() const;

    // Writes the input files; false with the reason in the error text. While
    // a job runs the files are left alone and written when the kept request
    // is sent.
    bool PrepareData();
    // Queue a command: true when it was queued or kept for the poll.
    bool RequestScreen() { return Request(kReportScreen, {}); }
    bool RequestPrint() { return Request(kReportPrint, {}); }
    bool RequestPdf(const std::string& path) { return Request(kReportPdf, path); }

    // The viewer's poll: sends a kept request once the worker is idle.
    void Poll();
    // No job running and none kept.
    bool IsIdle() const;
    // The completion code; taken once when the worker is idle.
    int32_t TakeResult();
    int32_t GetPageCount() const;
    std::string GetErrorText() const;
    std::string GetPdfPath() const;
    // The file of page n (from 1); empty with the reason in the error text.
    std::filesystem::path GetPage(int32_t page);

    std::filesystem::path InputFolder() const;
    std::filesystem::path PageFolder() const;
    std::filesystem::path ErrorFile() const;
    std::filesystem::path GeneratorProgram() const;
    // "page%04d.svg" of a page.
    static std::string PageFileName(int32_t page);

    // The texts and names that differ between the two managers.
    struct Words;

private:
    bool Request(ReportCommand command, const std::string& pdfPath);
    bool Queue(ReportCommand command, const std::string& pdfPath);
    bool PrepareNow();
    void ClearPages(bool withDataFiles);
    int32_t CountPages() const;
    void RunJob();
    bool RunGenerator(const std::string& command, const std::string& pdfPath, uint32_t text, uint32_t background,
                      uint32_t face, std::string& error);
    bool JudgeRun(bool ran, int exitCode, std::string& error);

    ReportManagerSetup setup_;
    const Words& words_;
    mutable std::mutex lock_;  // guards the fields below
    int32_t pending_ = kReportNone;
    uint32_t textColour_ = 0;
    uint32_t backgroundColour_ = 0xFFFFFF;
    uint32_t faceColour_ = 0xF0F0F0;
    std::string pdfPath_;
    bool idle_ = true;
    int32_t pageCount_ = 0;
    std::string errorText_;
    int32_t completion_ = kReportNothingNew;
    ChartsReportPreferences preferences_;
    // A request made while a job ran, sent by the poll.
    int32_t deferred_ = kReportNone;
    std::string deferredPdf_;
    std::unique_ptr<win::WorkerThread> worker_;
};

}  // namespace reports
