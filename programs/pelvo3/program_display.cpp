#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_route_planning.h"
#include "programs/pelvo3/program_settings_pages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "chart/manager/map_manager.h"
#include "chart/manager/map_view_initial_values.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "alerts/alarm_manager.h"
#include "display/display_times.h"
#include "display/chart_status.h"
#include "display/legend_status.h"
#include "alerts/ui/route_check_window.h"
#include "programs/pelvo3/program_display_detail.h"
#include "programs/pelvo3/program_display_reset.h"
#include "programs/pelvo3/program_enc_import.h"
#include "display/defaults_reset.h"
#include "platform/win/ole_date.h"
#include "shell/text/ship_time.h"
#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_output.h"
#include "shell/globals.h"
#include "display/highlight_notices.h"
#include "display/calibrated_tables.h"
#include "display/palette_writer.h"
#include "display/ui/danger_highlight_dlg.h"
#include "interaction/ui/waypoint_list_window.h"
#include "programs/pelvo3/program_interaction.h"
#include "programs/pelvo3/program_monitor_window.h"
#include "display/ui/defaults_win.h"
#include "display/ui/legend_window.h"
#include "display/ui/object_query_window.h"
#include "chart/view/object_search.h"
#include "display/ui/chart_settings_panel.h"
#include "mainwindow/commands/chart_settings_page.h"
#include "display/ui/picture_window.h"
#include "display/ui/piracy_window.h"
#include "display/ui/object_class_dictionary.h"
#include "display/ui/view_groups_dlg.h"
#include "display/ui/supplementary_window.h"
#include "display/ui/zoc_window.h"
#include "platform/chartsdk/chart_versions.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/controls.h"
#include "display/zoom_steps.h"
#include "platform/win/program_folder.h"
#include "platform/win/registry.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_orientation.h"
#include "programs/pelvo3/program_symbols.h"
#include "programs/pelvo3/program_user_display.h"
#include "sensors/own_ship.h"
#include "programs/pelvo3/program_view_groups.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

// The date-dependent display's last two periods: the routes' and a custom range.
constexpr int32_t kRouteDateRangeItem = 9;
// The chart-settings panel, a floating window here.
constexpr char kChartSettingsWindow[] = "pnCSMain";

// The chart views as the zoom sees them. Without a mini view its scale
// requests succeed without effect.
class MainViewZoom : public display::ZoomViews {
public:
    // moved: set to whether the main view's scale changed (a view asked for
    // the scale it has draws nothing).
    MainViewZoom(chart::view::MapView* view, chart::view::MapView* mini, bool* moved)
        : view_(view), mini_(mini), moved_(moved) {}
    bool Ready() const override { return view_ && view_->IsReady() && (!mini_ || mini_->IsReady()); }
    bool SetMainScale(double scale, uint32_t queryScale) override {
        const double before = view_->Scale();
        const bool ok = view_->SetScale(scale, queryScale);
        if (moved_) *moved_ = ok && view_->Scale() != before;
        return ok;
    }
    bool SetMiniScale(double scale) override { return !mini_ || mini_->SetScale(scale); }
    double VisibleHeightNm() override {
        GeoRect area;
        if (!view_->GetVisibleGeoRect(&area)) return 0;
        double distance = 0;
        InvPosComputation(GeoPoint{area.west, area.north}, GeoPoint{area.west, area.south}, &distance, nullptr);
        return distance;
    }

private:
    chart::view::MapView* view_;
    chart::view::MapView* mini_;
    bool* moved_;
};

// The main window's mini-map box, when its layout has one.
constexpr char kMiniMapBox[] = "MiniBox";

constexpr const char* kModeButtons[] = {"rbBase", "rbStd", "rbFull1", "rbFull2", "rbFull3"};

// The tool bar's display commands by their handler names; a click on the
// button runs the same command as a key that stands for it.
template <int kMode>
void DisplayModeCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->SetDisplayMode(kMode);
}
template <int kBand>
void PresetCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->SelectBand(kBand);
}
// The Std button's own state shows whether the display is the standard one.
// A key stands for the button; the program's own selection resets the
// display as well (StandardDisplay without a sender).
void StdCommand(ProgramContext& context, mainwindow::Controls& controls) {
    StandardDisplay(context, controls, true);
}
void ZoomInCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ZoomIn();
}
void ZoomOutCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ZoomOut();
}
// The legend button shows the legend while it is down.
void LegendCommand(ProgramContext&, mainwindow::Controls& controls) {
    controls.SetChecked("btnLegend", !controls.IsChecked("btnLegend"));
}
// The defaults window: shown on its defaults page, or hidden again.
void DefaultsCommand(ProgramContext& context, mainwindow::Controls&) {
    mainwindow::WindowRegistry* windows = context.windows;
    auto* win = windows ? windows->Get<display::ui::TDefaultsWin>(mainwindow::windowname::kDefaults) : nullptr;
    if (!win) return;
    if (win->isVisible()) {
        win->hide();
        return;
    }
    win->ShowPage(display::ui::TDefaultsWin::DefaultsPage);
    windows->Show(mainwindow::windowname::kDefaults);
}
void StandardPaletteCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ToggleStandardPalette();
}

constexpr mainwindow::CommandHandler kModeCommands[] = {DisplayModeCommand<0>, DisplayModeCommand<1>,
                                                       DisplayModeCommand<2>, DisplayModeCommand<3>,
                                                       DisplayModeCommand<4>};
constexpr mainwindow::CommandHandler kPresetCommands[] = {PresetCommand<0>, PresetCommand<1>, PresetCommand<2>,
                                                         PresetCommand<3>, PresetCommand<4>, PresetCommand<5>,
                                                         PresetCommand<6>, PresetCommand<7>};

}  // namespace

void ProgramDisplay::RegisterButtonCommands(mainwindow::MainWindow& window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    const auto add = [&window, &commands](const std::string& handler, mainwindow::CommandHandler run,
                                          const char* button) {
        if (!commands.Has(handler)) commands.Register(handler, run);
        if (button) window.BindClick(button, handler);
    };
    add("ZoomInBtnMouseDown", ZoomInCommand, "ZoomInBtn");
    add("ZoomOutBtnMouseDown", ZoomOutCommand, "ZoomOutBtn");
    static_assert(std::size(kPresetCommands) == display::kUsageBands);
    for (std::size_t b = 0; b < std::size(kPresetCommands); ++b)
        add(display::kUsageBandButtons[b].command, kPresetCommands[b], display::kUsageBandButtons[b].button);
    for (int mode = 0; mode < display::TMapConfigs::kModes && mode < static_cast<int>(std::size(kModeCommands)); ++mode)
        add(std::string(kModeButtons[mode]) + "Click", kModeCommands[mode], kModeButtons[mode]);
    add("StdExecute", StdCommand, "StdBtn");
    ConnectDisplayReset(window);
    add("UserExecute", UserDisplay, "UserBtn");
    add("btnLegendClick", LegendCommand, nullptr);  // the button's own toggle shows the legend
    add("DefBtnClick", DefaultsCommand, "DefBtn");
    add("ToggleStandardPalette", StandardPaletteCommand, nullptr);
}

ProgramDisplay::ProgramDisplay(ProgramContext& context, ProgramViewGroups& viewGroups)
    : context_(context), viewGroups_(viewGroups), viewGroupsModel_(viewGroups.Tables(), configs_) {
    // The viewing-groups window applies its own clicks; a setting that
    // switched groups shows in it at once.
    configs_.viewGroupsClickInProgress = [this] { return viewGroupsModel_.ClickInProgress(); };
    configs_.viewGroupsSwitched = [this] {
        if (!context_.windows) return;
        auto* dialog = context_.windows->Find<display::ui::TViewGroupsDlg>(mainwindow::windowname::kViewGroups);
        if (dialog && dialog->isVisible()) dialog->RefreshTree(true);
    };
    zoom_.pushDisplaySettings = [this] { ApplyChartDisplaySettings(); };
    // A band change frees the selected lights: their sectors belong to the band's charts.
    zoom_.clearLightSelections = [this] { lightSelection_.Clear(); };
    zoom_.showMessage = [this](int32_t number) {
        if (numberedMessage) numberedMessage(ChartErrorSection, number, language::kIconWarning);
    };
    // "Better ENC is available": the offered scale.
    notices_.SetAction(display::notice::kBetterEnc, [this] {
        chart::view::MapView* view = context_.mainView;
        if (!view || noticeStates_.betterEncScale >= 20000000) return false;
        return view->SetScale(noticeStates_.betterEncScale, 0);
    });
    // "Non-ECDIS presentation": back to the S-52 symbols.
    notices_.SetAction(display::notice::kNonEcdis, [this] {
        if (!window_ || context_.records.settings.presMode != 1) return false;
        // The view and the setting switch together; a view not running yet
        // takes the setting when it starts.
        const chart::view::MapView* view = context_.mainView;
        if (!ApplySymbolSet(context_, kSymbolsS52) && !(view && view->IsReady()))
            context_.records.settings.presMode = kSymbolsS52;
        ApplyChartDisplaySettings();
        return true;
    });
    // "Display not real time": the viewing range stretched to today, kept.
    notices_.SetAction(display::notice::kNotRealTime, [this] {
        if (!window_ || !display::ExtendViewingDateRange(configs_.Current(), win::NowLocalDateTime(),
                                                       RouteTimeSpan()))
            return false;
        configs_.changed = true;
        ApplyChartDisplaySettings();
        saveCountdown_ = 2;
        return true;
    });
    // "Uncalibrated brightness": the monitor back to the scheme's calibrated
    // level; the notice goes when the monitor reports that level.
    for (const int32_t key : {display::notice::kBrightnessAbove, display::notice::kBrightnessBelow})
        notices_.SetAction(key, [this] {
            alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr;
            if (shell::colourScheme > 2 || !manager || !manager->hooks.monitorCommand) return false;
            manager->hooks.monitorCommand(2 + shell::colourScheme);
            return true;
        });
    // "Relative vectors": back to true vectors.
    notices_.SetAction(display::notice::kRelativeVectors, [this] {
        if (!window_) return false;
        context_.records.settingsFile.targets.targets_show_relcrs = false;
        noticeStates_.relativeVectors = false;
        window_->Overlay().update();
        return true;
    });
}

