#include "mainwindow/commands/settings_pages.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

const char* const kKindNames[] = {"Routes", "Tracks", "Symbols", "Line/areas"};
const char* const kLookAheadItems[] = {" 0.1 sec.", " 10 sec.", " 20 sec.", " 30 sec.", " 1 min.",  " 2 min.",  " 3 min.",
                                       " 4 min.",   " 5 min.",  " 6 min.",  " 10 min.", " 15 min.", " 20 min.", " 30 min."};
const char* const kSectorItems[] = {"\u00b1 1 m",   "\u00b1 5 m",   "\u00b1 10 m",  "\u00b1 20 m",
                                    "\u00b1 50 m",  "\u00b1 100 m", "\u00b1 150 m", "\u00b1 0.1 NM",
                                    "\u00b1 0.2 NM", "\u00b1 0.3 NM", "\u00b1 0.5 NM", "\u00b1 1.0 NM"};

// Keys typed on a control that only steps go on to the edit beside it.
class TypingGoesTo : public QObject {
public:
    TypingGoesTo(QLineEdit& edit, QObject* parent) : QObject(parent), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) fresh_ = true;
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty() || !key->text().front().isPrint()) return false;
        edit_.setFocus(Qt::OtherFocusReason);
        // The first key typed replaces the edit's text, the next ones follow it.
        if (fresh_) edit_.selectAll();
        fresh_ = false;
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(&edit_, &typed);
        return true;
    }

private:
    QLineEdit& edit_;
    bool fresh_ = true;
};

}  // namespace

SettingsPages::SettingsPages(QWidget* parent) : QTabWidget(parent) {
    setObjectName("ToolDlg");
    addTab(BuildDataPage(), "Data");
    addTab(BuildSafetyPage(), "Safety");
}

QWidget* SettingsPages::BuildDataPage() {
    auto* page = Named(new QWidget(this), "TabData");
    auto* layout = new QHBoxLayout(page);
    functions_ = Named(new QGroupBox(" Function ", page), "rgDataData");
    functionRows_ = new QVBoxLayout(functions_);
    functionGroup_ = new QButtonGroup(functions_);
    QObject::connect(functionGroup_, &QButtonGroup::idClicked, functions_, [this](int id) { FunctionClicked(id); });
    layout->addWidget(functions_);

    auto* middle = new QVBoxLayout;
    kinds_ = Named(new QListWidget(page), "cklDataCopy");
    for (const char* kind : kKindNames) {
        auto* item = new QListWidgetItem(kind, kinds_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    kinds_->setMaximumHeight(90);
    QObject::connect(kinds_, &QListWidget::itemChanged, kinds_, [this](QListWidgetItem*) { RefreshDataOptions(); });
    middle->addWidget(kinds_);
    copyFrom_ = Named(new QDateEdit(QDate::currentDate().addYears(-1), page), "dtCopyFrom");
    copyFrom_->setDisplayFormat("'from 'dd.MMM.yy");
    QObject::connect(copyFrom_, &QDateEdit::dateChanged, copyFrom_, [this](const QDate& date) {
        if (copyFromChanged) copyFromChanged(date);
    });
    middle->addWidget(copyFrom_);
    layout->addLayout(middle);

    auto* selection = Named(new QGroupBox(" Selection ", page), "gbDataSelection");
    auto* rows = new QVBoxLayout(selection);
    all_ = Named(new QRadioButton("All", selection), "rbDataAll");
    shown_ = Named(new QRadioButton("Display selection", selection), "rbDataShown");
    area_ = Named(new QCheckBox("Limited area", selection), "ckDataArea");
    oldFormat_ = Named(new QCheckBox("Old format", selection), "ckOldFormat");
    oldFormat_->setToolTip("DIDidazo / Kestra < ver.4.7.1.10");
    oldFormat_->setVisible(false);
    all_->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(all_), static_cast<QWidget*>(shown_), static_cast<QWidget*>(area_),
                       static_cast<QWidget*>(oldFormat_)})
        rows->addWidget(w);
    QObject::connect(all_, &QRadioButton::clicked, all_, [this] { RefreshDataOptions(); });
    QObject::connect(shown_, &QRadioButton::clicked, shown_, [this] { RefreshDataOptions(); });
    QObject::connect(area_, &QCheckBox::clicked, area_, [this] { RefreshDataOptions(); });
    auto* executeButton = Named(new QPushButton("Execute", selection), "btnDataExecute");
    QObject::connect(executeButton, &QPushButton::clicked, executeButton, [this] { ExecuteClicked(); });
    rows->addWidget(executeButton);
    layout->addWidget(selection);
    SetStations({});
    return page;
}

