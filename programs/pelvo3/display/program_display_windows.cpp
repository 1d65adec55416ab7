// The chart display and chart information windows: made by name, and what they show.
#include "programs/pelvo3/display/program_display.h"

#include <QPushButton>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <memory>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "platform/win/ole_date.h"
#include "shell/globals.h"
#include "display/highlight_notices.h"
#include "display/ui/danger_highlight_dlg.h"
#include "display/ui/defaults_win.h"
#include "display/ui/legend_window.h"
#include "display/ui/object_query_window.h"
#include "chart/view/object_search.h"
#include "display/ui/chart_settings_panel.h"
#include "display/ui/picture_window.h"
#include "display/ui/piracy_window.h"
#include "display/ui/object_class_dictionary.h"
#include "display/ui/view_groups_dlg.h"
#include "display/ui/supplementary_window.h"
#include "display/ui/zoc_window.h"
#include "platform/chartsdk/chart_versions.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "platform/win/program_folder.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "sensors/own_ship.h"
#include "shell/settingsfile/settings_file_values.h"
#include "mainwindow/chart_overlay.h"
#include "shell/settings_block.h"

namespace pelvo3 {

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
            if (RouteChecks* checks = context_.services.routeChecks) checks->RefillResults();
        };
        return dialog;
    });
    windows->Register(mainwindow::windowname::kViewGroups, [this] {
        auto dialog = std::make_unique<display::ui::TViewGroupsDlg>(viewGroupsModel_);
        dialog->setAttribute(Qt::WA_QuitOnClose, false);
        return dialog;
    });
    auto toggleWindow = [this, windows](const char* button, const char* name) {
        if (auto* b = window_ ? shell::NamedChild<QAbstractButton*>(*window_, button) : nullptr)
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
    if (auto* def = window_ ? shell::NamedChild<QAbstractButton*>(*window_, "DefBtn") : nullptr) {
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
        // "Value descriptions" stays as the mariner left it, over a restart too.
        inspector->ValueDescriptions()->setChecked(context_.records.settingsFile.mainWindow.value_descriptions);
        QObject::connect(inspector->ValueDescriptions(), &QPushButton::toggled, inspector.get(),
                         [this](bool on) { context_.records.settingsFile.mainWindow.value_descriptions = on; });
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
            const QWidget* panel = window_ ? shell::NamedChild<QWidget*>(*window_, "MainPanel") : nullptr;
            if (panel && panel->isVisible()) return panel->mapToGlobal(QPoint(0, 0)).x();
            return window_ ? window_->width() : 900;
        };
        piracy->leftEdge = [this] {
            const QWidget* side = window_ ? shell::NamedChild<QWidget*>(*window_, "ToolBar2") : nullptr;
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
    if (auto* legendButton = window_ ? shell::NamedChild<QAbstractButton*>(*window_, "btnLegend") : nullptr)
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

void ProgramDisplay::RefreshLegendRows(bool detail) {
    chart::view::MapView* view = context_.mainView;
    std::vector<chart::view::TMapLegendData> rows;
    // At own ship while the chart follows it, else at the chart centre.
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint own{ship.ownPosition.lon, ship.ownPosition.lat};
    auto* follow = window_ ? shell::NamedChild<QAbstractButton*>(*window_, "AutoBtn") : nullptr;
    const bool atOwnShip = follow && follow->isChecked() && ship.ownPositionValid && (own.lat != 0 || own.lon != 0);
    if (view && !view->GetLegendData(&rows, atOwnShip ? &own : nullptr, detail, false)) rows.clear();
    legend_.SetRows(std::move(rows));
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