ProgramDisplay::~ProgramDisplay() {
    if (context_.display == this) context_.display = nullptr;
    StopMiniView();
    viewGroups_.Tables().SetConfigTables(nullptr);
    if (window_) {
        window_->Overlay().Remove("notices");
        window_->Overlay().Remove("chartmarks");
    }
    if (context_.windows)
        for (const char* name :
             {mainwindow::windowname::kDangerHighlights, mainwindow::windowname::kViewGroups,
              mainwindow::windowname::kLegend, mainwindow::windowname::kObjectClasses,
              mainwindow::windowname::kDefaults, mainwindow::windowname::kPicture,
              mainwindow::windowname::kZonesOfConfidence, mainwindow::windowname::kObjectInspector,
              mainwindow::windowname::kSupplementary, mainwindow::windowname::kPiracy, kChartSettingsWindow})
            context_.windows->Unregister(name);
}

void ProgramDisplay::RegisterWindows() {
    mainwindow::WindowRegistry* windows = context_.windows;
    if (!windows) return;
    windows->Register(mainwindow::windowname::kDangerHighlights, [this] {
        auto dialog = std::make_unique<display::ui::TDngHighlightDlg>();
        dialog->setAttribute(Qt::WA_QuitOnClose, false);
        settingsfile::SettingsFileValues& f = context_.records.settingsFile;
        dialog->SetMasks({f.mainWindow.route_highlight, f.mainWindow.agnd_highlight});
        dialog->masksChanged = [this](const display::HighlightMasks& masks) {
            settingsfile::SettingsFileValues& values = context_.records.settingsFile;
            values.mainWindow.route_highlight = masks.route;
            values.mainWindow.agnd_highlight = masks.grounding;
            configs_.applyCountdown = display::TMapConfigs::kApplyDelayTicks;
            UpdateHighlightNotices();
        };
        return dialog;
    });
    windows->Register(mainwindow::windowname::kViewGroups, [this] {
        auto dialog = std::make_unique<display::ui::TViewGroupsDlg>(viewGroupsModel_);
        dialog->setAttribute(Qt::WA_QuitOnClose, false);
        return dialog;
    });
    auto toggleWindow = [this, windows](const char* button, const char* name) {
        if (auto* b = window_ ? window_->findChild<QAbstractButton*>(button) : nullptr)
            QObject::connect(b, &QAbstractButton::toggled, window_, [windows, name](bool down) {
                if (down)
                    windows->Show(name);
                else
                    windows->Hide(name);
            });
    };
    windows->Register(mainwindow::windowname::kLegend, [this] {
        auto legend = std::make_unique<display::ui::TLegend>(legend_);
        legend->setAttribute(Qt::WA_QuitOnClose, false);
        legend->refresh = [this](display::LegendModel& model) {
            if (!model.PickMode()) RefreshLegendRows(true);
        };
        legend->qualityClicked = [this] {
            if (context_.windows) context_.windows->Show(mainwindow::windowname::kZonesOfConfidence);
        };
        legend->context = [this] {
            display::LegendContext c;
            if (context_.chartManager) context_.chartManager->GetLabel(&c.libraryLabel);
            if (ChartKernelVersion != 402) c.kernelVersion = ChartKernelVersionText;
            c.aio = ChartSdkLevel >= 150;
            return c;
        };
        return legend;
    });
    windows->Register(mainwindow::windowname::kObjectClasses, [this] {
        auto dictionary = std::make_unique<display::ui::TInt1Dic>();
        dictionary->setAttribute(Qt::WA_QuitOnClose, false);
        dictionary->classes = [this](std::vector<display::ui::ObjectClassEntry>* out) {
            std::vector<chart::manager::TMapAcronym> acronyms;
            if (!context_.chartManager || !context_.chartManager->GetAcronyms(&acronyms)) return false;
            for (const chart::manager::TMapAcronym& a : acronyms) out->push_back({a.acronym, a.name});
            return true;
        };
        return dictionary;
    });
    windows->Register(mainwindow::windowname::kDefaults, [this] {
        auto win = std::make_unique<display::ui::TDefaultsWin>();
        win->setAttribute(Qt::WA_QuitOnClose, false);
        win->confirm = [this] { RestoreDefaults(); };
        const std::filesystem::path folder = win::ProgramPath("\\user_settings");
        win->saveUser = [this, folder, raw = win.get()] {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const QString name = QFileDialog::getSaveFileName(raw, "Save user settings file",
                                                              QString::fromStdString(folder.string()),
                                                              "Kestra Settings (*.ordcfg)");
            if (name.isEmpty()) return;
            const auto file = display::WithUserSettingsExtension(name.toStdString());
            std::string error;
            raw->hide();
            if (SaveUserSettings(file, &error))
                QMessageBox::information(window_, "User settings saved",
                                         QString("User settings have been successfully saved to\n%1")
                                             .arg(QString::fromStdString(file.string())));
            else
                QMessageBox::warning(window_, "Save settings error", QString::fromStdString(error));
        };
        win->loadUser = [this, folder, raw = win.get()] {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const QString name = QFileDialog::getOpenFileName(raw, "Load user settings file",
                                                              QString::fromStdString(folder.string()),
                                                              "Kestra Settings (*.ordcfg)");
            if (name.isEmpty()) return;
            std::string error;
            if (!LoadUserSettings(name.toStdString(), &error)) {
                QMessageBox::warning(window_, "Load settings error", QString::fromStdString(error));
                return;
            }
            raw->hide();
        };
        return win;
    });
    if (auto* def = window_ ? window_->findChild<QAbstractButton*>("DefBtn") : nullptr) {
        // A click: the defaults; the right button: the user settings files.
        auto show = [windows](display::ui::TDefaultsWin::Page page) {
            auto* win = windows->Get<display::ui::TDefaultsWin>(mainwindow::windowname::kDefaults);
            if (!win) return;
            if (win->isVisible()) {
                win->hide();
                return;
            }
            win->ShowPage(page);
            windows->Show(mainwindow::windowname::kDefaults);
        };
        def->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(def, &QWidget::customContextMenuRequested, window_,
                         [show] { show(display::ui::TDefaultsWin::UserPage); });
    }
    windows->Register(mainwindow::windowname::kObjectInspector, [this] {
        auto inspector = std::make_unique<display::ui::TCM93Inspector>(inspector_);
        inspector->setAttribute(Qt::WA_QuitOnClose, false);
        inspector->objectSelected = [this](const display::InspectedObject& object) {
            // The chosen object highlighted on the chart.
            if (chart::view::MapView* view = context_.mainView)
                view->Search().SelectObjectById(object.guid, true, nullptr);
        };
        inspector->showLegend = [this] {
            chart::view::MapView* view = context_.mainView;
            if (!view || !context_.windows) return;
            std::vector<chart::view::TMapLegendData> rows;
            const chart::view::TMapLegendData* current = nullptr;
            if (view->GetLegendData(&rows, &pickPoint_, true, true))
                for (const chart::view::TMapLegendData& row : rows)
                    if (row.atPoint) current = &row;
            legend_.SetPickRow(current);
            if (auto* legend = context_.windows->Find<display::ui::TLegend>(mainwindow::windowname::kLegend);
                legend && legend->isVisible())
                legend->FillDatasetTabs();
            else
                context_.windows->Show(mainwindow::windowname::kLegend);
        };
        return inspector;
    });
    windows->Register(mainwindow::windowname::kSupplementary, [this] {
        auto window = std::make_unique<display::ui::TSupplementaryDlg>();
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->s52Active = context_.records.settings.presMode != 1;  // INT 1 frees the paper-chart products
        window->databases = [this] {
            std::vector<std::string> names;
            chart::manager::MapManager* manager = context_.chartManager;
            if (!manager) return names;
            const std::string all = manager->GetBaseNames();
            for (size_t at = 0; at < all.size();) {
                const size_t end = all.find(';', at);
                const std::string name = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
                std::vector<chart::manager::TMapSupplementaryData> products;
                manager->GetSupplementaryProducts(name, &products);
                if (!name.empty() && !products.empty()) names.push_back(name);
                if (end == std::string::npos) break;
                at = end + 1;
            }
            return names;
        };
        window->products = [this](const std::string& database) {
            std::vector<display::ui::SupplementaryProduct> list;
            std::vector<chart::manager::TMapSupplementaryData> products;
            if (context_.chartManager) context_.chartManager->GetSupplementaryProducts(database, &products);
            for (const chart::manager::TMapSupplementaryData& p : products) list.push_back({p.title, p.code, p.enabled});
            return list;
        };
        window->switchProduct = [this](const std::string& database, int32_t code, bool on) {
            if (!context_.chartManager) return false;
            const bool now = context_.chartManager->SetSupplementaryProduct(database, code, on, true) != 0;
            configs_.applyCountdown = 1;  // the chart shows the layer at the next second
            // The piracy layer comes with its filter window.
            if (code == kPiracyProduct && context_.windows) {
                if (now) {
                    if (auto* piracy =
                            context_.windows->Get<display::ui::TPiracyInfo>(mainwindow::windowname::kPiracy)) {
                        piracy->ShowForArea(nullptr);
                        context_.windows->Show(mainwindow::windowname::kPiracy);
                    }
                } else {
                    context_.windows->Hide(mainwindow::windowname::kPiracy);
                }
            }
            return now;
        };
        return window;
    });
    windows->Register(mainwindow::windowname::kPiracy, [this] {
        auto piracy = std::make_unique<display::ui::TPiracyInfo>(PiracyLinks());
        piracy->setAttribute(Qt::WA_QuitOnClose, false);
        piracy->expandedWidth = [this] {
            const QWidget* panel = window_ ? window_->findChild<QWidget*>("MainPanel") : nullptr;
            if (panel && panel->isVisible()) return panel->mapToGlobal(QPoint(0, 0)).x();
            return window_ ? window_->width() : 900;
        };
        piracy->leftEdge = [this] {
            const QWidget* side = window_ ? window_->findChild<QWidget*>("ToolBar2") : nullptr;
            return side && side->isVisible() ? side->width() : 0;
        };
        piracy->layoutPanels = [this] {
            if (window_) window_->Layout().LayoutPanels();
        };
        return piracy;
    });
    windows->Register(mainwindow::windowname::kZonesOfConfidence, [] {
        auto zoc = std::make_unique<display::ui::TZocDlg>();
        zoc->setAttribute(Qt::WA_QuitOnClose, false);
        return zoc;
    });
    windows->Register(mainwindow::windowname::kPicture, [] {
        auto picture = std::make_unique<display::ui::TObjPic>();
        picture->setAttribute(Qt::WA_QuitOnClose, false);
        return picture;
    });
    windows->Register(kChartSettingsWindow, [this] {
        auto panel = std::make_unique<display::ui::TChartSettingsPanel>();
        panel->setAttribute(Qt::WA_QuitOnClose, false);
        panel->config = [this] { return &configs_.Current(); };
        panel->int1Presentation = [this] { return context_.records.settings.presMode == 1; };
        panel->now = [] { return win::NowLocalDateTime(); };
        panel->routeSpan = [this] { return RouteTimeSpan(); };
        // A route on screen that is neither drawn nor edited is checked again.
        panel->routeRecheck = [this] {
            for (shell::R_typ* route : {&context_.records.primaryRoute, &context_.records.secondaryRoute})
                if (route->routeId != 0 && route->count >= 2 && route->mode < 2) route->modified = 1;
        };
        panel->LoadTexts(periodWords_);
        panel->UpdatePanel();
        return panel;
    });
    toggleWindow("btnChartSettings", kChartSettingsWindow);
    toggleWindow("btnLegend", mainwindow::windowname::kLegend);
    toggleWindow("btnSupData", mainwindow::windowname::kSupplementary);
    if (auto* legendButton = window_ ? window_->findChild<QAbstractButton*>("btnLegend") : nullptr)
        QObject::connect(legendButton, &QAbstractButton::pressed, window_, [this] { legend_.LeavePickMode(); });
    toggleWindow("btnInt1Dic", mainwindow::windowname::kObjectClasses);
    toggleWindow("btnChartMore", mainwindow::windowname::kViewGroups);
    auto showHighlights = [this, windows](display::HighlightPage page) {
        auto* dialog = windows->Get<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights);
        if (!dialog) return false;
        dialog->SetPage(page);
        windows->Show(mainwindow::windowname::kDangerHighlights);
        return true;
    };
    notices_.SetAction(display::notice::kHighlightsOff,
                       [showHighlights] { return showHighlights(display::HighlightPage::AntiGrounding); });
    notices_.SetAction(display::notice::kRouteHighlightsOff,
                       [showHighlights] { return showHighlights(display::HighlightPage::RouteCheck); });
    toggleWindow("btnDangerHighlight", mainwindow::windowname::kDangerHighlights);
}