void SettingsPages::SetStations(const datatransfer::StationNames& stations) {
    for (QAbstractButton* b : functionGroup_->buttons()) {
        functionGroup_->removeButton(b);
        delete b;
    }
    const std::vector<std::string> entries = datatransfer::FunctionEntries(stations);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(entries[i].c_str()), functions_);
        functionRows_->addWidget(b);
        functionGroup_->addButton(b, static_cast<int>(i));
    }
    // The list starts on "from file".
    functionGroup_->button(1)->setChecked(true);
    FunctionClicked(1);
}

void SettingsPages::ShowCopyFrom(const QDate& date) {
    const QSignalBlocker block(copyFrom_);
    copyFrom_->setDate(date);
}

QDate SettingsPages::CopyFrom() const { return copyFrom_->date(); }

void SettingsPages::FunctionClicked(int index) {
    function_ = datatransfer::FunctionOfEntry(index, static_cast<int>(functionGroup_->buttons().size()));
    // Every function but copy in works on a limited area by default.
    area_->setChecked(function_ != datatransfer::kCopyIn);
    if (function_ == datatransfer::kCopyIn) all_->setChecked(true);
    oldFormat_->setChecked(false);
    RefreshDataOptions();
}

void SettingsPages::RefreshDataOptions() {
    datatransfer::PanelInput in = tools ? tools() : datatransfer::PanelInput{};
    in.function = function_;
    in.allSelected = all_->isChecked();
    in.limitedAreaChecked = area_->isChecked();
    for (int k = 0; k < 4; ++k) in.kindChecked[static_cast<std::size_t>(k)] = kinds_->item(k)->checkState() == Qt::Checked;
    const datatransfer::PanelState s = datatransfer::UpdateDataCopyOptions(in);
    const QSignalBlocker block(kinds_);
    for (int k = 0; k < 4; ++k) {
        QListWidgetItem* item = kinds_->item(k);
        const auto n = static_cast<std::size_t>(k);
        item->setFlags(s.kindEnabled[n] ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        item->setCheckState(s.kindChecked[n] ? Qt::Checked : Qt::Unchecked);
    }
    shown_->setEnabled(s.displaySelectionEnabled);
    (s.allSelected ? all_ : shown_)->setChecked(true);
    area_->setEnabled(s.limitedAreaEnabled);
    area_->setChecked(s.limitedAreaChecked);
    copyFrom_->setVisible(s.datePickerVisible);
    oldFormat_->setVisible(s.oldFormatVisible);
}

void SettingsPages::ExecuteClicked() {
    DataRequest r;
    r.function = function_;
    r.station = datatransfer::StationOfEntry(functionGroup_->checkedId());
    for (int k = 0; k < 4; ++k) r.kinds[static_cast<std::size_t>(k)] = kinds_->item(k)->checkState() == Qt::Checked;
    r.selectionMask = datatransfer::SelectionMask(all_->isChecked(), shown_->isChecked(), area_->isChecked());
    r.copyFromDays = QDate(1970, 1, 1).daysTo(copyFrom_->date());
    r.oldFormat = oldFormat_->isChecked();
    if (execute) execute(r);
}

QWidget* SettingsPages::BuildSafetyPage() {
    auto* page = Named(new QWidget(this), "TabSafety");
    auto* form = new QFormLayout(page);
    auto spinWithText = [&](const char* spinName, const char* textName, int low, int high, const char* hint,
                            QSpinBox*& spin, QLineEdit*& text) {
        auto* row = new QHBoxLayout;
        text = Named(new QLineEdit(page), textName);
        text->setToolTip(hint);
        text->setMaximumWidth(90);
        spin = Named(new QSpinBox(page), spinName);
        spin->setRange(low, high);
        spin->setToolTip(hint);
        row->addWidget(text);
        row->addWidget(spin);
        return row;
    };
    form->addRow("Safety contour", spinWithText("udSafetyContour", "edSafetyContour", 0, 1000,
                                                "Safety contour setting (grounding alarm limit)", contour_, contourText_));
    form->addRow("Safety depth", spinWithText("udSafetyDepth", "edSafetyDepth", 0, 1000, "Safety depth setting", depth_,
                                              depthText_));
    lookAhead_ = Named(new QComboBox(page), "cbFwd");
    for (const char* item : kLookAheadItems) lookAhead_->addItem(item);
    form->addRow("Look ahead", lookAhead_);
    sector_ = Named(new QComboBox(page), "cbSector");
    for (const char* item : kSectorItems) sector_->addItem(QString::fromUtf8(item));
    form->addRow("Sector", sector_);
    vector_ = Named(new QComboBox(page), "cbBoatVector");
    for (int minutes : safetysettings::kBoatVectorMinutes) vector_->addItem(QString(" %1 min.").arg(minutes));
    form->addRow("Vector", vector_);
    form->addRow("Wheel over", spinWithText("udWheelover", "edWheelover", -1, 100, "Distance from wp to change to next",
                                            wheelOver_, wheelOverText_));
    // A distance typed above the maximum is taken as the maximum, and said.
    wheelOverLimit_ = Named(new QLabel(page), "lbWheeloverLimit");
    wheelOverLimit_->hide();
    form->addRow(wheelOverLimit_);
    // The up-down steps; what is typed on it goes to the distance's edit,
    // which reads NM and tells the limit (the up-down's own text would take
    // "150" as its first two digits, 0.15 NM).
    auto* typing = new TypingGoesTo(*wheelOverText_, wheelOver_);
    wheelOver_->installEventFilter(typing);
    if (auto* digits = wheelOver_->findChild<QLineEdit*>()) {
        digits->setReadOnly(true);
        digits->installEventFilter(typing);
    }
    const char* const checks[][2] = {{"ckWorldCheck", "Check non-ENC bases"},
                                     {"ckSafeHazards", "Auto danger display"},
                                     {"ckAlarmWp", "New WP / CTS alarm"},
                                     {"ckRouteActivate", "Auto route activate"}};
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i] = Named(new QCheckBox(checks[i][1], page), checks[i][0]);
        form->addRow(checks_[i]);
        QObject::connect(checks_[i], &QCheckBox::clicked, checks_[i], [this] { SafetyEdited(); });
    }
    standby_ = Named(new QCheckBox("Standby Mode", page), "ckNoAlarm");
    form->addRow(standby_);

    QObject::connect(contour_, &QSpinBox::valueChanged, contour_, [this](int v) { ContourEntered(v); });
    for (QSpinBox* spin : {depth_, wheelOver_})
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int) { SafetyEdited(); });
    for (QComboBox* combo : {lookAhead_, sector_, vector_})
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int) { SafetyEdited(); });
    QObject::connect(standby_, &QCheckBox::clicked, standby_, [this] { SafetyEdited(); });
    // Typed numbers go through the numeric edit rule into their up-downs;
    // what the mariner types is not rewritten under his fingers.
    refreshEdits_ = new QTimer(page);
    refreshEdits_->setSingleShot(true);
    refreshEdits_->setInterval(commands::EditHoldOff::kRefreshAfter);
    QObject::connect(refreshEdits_, &QTimer::timeout, page, [this] { ShowSafety(safety_); });
    auto typed = [this](QLineEdit* edit, QSpinBox* spin, const char* unit) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit, spin, unit](const QString& text) {
            holdOff_.KeyReleased(commands::EditHoldOff::Clock::now());
            typing_ = edit;
            refreshEdits_->start();
            if (const auto v = safetysettings::ParseWholeNumber(text.toStdString(), unit)) spin->setValue(*v);
        });
    };
    typed(contourText_, contour_, "m");
    typed(depthText_, depth_, "m");
    QObject::connect(wheelOver_, &QSpinBox::valueChanged, wheelOverLimit_, [this] { wheelOverLimit_->hide(); });
    QObject::connect(wheelOverText_, &QLineEdit::textEdited, wheelOverText_, [this](const QString& text) {
        holdOff_.KeyReleased(commands::EditHoldOff::Clock::now());
        typing_ = wheelOverText_;
        refreshEdits_->start();
        if (wheelOverLocked_) return;
        const auto v = safetysettings::ParseWheelOver(text.toStdString());
        if (v) wheelOver_->setValue(*v);
        const int maximum = wheelOver_->maximum();
        if (v && safetysettings::WheelOverAboveMaximum(text.toStdString(), maximum)) {
            wheelOverLimit_->setText(QString::fromStdString("Wheel over at most " + safetysettings::WheelOverText(maximum)));
            wheelOverLimit_->show();
        }
    });
    ShowSafety(safety_);
    return page;
}

