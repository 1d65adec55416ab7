#include "mainwindow/commands/chart_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "mainwindow/commands/chart_settings_panel.h"

namespace {

// The panel's boxes: name, caption; the configuration value comes from the control's name.
constexpr const char* kChartBoxes[][2] = {
    {"ckCSShallowDng", "shallow water danger"}, {"ckCSAllDng", "all dangers"},
    {"ckCSSoundings", "spot soundings"},        {"ckCSAllContours", "all depth contours"},
    {"ckCSCablesPipes", "cables and pipes"},    {"ckCSTextImportant", "important text"},
    {"ckCSTextOther", "all other text"},        {"ckCSPosReportNames", "names for pos.reports"},
    {"ckCSBerthNum", "berth numbers"},          {"ckCSGrid", "lat/long grid"},
    {"ckCSLightChar", "light description"},     {"ckCSLightCursor", "lights cursor info"},
    {"ckCSLightActive", "active lights"},       {"ckCSLightSectors", "active lead sectors"},
    {"ckCSScaleMin", "scale min"},              {"ckCSSimpleSymb", "simplified symbols"},
    {"ckCSPlainBound", "plain boundaries"},     {"ckCSAccuracy", "accuracy"},
    {"ckCSHighlightInfo", "highlight info"},    {"ckCSHighlightDoc", "highlight document"},
    {"ckCSLightFullLines", "full light lines"}, {"ckCSUnknown", "unknown"},
    {"ckCSShallowPattern", "shallow pattern"},  {"ckCSHighlightDate", "highlight date dep."},
    {"ckCSFourShades", "four"}};

const QDate kChartDayZero(1899, 12, 30);

QDate ChartDateOf(double day) { return kChartDayZero.addDays(static_cast<qint64>(std::floor(day))); }

}  // namespace

double ChartSettingsPage::DayOf(const QDate& date) { return static_cast<double>(kChartDayZero.daysTo(date)); }

ChartSettingsPage::ChartSettingsPage(ChartConfigAccess access, QWidget* parent)
    : QWidget(parent), access_(std::move(access)) {
    setObjectName("pnCSMain");
    auto* grid = new QGridLayout;
    int n = 0;
    for (const auto& box : kChartBoxes) {
        const int value = chartsettings::ValueOfControl(box[0]).value_or(-1);
        if (value < 0) continue;
        auto* check = new QCheckBox(QString::fromLatin1(box[1]), this);
        check->setObjectName(box[0]);
        QObject::connect(check, &QCheckBox::clicked, check, [this, value](bool on) { BoxClicked(value, on); });
        boxes_[value] = check;
        grid->addWidget(check, n % 13, n / 13);
        ++n;
    }
    auto* form = new QFormLayout;
    auto contour = [this, form](const char* spinName, const char* textName, const char* label, int value,
                                QSpinBox*& spin, QLineEdit*& text) {
        auto* row = new QHBoxLayout;
        text = new QLineEdit(this);
        text->setObjectName(textName);
        text->setMaximumWidth(70);
        spin = new QSpinBox(this);
        spin->setObjectName(spinName);
        spin->setRange(0, 1000);
        spin->setToolTip("Safety contour setting (grounding alarm limit)");
        row->addWidget(text);
        row->addWidget(spin);
        form->addRow(label, row);
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, value](int m) { ContourChanged(value, m); });
        QObject::connect(text, &QLineEdit::textEdited, text, [spin](const QString& typed) {
            if (const auto m = chartsettings::ParseContour(typed.toStdString())) spin->setValue(*m);
        });
    };
    contour("udCSShallowCont", "edCSShallowCont", "Shallow contour", chartsettings::kShallowContour, shallow_,
            shallowText_);
    contour("udCSDeepCont", "edCSDeepCont", "Deep contour", chartsettings::kDeepContour, deep_, deepText_);
    auto dateRow = [this, form](const char* comboName, const char* label, int modeValue,
                                std::initializer_list<const char*> items, const char* startName, int startValue,
                                const char* stopName, int stopValue) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(comboName);
        for (const char* item : items) combo->addItem(QString::fromLatin1(item));
        QObject::connect(combo, &QComboBox::activated, combo,
                         [this, modeValue](int index) { ComboChosen(modeValue, index); });
        form->addRow(label, combo);
        auto* row = new QHBoxLayout;
        for (const auto& [name, value] : {std::pair{startName, startValue}, std::pair{stopName, stopValue}}) {
            auto* edit = new QDateEdit(this);
            edit->setObjectName(name);
            edit->setCalendarPopup(true);
            const int v = value;
            QObject::connect(edit, &QDateEdit::dateChanged, edit, [this, v](const QDate& d) { DatePicked(v, d); });
            dates_[value] = edit;
            row->addWidget(edit);
        }
        form->addRow(row);
        return combo;
    };
    dateDependent_ = dateRow("cbCSDateDep", "Date dependent", chartsettings::kDateDependentMode,
                             {"today", "1 day ahead", "2 days ahead", "3 days ahead", "1 week ahead", "2 weeks ahead",
                              "1 month ahead", "3 months ahead", "1 year ahead", "route date range",
                              "custom date range"},
                             "dtpCSDateDepStart", chartsettings::kDateDependentStart, "dtpCSDateDepStop",
                             chartsettings::kDateDependentStop);
    update_ = dateRow("cbCSUpdate", "Updates", chartsettings::kUpdateMode,
                      {"off", "1 day back", "1 week back", "2 weeks back", "3 weeks back", "1 month back",
                       "2 months back", "3 months back", "6 months back", "1 year back", "custom date range"},
                      "dtpCSUpdateStart", chartsettings::kUpdateStart, "dtpCSUpdateStop", chartsettings::kUpdateStop);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(form);
    Refresh();
}