void ProgramDisplay::Attach() {
    configs_.AttachTrees(viewGroups_.Tables());
    viewGroups_.Tables().SetConfigTables(&configs_);
    configs_.SetCurrentMode(pelvo3::StoredDisplayDetail(context_.records.settings));
}

void ProgramDisplay::Start() {
    configs_.SetCurrentMode(pelvo3::StoredDisplayDetail(context_.records.settings));
    UpdateHighlightNotices();
    if (chart::view::MapView* view = context_.mainView; view && view->IsReady()) zoom_.TakeDrawnScale(view->Scale());
    ApplyChartDisplaySettings();
}

// The span of the routes' times as the waypoint editor reports it; none
// without the editor or without times.
std::optional<display::DayRange> ProgramDisplay::RouteTimeSpan() const {
    if (!context_.routePlanning) return std::nullopt;
    double first = 0, last = 0;
    if (!context_.routePlanning->EditorState().GetRouteTimeSpan(context_.records.primaryRoute,
                                                                context_.records.secondaryRoute,
                                                                context_.routePlanning->Now(), &first, &last))
        return std::nullopt;
    return display::DayRange{first, last};
}

display::DisplayPushSettings ProgramDisplay::PushSettings() const {
    const shell::SettingsRecord& b = context_.records.settings;
    const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    display::DisplayPushSettings s;
    s.safetyContour = b.safety;
    s.safetyDepth = b.safetyDepth;
    s.connHeight = b.connHeight;
    s.harbourSafetyContour = f.program.harbour_mode_safety_contour;
    s.presentationMode = b.presMode == 1 ? 1 : 0;
    s.zoomStep = zoom_.ZoomStep;
    s.miniFollowsZoom = zoom_.MiniMapFollowsZoom;
    s.baseModeChecked = configs_.CurrentMode() == 0;
    s.groundingMask = f.mainWindow.agnd_highlight;
    s.routeMask = f.mainWindow.route_highlight;
    s.routeHighlightAlways = routeHighlightAlways_;
    s.deviationPanelShown = DeviationPanelShown();
    s.routeCheckResultsListed = RouteCheckResultsListed();
    return s;
}

bool ProgramDisplay::DeviationPanelShown() const {
    const mainwindow::Controls* controls = window_ ? &window_->WindowControls() : nullptr;
    return controls && controls->IsVisible(ProgramMonitorWindow::kPanelName);
}

bool ProgramDisplay::RouteCheckResultsListed() const {
    const mainwindow::WindowRegistry* windows = context_.windows;
    auto* check = windows ? windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults) : nullptr;
    return check && check->isVisible() && !check->results().rows.empty();
}

void ProgramDisplay::PushHighlightMasks() {
    if (chart::view::MapView* view = context_.mainView; view && view->IsReady()) {
        const display::DisplayPushSettings s = PushSettings();
        view->Dangers().SetHighlightMasks(s.groundingMask, display::RouteMaskToPass(s));
        PushAlwaysHighlightRoutes();
    }
    UpdateHighlightNotices();
}

void ProgramDisplay::PushAlwaysHighlightRoutes() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    if (auto* checks = dynamic_cast<chart::view::MapViewDangerChecks*>(view->Dangers().DangerPlugin()))
        checks->Route().SetAlwaysHighlightRoutes(routeHighlightAlways_);
}

void ProgramDisplay::ApplyChartDisplaySettings() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const int mode = configs_.CurrentMode();
    chart::TMapViewingGroup& tree = viewGroups_.Tables().Tree(mode);
    ForceAutoDangerDisplay();
    const display::PushResult result =
        display::ApplyChartDisplaySettings(*view, MiniView(), configs_.Current(), tree, mode, PushSettings());
    PushAlwaysHighlightRoutes();
    lightsOptionOn_ = display::LightsOptionOn(configs_.Current());
    zoom_.ZoomStepAtLastPush = zoom_.ZoomStep;
    if (auto* panel = ChartSettingsPanel()) panel->UpdatePanel();
    if (window_) {
        if (auto* stdButton = window_->findChild<QAbstractButton*>("StdBtn")) {
            stdButton->setChecked(result.indicator.down);
            stdButton->setToolTip(QString::fromStdString(result.indicator.hintPrefix) + "Standard display");
        }
        if (auto* userButton = window_->findChild<QAbstractButton*>("UserBtn"))
            userButton->setChecked(!result.indicator.down);
    }
    if (pushed) pushed();
}

// "Always show safe hazards": the automatic danger display is on, and the
// mariner cannot switch it off.
void ProgramDisplay::ForceAutoDangerDisplay() {
    shell::SettingsRecord& b = context_.records.settings;
    if (!b.alwaysShowSafeHazards) return;
    b.autoSafeHaz = 1;
    // The box is on the settings pages, a window of its own once made.
    QWidget* pages = context_.windows ? context_.windows->Find(ProgramSettingsPages::kWindowName) : nullptr;
    if (auto* box = pages ? pages->findChild<QAbstractButton*>("ckSafeHazards") : nullptr) {
        const QSignalBlocker block(box);
        box->setChecked(true);
        box->setEnabled(false);
    }
}

void ProgramDisplay::UpdateChartSettingsPanel() {
    if (auto* panel = ChartSettingsPanel()) panel->UpdatePanel();
    QWidget* pages = context_.windows ? context_.windows->Find(ProgramSettingsPages::kWindowName) : nullptr;
    if (auto* page = pages ? pages->findChild<mainwindow::ChartSettingsPage*>() : nullptr) page->Refresh();
}

void ProgramDisplay::ApplyZoomLevel(bool keepBandData) {
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    if (window_) {
        const QSize box = window_->ChartArea().size();
        zoom_.BoxWidth = box.width();
        zoom_.BoxHeight = box.height();
        zoom_.CentreX = (box.width() + 1) / 2;
        zoom_.CentreY = (box.height() + 1) / 2;
    }
    zoom_.ApplyZoomLevel(views, keepBandData);
}

void ProgramDisplay::ApplyMiniMapZoom() {
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    zoom_.ApplyMiniMapZoom(views);
}

chart::view::MapView* ProgramDisplay::MiniView() const {
    return miniView_ && miniView_->IsReady() ? miniView_.get() : nullptr;
}