void SettingsPages::ShowSafety(const SafetyValues& v) {
    showing_ = true;
    safety_ = v;
    contour_->setValue(v.safetyContour);
    depth_->setValue(v.safetyDepth);
    // The edit being typed into keeps what the mariner typed; the other follows.
    const bool rest = holdOff_.MayRewrite(commands::EditHoldOff::Clock::now());
    if (rest || typing_ != contourText_)
        contourText_->setText(
            QString::fromStdString(safetysettings::MetresText(v.standby ? v.harbourContour : v.safetyContour)));
    if (rest || typing_ != depthText_)
        depthText_->setText(QString::fromStdString(safetysettings::MetresText(v.safetyDepth)));
    lookAhead_->setCurrentIndex(v.lookAheadIndex);
    sector_->setCurrentIndex(v.sectorIndex);
    vector_->setCurrentIndex(v.boatVectorIndex);
    wheelOver_->setMaximum(v.wheelOverMaximum);
    safety_.wheelOver = std::min(v.wheelOver, v.wheelOverMaximum);
    wheelOver_->setValue(safety_.wheelOver);
    if (rest || typing_ != wheelOverText_)
        wheelOverText_->setText(QString::fromStdString(safetysettings::WheelOverText(safety_.wheelOver)));
    const bool flags[] = {v.checkNonEnc, v.autoDangers, v.waypointAlarm, v.autoActivate};
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked(flags[i]);
    standby_->setChecked(v.standby);
    showing_ = false;
}

