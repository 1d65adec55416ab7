#include "programs/pelvo3/program_chart_sets.h"

#include <QAbstractButton>
#include <QListWidget>
#include <syslog.h>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/commands/setup_page.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"
#include "shell/text/text_formats.h"

namespace {

std::vector<chartsets::InstalledBase> InstalledBases(chart::manager::MapManager& charts) {
    std::vector<chartsets::InstalledBase> installed;
    const int32_t count = charts.GetInstalledBaseCount();
    for (int32_t i = 0; i < count; ++i) {
        chartsets::InstalledBase base;
        charts.GetInstalledBaseName(i, &base.name, &base.label);
        installed.push_back(std::move(base));
    }
    return installed;
}

// The Setup page shows the alarm volume beside the list: five rows.
constexpr bool kVolumeControlBeside = true;

}  // namespace

chartsets::ChartSetList ListedChartSets(const ProgramContext& context) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return {};
    chartsets::ChartSetList list =
        chartsets::RebuildChartSetList({}, InstalledBases(*charts), false, "", kVolumeControlBeside);
    for (chartsets::Item& item : list.items) item.checked = charts->HasBase(item.name);
    return list;
}

namespace {

QListWidget* ChartSetListWidget(const ProgramContext& context) {
    QWidget* pages = context.windows ? context.windows->Find("ToolDlg") : nullptr;
    return pages ? pages->findChild<QListWidget*>("cklDataSet") : nullptr;
}

}  // namespace

bool ApplyChartSetMarks(ProgramContext& context, const std::vector<std::string>& labels, const std::vector<bool>& on) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return false;
    QListWidget* list = ChartSetListWidget(context);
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
    if (MapView* view = context.mainView; view && changed) {
        view->BeginUpdate();
        view->EndUpdate();
    }
    return changed;
}

SetupPage* ProgramChartSets::Page() const {
    QWidget* pages = context_.windows ? context_.windows->Find("ToolDlg") : nullptr;
    return pages ? pages->findChild<SetupPage*>() : nullptr;
}

void ProgramChartSets::RebuildChartSetList(bool defaultMark) {
    chart::manager::MapManager* charts = context_.chartManager;
    SetupPage* page = Page();
    if (!charts || !page) return;
    SetupPageValues values = page->Values();
    std::vector<chartsets::Item> current;
    for (std::size_t i = 0; i < values.chartSets.size(); ++i)
        current.push_back({values.chartSets[i], shell::text::StripBracketSuffix(values.chartSets[i]),
                           i < values.chartSetOn.size() && values.chartSetOn[i]});
    const chartsets::ChartSetList list =
        chartsets::RebuildChartSetList(current, InstalledBases(*charts), defaultMark, "", kVolumeControlBeside);
    values.chartSets.clear();
    values.chartSetOn.clear();
    for (const chartsets::Item& item : list.items) {
        values.chartSets.push_back(item.label);
        values.chartSetOn.push_back(item.checked);
    }
    QListWidget* widget = ChartSetListWidget(context_);
    if (widget) widget->setUpdatesEnabled(false);
    page->Show(values);
    if (widget) {
        widget->setFixedHeight(list.height);
        widget->setVisible(list.visible);
        widget->setUpdatesEnabled(true);
    }
    // A set installed since is opened with its mark.
    ApplyChartSetMarks(context_, values.chartSets, values.chartSetOn);
    LayoutChartSetPanel();
}

void ProgramChartSets::EnableList() {
    if (QListWidget* list = ChartSetListWidget(context_); list && !list->isEnabled()) {
        list->setEnabled(true);
        list->update();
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
    const chartsets::ChartSetButtons plan =
        chartsets::PlanChartSetButtons(products, chart::manager::MapManager::KernelVersion());
    if (auto* layers = window_->findChild<QAbstractButton*>("btnSupData")) layers->setVisible(plan.layersVisible);
    if (auto* more = window_->findChild<QAbstractButton*>("btnChartMore"); more && plan.moreDisable) {
        more->setEnabled(false);
        more->setToolTip(QString::fromLatin1(plan.moreHint));
    }
}