bool ProgramDisplay::StartMiniView(chart::view::MapViewWidget& box) {
    chart::manager::MapManager* manager = context_.chartManager;
    chart::view::MapView* main = context_.mainView;
    if (miniView_ || !manager || !main || !main->IsReady()) return false;
    auto view = std::make_unique<chart::view::MapView>();
    if (miniViewNotify) view->SetNotify(miniViewNotify);
    view->BeginUpdate();
    box.SetView(view.get());
    if (view->Init(&box, chart::view::kMapViewOverview) != 1) {
        box.SetView(nullptr);
        return false;
    }
    chart::manager::TMapViewInitialValues values;
    const GeoPoint centre = main->Centre();
    values.centreLon = centre.lon;
    values.centreLat = centre.lat;
    zoom_.MiniZoomStep = zoom_.MiniMapFollowsZoom ? display::MiniZoomStepOf(zoom_.ZoomStep) : zoom_.MiniZoomStep;
    values.scale = display::ZoomStepScales[static_cast<std::size_t>(std::clamp(zoom_.MiniZoomStep, 0, display::kMaxZoomStep))];
    values.displayCategory = 0;  // the mini view shows the base display
    values.presentationName = "S52";
    if (manager->AddView(view.get(), &values) != 1) {
        box.SetView(nullptr);
        view->UnInit();
        return false;
    }
    view->EndUpdate(true);
    miniView_ = std::move(view);
    miniBox_ = &box;
    zoom_.MiniMapScale = static_cast<int32_t>(values.scale);
    display::ApplyMiniMapDisplaySettings(*miniView_, configs_.Current(), PushSettings());
    // The mini map darkens with the main chart.
    miniView_->SetColourScheme(context_.records.settings.colourScheme);
    return true;
}

void ProgramDisplay::StopMiniView() {
    if (!miniView_) return;
    if (context_.chartManager) context_.chartManager->RemoveView(chart::view::kMapViewOverview);
    miniView_->Renderer().StopBackgroundDraw();
    if (miniBox_) miniBox_->SetView(nullptr);
    miniView_->UnInit();
    miniView_.reset();
    miniBox_ = nullptr;
    zoom_.MiniMapScale = 0;
}

void ProgramDisplay::SetDisplayMode(int mode) {
    if (mode < 0 || mode >= display::TMapConfigs::kModes) return;
    pelvo3::StoreDisplayDetail(context_.records.settings, mode);
    ShowDisplayMode(mode);
}

void ProgramDisplay::ShowDisplayMode(int mode) {
    if (mode < 0 || mode >= display::TMapConfigs::kModes) return;
    configs_.SetCurrentMode(mode);
    ApplyChartDisplaySettings();
    if (context_.windows)
        if (auto* dialog = context_.windows->Find<display::ui::TViewGroupsDlg>(mainwindow::windowname::kViewGroups);
            dialog && dialog->isVisible())
            dialog->RefreshTree(false);
    if (window_)
        if (auto* button = window_->findChild<QAbstractButton*>(kModeButtons[mode])) button->setChecked(true);
}

void ProgramDisplay::GiveDisplayTimes() {
    const display::DisplayTimes t =
        display::DisplayTimesFor(win::NowUtcDateTime(), configs_.Current(), shell::text::shipTimeZone);
    for (chart::view::MapView* view : {context_.mainView, MiniView()})
        if (view) view->SetDisplayTimes(t.first, t.second);
}

void ProgramDisplay::SelectStandardDisplay() {
    constexpr int kStandardMode = 1;
    viewGroups_.Tables().Tree(kStandardMode).FillEmptyStandardTree();
    ShowDisplayMode(kStandardMode);
}

bool ProgramDisplay::ViewsReady() const {
    const chart::view::MapView* main = context_.mainView;
    return main && main->IsReady() && (!miniView_ || miniView_->IsReady());
}

void ProgramDisplay::ZoomIn() {
    if (zoom_.ZoomStep > 0) --zoom_.ZoomStep;
    ApplyZoomLevel(false);
}

void ProgramDisplay::ZoomOut() {
    // Out only from a scale that is on the ladder; else to the step that shows it.
    chart::view::MapView* view = context_.mainView;
    const double shown = view ? view->Scale() : 0;
    if (zoom_.ZoomStep < display::kMaxZoomStep && shown == display::ZoomStepScales[static_cast<size_t>(zoom_.ZoomStep)])
        ++zoom_.ZoomStep;
    ApplyZoomLevel(false);
}

void ProgramDisplay::SelectBand(int band) {
    if (band < 0 || band >= display::kUsageBands) return;
    MainViewZoom views(context_.mainView, MiniView(), &zoomMovedView_);
    if (context_.mainView) context_.mainView->BeginUpdate();
    zoom_.SelectBand(views, band);
    // From Crossing down the chart comes back to the ship while Auto is down.
    if (display::kUsageBandButtons[static_cast<std::size_t>(band)].recentresInAuto && autoDown && autoDown() &&
        recentreOnOwnShip)
        recentreOnOwnShip();
    if (context_.mainView) context_.mainView->EndUpdate(false);
}

bool ProgramDisplay::ToggleStandardPalette() {
    chart::manager::MapManager* manager = context_.chartManager;
    if (!manager) return false;
    manager->SetOwnPalette(standardPaletteOn_);
    standardPaletteOn_ = !standardPaletteOn_;
    ApplyColourScheme(context_.records.settings.colourScheme);
    if (context_.mainView) context_.mainView->SetColourScheme(context_.records.settings.colourScheme);
    return true;
}

void ProgramDisplay::RestoreOwnPalette() {
    if (standardPaletteOn_ && context_.chartManager) context_.chartManager->SetOwnPalette(true);
    standardPaletteOn_ = false;
}

void ProgramDisplay::SecondTick() {
    if (configs_.TickApplyCountdown()) {
        ApplyChartDisplaySettings();
        saveCountdown_ = 2;
    } else if (saveCountdown_ > 0 && --saveCountdown_ == 0) {
        Save();
    }
    // The chosen periods follow the calendar day; a moved date never holds
    // back a push that is already due.
    const int pending = configs_.applyCountdown;
    if (auto* panel = ChartSettingsPanel())
        panel->UpdateDateRange();
    else
        display::UpdateDateDependentRange(configs_.Current(), win::NowLocalDateTime(),
                                          RouteTimeSpan());
    if (pending > 0) configs_.applyCountdown = std::min(pending, configs_.applyCountdown);
    UpdateBrightnessNotice();
    // The target vectors as the mariner set them.
    const bool relative = context_.records.settingsFile.targets.targets_show_relcrs;
    if (relative != noticeStates_.relativeVectors) {
        noticeStates_.relativeVectors = relative;
        if (window_) window_->Overlay().update();
    }
}

// The monitor's backlight against its calibrated level for the scheme, once
// a level has been commanded or reported.
void ProgramDisplay::UpdateBrightnessNotice() {
    const int level = context_.output ? context_.output->monitorState().brightness : 0;
    if (level == 0 || level == lastBacklight_) return;
    lastBacklight_ = level;
    const shell::SettingsRecord& b = context_.records.settings;
    if (display::ApplyBrightness(level, {b.monBackDay, b.monBackDusk, b.monBackNight}, shell::colourScheme, noticeStates_) &&
        window_)
        window_->Overlay().update();
}

void ProgramDisplay::Save() {
    viewGroups_.changed = viewGroups_.changed || configs_.changed;
    configs_.changed = false;
    viewGroups_.Save();
}

void ProgramDisplay::OnMainViewRedrawn() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    // The chart's palette follows the colour scheme: a scheme set while the
    // view was not ready (at start, on a wide screen) left the chart in day.
    const int scheme = std::clamp<int>(context_.records.settings.colourScheme, 0, 2);
    const int32_t palette = view->State().KernelPalette();
    if ((scheme == 0) != (palette <= 2) || (scheme != 0 && palette != (scheme == 1 ? 3 : 4)))
        view->SetColourScheme(scheme);
    zoom_.TakeDrawnScale(view->Scale());
    zoom_.ZoomFramePending = false;
    std::vector<chart::view::TMapViewScaleLevel> bands;
    const bool listed = view->GetChartBandsAt(&bands, 0, nullptr);
    // A shown legend gets the detailed rows and shows them at once.
    auto* legend =
        context_.windows ? context_.windows->Find<display::ui::TLegend>(mainwindow::windowname::kLegend) : nullptr;
    const bool legendShown = legend && legend->isVisible();
    RefreshLegendRows(legendShown);
    if (legendShown && !legend_.PickMode()) legend->FillDatasetTabs();
    std::vector<display::LegendBandRow> legendRows;
    for (const chart::view::TMapLegendData& row : legend_.Rows()) legendRows.push_back({false, 0, row.enc != 0});
    zoom_.UpdateChartScaleButtons(listed ? &bands : nullptr, legendRows, view->Scale());
    ShowBands();
    UpdateChartNotices();
    GatherLights();
}

