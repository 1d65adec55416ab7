#pragma once

// The "Chart Loader" window: the folder tree and the source pages, the
// processing page, the finalize and message pages, the import logs and the
// certificates. It only wires its controls to ChartLoader, which decides
// everything; questions and messages go through hooks tests can answer.

#include <QColor>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "chartinstall/chart_loader.h"
#include "chartinstall/loader_window_size.h"
#include "chartinstall/ui/main_thread_caller.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeView;

namespace chartinstall {

class CertificatePage;

class ChartLoaderWindow : public QDialog, public ChartLoaderView, public shell::HookOwner {
public:
    ChartLoaderWindow(LoaderSettings* settings, QWidget* parent = nullptr);
    ~ChartLoaderWindow() override;

    ChartLoader& Loader() { return *loader_; }
    // Answers for questions and messages (tests); message boxes when empty.
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string&, const std::string&)> askHook;
    // Test seam: the program leaves it empty.
    std::function<void(const std::string&, const std::string&)> informHook;
    // Test seam: the program leaves it empty.
    std::function<std::string()> chooseCertificateHook;
    // The import error report (1 Continue, 2 Skip, 3 Stop); Continue when unset.
    PELVO_HOOK_SLOT(importErrorHook, int(const std::string&));
    // Hides and shows the chart catalogue window around a cell deletion.
    PELVO_HOOK_SLOT(chartCatalogueVisibleHook, void(bool));

    // Where the window's top-left corner goes for a height: at the main
    // window's lower edge, under its chart; left where it is when unset.
    PELVO_HOOK_SLOT(dockAt, QPoint(int height));
    // Sizes the window as the program does and docks it.
    void SetSizeAndDock(int width, int height);
    const LoaderWindowSize& SizeRules() const { return size_; }

    void SelectFolder(const std::string& folder);
    // The main window switched its colour scheme: 1 day, 2 dusk, 3 night,
    // with its 20 interface colours for the folder list (0x00BBGGRR, or a
    // system colour as 0x80000000 plus its index): 15 background, 0 text,
    // 8 selection, 19 selected text; the rest unused here.
    void SetColourScheme(int scheme, const std::vector<uint32_t>& colours = {});
    // The import manager's fonts on the folder list (after the start-up).
    void ApplyFolderListFonts();
    void ShowCertificates();
    void ShowLogs();
    // The processing list as shown (tests).
    QString ProcessingText() const;

