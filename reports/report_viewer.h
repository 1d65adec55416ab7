#pragma once

// The report viewer without its widgets: which report it shows (route or
// charts), its page and wait views, the charts options, and what happens on
// show, colour change, print, save and the once-a-second poll that takes the
// outcome of the managers' jobs. It never waits for a generator: requests
// go to the managers, outcomes come back through PollReports.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/report_manager.h"

namespace reports {

constexpr int kRouteReport = 1;
constexpr int kChartsReport = 2;

// What the viewer asks of its window and of the program.
struct ReportViewerHost {
    std::function<bool()> visible;
    // The wait view (false) or the page view (true) with the bar of the kind.
    std::function<void()> viewChanged;
    // A page file to show (SVG), or empty to keep what is shown.
    std::function<void(const std::filesystem::path& page)> showPage;
    std::function<bool(const std::string& title, const std::string& text)> askYesNo;
    std::function<void(const std::string& title, const std::string& text)> message;
    std::function<bool()> printerAvailable;
    std::function<bool()> chartInstallerVisible;
    // The chart databases installed, and whether each is open.
    std::function<std::vector<std::pair<std::string, bool>>()> databases;
    // The route print button released, the text window's marks cleared.
    std::function<void()> routeReportClosed;
};

class ReportViewer {
public:
    ReportViewer(ReportManager& route, ReportManager& charts, ReportViewerHost host);

    // The window was shown or hidden (FormShow, FormHide).
    void Shown();
    void Hidden();

    void SetReportKind(int kind);
    void SetChartsAlongRoute(bool alongRoute);
    void ColoursChanged(uint32_t text, uint32_t background, uint32_t face);
    void UpdateScreenRoute();
    void UpdateScreenCharts();
    // Print button (asks first when the window is visible).
    void Print();
    // PDF of the shown kind at the path; false with the reason.
    bool SaveToPdf(const std::string& path, std::string& error);
    // The file name the charts save dialog offers.
    std::string ChartsPdfName() const;
    void PollReports();

    void ShowPage(int page);
    void PreviousPage() { ShowPage(currentPage_ - 1); }
    void NextPage() { ShowPage(currentPage_ + 1); }
    void FirstPage() { ShowPage(1); }
    void LastPage() { ShowPage(pageCount_); }

    // The charts options; each takes effect on the third poll after the last change.
    void SetAllScales(bool on);
    void SetNonOfficial(bool on);
    void ChooseDatabase(const std::string& name);
    void FillChartDbList();

    int kind() const { return kind_; }
    bool pageView() const { return pageView_; }
    const std::string& waitText() const { return waitText_; }
    const std::string& caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    std::string PageLabel() const;
    bool prevEnabled() const { return pageCount_ >= 2 && currentPage_ >= 2; }
    bool nextEnabled() const { return pageCount_ >= 2 && currentPage_ < pageCount_; }
    bool printEnabled() const;
    bool chartReportEnabled() const;
    bool regeneratePending() const { return regeneratePending_; }
    uint32_t background() const { return background_; }
    const std::string& database() const { return database_; }
    bool alongRoute() const { return alongRoute_; }
    bool officialOnly() const { return officialOnly_; }
    bool allScales() const { return allScales_; }
    bool allScalesVisible() const { return alongRoute_; }
    bool nonOfficialVisible() const;
    const std::vector<std::string>& databaseItems() const { return databaseItems_; }
    int selectedDatabase() const { return selectedDatabase_; }

private:
    ReportManager& Manager() { return kind_ == kRouteReport ? route_ : charts_; }
    bool Visible() const { return host_.visible && host_.visible(); }
    void SetWaitText(std::string text) { waitText_ = std::move(text); }
    void ShowWaitText(std::string text);
    void SetPageView(bool pageView);
    bool PrepareCharts(std::string& error);
    void OnScreenReady();
    void OnPrintedOrSaved(bool pdf);
    void OnFailed();
    std::string Reason() { return Manager().GetErrorText(); }

    ReportManager& route_;
    ReportManager& charts_;
    ReportViewerHost host_;
    int kind_ = kRouteReport;
    int currentPage_ = 1;
    int pageCount_ = 0;
    uint32_t background_ = 0xFFFFFF;
    bool regeneratePending_ = false;
    int optionCountdown_ = 0;
    bool pageView_ = true;
    std::string waitText_ = "Loading, please wait...";
    std::string caption_;
    std::string database_ = "ENC";
    bool alongRoute_ = false;
    bool officialOnly_ = true;
    bool allScales_ = true;
    std::vector<std::string> databaseItems_;
    int selectedDatabase_ = -1;
};

}  // namespace reports