// What the mariner is told about the drawn charts: the band hints, a more
// detailed ENC, a paper chart or the paper-chart symbols in use (with their
// alerts), no ENC at own ship, a display date other than today.
void ProgramDisplay::UpdateChartNotices() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    display::ChartStatusInput in;
    std::vector<chart::view::TMapViewScaleLevel> bands;
    if (view->GetChartBandsAt(&bands, 0, nullptr))
        for (const chart::view::TMapViewScaleLevel& b : bands) {
            if (!b.hasData || b.band < 0 || b.band >= display::kStatusBands) continue;
            display::BandChart& band = in.bands[static_cast<std::size_t>(b.band)];
            // The band's best chart: an ENC over a paper chart, then the most detailed.
            const bool better = !band.present || (b.enc && !band.enc) || (b.enc == band.enc && b.scale < band.scale);
            if (better) band = {true, b.enc != 0, b.scale};
        }
    in.displayedBand = zoom_.CurrentBand;
    in.nonEncDisplayed = zoom_.NonEncShown;
    in.encDisplayed = zoom_.EncShown;
    const shell::SettingsRecord& settings = context_.records.settings;
    in.presentationMode = settings.presMode == 1;
    in.auxValue = view->QueryAuxValue() == 1;
    in.replay = context_.records.inputFlags.replayMode;
    in.ecs = context_.records.settingsFile.program.ecs_mode;
    if (window_)
        if (auto* follow = window_->findChild<QAbstractButton*>("AutoBtn")) in.followOwnShip = follow->isChecked();
    const sensors::OwnShipState& ship = context_.records.ownShip;
    if (ship.ownPositionValid && (ship.ownPosition.lat != 0 || ship.ownPosition.lon != 0)) {
        const GeoPoint at{ship.ownPosition.lon, ship.ownPosition.lat};
        in.noEncAtOwnShip = !view->EncAvailableAt(&at);
    }
    const display::TMapConfig& config = configs_.Current();
    in.dateRangeMode = config.GetInt(display::cfg::kDateDepIndex) >= kRouteDateRangeItem;
    in.firstDate = config.GetDouble(display::cfg::kDateDepDateStart);
    in.lastDate = config.GetDouble(display::cfg::kDateDepDateStop);
    in.now = win::NowLocalDateTime();
    display::ChartStatusCounts counts;
    display::CountChartStatus(legend_.Rows(), StatusSources(), &counts);
    in.outdatedCount = counts.notUpToDate;
    in.outdatedCells = counts.names;
    in.chartInfoCount = counts.chartInfo;

    const display::ChartStatus status = display::EvaluateChartStatus(in);
    if (window_)
        for (int b = 0; b < display::kStatusBands; ++b)
            if (auto* button = window_->findChild<QAbstractButton*>(
                    display::kUsageBandButtons[static_cast<std::size_t>(b)].button))
                button->setToolTip(QString::fromLatin1(status.bandHints[static_cast<std::size_t>(b)].c_str()));
    bool changed = display::ApplyChartStatus(in, status, noticeStates_);
    if (status.code != chartStatusCode_) {
        chartStatusCode_ = status.code;
        changed = true;
    }
    if (alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr)
        for (const display::StatusAlert& alert : display::StatusAlerts(status.code)) {
            if (alert.raised)
                manager->RaiseAlert(alert.key, alert.code);
            else
                manager->ClearAlert(alert.key, alert.code);
        }
    if (changed && window_) window_->Overlay().update();
}

// What the chart-status check reads of the ENC import, the chart manager,
// the main view and the danger results.
display::ChartStatusSources ProgramDisplay::StatusSources() {
    display::ChartStatusSources s;
    s63loader::S63Manager* import = context_.encImport ? context_.encImport->Manager() : nullptr;
    if (!import) return s;
    s.s63Manager = true;
    s.s63Cells = S63CellEditions(*import);
    s.isCellOutdated = [import](const std::string& database, const std::string& cell) {
        return import->IsCellOutdated(database, cell);
    };
    s.nonS63DatabaseOpen = context_.chartManager && context_.chartManager->ScanBaseNames();
    chart::view::MapView* view = context_.mainView;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint own{ship.ownPosition.lon, ship.ownPosition.lat};
    s.ownShipOffScreen =
        view && ship.ownPositionValid && (own.lat != 0 || own.lon != 0) && !view->IsGeoPointVisible(own.lon, own.lat);
    if (view) {
        s.bestCellFlaggedAtOwnShip = [view, own] { return view->IsBestCellFlaggedAt(own); };
        s.cellsAtOwnShip = [view, own](std::vector<std::string>* databases, std::vector<std::string>* cells) {
            view->GetCellsAt(own, databases, cells, true, false, true);
        };
    }
    s.checkResultsInvolveOutdated = [this] {
        auto* results =
            context_.windows
                ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                : nullptr;
        if (!results) return false;
        const alerts::RouteCheckResults& r = results->results();
        for (const auto* list : {&r.routeDangers1, &r.routeAreas1, &r.routeDangers2, &r.routeAreas2, &r.ownShipDangers1,
                                 &r.ownShipDangers2})
            for (const alerts::RouteCheckRecord& record : *list)
                if (record.notUpToDate) return true;
        return false;
    };
    return s;
}

// The editions the S-63 databases' contents lists name, by data server code
// and cell; read again at most once a minute (reading opens the databases).
const std::map<std::string, display::CellEdition>& ProgramDisplay::S63CellEditions(s63loader::S63Manager& import) {
    const auto now = std::chrono::steady_clock::now();
    if (s63CellsRead_ && now - *s63CellsRead_ < std::chrono::minutes(1)) return s63Cells_;
    s63CellsRead_ = now;
    s63Cells_.clear();
    if (!context_.chartManager) return s63Cells_;
    for (const chart::manager::TMapGeoDatabase& database : context_.chartManager->Databases()) {
        const std::string& name = database.name;
        if (name.size() < 8 || name.rfind("(S63-", 0) != 0) continue;
        s63loader::CellEntryMap cells;
        if (import.ReadContentsList(name, &cells) != 0) continue;
        for (const auto& [cell, entry] : cells)
            s63Cells_[name.substr(5, 2) + display::CellBaseName(cell)] = {entry.edition, entry.update};
    }
    return s63Cells_;
}

// The piracy window reaches the main view's filter and the chart manager's
// incidents through these.
display::PiracyLinks ProgramDisplay::PiracyLinks() {
    display::PiracyLinks l;
    l.filter = [this] {
        display::PiracyFilter f;
        bool types[display::kPiracyTypes];
        if (context_.mainView) {
            context_.mainView->GetDateFilter(&f.from, &f.to, types);
            std::copy(types, types + display::kPiracyTypes, f.types.begin());
        }
        return f;
    };
    l.setFilter = [this](const display::PiracyFilter& f) {
        if (context_.mainView) context_.mainView->SetDateFilter(f.from, f.to, f.types.data());
    };
    l.shownCount = [this] { return context_.mainView ? context_.mainView->DateObjectsShown() : 0u; };
    l.highlight = [this](const chartkernel::GUID* object) {
        chart::view::MapView* view = context_.mainView;
        if (!view) return;
        if (object)
            view->Search().SelectObjectById(*object, false, nullptr);
        else
            view->SelectObject(nullptr, 0, nullptr, 0);
    };
    l.redraw = [this] {
        if (context_.mainView) context_.mainView->Redraw();
    };
    l.note = [this] { return context_.chartManager ? context_.chartManager->PiracyNote() : std::string(); };
    l.incidents = [this](const std::vector<chartkernel::GUID>& objects,
                         std::vector<chart::manager::TMapPiracy>* out) -> int32_t {
        if (!context_.chartManager) return -1;
        return context_.chartManager->GetPiracyIncidents(&objects, out);
    };
    l.applyLater = [this] { configs_.applyCountdown = 2; };
    l.now = [] { return win::NowLocalDateTime(); };
    l.kernelVersion = [] { return ChartKernelVersion; };
    return l;
}

void ProgramDisplay::ApplyLanguageWords(const std::function<std::string(const char* key)>& chartSettingsText) {
    periodWords_ = display::PeriodWordsFrom(chartSettingsText);
    if (auto* panel = ChartSettingsPanel()) {
        panel->LoadTexts(periodWords_);
        panel->UpdatePanel();
    }
}

display::ui::TChartSettingsPanel* ProgramDisplay::ChartSettingsPanel() const {
    return context_.windows ? context_.windows->Find<display::ui::TChartSettingsPanel>(kChartSettingsWindow) : nullptr;
}

bool ProgramDisplay::ShowPiracyAt(const std::vector<chartkernel::GUID>& objects) {
    if (objects.empty() || ChartKernelVersion < 403 || !context_.windows) return false;
    auto* piracy = context_.windows->Get<display::ui::TPiracyInfo>(mainwindow::windowname::kPiracy);
    if (!piracy) return false;
    piracy->ShowForArea(&objects);
    if (!piracy->isVisible()) context_.windows->Show(mainwindow::windowname::kPiracy);
    return true;
}

void ProgramDisplay::UpdateHighlightNotices() {
    const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    display::HighlightNoticeInputs in;
    in.groundingMask = f.mainWindow.agnd_highlight;
    in.routeMask = f.mainWindow.route_highlight;
    in.routeHighlightAlways = routeHighlightAlways_;
    // The monitored route shows itself on the deviation panel, so do the
    // listed check results and the lanes.
    in.deviationPanelShown = DeviationPanelShown();
    in.routeCheckResultsListed = RouteCheckResultsListed();
    if (mainwindow::WindowRegistry* windows = context_.windows)
        if (auto* list = windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow))
            in.laneShown = list->isVisible() && list->lanes()->isChecked();
    if (display::UpdateHighlightNotices(noticeStates_, in) && window_) window_->Overlay().update();
}

void ProgramDisplay::PaintNotices(QPainter& painter) {
    // A replay shows its own notice only.
    noticeStates_.replayMode = context_.records.inputFlags.replayMode;
    display::NoticeShowContext c;
    c.int1Symbols = context_.records.settings.presMode == 1;
    c.viewingStart = configs_.Current().GetDouble(display::cfg::kDateDepDateStart);
    c.viewingEnd = configs_.Current().GetDouble(display::cfg::kDateDepDateStop);
    display::ShowDueNotices(notices_, noticeStates_, c);
    chart::view::MapView* view = context_.mainView;
    // 3.1 mm high letters on the monitor in use.
    const int size = view ? std::max(8, static_cast<int>(3.1 * view->PixelsPerMetre() / 1000.0)) : 12;
    const bool day = !view || view->State().KernelPalette() <= 2;
    notices_.SetFont("Arial Narrow", size, day ? 0x000000 : 0x9090B0, day ? 0xFFFFFF : 0x101010);
    notices_.Paint(&painter, painter.viewport());
}

void ProgramDisplay::ShowBands() {
    if (!window_) return;
    for (size_t b = 0; b < display::kUsageBands; ++b) {
        // Both tool bars' copies: the vertical bar is the one a wide screen shows.
        for (const char* name : {display::kUsageBandButtons[b].button, display::kUsageBandButtons[b].button2}) {
            auto* button = window_->findChild<QAbstractButton*>(name);
            if (!button) continue;
            button->setEnabled(zoom_.BandAvailable[b] || b == 0);
            const bool current = static_cast<int32_t>(b) == zoom_.CurrentBand;
            if (button->isChecked() != current) {
                const QSignalBlocker block(button);
                button->setChecked(current);
            }
        }
    }
}

