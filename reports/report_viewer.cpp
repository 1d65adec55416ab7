#include "reports/report_viewer.h"

#include <algorithm>

#include "reports/log_texts.h"

namespace reports {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool OffersNonOfficial(const std::string& database) {
    return database == "Professional+" || database == "JeppesenPRIMAR" || database == "ENC+";
}

}  // namespace

ReportViewer::ReportViewer(ReportManager& route, ReportManager& charts, ReportViewerHost host)
    : route_(route), charts_(charts), host_(std::move(host)) {}

void ReportViewer::ShowWaitText(std::string text) {
    waitText_ = std::move(text);
    if (pageView_) SetPageView(false);
    else if (host_.viewChanged) host_.viewChanged();
}

void ReportViewer::SetPageView(bool pageView) {
    pageView_ = pageView;
    if (host_.viewChanged) host_.viewChanged();
}

bool ReportViewer::printEnabled() const { return !host_.printerAvailable || host_.printerAvailable(); }

bool ReportViewer::chartReportEnabled() const { return !(host_.chartInstallerVisible && host_.chartInstallerVisible()); }

bool ReportViewer::nonOfficialVisible() const { return OffersNonOfficial(database_); }

std::string ReportViewer::PageLabel() const { return Format("Page %d of %d", currentPage_, std::max(pageCount_, 1)); }

void ReportViewer::Shown() {
    currentPage_ = 1;
    if (kind_ == kRouteReport) {
        UpdateScreenRoute();
    } else {
        FillChartDbList();
        UpdateScreenCharts();
    }
}

void ReportViewer::Hidden() {
    if (kind_ == kRouteReport && host_.routeReportClosed) host_.routeReportClosed();
}

void ReportViewer::SetReportKind(int kind) {
    if (kind != kRouteReport && kind != kChartsReport) return;
    if (!Visible() || kind == kind_) {
        kind_ = kind;
        return;
    }
    const bool toCharts = kind_ == kRouteReport && kind == kChartsReport;
    Hidden();
    kind_ = kind;
    Shown();
    if (toCharts && host_.routeReportClosed) host_.routeReportClosed();
}

void ReportViewer::SetChartsAlongRoute(bool alongRoute) {
    if (Visible() && kind_ == kChartsReport && alongRoute != alongRoute_) {
        Hidden();
        alongRoute_ = alongRoute;
        Shown();
        return;
    }
    alongRoute_ = alongRoute;
}

void ReportViewer::ColoursChanged(uint32_t text, uint32_t background, uint32_t face) {
    background_ = background;
    route_.SetScreenParams(text, background, face);
    charts_.SetScreenParams(text, background, face);
    if (!Visible() || !pageView_) return;
    if (!Manager().IsIdle()) {
        regeneratePending_ = true;
        return;
    }
    SetWaitText("Updating, please wait...");
    SetPageView(false);
    pageCount_ = 0;
    if (kind_ == kRouteReport) {
        if (!route_.PrepareData())
            ShowWaitText("Failed to prepare route data.\nReason: " + Reason());
        else if (!route_.RequestScreen())
            ShowWaitText("Failed to start report generation on color update.\nReason: " + Reason());
        return;
    }
    std::string error;
    if (!PrepareCharts(error))
        ShowWaitText(error);
    else if (!charts_.RequestScreen())
        ShowWaitText("Failed to start chart report generation on color update.\nReason: " + Reason());
}

bool ReportViewer::PrepareCharts(std::string& error) {
    if (!charts_.SetPreferences({database_, alongRoute_, officialOnly_, allScales_})) {
        error = "Failed to set chart report user preferences.";
        return false;
    }
    if (!charts_.PrepareData()) {
        error = "Failed to prepare charts data.\nReason: " + charts_.GetErrorText();
        return false;
    }
    return true;
}

void ReportViewer::UpdateScreenRoute() {
    regeneratePending_ = false;
    if (!Visible()) return;
    if (!route_.IsIdle()) {
        regeneratePending_ = true;
        return;
    }
    SetWaitText("Loading, please wait...");
    SetPageView(false);
    pageCount_ = 0;
    if (!route_.PrepareData())
        ShowWaitText("Failed to prepare route data.\nReason: " + route_.GetErrorText());
    else if (!route_.RequestScreen())
        ShowWaitText("Failed to start route report generation on show.\nReason: " + route_.GetErrorText());
}

void ReportViewer::UpdateScreenCharts() {
    regeneratePending_ = false;
    if (!Visible()) return;
    if (!charts_.IsIdle()) {
        regeneratePending_ = true;
        return;
    }
    const char* what = officialOnly_ ? "ENC" : "chart";
    SetWaitText(Format("Generating %s update status report, please wait...", what));
    caption_ = Format(alongRoute_ ? "Route filtered %s update status report for database %s"
                                  : "Full %s update status report for database %s",
                      what, database_.c_str());
    SetPageView(false);
    pageCount_ = 0;
    std::string error;
    if (!PrepareCharts(error))
        ShowWaitText(error);
    else if (!charts_.RequestScreen())
        ShowWaitText("Failed to start charts report generation on show.\nReason: " + charts_.GetErrorText());
}

void ReportViewer::Print() {
    if (Visible() && host_.askYesNo && !host_.askYesNo("Print", "Print this report?")) return;
    if (pageCount_ > 50 && host_.askYesNo &&
        !host_.askYesNo("Print", Format("Warning: This report is %d pages long.\nAre you sure you want to send it to "
                                        "the printer?",
                                        pageCount_)))
        return;
    if (kind_ == kRouteReport) {
        if (!route_.PrepareData()) return ShowWaitText("Failed to prepare route data.\nReason: " + Reason());
        if (!route_.RequestPrint()) return ShowWaitText("Failed to print route report.\nReason: " + Reason());
    } else {
        std::string error;
        if (!PrepareCharts(error)) return ShowWaitText(error);
        if (!charts_.RequestPrint()) return ShowWaitText("Failed to print charts report.\nReason: " + Reason());
    }
    SetWaitText("Printing, please wait...");
    SetPageView(false);
}

