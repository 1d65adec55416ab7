#include "programs/pelvo3/display/program_chart_sets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <syslog.h>

#include <algorithm>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/commands/setup_page.h"
#include "mainwindow/language/message_box.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_registry.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/win/ini_file.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/text/text_formats.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

std::vector<mainwindow::chartsets::InstalledBase> InstalledBases(chart::manager::MapManager& charts) {
    std::vector<mainwindow::chartsets::InstalledBase> installed;
    const int32_t count = charts.GetInstalledBaseCount();
    for (int32_t i = 0; i < count; ++i) {
        mainwindow::chartsets::InstalledBase base;
        charts.GetInstalledBaseName(i, &base.name, &base.label);
        installed.push_back(std::move(base));
    }
    return installed;
}

// The Setup page shows the alarm volume beside the list: five rows.
constexpr bool kVolumeControlBeside = true;
constexpr char kSelectionSection[] = "SelectedChartDBs";

// The selection written back with the main settings file, by name.
void RememberSelection(settingsfile::SettingsFileValues& values, const std::string& name, bool on) {
    auto& list = values.mainWindow.chartDbList;
    const auto it = std::find_if(list.begin(), list.end(), [&name](const settingsfile::ChartDbEntry& entry) {
        return shell::text::StripBracketSuffix(entry.text) == name;
    });
    if (it != list.end())
        it->checked = on;
    else
        list.push_back({name, on});
}

QCheckBox* NonEncCheckBox(const ProgramContext& context, QWidget* pages = nullptr) {
    if (!pages) pages = context.windows ? context.windows->Find("ToolDlg") : nullptr;
    return pages ? shell::NamedChild<QCheckBox*>(*pages, "ckWorldCheck") : nullptr;
}

// "Check non-ENC bases" set as the chart sets require; the anti-grounding
// check takes the new value.
void SetNonEncCheck(ProgramContext& context, bool on) {
    uint8_t& stored = context.records.settings.agWorld;
    if (QCheckBox* box = NonEncCheckBox(context)) box->setChecked(on);
    if ((stored != 0) == on) return;
    stored = on ? 1 : 0;
    if (context.chartAlerts) context.chartAlerts->ApplySettings();
}

}  // namespace

bool NonEncCheckLocked(const ProgramContext& context) {
    return mainwindow::chartsets::OnlyNonEncSetChecked(ListedChartSets(context).items);
}

void ShowNonEncCheckLock(const ProgramContext& context, QWidget* pages) {
    if (QCheckBox* box = NonEncCheckBox(context, pages)) box->setEnabled(!NonEncCheckLocked(context));
}

namespace {

mainwindow::chartsets::ChartSetList ListedFrom(chart::manager::MapManager& charts) {
    mainwindow::chartsets::ChartSetList list =
        mainwindow::chartsets::RebuildChartSetList({}, InstalledBases(charts), false, "", kVolumeControlBeside);
    for (mainwindow::chartsets::Item& item : list.items) item.checked = charts.HasBase(item.name);
    return list;
}

}  // namespace

mainwindow::chartsets::ChartSetList ListedChartSets(const ProgramContext& context) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return {};
    return ListedFrom(*charts);
}

namespace {

QListWidget* ChartSetListWidget(const ProgramContext& context) {
    QWidget* pages = context.windows ? context.windows->Find("ToolDlg") : nullptr;
    return pages ? shell::NamedChild<QListWidget*>(*pages, "cklDataSet") : nullptr;
}

}  // namespace

