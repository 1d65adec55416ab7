#pragma once

// The Data and Safety settings pages in the running program: registered as
// the window "ToolDlg"; the Safety page reads and writes the settings
// block, the Data page's Execute copies the mariner's objects out, in, or
// to a peer station through the network side.

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/commands/function_key_panel.h"
#include "mainwindow/commands/mouse_hint_panel.h"
#include "mainwindow/commands/position_offset_panel.h"
#include "mainwindow/commands/settings_pages.h"
#include "manualupdate/ui/db_status_export_dialog.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/frame/program_setup_page.h"
#include "shell/common/hook_slots.h"

namespace shell {
struct SettingsRecord;
}  // namespace shell
namespace mainwindow {
struct SafetyValues;
}  // namespace mainwindow

namespace pelvo3 {

// The open-file dialog of "from file", in the data folder; "" when cancelled.
std::string ImportFileFromDialog(const std::string& dataFolder);

struct ProgramContext;

// At start-up the restored list items of the pages set what follows from
// them, as the mariner's choice would: the target ranges with the notices
// of hidden targets, the past track, the look-ahead seconds and the own-ship
// vector minutes. A damaged index reads as the nearest list item.
void ApplyRestoredSafetySettings(shell::SettingsRecord& settings);
void ApplyRestoredSettings(ProgramContext& context);
// A change on the Safety page: stored, and the look-ahead, sector and
// non-ENC choice given to the running anti-grounding check at once.
void ApplySafetyPage(ProgramContext& context, const mainwindow::SafetyValues& values);
// A look-ahead chosen (or restored) sets the second chart view's zoom step from its table.
void TakeLookAheadZoomStep(ProgramContext& context);
// The look-ahead applied again as its list applies it: the chart safety
// check restarts with it and, while the mini view shows the look-ahead
// rather than following the main zoom, the mini view takes its step.
void ReapplyLookAhead(ProgramContext& context);
class ProgramNetwork;

class ProgramSettingsPages : public shell::HookOwner, public DataTransferPage {
public:
    static constexpr auto& kWindowName = kSettingsPagesWindow;
    // The main window's command that offers the Data page's kinds again
    // after a tool was switched (registered by ConnectMainWindow).
    static constexpr char kUpdateDataCopyOptions[] = "UpdateDataCopyOptions";

    ProgramSettingsPages(ProgramContext& context, ProgramNetwork& network);
    ~ProgramSettingsPages();
    ProgramSettingsPages(const ProgramSettingsPages&) = delete;
    ProgramSettingsPages& operator=(const ProgramSettingsPages&) = delete;

    void Start(const std::filesystem::path& programFolder);
    void Stop();
    // "settings": shows the pages; false for another name.
    bool OpenWindow(const std::string& name);
    // The navigation position offset panel joins the main window's side panels.
    void ConnectMainWindow(QMainWindow& window);
    mainwindow::PositionOffsetPanel* OffsetPanel() const { return offsetPanel_; }
    mainwindow::FunctionKeyPanel* KeysPanel() const { return keysPanel_; }
    // The auxiliary menu's "Function keys": the panel over the chart's right
    // edge on key F1; a choice goes to the settings at once.
    void OpenFunctionKeys();
    // The auxiliary menu's "Export DB Status": the chart kernel writes every
    // installed chart database's status into Data/DBstatus.dix while the
    // wait dialog shows; false (ignored) while an export runs.
    bool ExportDbStatus();
    manualupdate::ui::DbStatusExportDialog* ExportDialog() const { return exportDialog_; }
    // The Setup page's "Nav. position offset": shows or hides the panel.
    void TogglePositionOffset();
    bool PositionOffsetShown() const;

    PELVO_HOOK_SLOT(notice, void(const std::string& caption, const std::string& text));
    // The setup menu's "Load Charts" and the chart windows' rule while it shows.
    ChartLoaderLink chartLoader;

    // Runs a Data page request (the page's Execute); false when nothing was
    // done. With "Limited area" (always for delete) the mariner is asked to
    // draw the area on the chart first, and the request runs once it is drawn.
    bool Execute(const mainwindow::DataRequest& request);

    // A limited area in store units (degrees x 600,000).
    struct DataArea {
        int32_t south = 0, north = 0, west = 0, east = 0;
    };
    // The chart's area tool: armed (true) or put away.
    PELVO_HOOK_SLOT(armAreaSelect, void(bool on));
    // The area question; empty: a message box.
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string& caption, const std::string& text)> askOkCancel;
    // The language's numbered texts (section "AuxText"); the area question is text 8.
    PELVO_HOOK_SLOT(auxText, std::string(int number));
    // The file "from file" imports (empty: none): the file dialog, bound on
    // making (a test names the file).
    PELVO_HOOK_SLOT(chooseImportFile, std::string(const std::string& dataFolder));
    // The replace question's window ("Replace ?").
    static constexpr char kReplaceWindowName[] = "DlgCopy";
    // The settings window was made (other parts add their switches to its pages).
    PELVO_HOOK_SLOT(pagesMade, void(QWidget& pages));
    // The one-second cycle's per-minute work runs again (the clock shows a
    // new ship's zone at once).
    PELVO_HOOK_SLOT(redoMinuteWork, void());
    // The Setup page's time-zone up-down: the process clock is set to the
    // zone, and only when that holds do the ship's zone, the tide zone and
    // the page's text take it. False when the zone was refused.
    bool ChangeShipTimeZone(int steps);
    static constexpr int kAreaQuestionText = 8;
    mainwindow::MouseHintPanel* HintPanel() const { return hintPanel_; }
    // An area was drawn on the chart: the request that waits for it runs.
    void AreaDrawn(const DataArea& area);
    void LimitedAreaDrawn(int32_t south, int32_t north, int32_t west, int32_t east) override {
        AreaDrawn({south, north, west, east});
    }
    bool AreaPending() const { return areaRequest_.has_value(); }
    // The Data page's function (mainwindow::datatransfer); copy in while the page is not made.
    int DataFunction() const override;
    // The Data page's function list put on `entry` as a click on it: an
    // area awaited for another function is given up.
    void SelectDataEntry(int entry) override;

private:
    SetupMenuLinks MenuLinks();
    void CancelArea();
    std::string AreaQuestion() const;
    void ShowAreaHint(bool shown);
    // The fixes' offset and the Setup page's button follow the panel.
    void PositionOffsetFollows();
    bool Run(const mainwindow::DataRequest& request, const std::optional<DataArea>& area);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    ProgramNetwork& network_;
    std::filesystem::path folder_;
    bool registered_ = false;
    WindowOpeners::Handle windowOpener_;
    QPointer<QMainWindow> mainWindow_;
    QPointer<mainwindow::PositionOffsetPanel> offsetPanel_;
    QPointer<mainwindow::FunctionKeyPanel> keysPanel_;
    QPointer<mainwindow::MouseHintPanel> hintPanel_;
    QPointer<manualupdate::ui::DbStatusExportDialog> exportDialog_;
    QPointer<mainwindow::SetupPage> setupPage_;
    std::optional<mainwindow::DataRequest> areaRequest_;
};

}  // namespace pelvo3