bool ReportViewer::SaveToPdf(const std::string& path, std::string& error) {
    if (kind_ == kRouteReport) {
        if (!route_.PrepareData())
            error = "Failed to prepare route data.\nReason: " + Reason();
        else if (!route_.RequestPdf(path))
            error = "Failed to save route report to pdf.\nReason: " + Reason();
        else
            error.clear();
    } else {
        if (!PrepareCharts(error)) {
        } else if (!charts_.RequestPdf(path)) {
            error = "Failed to save charts report to pdf.\nReason: " + Reason();
        } else {
            error.clear();
        }
    }
    if (!error.empty()) {
        if (Visible()) ShowWaitText(error);
        return false;
    }
    if (Visible()) {
        SetWaitText("Saving PDF, please wait...");
        SetPageView(false);
    }
    return true;
}

std::string ReportViewer::ChartsPdfName() const {
    std::string name;
    for (char c : database_)
        if (c != '+' && c != '(' && c != ')') name += c;
    return Format(alongRoute_ ? "%s update status.pdf" : "%s full update status.pdf", name.c_str());
}

void ReportViewer::PollReports() {
    ReportManager& manager = Manager();
    switch (manager.TakeResult()) {
        case kReportScreenReady:
            if (regeneratePending_)
                kind_ == kRouteReport ? UpdateScreenRoute() : UpdateScreenCharts();
            else
                OnScreenReady();
            break;
        case kReportPrinted: OnPrintedOrSaved(false); break;
        case kReportPdfSaved: OnPrintedOrSaved(true); break;
        case kReportFailed: OnFailed(); break;
        default: break;
    }
    // A request kept while the worker was busy goes out now.
    manager.Poll();
    if (optionCountdown_ > 0 && --optionCountdown_ == 0 && kind_ == kChartsReport) UpdateScreenCharts();
}

void ReportViewer::OnScreenReady() {
    if (!Visible()) return;
    uint32_t text = 0, background = 0, face = 0;
    Manager().GetScreenParams(text, background, face);
    background_ = background;
    pageCount_ = Manager().GetPageCount();
    if (pageCount_ <= 0) {
        ShowWaitText("No pages generated.");
        return;
    }
    currentPage_ = std::min(currentPage_, pageCount_);
    SetPageView(true);
    ShowPage(currentPage_);
}

void ReportViewer::OnPrintedOrSaved(bool pdf) {
    if (regeneratePending_)
        kind_ == kRouteReport ? UpdateScreenRoute() : UpdateScreenCharts();
    else
        OnScreenReady();
    if (pdf && !Visible() && host_.message) {
        const std::string path = Manager().GetPdfPath();
        if (kind_ == kRouteReport)
            host_.message("Route saved", "Route saved as '" + path + "'");
        else
            host_.message("Update status report saved", "Update status report saved as '" + path + "'");
    }
}

void ReportViewer::OnFailed() {
    std::string text = Manager().GetErrorText();
    const bool route = kind_ == kRouteReport;
    if (text.empty()) text = route ? "Unknown route reporter error." : "Unknown charts reporter error.";
    if (Visible())
        ShowWaitText((route ? "Route reporter error: " : "Charts reporter error: ") + text);
    else if (host_.message)
        host_.message(route ? "Route Reporter error" : "Charts Reporter error", text);
}

void ReportViewer::ShowPage(int page) {
    if (pageCount_ < 1 || page < 1 || page > pageCount_) return;
    const std::filesystem::path file = Manager().GetPage(page);
    if (file.empty())
        ShowWaitText(Format(kind_ == kRouteReport ? "Failed to load route report page %d.\nReason: "
                                                  : "Failed to load charts report page %d.\nReason: ",
                            page) +
                     Reason());
    currentPage_ = page;
    if (host_.showPage) host_.showPage(file);
}

void ReportViewer::SetAllScales(bool on) {
    allScales_ = on;
    optionCountdown_ = 3;
}

void ReportViewer::SetNonOfficial(bool on) {
    officialOnly_ = !on;
    optionCountdown_ = 3;
}

void ReportViewer::ChooseDatabase(const std::string& name) {
    database_ = Trimmed(name);
    FillChartDbList();
    optionCountdown_ = 3;
}

void ReportViewer::FillChartDbList() {
    if (host_.databases) {
        const auto databases = host_.databases();
        databaseItems_.clear();
        std::vector<bool> open;
        for (const auto& [name, isOpen] : databases) {
            if (name.empty()) continue;
            databaseItems_.push_back(name);
            open.push_back(isOpen);
        }
        selectedDatabase_ = -1;
        for (std::size_t i = 0; i < databaseItems_.size() && selectedDatabase_ < 0; ++i)
            if (Trimmed(databaseItems_[i]) == database_ && open[i]) selectedDatabase_ = static_cast<int>(i);
        for (std::size_t i = 0; i < databaseItems_.size() && selectedDatabase_ < 0; ++i)
            if (open[i]) selectedDatabase_ = static_cast<int>(i);
        if (selectedDatabase_ < 0 && !databaseItems_.empty()) selectedDatabase_ = 0;
        if (selectedDatabase_ >= 0) database_ = Trimmed(databaseItems_[std::size_t(selectedDatabase_)]);
    }
    if (!OffersNonOfficial(database_)) officialOnly_ = true;
}

}  // namespace reports