    // ChartLoaderView
    void ShowMainPage(MainPage page) override;
    void ShowSubPage(SubPage page) override;
    void ShowSourcePage(const SourcePageView& view) override;
    void ShowMessage(const std::string& text, bool okVisible) override;
    void ShowFinalizeText(const std::string& firstLine) override;
    void UpdateProcessing(const ProcessingState& state, const ProcessingLog& log) override;
    void SetProgressTimer(bool on) override;
    void SetCaption(const std::string& caption) override;
    bool Ask(const std::string& text, const std::string& caption) override;
    void Inform(const std::string& text, const std::string& caption) override;
    int AskImportError(const std::string& report) override { return importErrorHook ? importErrorHook(report) : 1; }
    void ShowWindow() override;
    void CloseWindow() override;
    bool IsWindowVisible() const override;
    std::string SelectedFolder() const override;
    void SetChartCatalogueVisible(bool visible) override {
        if (chartCatalogueVisibleHook) chartCatalogueVisibleHook(visible);
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The size rules as the window's minimum and maximum.
    void ApplySizeRules();
    void Dock();
    QWidget* BuildLoadCharts();
    QWidget* BuildProcessing();
    QWidget* BuildFinalize();
    QWidget* BuildMessage();
    QWidget* BuildLogs();
    QWidget* BuildCertificates();
    QWidget* BuildS63Page();
    QWidget* BuildS57Page();
    QWidget* BuildCm93Page();
    QWidget* BuildVendorPage();
    QWidget* BuildMediaPage();
    void RefreshLogs();
    void ShowReadme();
    void RefreshCertificates();
    void ShowCertificate();
    // A button whose click runs `clicked`.
    QPushButton* Button(const QString& text, QWidget* parent, std::function<void()> clicked);
    // A check list whose clicks go to the loader's `check` and enable its load button accordingly.
    void WireCheckList(QListWidget* list, QPushButton* load, void (ChartLoader::*check)(int, bool));
    // A certificate button: the command's text is told after the list is shown again.
    void CertificateCommand(QPushButton* button, std::function<std::string()> command);
    void S57DatabaseChanged();
    // The page's copy of the two verification boxes.
    QWidget* VerificationBoxes(QWidget* page);
    void ShowVerification();

    std::unique_ptr<ChartLoader> loader_;
    std::unique_ptr<MainThreadCaller> caller_;
    std::unique_ptr<CertificatePage> certificates_;
    QTimer progressTimer_;
    QStackedWidget* main_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* loadChartsTab_ = nullptr;
    QWidget* logsTab_ = nullptr;
    QWidget* certsTab_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QTreeView* tree_ = nullptr;
    QStackedWidget* sources_ = nullptr;
    // no-source page
    QLabel* noSource_ = nullptr;
    QPushButton* check_ = nullptr;
    // S-63 page
    QLabel *s63Name_ = nullptr, *pubDate_ = nullptr, *numCells_ = nullptr, *confidence_ = nullptr;
    QPlainTextEdit* confDetails_ = nullptr;
    QPushButton *loadS63_ = nullptr, *returnMedia_ = nullptr, *resetDb_ = nullptr;
    QPushButton* readme_ = nullptr;
    QCheckBox* monitorDisable_ = nullptr;
    // S-57 page
    QLabel *s57Line1_ = nullptr, *s57Line2_ = nullptr;
    QListWidget* s57Cells_ = nullptr;
    QPushButton* loadS57_ = nullptr;
    QCheckBox* s57LoadAll_ = nullptr;
    QWidget* s57CellPanel_ = nullptr;
    QCheckBox* s57SelectDb_ = nullptr;
    QWidget* s57DbRow_ = nullptr;
    QComboBox* s57Db_ = nullptr;
    // CM93 page
    QLabel *foundHeader_ = nullptr, *foundText_ = nullptr;
    QRadioButton *install_ = nullptr, *update_ = nullptr, *remove_ = nullptr;
    QPushButton* execute_ = nullptr;
    // vendor page
    QLabel *vendorTitle_ = nullptr, *vendorDate_ = nullptr;
    QPushButton* loadVendor_ = nullptr;
    QCheckBox* includeAio_ = nullptr;
    // media page
    QLabel *mediaName_ = nullptr, *mediaDate_ = nullptr, *mediaRegion_ = nullptr;
    QListWidget* mediaList_ = nullptr;
    QPushButton *loadMedia_ = nullptr, *mediaDetails_ = nullptr;
    // processing page
    QLabel *processingLabel_ = nullptr, *eta_ = nullptr, *spinner_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPlainTextEdit* processing_ = nullptr;
    // finalize and message pages
    QLabel *finalize1_ = nullptr, *message_ = nullptr;
    QPushButton* messageOk_ = nullptr;
    // logs
    QListWidget* logDates_ = nullptr;
    QPlainTextEdit* logText_ = nullptr;
    // certificates
    QListWidget* certList_ = nullptr;
    QPushButton *certTrust_ = nullptr, *certDelete_ = nullptr, *certAdd_ = nullptr;
    QPlainTextEdit *certCrt_ = nullptr, *certTxt_ = nullptr;
    QLabel *certMatch_ = nullptr, *certHelp_ = nullptr, *certNoSelection_ = nullptr;
    QWidget* certPanel_ = nullptr;
    LoaderWindowSize size_;
    std::vector<QCheckBox*> fullVerify_, ignoreErrors_;  // one of each per page
    SourcePageView shown_;
    // Good and bad marks (the certificate texts), by the colour scheme.
    QColor badBack_, goodBack_, badText_, goodText_;
};

}  // namespace chartinstall
