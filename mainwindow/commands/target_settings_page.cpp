#include "mainwindow/commands/target_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace mainwindow {

namespace {

template <class W>
W* TargetNamed(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QComboBox* TargetCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* combo = TargetNamed(new QComboBox(parent), name);
    for (const char* item : items) combo->addItem(QString::fromLatin1(item));
    return combo;
}

// The check boxes in the order of TargetPageValues' switches.
constexpr const char* kTargetChecks[][2] = {{"ckAisClassB", "Hide class B"},
                                      {"ckShowAtoN", "AIS AtoN"},
                                      {"ckShowSART", "AIS-SART"},
                                      {"ckShowAisSarAir", "AIS SAR Aircraft"},
                                      {"ckTargetNames", "Active target names"},
                                      {"ckAisRelCrs", "Relative COG vectors"},
                                      {"ckAssRadarShow", "Show associated as AIS"},
                                      {"ckShipsign", "Show double circle"},
                                      {"ckShipoutline", "Show ship outline"},
                                      {"ckCurvedVector", "ROT Curved "}};

std::array<bool*, 10> TargetSwitches(TargetPageValues& v) {
    return {&v.hideClassB,  &v.showAtoN,        &v.showSart, &v.showSarAir,  &v.targetNames,
            &v.relativeCog, &v.associatedAsAis, &v.shipsign, &v.shipOutline, &v.curvedVector};
}

}  // namespace

TargetSettingsPage::TargetSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabBoat");
    auto* targets = new QGroupBox("Targets", this);
    auto* form = new QFormLayout(targets);
    range_ = TargetCombo(targets, "cmbAisRange",
                   {"1 NM", "3 NM", "6 NM", "12 NM", "20 NM", "30 NM", "40 NM", "50 NM", "no limit"});
    active_ = TargetCombo(targets, "cmbAisActive",
                    {"off", "1 NM", "2 NM", "3 NM", "6 NM", "10 NM", "15 NM", "20 NM", "no limit"});
    track_ = TargetCombo(targets, "cmbAisTrack",
                   {"off", "3 min.", "6 min.", "12 min.", "20 min.", "30 min.", "45 min.", "1 h.  (1m)", "1.5 h.(1m)",
                    "2 h.  (1m)", "4 h.  (2m)", "6 h.  (3m)", "12 h.(6m)", "24 h.(12m)"});
    lost_ = TargetCombo(targets, "cmbAisLost", {"0 (off)", "1 NM", "2 NM", "3 NM", "5 NM", "10 NM"});
    cpa_ = TargetCombo(targets, "cmbCpaPos", {"Manual", "Dangers", "All active"});
    form->addRow("AIS range", range_);
    form->addRow("Active range", active_);
    form->addRow("Past track", track_);
    form->addRow("Lost targets", lost_);
    form->addRow("CPA positions", cpa_);
    classBMore_ = TargetNamed(new QLabel("(DIST above active range)", targets), "txAisClassBMore");

    auto* ship = new QGroupBox("Own ship", this);
    auto* shipForm = new QFormLayout(ship);
    boatOff_ = TargetNamed(new QSlider(Qt::Horizontal, ship), "tbBoatOff");
    boatOff_->setToolTip("To show further ahead");
    boatSens_ = TargetNamed(new QSlider(Qt::Horizontal, ship), "tbBoatSens");
    for (QSlider* slider : {boatOff_, boatSens_}) {
        slider->setRange(0, 10);
        slider->setTickPosition(QSlider::TicksBelow);
    }

    for (std::size_t i = 0; i < checks_.size(); ++i) {
        QWidget* box = i < 7 ? static_cast<QWidget*>(targets) : ship;
        checks_[i] = TargetNamed(new QCheckBox(QString::fromLatin1(kTargetChecks[i][1]), box), kTargetChecks[i][0]);
        if (i < 7) form->addRow(checks_[i]);
        else shipForm->addRow(checks_[i]);
        if (i == 0) form->addRow(classBMore_);
    }
    shipForm->addRow("Ship off centre", boatOff_);
    shipForm->addRow("Follow", boatSens_);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(targets);
    layout->addWidget(ship);

    auto onCombo = [this](QComboBox* combo, TargetChoice choice) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, choice](int) { Edited(choice); });
    };
    onCombo(range_, TargetChoice::kAisRange);
    onCombo(active_, TargetChoice::kActiveRange);
    onCombo(track_, TargetChoice::kPastTrack);
    onCombo(lost_, TargetChoice::kLostRange);
    onCombo(cpa_, TargetChoice::kCpaMarks);
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        const TargetChoice choice = i == 0 ? TargetChoice::kClassB : i == 5 ? TargetChoice::kRelativeCog : TargetChoice::kOther;
        QObject::connect(checks_[i], &QCheckBox::toggled, checks_[i], [this, choice](bool) { Edited(choice); });
    }
    for (QSlider* slider : {boatOff_, boatSens_})
        QObject::connect(slider, &QSlider::valueChanged, slider, [this](int) { Edited(TargetChoice::kOther); });
    Show(values_);
}

void TargetSettingsPage::Show(const TargetPageValues& values) {
    showing_ = true;
    values_ = values;
    range_->setCurrentIndex(values.aisRange);
    active_->setCurrentIndex(values.aisActive);
    track_->setCurrentIndex(values.aisTrack);
    lost_->setCurrentIndex(values.aisLost);
    cpa_->setCurrentIndex(values.cpaPos);
    const std::array<bool*, 10> switches = TargetSwitches(values_);
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked(*switches[i]);
    classBMore_->setVisible(values.hideClassB);
    boatOff_->setValue(values.boatOff);
    boatSens_->setValue(values.boatSens);
    showing_ = false;
}

void TargetSettingsPage::Edited(TargetChoice choice) {
    if (showing_) return;
    TargetPageValues v = values_;
    v.aisRange = range_->currentIndex();
    v.aisActive = active_->currentIndex();
    v.aisTrack = track_->currentIndex();
    v.aisLost = lost_->currentIndex();
    v.cpaPos = cpa_->currentIndex();
    const std::array<bool*, 10> switches = TargetSwitches(v);
    for (std::size_t i = 0; i < checks_.size(); ++i) *switches[i] = checks_[i]->isChecked();
    v.boatOff = boatOff_->value();
    v.boatSens = boatSens_->value();
    Show(v);
    if (changed) changed(values_, choice);
}

}  // namespace mainwindow
