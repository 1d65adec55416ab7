#pragma once

// The Data and Safety settings pages in the running program: registered as
// the window "ToolDlg"; the Safety page reads and writes the settings
// block, the Data page's Execute copies the mariner's objects out, in, or
// to a peer station through the network side.

#include <filesystem>
#include <functional>
#include <string>

#include "programs/pelvo3/program_setup_page.h"

struct ProgramContext;
struct DataRequest;
class ProgramNetwork;

class ProgramSettingsPages {
public:
    static constexpr char kWindowName[] = "ToolDlg";

    ProgramSettingsPages(ProgramContext& context, ProgramNetwork& network);
    ~ProgramSettingsPages();
    ProgramSettingsPages(const ProgramSettingsPages&) = delete;
    ProgramSettingsPages& operator=(const ProgramSettingsPages&) = delete;

    void Start(const std::filesystem::path& programFolder);
    void Stop();
    // "settings": shows the pages; false for another name.
    bool OpenWindow(const std::string& name);

    std::function<void(const std::string& caption, const std::string& text)> notice;
    // The setup menu's "Load Charts" and the chart windows' rule while it shows.
    ChartLoaderLink chartLoader;

    // Runs a Data page request (the page's Execute); false when nothing was done.
    bool Execute(const DataRequest& request);

private:
    ProgramContext& context_;
    ProgramNetwork& network_;
    std::filesystem::path folder_;
    bool registered_ = false;
};