void ProgramDisplay::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    RegisterButtonCommands(window);
    // The notices over the chart, their hints and click actions.
    mainwindow::ChartOverlay& overlay = window.Overlay();
    overlay.AddLayer("notices", 1000, [this](QPainter& painter) { PaintNotices(painter); });
    overlay.AddLayer("chartmarks", 50, [this](QPainter& painter) { PaintChartMarks(painter); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) {
        std::string hint;
        const bool on = notices_.HintAt(x, y, &hint);
        window_->ChartArea().setToolTip(on ? QString::fromLatin1(hint.c_str()) : QString());
        // "Lights cursor info": the light under the pointer gets its label.
        const int light = configs_.Current().GetBool(display::cfg::kLightsCursor) ? display::LightAt(lights_, x, y) : -1;
        if (light != hoveredLight_) {
            hoveredLight_ = light;
            window_->Overlay().update();
        }
        return false;
    };
    pointer.click = [this](int x, int y) { return Click(x, y); };
    overlay.AddPointer(kNoticesPointer, pointer);
    RegisterWindows();
    if (auto* button = window.findChild<QAbstractButton*>(kModeButtons[configs_.CurrentMode()]))
        button->setChecked(true);
    // The mini chart view, once the window's layout gives it a box.
    if (auto* box = window.findChild<chart::view::MapViewWidget*>(kMiniMapBox)) StartMiniView(*box);
}

bool ProgramDisplay::Click(int x, int y) {
    // The chart interaction owns the clicks: it asks for the notices, the
    // pick report and the light sectors at their own places in its chain.
    if (context_.interaction || !window_) return false;
    if (notices_.Click(x, y)) return true;
    if (auto* query = window_->findChild<QAbstractButton*>("QueryBtn"); query && query->isChecked())
        return PickAt(x, y);
    // Without it the other windows' tools (tide stations, piracy, manual
    // updates) still come before the light sectors.
    mainwindow::ChartOverlay& overlay = window_->Overlay();
    for (const std::string& name : overlay.PointerNames())
        if (name != kNoticesPointer && overlay.ClickPointer(name, x, y)) return true;
    // A light clicked: its sectors shown, or hidden again.
    if (zoom_.BandZoomStep > 13 || lights_.empty()) return false;
    if (!lightSelection_.Toggle(lights_, 0, x, y)) return false;
    overlay.update();
    return true;
}

void ProgramDisplay::WritePalettes(chart::manager::MapManager& manager) {
    if (!win::ProgramFolderSet()) return;
    const std::filesystem::path folder = win::ProgramPath("\\Color");
    std::vector<display::ColorCalibrator::PalettePresentation> presentations;
    for (const chart::manager::TMapSymbolization& s : manager.Symbolizations())
        presentations.push_back({s.presentation.Get(), s.name, s.topic});
    const win::Registry registry(manager.RegistryFile());
    using display::ColorCalibrator::WritePaletteFile;
    WritePaletteFile(folder / "Standard.pal", folder, presentations, false, &registry);
    if (WritePaletteFile(folder / "Kestra.pal", folder, presentations, true, &registry) == chartkernel::S_OK)
        manager.SetOwnPalette(true);
    // The colours read back from the kernel palettes (the overlay's among
    // them) follow the monitor's calibration while the colour folder gives one.
    // Each table is read (or computed) once per palette rewrite: the colours
    // are asked for at every scheme change and danger check.
    struct Tables {
        std::mutex lock;
        std::map<std::pair<int32_t, bool>, std::optional<chart::manager::MapManager::CalibratedPairs>> made;
    };
    manager.calibratedTable = [folder, tables = std::make_shared<Tables>()](
                                  int32_t palette, bool int1, chart::manager::MapManager::CalibratedPairs* pairs) {
        std::lock_guard guard(tables->lock);
        auto [at, fresh] = tables->made.try_emplace({palette, int1});
        if (fresh) {
            std::vector<display::ColorCalibrator::tagCALCOLOR> list;
            if (display::ColorCalibrator::GetCalibratedTable(folder, static_cast<uint32_t>(palette), &list, int1) == 0) {
                at->second.emplace();
                for (const auto& entry : list) at->second->emplace_back(entry.index, entry.colour);
            }
        }
        if (!at->second) return false;
        *pairs = *at->second;
        return true;
    };
    std::vector<display::ColorCalibrator::tagCALCOLOR> day;
    manager.SetColourCalibration(display::ColorCalibrator::GetCalibratedTable(folder, 0, &day, false) == 0 &&
                                 !day.empty());
}

void ProgramDisplay::RefreshLegendRows(bool detail) {
    chart::view::MapView* view = context_.mainView;
    std::vector<chart::view::TMapLegendData> rows;
    // At own ship while the chart follows it, else at the chart centre.
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint own{ship.ownPosition.lon, ship.ownPosition.lat};
    auto* follow = window_ ? window_->findChild<QAbstractButton*>("AutoBtn") : nullptr;
    const bool atOwnShip = follow && follow->isChecked() && ship.ownPositionValid && (own.lat != 0 || own.lon != 0);
    if (view && !view->GetLegendData(&rows, atOwnShip ? &own : nullptr, detail, false)) rows.clear();
    legend_.SetRows(std::move(rows));
}

void ProgramDisplay::RestoreDefaults() {
    chart::view::MapView* view = context_.mainView;
    if (!view || !context_.chartManager) return;
    view->BeginUpdate();
    // The standard display category in the mode's tree; the mode itself stays.
    display::ResetChartDisplayDefaults(configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()));
    view->SetDisplayCategory(1);
    shell::SettingsRecord& b = context_.records.settings;
    b.presMode = 0;  // S-52 symbols
    // North up, before the scale is measured across the chart.
    if (context_.orientation) context_.orientation->Change(0);
    // At least six miles across the shorter side of the chart.
    const chart::view::ClientRect area = view->ScreenArea();
    const int w = area.right - area.left, h = area.bottom - area.top;
    GeoPoint p1{}, p2{};
    double extent = 0;
    const bool wide = w > h;
    if (view->ToGeo(wide ? w / 2 : 0, wide ? 0 : h / 2, &p1) && view->ToGeo(wide ? w / 2 : w, wide ? h : h / 2, &p2))
        InvPosComputation(p1, p2, &extent, nullptr);
    view->SetScale(display::DefaultsScale(view->Scale(), extent), 0);
    b.boatOff = 5;
    b.boatSens = 5;
    b.safeFwd = 9;
    b.boatVector = 5;
    b.aisActive = 4;
    b.aisRange = 2;
    b.shipoutline = 0;
    settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    f.mainWindow.agnd_highlight = -1;
    f.mainWindow.route_highlight = -1;
    f.mainWindow.warning_navhazards = false;
    f.mainWindow.warning_repeat_60s = true;
    f.targets.targets_show_relcrs = false;
    f.targets.targets_show_aton = true;
    f.targets.targets_show_sart = true;
    f.sensors.show_ass_tgt_as_ais = true;
    noticeStates_.highlightsOff = false;
    noticeStates_.routeHighlightsOff = false;
    noticeStates_.relativeVectors = false;
    view->Dangers().SetHighlightMasks(-1, -1);
    view->EndUpdate(false);
    if (context_.windows)
        if (auto* dialog =
                context_.windows->Find<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights))
            dialog->SetMasks({-1, -1});
    configs_.changed = true;
    configs_.applyCountdown = 1;
    if (window_) window_->Overlay().update();
}

