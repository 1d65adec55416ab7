#pragma once

// "Report": the route report and the ENC update status report, shown page
// by page as the generators laid them out, with print, save as PDF and, for
// the charts report, the database and the "All scales" and "Non-official
// cells" options. The window wires its controls to ReportViewer and draws
// the SVG pages; a one-second poll from the main window brings the
// generators' outcomes.

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "reports/report_manager.h"
#include "reports/report_viewer.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace reports::ui {

// The screen pages' colours (0x00BBGGRR): text, background and face.
struct ReportScreenColours {
    uint32_t text = 0, background = 0xFFFFFF, face = 0xF0F0F0;
};

#define PELVO_REPORT_WINDOW_LINKS(HOOK)                                  \
    HOOK(printerAvailable, bool())                                       \
    /* The colours of the scheme in use, for the pages on the screen. */ \
    HOOK(schemeColours, ReportScreenColours())                           \
    HOOK(chartInstallerVisible, bool())                                  \
    HOOK(databases, std::vector<std::pair<std::string, bool>>())         \
    HOOK(routeReportClosed, void())                                      \
    /* The save command of the route report (the text window's save). */ \
    HOOK(saveRoute, void())

struct ReportWindowLinks {
    PELVO_HOOK_MEMBERS(PELVO_REPORT_WINDOW_LINKS)
    ReportManagerSetup route;
    ReportManagerSetup charts;
    // Questions and messages; null: message boxes.
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string& title, const std::string& text)> askYesNo;
    std::function<void(const std::string& title, const std::string& text)> message;
};

class ReportWindow : public QWidget, public shell::HookOwner {
public:
    explicit ReportWindow(ReportWindowLinks links, QWidget* parent = nullptr);
    ~ReportWindow() override;

    ReportViewer& viewer() { return *viewer_; }
    ReportManager& routeManager() { return *route_; }
    ReportManager& chartsManager() { return *charts_; }
    // The main window's one-second timer.
    void PollReports();

    QLabel* waitLabel() const { return waitLabel_; }
    QLabel* pageLabel() const;
    QPushButton* printButton() const;
    QPushButton* nextButton() const;
    QPushButton* prevButton() const;
    QComboBox* databaseList() const { return cmbChartsDB_; }
    QCheckBox* allScalesBox() const { return cbChartsAllScales_; }
    QCheckBox* nonOfficialBox() const { return cbChartsNonOfficial_; }
    // The page as drawn (empty before the first page).
    const QPixmap& pagePixmap() const { return pixmap_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Sync();
    void LoadPage(const std::filesystem::path& file);
    void DrawPage();
    void SaveClicked();
    QWidget* MakeRouteBar();
    QWidget* MakeChartsBar();
    QWidget* MakeWaitBar();

    ReportWindowLinks links_;
    std::unique_ptr<ReportManager> route_;
    std::unique_ptr<ReportManager> charts_;
    std::unique_ptr<ReportViewer> viewer_;
    QStackedWidget* views_ = nullptr;
    QStackedWidget* bars_ = nullptr;
    QScrollArea* scrollBoxPage_ = nullptr;
    QLabel* paintBoxPage_ = nullptr;
    QLabel* waitLabel_ = nullptr;
    QLabel* labelPageRoute_ = nullptr;
    QLabel* labelPageCharts_ = nullptr;
    QPushButton* buttonPrintRoute_ = nullptr;
    QPushButton* buttonPrintCharts_ = nullptr;
    QPushButton* buttonChartReport_ = nullptr;
    QPushButton* buttonPrevRoute_ = nullptr;
    QPushButton* buttonNextRoute_ = nullptr;
    QPushButton* buttonPrevCharts_ = nullptr;
    QPushButton* buttonNextCharts_ = nullptr;
    QComboBox* cmbChartsDB_ = nullptr;
    QCheckBox* cbChartsAllScales_ = nullptr;
    QCheckBox* cbChartsNonOfficial_ = nullptr;
    QByteArray svg_;
    QPixmap pixmap_;
    bool syncing_ = false;
};

}  // namespace reports::ui