bool ApplyChartSetMarks(ProgramContext& context, const std::vector<std::string>& labels, const std::vector<bool>& on) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return false;
    QListWidget* list = ChartSetListWidget(context);
    const bool lockedBefore = NonEncCheckLocked(context);
    bool changed = false;
    for (std::size_t i = 0; i < labels.size() && i < on.size(); ++i) {
        const std::string name = shell::text::StripBracketSuffix(labels[i]);
        if (on[i] == charts->HasBase(name)) continue;
        if (list && list->isEnabled()) {
            // The list waits until the change is drawn.
            list->setEnabled(false);
            list->repaint();
        }
        if (on[i] && charts->IsBaseUpdating(name) > 0) {
            syslog(LOG_WARNING, "pelvo3: chart set %s is being loaded and cannot be used yet", name.c_str());
            if (list && static_cast<int>(i) < list->count()) {
                const QSignalBlocker quiet(list);
                list->item(static_cast<int>(i))->setCheckState(Qt::Unchecked);
            }
            continue;
        }
        if (on[i]) charts->AddBase(name);
        else charts->RemoveBase(name);
        changed = true;
    }
    for (const std::string& label : labels) {
        const std::string name = shell::text::StripBracketSuffix(label);
        RememberSelection(context.records.settingsFile, name, charts->HasBase(name));
    }
    // The lock on "Check non-ENC bases" comes and goes with the sets open;
    // the box is cleared when the lock goes.
    const bool locked = NonEncCheckLocked(context);
    if (locked) SetNonEncCheck(context, true);
    else if (lockedBefore) SetNonEncCheck(context, false);
    ShowNonEncCheckLock(context);
    if (chart::view::MapView* view = context.mainView; view && changed) {
        view->BeginUpdate();
        view->EndUpdate();
    }
    return changed;
}

mainwindow::SetupPage* ProgramChartSets::Page() const {
    QWidget* pages = context_.windows ? context_.windows->Find("ToolDlg") : nullptr;
    // The page has no meta-object of its own: it is found by name, not by class.
    return pages ? dynamic_cast<mainwindow::SetupPage*>(shell::NamedChild<QWidget*>(*pages, "TabSetup")) : nullptr;
}

ProgramChartSets::ProgramChartSets(ProgramContext& context) : context_(context) {
    context_.services.chartSets = this;
    // The chart sets the start could not open: warning boxes once the start-up step has returned.
    numberedMessage = [this](const std::string& section, int number, int flags) {
        if (PostedMessages* messages = context_.services.messages) messages->Post(section, number, flags);
    };
    messageBox = [this](const std::string& caption, const std::string& text, int flags) {
        if (PostedMessages* messages = context_.services.messages) messages->PostText(caption, text, flags);
    };
    steps_.Join(context_.steps.mainViewDrawn, MainViewDrawnOrder::kChartSets, "chart sets", [this] { EnableList(); });
}

ProgramChartSets::~ProgramChartSets() {
    if (context_.services.chartSets == this) context_.services.chartSets = nullptr;
}

void ProgramChartSets::RebuildChartSetList(bool defaultMark) {
    chart::manager::MapManager* charts = context_.chartManager;
    if (!charts) return;
    mainwindow::SetupPage* page = Page();
    std::vector<mainwindow::chartsets::Item> current = listed_;
    mainwindow::SetupPageValues values;
    if (page) {
        // The page holds the mariner's latest marks.
        values = page->Values();
        current.clear();
        for (std::size_t i = 0; i < values.chartSets.size(); ++i)
            current.push_back({values.chartSets[i], shell::text::StripBracketSuffix(values.chartSets[i]),
                               i < values.chartSetOn.size() && values.chartSetOn[i]});
    }
    const mainwindow::chartsets::ChartSetList list = mainwindow::chartsets::RebuildChartSetList(
        current, InstalledBases(*charts), defaultMark, "", kVolumeControlBeside);
    values.chartSets.clear();
    values.chartSetOn.clear();
    for (const mainwindow::chartsets::Item& item : list.items) {
        values.chartSets.push_back(item.label);
        values.chartSetOn.push_back(item.checked);
    }
    if (page) {
        QListWidget* widget = ChartSetListWidget(context_);
        if (widget) widget->setUpdatesEnabled(false);
        page->Show(values);
        if (widget) {
            widget->setFixedHeight(list.height);
            widget->setVisible(list.visible);
            widget->setUpdatesEnabled(true);
        }
    }
    // A set installed since is opened with its mark.
    ApplyChartSetMarks(context_, values.chartSets, values.chartSetOn);
    listed_ = ListedChartSets(context_).items;
    LayoutChartSetPanel();
}

void ProgramChartSets::EnableList() {
    if (held_) return;
    if (QListWidget* list = ChartSetListWidget(context_); list && !list->isEnabled()) {
        list->setEnabled(true);
        list->update();
    }
}

void ProgramChartSets::HoldList(bool held) {
    held_ = held;
    if (held)
        DisableList();
    else
        EnableList();
}

void ProgramChartSets::DisableList() {
    if (QListWidget* list = ChartSetListWidget(context_)) {
        list->setEnabled(false);
        list->repaint();
    }
}