std::vector<display::UserSettingKey> ProgramDisplay::UserSettingKeys() {
    using display::UserSettingType;
    shell::SettingsRecord& b = context_.records.settings;
    settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    std::vector<display::UserSettingKey> keys;
    // The settings record is packed, so a field may sit off its alignment: it
    // is reached through its address and copied bytewise, never bound to a
    // reference.
    auto add = [&keys](const char* section, const char* key, UserSettingType type, auto* field) {
        using Field = std::remove_pointer_t<decltype(field)>;
        keys.push_back({section, key, type,
                        [field] {
                            Field value;
                            std::memcpy(&value, field, sizeof value);
                            return static_cast<double>(value);
                        },
                        [field](double v) {
                            const Field value = static_cast<Field>(v);
                            std::memcpy(field, &value, sizeof value);
                        }});
    };
    const auto B = UserSettingType::Bool, I = UserSettingType::Int, D = UserSettingType::Double;
    // A tool button's down state, kept in its setting: saved as the button
    // shows it, and a loaded state sets the button (its twin follows). A target
    // button that changes runs its command (the targets follow); Track and
    // Symbol are only set, since their clicks open their windows.
    auto button = [this, &keys](const char* key, const char* name, uint8_t* field, bool runsCommand) {
        keys.push_back({"DtaExtras", key, UserSettingType::Bool,
                        [this, name, field] {
                            if (window_)
                                if (auto* b = window_->findChild<QAbstractButton*>(name)) *field = b->isChecked();
                            return static_cast<double>(*field);
                        },
                        [this, name, field, runsCommand](double v) {
                            const bool down = v != 0;
                            *field = down;
                            if (!window_) return;
                            auto* b = window_->findChild<QAbstractButton*>(name);
                            if (!b || !b->isCheckable() || b->isChecked() == down) return;
                            if (runsCommand)
                                b->click();
                            else
                                b->setChecked(down);  // the twin follows
                        }});
    };
    // In the order of the file's table.
    add("ShipData", "ais_active", I, &b.aisActive);
    add("ShipData", "language", I, &b.language);
    add("MenuSetup", "hints", B, &b.hints);
    add("MenuSetup", "user_res", I, &b.userRes);
    add("MenuSetup", "boat_off", I, &b.boatOff);
    add("MenuSetup", "boat_sens", I, &b.boatSens);
    add("MenuSetup", "boat_vector", I, &b.boatVector);
    add("MenuSetup", "shipsign", B, &b.shipsign);
    add("MenuSetup", "shipoutline", B, &b.shipoutline);
    add("MenuSetup", "curved_vector", B, &b.curvedVector);
    add("MenuSetup", "ais_range", I, &b.aisRange);
    add("MenuSetup", "ais_track", I, &b.aisTrack);
    add("MenuSetup", "ais_lost", I, &b.aisLost);
    add("MenuSetup", "ais_hideB", B, &b.aisHideB);
    add("MenuSetup", "targets_show_aton", B, &f.targets.targets_show_aton);
    add("MenuSetup", "targets_show_sart", B, &f.targets.targets_show_sart);
    add("MenuSetup", "targets_show_sarair", B, &f.targets.targets_show_sarair);
    add("MenuSetup", "targets_show_name", B, &f.targets.targets_show_name);
    add("MenuSetup", "targets_show_relcrs", B, &f.targets.targets_show_relcrs);
    add("MenuSetup", "targets_cpa_pos_all", B, &f.targets.targets_cpa_pos_all);
    add("MenuSetup", "ais_show_cpa", B, &b.aisShowCpa);
    add("MenuSetup", "rt_activate", B, &b.rtActivate);
    add("MenuSetup", "safe_fwd", I, &b.safeFwd);
    add("MenuSetup", "safe_sector", I, &b.safeSector);
    add("MenuSetup", "auto_safe_haz", I, &b.autoSafeHaz);
    add("MenuSetup", "agnd_highlight", I, &f.mainWindow.agnd_highlight);
    add("MenuSetup", "route_highlight", I, &f.mainWindow.route_highlight);
    add("MenuSetup", "route_highlight_always", B, &routeHighlightAlways_);
    add("MenuSetup", "alarm_wp", B, &b.alarmWp);
    add("MenuSetup", "ag_world", B, &b.agWorld);
    add("MenuSetup", "wheel_zoom", B, &b.wheelZoom);
    add("MenuSetup", "warning_special", B, &f.mainWindow.warning_special);
    add("MenuSetup", "warning_navhazards", B, &f.mainWindow.warning_navhazards);
    add("MenuSetup", "warning_repeat_60s", B, &f.mainWindow.warning_repeat_60s);
    add("Dialogs", "obj_sel_fixed", B, &b.objSelFixed);
    add("Dialogs", "obj_show_date", B, &b.objShowDate);
    add("Dialogs", "symb_show", B, &b.symbShow);
    add("Dialogs", "line_show", B, &b.lineShow);
    add("Dialogs", "obj_sel_color", I, &b.objSelColor);
    add("Dialogs", "ship_pos2_show", B, &b.shipPos2Show);
    add("Dialogs", "wp_eta_curr", B, &b.wpEtaCurr);
    add("Dialogs", "pres_mode", I, &b.presMode);
    add("Setup", "info_lane", B, &b.infoLane);
    add("Setup", "track_select_last_num_days", D, &f.program.trackSelectDays);
    add("Setup", "show_ass_tgt_as_ais", B, &f.sensors.show_ass_tgt_as_ais);
    add("Options", "show_all_routes_edit", B, &f.mainWindow.show_all_routes_edit);
    add("Options", "show_all_routes_select", B, &f.mainWindow.show_all_routes_select);
    add("DtaExtras", "trk_sel_fixed", B, &b.trkSelFixed);
    add("DtaExtras", "trk_show_namedate", B, &b.trkShowNamedate);
    add("DtaExtras", "trk_show_mark", B, &b.trkShowMark);
    add("DtaExtras", "trk_show_visible2", B, &b.trkShowVisible2);
    add("DtaExtras", "trk_show_long2", B, &b.trkShowLong2);
    add("DtaExtras", "trk_show_mark2", B, &b.trkShowMark2);
    add("DtaExtras", "track2route", B, &b.track2route);
    add("DtaExtras", "trk_show_timestep", I, &b.trkShowTimestep);
    add("DtaExtras", "trk_show_timestep2", I, &b.trkShowTimestep2);
    add("DtaExtras", "t2r_ud", I, &b.t2rUd);
    add("DtaExtras", "nt_all", B, &b.ntAll);
    add("DtaExtras", "nt_66", B, &b.nt66);
    add("DtaExtras", "nt_sel_type", I, &b.ntSelType);
    button("track_btn_down", "TrackBtn", &b.trackBtnDown, false);
    button("symb_btn_down", "SymbolBtn", &b.symbBtnDown, false);
    button("ais_btn_down", "AisBtn", &b.aisBtnDown, true);
    button("arpa1_btn_down", "Arpa1Btn", &b.arpa1BtnDown, true);
    button("arpa2_btn_down", "Arpa2Btn", &b.arpa2BtnDown, true);
    add("DtaExtras", "F1_sel", I, &b.f1Sel);
    add("DtaExtras", "F2_sel", I, &b.f2Sel);
    // "dispmode": the chart orientation as the lists show it (the block's
    // field of that name); a loaded one turns the chart.
    keys.push_back({"DtaExtras", "dispmode", I,
                    [this] { return static_cast<double>(context_.orientation ? context_.orientation->Item() : 0); },
                    [this](double v) {
                        const int item = std::isfinite(v) && std::fabs(v) < 100 ? static_cast<int>(v) : 0;
                        if (context_.orientation) context_.orientation->Change(item);
                    }});
    return keys;
}

bool ProgramDisplay::SaveUserSettings(const std::filesystem::path& file, std::string* error) {
    return display::SaveUserSettings(file, configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()),
                                     UserSettingKeys(), error);
}

bool ProgramDisplay::LoadUserSettings(const std::filesystem::path& file, std::string* error) {
    if (!display::LoadUserSettings(file, configs_.Current(), viewGroups_.Tables().Tree(configs_.CurrentMode()),
                                   UserSettingKeys(), error))
        return false;
    UpdateHighlightNotices();
    if (context_.windows)
        if (auto* dialog =
                context_.windows->Find<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights)) {
            const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
            dialog->SetMasks({f.mainWindow.route_highlight, f.mainWindow.agnd_highlight});
        }
    configs_.changed = true;
    configs_.applyCountdown = 1;
    return true;
}

void ProgramDisplay::ApplyColourScheme(int scheme) {
    chart::view::MapView* view = context_.mainView;
    uint8_t table[189];
    // Day bright, dusk and night of the kernel's five palettes.
    const int palette = scheme == 1 ? 3 : scheme == 2 ? 4 : 0;
    if (!view || !view->GetColourTable(palette, table)) return;
    display::TokenColours colours{};
    for (size_t i = 0; i < 63; ++i) colours[i] = table[i * 3] | (table[i * 3 + 1] << 8) | (table[i * 3 + 2] << 16);
    colours[63] = colours[21];  // LAND2 as LANDA
    display::ApplyColourScheme(overlayColours_, colours, scheme, context_.records.settings.presMode == 1);
    overlayScheme_ = scheme;
}

void ProgramDisplay::GatherLights() {
    chart::view::MapView* view = context_.mainView;
    const bool wanted = lightsOptionOn_ || lightSelection_.Slots()[2].inUse;
    lights_.clear();
    namedLights_.clear();
    hoveredLight_ = -1;
    if (!view || !wanted || zoom_.ZoomStep >= 14) return;
    std::vector<chart::view::TMapLightRecord> records(chart::view::kMaxLightRecords);
    std::vector<GeoPoint> positions(chart::view::kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = 0, nameCount = 0;
    view->Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f);
    for (int32_t i = 0; i < count && i < chart::view::kMaxLightRecords; ++i)
        lights_.push_back(display::FromLightRecord(records[static_cast<size_t>(i)]));
    for (int32_t i = 0; i < nameCount && i < chart::view::kMaxLightRecords && static_cast<size_t>(i) < names.size();
         ++i)
        namedLights_.push_back({positions[static_cast<size_t>(i)].lon, positions[static_cast<size_t>(i)].lat,
                                names[static_cast<size_t>(i)]});
}

// Every 200 ms: the flash rhythms step on; a marker that came or went repaints the overlay.
void ProgramDisplay::LightRhythmTick() {
    rhythms_.Advance();
    if (lights_.empty() || zoom_.ZoomStep >= 14) return;
    const display::TMapConfig& c = configs_.Current();
    const bool flashing = c.GetBool(display::cfg::kLightsActive);
    if (!flashing && !c.GetBool(display::cfg::kLightsLeadSectors)) return;
    if (display::RefreshActiveLights(lights_, rhythms_, flashing) && window_) window_->Overlay().update();
}

// The name and the characteristics of a light, in framed boxes beside it.
void ProgramDisplay::DrawLightLabel(QPainter& painter, const display::LightOnScreen& light) {
    const auto box = [&painter](int x, int y, const std::string& text) {
        if (text.empty()) return;
        const QString q = QString::fromLatin1(text.c_str());
        const QRect r = painter.fontMetrics().boundingRect(q).adjusted(-2, -1, 2, 1).translated(x, y);
        painter.fillRect(r, painter.background());
        painter.drawRect(r);
        painter.drawText(r, Qt::AlignCenter, q);
    };
    painter.setPen(QPen(chart::view::ColorRefColour(overlayColours_.PalSNDG2), 1));
    painter.setBackground(window_ ? window_->palette().color(QPalette::Base) : QColor(Qt::white));
    const int ascent = painter.fontMetrics().ascent();
    box(light.x + 8, light.y - 19 + ascent, display::LightNameAt(namedLights_, light.lon, light.lat));
    if (light.limit1 == light.limit2 || light.active) box(light.x + 8, light.y + ascent, light.description);
}