void SettingsPages::LockWheelOver(bool locked) {
    if (locked == wheelOverLocked_) return;
    wheelOverLocked_ = locked;
    wheelOver_->setEnabled(!locked);
    wheelOverText_->setEnabled(!locked);
    // What was typed while it was free and not yet taken is shown as it stands.
    if (locked) ShowSafety(safety_);
}

void SettingsPages::ContourEntered(int value) {
    if (showing_) return;
    if (safety_.standby && value == safety_.harbourContour) return;
    SafetyValues v = safety_;
    v.safetyContour = safetysettings::SafetyContourFor(value, draughtDm, minimumSafetyDepth);
    v.safetyDepth = v.safetyContour;
    // Another contour ends standby.
    v.standby = false;
    ShowSafety(v);
    if (safetyChanged) safetyChanged(safety_);
}

void SettingsPages::SafetyEdited() {
    if (showing_) return;
    SafetyValues v = safety_;
    v.safetyDepth = depth_->value();
    v.lookAheadIndex = lookAhead_->currentIndex();
    v.sectorIndex = sector_->currentIndex();
    v.boatVectorIndex = vector_->currentIndex();
    if (!wheelOverLocked_) v.wheelOver = wheelOver_->value();
    v.checkNonEnc = checks_[0]->isChecked();
    v.autoDangers = checks_[1]->isChecked();
    v.waypointAlarm = checks_[2]->isChecked();
    v.autoActivate = checks_[3]->isChecked();
    v.standby = standby_->isChecked();
    ShowSafety(v);
    if (safetyChanged) safetyChanged(safety_);
}

}  // namespace mainwindow