void ChartSettingsPage::Refresh() {
    refreshing_ = true;
    for (auto& [value, box] : boxes_) box->setChecked(access_.getBool && access_.getBool(value));
    if (access_.getDouble) {
        const double shallow = access_.getDouble(chartsettings::kShallowContour);
        const double deep = access_.getDouble(chartsettings::kDeepContour);
        shallow_->setValue(static_cast<int>(shallow));
        deep_->setValue(static_cast<int>(deep));
        shallowText_->setText(QString::asprintf(" %g", shallow));
        deepText_->setText(QString::asprintf(" %g", deep));
        for (auto& [value, edit] : dates_) edit->setDate(ChartDateOf(access_.getDouble(value)));
    }
    // Without four shades there are no shallow and deep contours.
    const bool fourShades = access_.getBool && access_.getBool(chartsettings::kFourShades);
    for (QWidget* w : {static_cast<QWidget*>(shallow_), static_cast<QWidget*>(deep_),
                       static_cast<QWidget*>(shallowText_), static_cast<QWidget*>(deepText_)})
        w->setEnabled(fourShades);
    if (access_.getInt) {
        dateDependent_->setCurrentIndex(access_.getInt(chartsettings::kDateDependentMode));
        update_->setCurrentIndex(access_.getInt(chartsettings::kUpdateMode));
    }
    refreshing_ = false;
}

void ChartSettingsPage::Apply() {
    Refresh();
    if (access_.applied) access_.applied();
}

void ChartSettingsPage::BoxClicked(int value, bool on) {
    if (refreshing_ || !access_.setBool) return;
    access_.setBool(value, on);
    Apply();
}

void ChartSettingsPage::ComboChosen(int value, int index) {
    if (refreshing_ || index < 0 || !access_.setInt) return;
    access_.setInt(value, index);
    if (value == chartsettings::kDateDependentMode && access_.routeRecheck) access_.routeRecheck();
    Apply();
}

void ChartSettingsPage::DatePicked(int value, const QDate& date) {
    if (refreshing_ || !access_.setDouble || !access_.getDouble) return;
    const double day = DayOf(date);
    const bool dateDependent = value == chartsettings::kDateDependentStart || value == chartsettings::kDateDependentStop;
    const int start = dateDependent ? chartsettings::kDateDependentStart : chartsettings::kUpdateStart;
    const int stop = dateDependent ? chartsettings::kDateDependentStop : chartsettings::kUpdateStop;
    chartsettings::DateRange range{access_.getDouble(start), access_.getDouble(stop)};
    if (value == start)
        chartsettings::PickStart(range, day);
    else
        chartsettings::PickStop(range, day);
    access_.setDouble(start, range.start);
    access_.setDouble(stop, range.stop);
    if (dateDependent && access_.routeRecheck) access_.routeRecheck();
    Apply();
}

void ChartSettingsPage::ContourChanged(int value, int metres) {
    if (refreshing_ || !access_.setDouble) return;
    access_.setDouble(value, metres);
    (value == chartsettings::kShallowContour ? shallowText_ : deepText_)->setText(QString::asprintf(" %d", metres));
    if (access_.applied) access_.applied();
}