void ProgramChartSets::LayoutChartSetPanel() {
    chart::manager::MapManager* charts = context_.chartManager;
    QListWidget* list = ChartSetListWidget(context_);
    if (!charts || !window_ || !list || list->count() == 0) return;
    bool products = false;
    for (int i = 0; i < list->count() && !products; ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->checkState() != Qt::Checked) continue;
        std::vector<chart::manager::TMapSupplementaryData> found;
        charts->GetSupplementaryProducts(shell::text::StripBracketSuffix(item->text().toStdString()), &found);
        products = !found.empty();
    }
    const mainwindow::chartsets::ChartSetButtons plan =
        mainwindow::chartsets::PlanChartSetButtons(products, chart::manager::MapManager::KernelVersion());
    if (auto* layers = shell::NamedChild<QAbstractButton*>(*window_, "btnSupData"))
        layers->setVisible(plan.layersVisible);
    if (auto* more = shell::NamedChild<QAbstractButton*>(*window_, "btnChartMore"); more && plan.moreDisable) {
        more->setEnabled(false);
        more->setToolTip(QString::fromLatin1(plan.moreHint));
    }
}

void ProgramChartSets::OpenSelectedChartSets(chart::manager::MapManager& charts,
                                             const std::filesystem::path& programFolder) {
    const std::vector<mainwindow::chartsets::InstalledBase> installed = InstalledBases(charts);
    settingsfile::SettingsFileValues& values = context_.records.settingsFile;
    win::IniFile file(programFolder / settingsfile::kMainSettingsFileName);
    const std::vector<std::string> sections = file.ReadSections();
    std::vector<std::string> migrated;
    const bool byName = std::find(sections.begin(), sections.end(), kSelectionSection) != sections.end();
    if (!byName) {
        // The older positional flags, taken over once and kept by name.
        const uint8_t* flags = context_.records.settings.chartset;
        std::vector<bool> positional;
        for (std::size_t i = 0; i < std::size(context_.records.settings.chartset); ++i)
            positional.push_back(flags[i] != 0);
        migrated = mainwindow::chartsets::SelectionFromPositionalFlags(installed, positional, kDemoDatabaseName);
        if (!migrated.empty() && !values.mainFileHeld) {
            for (const std::string& name : migrated) file.WriteBool(kSelectionSection, name, true);
            if (!file.UpdateFile())
                syslog(LOG_WARNING, "pelvo3: the chart-set selection could not be written to %s",
                       settingsfile::kMainSettingsFileName);
        }
    }

    mainwindow::chartsets::ChartSetStartHost host;
    host.selected = [&](const std::string& name) {
        if (!byName) return std::find(migrated.begin(), migrated.end(), name) != migrated.end();
        return file.ReadBool(kSelectionSection, name, false);
    };
    host.updating = [&charts](const std::string& name) { return charts.IsBaseUpdating(name) > 0; };
    host.open = [&charts](const std::string& name) { return charts.AddBase(name) != 0; };
    host.close = [&charts](const std::string& name) { return charts.RemoveBase(name) != 0; };
    const mainwindow::chartsets::ChartSetStart start =
        mainwindow::chartsets::StartChartSets(installed, host, kVolumeControlBeside);

    for (const auto& [name, on] : start.selection) RememberSelection(values, name, on);
    if (start.lockNonEncCheck) SetNonEncCheck(context_, true);
    // What the list shows from now on: a database installed later is new to it.
    listed_ = ListedFrom(charts).items;

    using Kind = mainwindow::chartsets::ChartSetStartMessage::Kind;
    for (const mainwindow::chartsets::ChartSetStartMessage& message : start.messages) {
        if (message.kind == Kind::kBeingLoaded) {
            if (messageBox)
                messageBox("Cannot load database",
                           "The database " + message.name +
                               " can not be used until loading is completed in S63 Loader.\n"
                               "Return to S63 Loader to complete loading.",
                           language::kIconWarning);
            continue;
        }
        const int number = message.kind == Kind::kNoneInstalled ? 102 : message.kind == Kind::kNoneListed ? 115 : 113;
        if (numberedMessage) numberedMessage(ChartErrorSection, number, language::kIconWarning);
    }
}

}  // namespace pelvo3
