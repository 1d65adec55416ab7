#include "programs/pelvo3/display/program_overlay_readouts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include <ctime>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/unit_button.h"
#include "interaction/interaction_state.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"

namespace pelvo3 {

namespace {

QLabel* ReadoutLabel(QWidget* parent, const char* name, bool bold) {
    auto* label = new QLabel(QStringLiteral("---"), parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 2);
        label->setFont(font);
    }
    return label;
}

QLabel* ReadoutCaption(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

void ShowReadout(QLabel* label, const std::string& text) {
    const QString shown = text.empty() ? QStringLiteral("---") : QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (label->text() != shown) label->setText(shown);
}

// A unit button shows the unit the readout beside it is in.
void ShowUnit(QToolButton* button, const std::string& unit) {
    const QString shown = QString::fromLatin1(unit.data(), qsizetype(unit.size()));
    if (!unit.empty() && button->text() != shown) button->setText(shown);
}

}  // namespace

void OverlayReadouts::Attach(mainwindow::MainWindow& window) {
    if (group_) return;
    QWidget* panel = shell::NamedChild<QWidget*>(window, "MainPanel");
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    auto* box = new QGroupBox(QStringLiteral("Cursor"), panel);
    box->setObjectName("CursorPanel");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    lat_ = ReadoutLabel(box, "txCursLat", true);
    lon_ = ReadoutLabel(box, "txCursLon", true);
    bearing_ = ReadoutLabel(box, "txCursBrg", false);
    range_ = ReadoutLabel(box, "txCursDst", false);
    unit_ = mainwindow::MakeUnitButton(box, "btnBrgNm", "NM");
    auto* bearingReference = mainwindow::MakeUnitButton(box, "btnBrgTrue", "T");
    eta_ = ReadoutLabel(box, "txEtaEta", false);
    cpa_ = ReadoutLabel(box, "txCpaCpa", false);
    tcpa_ = ReadoutLabel(box, "txCpaTcpa", false);
    grid->addWidget(lat_, 0, 0, 1, 4);
    grid->addWidget(lon_, 1, 0, 1, 4);
    grid->addWidget(ReadoutCaption(box, "BRG"), 2, 0);
    auto* bearingRow = new QHBoxLayout;
    bearingRow->addWidget(bearing_);
    bearingRow->addWidget(bearingReference);
    bearingRow->addStretch();
    grid->addLayout(bearingRow, 2, 1);
    grid->addWidget(ReadoutCaption(box, "RNG"), 2, 2);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(range_);
    rangeRow->addWidget(unit_);
    rangeRow->addStretch();
    grid->addLayout(rangeRow, 2, 3);
    grid->addWidget(eta_, 3, 0, 1, 2);
    cpaRow_ = new QWidget(box);
    auto* cpaRow = new QHBoxLayout(cpaRow_);
    cpaRow->setContentsMargins(0, 0, 0, 0);
    cpaRow->addWidget(ReadoutCaption(cpaRow_, "CPA"));
    cpaRow->addWidget(cpa_);
    cpaRow->addWidget(ReadoutCaption(cpaRow_, "TCPA"));
    cpaRow->addWidget(tcpa_);
    cpaRow->addStretch();
    grid->addWidget(cpaRow_, 4, 0, 1, 4);
    eblRow_ = new QWidget(box);
    eblRow_->setObjectName("EblPanel");
    auto* ebl = new QHBoxLayout(eblRow_);
    ebl->setContentsMargins(0, 0, 0, 0);
    ebl_ = ReadoutLabel(eblRow_, "txEbl", false);
    vrm_ = ReadoutLabel(eblRow_, "txVrm", false);
    vrmUnit_ = mainwindow::MakeUnitButton(eblRow_, "btnEblNm", "NM");
    ebl->addWidget(ReadoutCaption(eblRow_, "EBL"));
    ebl->addWidget(ebl_);
    ebl->addWidget(mainwindow::MakeUnitButton(eblRow_, "btnEblTrue", "T"));
    ebl->addWidget(ReadoutCaption(eblRow_, "VRM"));
    ebl->addWidget(vrm_);
    ebl->addWidget(vrmUnit_);
    ebl->addStretch();
    grid->addWidget(eblRow_, 5, 0, 1, 4);
    eblRow_->hide();
    // The leg being drawn: shown by the route drawing while it runs.
    routeRow_ = new QWidget(box);
    routeRow_->setObjectName("RoutePanel");
    auto* route = new QHBoxLayout(routeRow_);
    route->setContentsMargins(0, 0, 0, 0);
    routeCourse_ = ReadoutLabel(routeRow_, "txRouteCrs", false);
    routeRange_ = ReadoutLabel(routeRow_, "txRouteDst", false);
    routeUnit_ = mainwindow::MakeUnitButton(routeRow_, "btnRouteNm", "NM");
    route->addWidget(ReadoutCaption(routeRow_, "LEG"));
    route->addWidget(routeCourse_);
    route->addWidget(routeRange_);
    route->addWidget(routeUnit_);
    route->addStretch();
    grid->addWidget(routeRow_, 6, 0, 1, 4);
    routeRow_->hide();
    // Under the clock, above the stretch that closes the panel.
    column->insertWidget(std::max(0, column->count() - 1), box);
    group_ = box;
    units_ = &window.State().readoutUnits;
    glanceForm_ = shell::NamedChild<QWidget*>(*panel, "BrgPanelX");
    typedForm_ = shell::NamedChild<QWidget*>(*panel, "BrgPanelY");
}

void OverlayReadouts::CursorAt(int x, int y) {
    cursor_ = QPoint(x, y);
    Refresh();
    // The route readout: from the bearing tool's first point (the last
    // waypoint placed while a route is drawn) to the cursor.
    auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
    GeoPoint cursor;
    if (!routeRow_ || routeRow_->isHidden() || !interaction || !context_.mainView ||
        !context_.mainView->ToGeo(x, y, &cursor))
        return;
    const GeoPoint& from = interaction->State().anchorGeo;
    const routemonitor::BearingRangeText leg =
        routemonitor::FormatBearingAndRange(shell::ChartPoint{from.lon, from.lat}, shell::ChartPoint{cursor.lon, cursor.lat},
                                            false, 0, units_ && units_->routeMetres);
    ShowReadout(routeCourse_, leg.bearing);
    ShowReadout(routeRange_, leg.range);
    ShowUnit(routeUnit_, leg.unit);
}

void OverlayReadouts::Refresh() {
    if (!group_ || !context_.mainView || cursor_.x() < 0) return;
    GeoPoint cursor;
    if (!context_.mainView->ToGeo(cursor_.x(), cursor_.y(), &cursor)) return;
    const sensors::OwnShipState& own = context_.records.ownShip;
    routemonitor::ReadoutInputs in;
    GeoPoint ship{own.ownPosition.lon, own.ownPosition.lat};
    in.ownKnown = ownShipAt ? ownShipAt(&ship) : own.ownPositionValid;
    in.own = shell::ChartPoint{ship.lon, ship.lat};
    in.cog = own.cog;
    in.sog = own.sog;
    in.heading = own.heading;
    in.cursor = shell::ChartPoint{cursor.lon, cursor.lat};
    in.now = static_cast<int64_t>(std::time(nullptr));
    if (units_) {
        in.relative = units_->bearingRelative;
        in.metres = units_->bearingMetres;
        in.eblRelative = units_->eblRelative;
        in.eblMetres = units_->eblMetres;
    }
    if (auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction)) {
        const interaction::InteractionState& s = interaction->State();
        in.bearingTool = interaction->ButtonDown("BearingBtn");
        in.originFixed = s.bearingOriginSet;
        in.anchor = shell::ChartPoint{s.anchorGeo.lon, s.anchorGeo.lat};
    }
    texts_ = routemonitor::CursorReadoutTexts(in);
    // West longitudes carry no sign column: the label moves right to keep the digits in place.
    if (lonShift_.Update(cursor.lon) != 0) lon_->setContentsMargins(lonShift_.Shifted() ? 7 : 0, 0, 0, 0);
    // With the bearing tool's origin fixed the time panel shows instead of the CPA.
    cpaRow_->setVisible(!(in.bearingTool && in.originFixed));
    ShowReadout(lat_, texts_.latitude);
    ShowReadout(lon_, texts_.longitude);
    ShowReadout(bearing_, texts_.bearing);
    ShowReadout(range_, texts_.range);
    ShowUnit(unit_, texts_.unit);
    ShowReadout(eta_, texts_.eta);
    ShowReadout(cpa_, texts_.cpa);
    ShowReadout(tcpa_, texts_.tcpa);
    // The bearing row shows while the tool is on, unless a click on it put
    // another form of the bearing read-out in its place.
    const bool otherForm = (glanceForm_ && !glanceForm_->isHidden()) || (typedForm_ && !typedForm_->isHidden());
    if (const bool row = texts_.bearingTool && !otherForm; eblRow_->isHidden() == row) eblRow_->setVisible(row);
    if (texts_.bearingTool) {
        ShowReadout(ebl_, texts_.eblBearing);
        ShowReadout(vrm_, texts_.vrmRange);
        ShowUnit(vrmUnit_, texts_.vrmUnit);
    }
}

}  // namespace pelvo3
