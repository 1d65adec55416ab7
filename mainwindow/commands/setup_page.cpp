#include "mainwindow/commands/setup_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "mainwindow/commands/panel_buttons.h"

namespace mainwindow {

namespace {

template <class W>
W* SetupNamed(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

SetupPage::SetupPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSetup");
    auto* form = new QFormLayout;
    auto* draughtRow = new QHBoxLayout;
    draughtText_ = SetupNamed(new QLineEdit(this), "edDraught");
    draughtText_->setMaximumWidth(90);
    draught_ = SetupNamed(new QSpinBox(this), "udDraught");
    draught_->setRange(1, 500);
    draughtRow->addWidget(draughtText_);
    draughtRow->addWidget(draught_);
    form->addRow("Ship draught", draughtRow);
    auto* zoneRow = new QHBoxLayout;
    zoneText_ = SetupNamed(new QLineEdit(" 00:00", this), "edTimeZone");
    zoneText_->setReadOnly(true);
    zoneText_->setMaximumWidth(90);
    zone_ = SetupNamed(new QSpinBox(this), "udTimeZone");
    zone_->setRange(-71, 71);
    zoneRow->addWidget(zoneText_);
    zoneRow->addWidget(zone_);
    form->addRow("Time zone", zoneRow);
    volume_ = SetupNamed(new QSlider(Qt::Horizontal, this), "tbAlarmVolume");
    volume_->setRange(0, 4);
    volume_->setPageStep(1);
    volume_->setTickPosition(QSlider::TicksBelow);
    form->addRow("Alarm volume", volume_);
    menu_ = SetupNamed(new QComboBox(this), "cmbSetup");
    for (const char* item : {"Setup ...", "Chart catalogue", "Load Charts", "Manual updates", "Chart updates",
                             "ENC update status", "INT 1 dictionary", "Radar selection"})
        menu_->addItem(QString::fromLatin1(item));
    form->addRow(menu_);
    aux_ = SetupNamed(new QComboBox(this), "cmbAux");
    for (const char* item : {"Aux ...", "Reload monitor settings", "Status bit 0", "Status bit 1", "Export DB Status"})
        aux_->addItem(QString::fromLatin1(item));
    aux_->setMaxVisibleItems(8);  // every entry without scrolling
    form->addRow(aux_);
    nmea_ = SetupNamed(new QPushButton("Nmea input status", this), "btnNmeaData");
    nmea_->setCheckable(true);
    form->addRow(nmea_);
    offset_ = SetupNamed(new QPushButton("Nav. position offset", this), "btnPosOffset");
    offset_->setCheckable(true);
    form->addRow(offset_);
    wheel_ = SetupNamed(new QCheckBox("Scroll wheel zoom", this), "ckScrollWheel");
    hints_ = SetupNamed(new QCheckBox("Show help hints", this), "ckHints");
    form->addRow(wheel_);
    form->addRow(hints_);
    specialAreas_ = SetupNamed(new QCheckBox("Special cond. warning", this), "ckSpesAreWarn");
    navHazards_ = SetupNamed(new QCheckBox("Nav. hazard warning", this), "ckNavHazWarn");
    repeat60s_ = SetupNamed(new QCheckBox("60s warning interval", this), "ckShortWarnInterval");
    for (QCheckBox* box : {specialAreas_, navHazards_, repeat60s_}) form->addRow(box);
    chartSets_ = SetupNamed(new QListWidget(this), "cklDataSet");
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(chartSets_, 1);

    QObject::connect(draught_, &QSpinBox::valueChanged, draught_, [this](int v) { DraughtEntered(v); });
    QObject::connect(zone_, &QSpinBox::valueChanged, zone_, [this](int v) {
        if (!showing_ && timeZoneChanged) timeZoneChanged(v);
    });
    // A typed draught in metres, with either decimal separator.
    QObject::connect(draughtText_, &QLineEdit::editingFinished, draughtText_, [this] {
        if (const auto decimetres = panelbuttons::ParseDraughtEdit(draughtText_->text().toStdString()))
            draught_->setValue(*decimetres);
        else
            Show(values_);
    });
    QObject::connect(chartSets_, &QListWidget::itemChanged, chartSets_,
                     [this](QListWidgetItem* item) { ChartSetClicked(chartSets_->row(item)); });
    QObject::connect(volume_, &QSlider::valueChanged, volume_, [this](int) { Edited(SetupChoice::kAlarmVolume); });
    for (QCheckBox* box : {wheel_, hints_})
        QObject::connect(box, &QCheckBox::toggled, box, [this](bool) { Edited(SetupChoice::kSwitches); });
    for (QCheckBox* box : {specialAreas_, navHazards_, repeat60s_})
        QObject::connect(box, &QCheckBox::toggled, box, [this](bool) { Edited(SetupChoice::kAlertWarnings); });
    QObject::connect(menu_, &QComboBox::activated, menu_, [this](int entry) {
        menu_->setCurrentIndex(0);  // back to the title after every choice
        if (entry > 0 && setupMenu) setupMenu(static_cast<SetupMenuEntry>(entry));
    });
    QObject::connect(aux_, &QComboBox::activated, aux_, [this](int entry) {
        aux_->setCurrentIndex(0);
        if (entry > 0 && auxMenu) auxMenu(static_cast<AuxMenuEntry>(entry));
    });
    QObject::connect(nmea_, &QPushButton::toggled, nmea_, [this](bool down) {
        if (sensorStatus) sensorStatus(down);
    });
    QObject::connect(offset_, &QPushButton::clicked, offset_, [this](bool down) {
        if (positionOffset) positionOffset(down);
    });
    Show(values_);
}

void SetupPage::SetPositionOffsetDown(bool down) {
    const QSignalBlocker quiet(offset_);
    offset_->setChecked(down);
}

void SetupPage::OfferFunctionKeys(bool offered) {
    const int entry = static_cast<int>(AuxMenuEntry::kFunctionKeys);
    if (offered && aux_->count() == entry)
        aux_->addItem("Function keys");
    else if (!offered && aux_->count() > entry)
        aux_->removeItem(entry);
}

void SetupPage::Show(const SetupPageValues& values) {
    showing_ = true;
    values_ = values;
    // A draught never set reads so on both controls, not 0.0 m beside a 1.
    const bool draughtSet = values.draughtDm > 0;
    draught_->setMinimum(draughtSet ? 1 : 0);
    draught_->setSpecialValueText(draughtSet ? QString() : QStringLiteral("not set"));
    draught_->setValue(values.draughtDm);
    draughtText_->setPlaceholderText(QStringLiteral("not set"));
    draughtText_->setText(draughtSet ? QString::fromStdString(shipsettings::DraughtText(values.draughtDm)) : QString());
    chartSets_->clear();
    for (std::size_t i = 0; i < values.chartSets.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(values.chartSets[i]), chartSets_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i < values.chartSetOn.size() && values.chartSetOn[i] ? Qt::Checked : Qt::Unchecked);
    }
    volume_->setValue(values.alarmPosition);
    wheel_->setChecked(values.wheelZoom);
    hints_->setChecked(values.hints);
    specialAreas_->setChecked(values.warnSpecialAreas);
    navHazards_->setChecked(values.warnNavHazards);
    repeat60s_->setChecked(values.warnRepeat60s);
    showing_ = false;
}

void SetupPage::ShowTimeZone(int steps, const std::string& text) {
    showing_ = true;
    zone_->setValue(steps);
    zoneText_->setText(QString::fromStdString(text));
    showing_ = false;
}

void SetupPage::DraughtEntered(int position) {
    if (showing_) return;
    const shipsettings::DraughtResult r =
        shipsettings::ChangeDraught(position, limits, values_.safetyContour, contourFollowsChart);
    SetupPageValues v = values_;
    v.draughtDm = r.draughtDm;
    if (r.raisedContour) v.safetyContour = *r.raisedContour;
    Show(v);
    if (changed) changed(values_, SetupChoice::kDraught);
}

void SetupPage::ChartSetClicked(int row) {
    if (showing_ || row < 0) return;
    SetupPageValues v = values_;
    v.chartSetOn.resize(v.chartSets.size(), false);
    for (int i = 0; i < chartSets_->count() && i < static_cast<int>(v.chartSetOn.size()); ++i)
        v.chartSetOn[static_cast<std::size_t>(i)] = chartSets_->item(i)->checkState() == Qt::Checked;
    if (const auto other = shipsettings::ExcludedChartSet(v.chartSets, v.chartSetOn, row))
        v.chartSetOn[static_cast<std::size_t>(*other)] = false;
    Show(v);
    if (changed) changed(values_, SetupChoice::kChartSets);
}

void SetupPage::Edited(SetupChoice choice) {
    if (showing_) return;
    SetupPageValues v = values_;
    v.alarmPosition = volume_->value();
    v.wheelZoom = wheel_->isChecked();
    v.hints = hints_->isChecked();
    v.warnSpecialAreas = specialAreas_->isChecked();
    v.warnNavHazards = navHazards_->isChecked();
    v.warnRepeat60s = repeat60s_->isChecked();
    Show(v);
    if (changed) changed(values_, choice);
}

}  // namespace mainwindow