void ProgramDisplay::DrawLimitLine(QPainter& painter, const display::LightOnScreen& light, int32_t bearing, int side,
                                   uint8_t colour) {
    chart::view::MapView* view = context_.mainView;
    GeoPoint end{};
    DirPosComputation(GeoPoint{light.lon, light.lat}, &end, deg2rad(bearing / 10.0), light.range / 10.0);
    int32_t x = 0, y = 0;
    if (view->GeoToScreen(end.lat, end.lon, &x, &y) != 0) return;
    QPen pen(colour == 0 ? chart::view::ColorRefColour(overlayColours_.CHBLK) : QColor(Qt::black), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(light.x, light.y, x, y);
    if (colour == 0) return;
    const uint32_t c = colour == 1   ? overlayColours_.LITRD
                       : colour == 3 ? overlayColours_.LITGN
                       : colour == 4 ? overlayColours_.LITYW
                                     : overlayColours_.CHMGD;
    int32_t dx = 0, dy = 0;
    display::LimitLineOffset(bearing, DrawnRotation(*view), side, &dx, &dy);
    pen.setColor(chart::view::ColorRefColour(c));
    painter.setPen(pen);
    painter.drawLine(light.x + dx, light.y + dy, x + dx, y + dy);
}

void ProgramDisplay::PaintChartMarks(QPainter& painter) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const int scheme = view->State().KernelPalette() >= 4 ? 2 : view->State().KernelPalette() == 3 ? 1 : 0;
    if (scheme != overlayScheme_) ApplyColourScheme(scheme);
    painter.save();
    if (zoom_.frame && zoom_.ZoomFramePending) {
        const display::ZoomFrame& f = *zoom_.frame;
        painter.setPen(
            QPen(chart::view::ColorRefColour(f.zoomIn ? overlayColours_.PalDNGHL : overlayColours_.ARPAT), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(f.left, f.top), QPoint(f.right, f.bottom)));
        if (f.cornerLines) {
            const int w = zoom_.BoxWidth, h = zoom_.BoxHeight;
            painter.drawLine(0, 0, f.left, f.top);
            painter.drawLine(w, 0, f.right, f.top);
            painter.drawLine(0, h, f.left, f.bottom);
            painter.drawLine(w, h, f.right, f.bottom);
        }
    }
    // The sector the chart centre (own ship's place while the chart follows it) is in.
    const chart::view::ClientRect area = view->ScreenArea();
    display::SectorCheck check;
    check.observerX = (area.right - area.left + 1) / 2;
    check.observerY = (area.bottom - area.top + 1) / 2;
    check.notifyPointOnChart = true;
    check.rotation = DrawnRotation(*view);
    const display::TMapConfig& c = configs_.Current();
    check.leadSectorsOn = c.GetBool(display::cfg::kLightsLeadSectors);
    display::CheckLightSectors(lights_, check);
    const double pixelsPerMile = view->PixelsPerMetre() * 1852.0 / std::max(1.0, view->Scale());
    for (display::SelectedLight& slot : lightSelection_.Slots()) {
        if (!slot.inUse) continue;
        view->GeoToScreen(slot.lat, slot.lon, &slot.x, &slot.y);
        for (display::LightOnScreen sector : slot.sectors) {
            sector.x = slot.x;
            sector.y = slot.y;
            if (sector.limit1 == sector.limit2 || (sector.colour != 4 && slot.mode != 1)) continue;
            DrawLimitLine(painter, sector, sector.limit1, 1, sector.colour);
            DrawLimitLine(painter, sector, sector.limit2, -1, sector.colour);
        }
        const int radius =
            display::VisibilityRadius(pixelsPerMile, context_.records.settings.connHeight, slot.height);
        if (radius > 0) {
            painter.setPen(QPen(chart::view::ColorRefColour(overlayColours_.LITYW), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPoint(slot.x, slot.y), radius, radius);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawEllipse(QPoint(slot.x, slot.y), radius + 2, radius + 2);
        }
    }
    const bool full = c.GetBool(display::cfg::kFullLightLines);
    for (const display::LightOnScreen& light : lights_) {
        if (full && light.limit1 != light.limit2) {
            DrawLimitLine(painter, light, light.limit1, 1, 0);
            DrawLimitLine(painter, light, light.limit2, -1, 0);
        }
        if (check.leadSectorsOn && light.active && display::IsNarrowLeadSector(light)) {
            DrawLimitLine(painter, light, light.limit1, 1, light.colour);
            DrawLimitLine(painter, light, light.limit2, -1, light.colour);
        }
    }
    // The active lights' markers, lit in their rhythm.
    painter.setBrush(Qt::NoBrush);
    for (const display::LightOnScreen& light : lights_) {
        if (!light.markerShown) continue;
        const uint32_t colour = light.colour == 1   ? overlayColours_.LITRD
                                : light.colour == 3 ? overlayColours_.LITGN
                                : light.colour == 4 ? overlayColours_.LITYW
                                                    : overlayColours_.CHMGD;
        painter.setPen(QPen(chart::view::ColorRefColour(colour), 6));
        painter.drawEllipse(QRect(QPoint(light.x - 4, light.y - 5), QPoint(light.x + 5, light.y + 4)));
    }
    if (hoveredLight_ >= 0 && static_cast<size_t>(hoveredLight_) < lights_.size())
        DrawLightLabel(painter, lights_[static_cast<size_t>(hoveredLight_)]);
    painter.restore();
}

bool ProgramDisplay::ShowPicture(const std::filesystem::path& file, bool removable, std::string* error) {
    return ShowPictureWindow(file, removable ? std::function<void()>([] {}) : nullptr, file.string(), error);
}

bool ProgramDisplay::ShowLinkedPicture(const std::filesystem::path& file, std::function<void()> removeLink,
                                       std::string* error) {
    return ShowPictureWindow(file, std::move(removeLink), file.string(), error);
}

bool ProgramDisplay::ShowScreenshot(const std::filesystem::path& file, std::string* error) {
    return ShowPictureWindow(file, nullptr, file.filename().string(), error);
}

bool ProgramDisplay::PictureShown() const {
    auto* picture =
        context_.windows ? context_.windows->Find<display::ui::TObjPic>(mainwindow::windowname::kPicture) : nullptr;
    return picture && picture->isVisible();
}

bool ProgramDisplay::ShowPictureWindow(const std::filesystem::path& file, std::function<void()> removeLink,
                                       const std::string& caption, std::string* error) {
    if (!context_.windows) return false;
    auto* picture = context_.windows->Get<display::ui::TObjPic>(mainwindow::windowname::kPicture);
    if (!picture || !picture->LoadPicture(file.string(), removeLink != nullptr, error, caption)) return false;
    // The link of the picture shown now; a screenshot has none.
    picture->removeLink = std::move(removeLink);
    context_.windows->Show(mainwindow::windowname::kPicture);
    return true;
}

namespace {

// "58 54.000N" and "010 40.000E".
std::string FormatDegrees(double degrees, bool latitude) {
    const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    degrees = std::fabs(degrees);
    int whole = static_cast<int>(degrees);
    double minutes = (degrees - whole) * 60.0;
    if (minutes >= 59.9995) {
        ++whole;
        minutes = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, latitude ? "%02d %06.3f%c" : "%03d %06.3f%c", whole, minutes, hemisphere);
    return text;
}

}  // namespace

bool ProgramDisplay::PickAt(int x, int y) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !context_.windows) return false;
    GeoPoint point{};
    if (!view->ToGeo(x, y, &point)) return false;
    return PickAtPosition(point);
}

bool ProgramDisplay::PickAtPosition(const GeoPoint& point) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !context_.windows) return false;
    pickPoint_ = point;
    chartkernel::Variant picked;
    std::vector<chart::dangers::goGUID> references;
    if (view->Search().PickObjects(point, 10, &picked)) chart::view::ObjectReferencesFromBytes(&picked, &references);
    std::vector<display::InspectedObject> objects;
    for (const chart::dangers::goGUID& r : references) {
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        if (!r.database || r.database->GetObject(r.guid, object.Put()) < 0 || !object) continue;
        chartkernel::ComPtr<chartkernel::IGeoDictionary> dictionary;
        r.database->GetDictionary(dictionary.Put());
        display::InspectedObject o;
        if (display::ObjectInspectorModel::Describe(object.Get(), dictionary.Get(), &o)) objects.push_back(std::move(o));
    }
    inspector_.SetObjects(std::move(objects));
    auto* inspector = context_.windows->Get<display::ui::TCM93Inspector>(mainwindow::windowname::kObjectInspector);
    if (!inspector) return false;
    inspector->setWindowTitle(QString::fromStdString("Cursor pick report at  " + FormatDegrees(nrm2deg(point.lat), true) +
                                                     "   " + FormatDegrees(nrm2deg(point.lon), false)));
    context_.windows->Show(mainwindow::windowname::kObjectInspector);
    inspector->ShowObjects();
    if (window_) window_->Overlay().update();
    return true;
}

bool ProgramDisplay::InspectObject(const std::array<uint8_t, 16>& objectId, const std::string& database) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !context_.windows) return false;
    chartkernel::GUID guid{};
    static_assert(sizeof guid == 16);
    std::memcpy(&guid, objectId.data(), sizeof guid);
    chart::dangers::goGUID reference;
    if (!view->Search().ObjectReference(guid, database, &reference)) return false;
    chartkernel::ComPtr<chartkernel::IGeoObject> object;
    if (reference.database->GetObject(reference.guid, object.Put()) < 0 || !object) return false;
    chartkernel::ComPtr<chartkernel::IGeoDictionary> dictionary;
    reference.database->GetDictionary(dictionary.Put());
    display::InspectedObject described;
    if (!display::ObjectInspectorModel::Describe(object.Get(), dictionary.Get(), &described)) return false;
    std::vector<display::InspectedObject> objects;
    objects.push_back(std::move(described));
    inspector_.SetObjects(std::move(objects));
    auto* inspector = context_.windows->Get<display::ui::TCM93Inspector>(mainwindow::windowname::kObjectInspector);
    if (!inspector) return false;
    inspector->setWindowTitle("Chart Object Inspector");
    context_.windows->Show(mainwindow::windowname::kObjectInspector);
    inspector->ShowObjects();
    return true;
}

}  // namespace pelvo3
