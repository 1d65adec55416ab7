#include "programs/pelvo3/program_alerts_windows.h"

#include <chrono>
#include <cstring>

#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_alerts_chart.h"
#include "programs/pelvo3/program_context.h"

namespace {

// The computer's clock as a day count (days since 1899-12-30).
double DayNow() {
    using namespace std::chrono;
    return 25569.0 + duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

}  // namespace

ProgramAlertWindows::ProgramAlertWindows(ProgramContext& context, QWidget* mainWindow)
    : context_(context),
      alertList_(std::make_unique<alerts::ui::AlertListWindow>(*context.alerts->manager())),
      routeCheck_(std::make_unique<alerts::ui::RouteCheckWindow>()) {
    // Closing the main window ends the program even while these are open.
    for (QWidget* w : {static_cast<QWidget*>(alertList_.get()), static_cast<QWidget*>(routeCheck_.get())}) {
        w->setAttribute(Qt::WA_QuitOnClose, false);
        if (mainWindow) w->move(mainWindow->geometry().topLeft() + QPoint(40, 80));
    }

    QObject::connect(alertList_.get(), &alerts::ui::AlertListWindow::ownShipResultsRequested,
                     [this] { ShowOwnShipResults(); });
    QObject::connect(alertList_.get(), &alerts::ui::AlertListWindow::areaObjectRequested,
                     [this](const QByteArray& id, const QString& database) { OnAreaObject(id, database); });
    QObject::connect(routeCheck_.get(), &alerts::ui::RouteCheckWindow::resultSelected,
                     [this](int row, bool centre) { OnResultSelected(row, centre); });

    blink_.setInterval(kBlinkMs);
    QObject::connect(&blink_, &QTimer::timeout, [this] {
        if (alertList_->isVisible()) alertList_->NextColourPhase();
    });
    blink_.start();
}

ProgramAlertWindows::~ProgramAlertWindows() { blink_.stop(); }

void ProgramAlertWindows::OnAlertsChanged() {
    if (alertList_->isVisible()) alertList_->FillGrid();
}

void ProgramAlertWindows::TakeOwnShipResults(std::vector<alerts::RouteCheckRecord>& first,
                                             std::vector<alerts::RouteCheckRecord>& second) {
    routeCheck_->results().SetResults(first, second);
    if (routeCheck_->isVisible() && routeCheck_->results().mode == 0) FillOwnShipList();
}

void ProgramAlertWindows::ShowAlertList() {
    alertList_->FillGrid();
    alertList_->show();
    alertList_->raise();
}

void ProgramAlertWindows::ShowOwnShipResults() {
    routeCheck_->results().mode = 0;
    FillOwnShipList();
    routeCheck_->show();
    routeCheck_->raise();
}

void ProgramAlertWindows::FillOwnShipList() {
    alerts::RouteCheckResults::FillContext ctx;
    ctx.now = DayNow();
    routeCheck_->FillResults(ctx, nullptr);
}

void ProgramAlertWindows::OnResultSelected(int row, bool centre) {
    const alerts::RouteCheckResults& results = routeCheck_->results();
    const auto& rows = results.rows;
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const alerts::RouteCheckRecord& r = rows[static_cast<std::size_t>(row - 1)];
    ChartAlertCheck* chart = context_.chartAlerts;
    // Failure and "route clear" rows name no chart object: the highlight goes.
    if (alerts::IsCheckFailureClass(r.objectClass) || r.objectClass == alerts::kRouteClearClass) {
        if (chart) chart->ClearHighlight();
        return;
    }
    // An ordinary result also goes to the object inspector.
    if (!r.isDanger && selectObject) selectObject(r.objectId, r.databaseName);
    if (!chart) return;
    bool centred = false;
    if (centre) {
        const int32_t mode = results.mode;
        centred = chart->CentreOnObject(r.objectId, r.isDanger, mode, mode == 0 ? 0 : r.leg, mode == 0 ? 0 : r.part);
    }
    chart->HighlightObject(r.objectId, centre && !centred, r.isDanger ? nullptr : &r.soundings);
}

void ProgramAlertWindows::OnAreaObject(const QByteArray& objectId, const QString& database) {
    std::array<uint8_t, 16> id{};
    if (objectId.size() != static_cast<qsizetype>(id.size())) return;
    std::memcpy(id.data(), objectId.constData(), id.size());
    if (selectObject) {
        selectObject(id, database.toStdString());
        return;
    }
    // Until the object inspector is there, the chart at least shows the area.
    ChartAlertCheck* chart = context_.chartAlerts;
    if (chart && !chart->CentreOnObject(id, false)) chart->CentreOnObject(id, true);
}
