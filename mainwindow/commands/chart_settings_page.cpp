#include "mainwindow/commands/chart_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "mainwindow/commands/chart_settings_panel.h"

namespace mainwindow {

namespace {

// The panel's boxes by page: name, caption; the configuration value comes
// from the control's name. Page 2 also holds the contours, page 3 the dates.
constexpr const char* kPage1Boxes[][2] = {
    {"ckCSShallowDng", "shallow water danger"}, {"ckCSAllDng", "all dangers"},
    {"ckCSAllContours", "all depth contours"},  {"ckCSSoundings", "spot soundings"},
    {"ckCSCablesPipes", "cables and pipes"},    {"ckCSAccuracy", "accuracy"},
    {"ckCSTextImportant", "important text"},    {"ckCSPosReportNames", "names for pos.reports"},
    {"ckCSBerthNum", "berth numbers"},          {"ckCSLightChar", "light description"},
    {"ckCSTextOther", "all other text"}};
constexpr const char* kPage2Boxes[][2] = {
    {"ckCSFourShades", "four"},                 {"ckCSSimpleSymb", "simplified symbols"},
    {"ckCSPlainBound", "plain boundaries"},     {"ckCSShallowPattern", "shallow pattern"},
    {"ckCSGrid", "lat/long grid"},              {"ckCSScaleMin", "scale min"},
    {"ckCSUnknown", "unknown"},                 {"ckCSLightCursor", "lights cursor info"},
    {"ckCSLightActive", "active lights"},       {"ckCSLightSectors", "active lead sectors"},
    {"ckCSLightFullLines", "full light lines"}};
constexpr const char* kPage3Boxes[][2] = {
    {"ckCSHighlightInfo", "highlight info"}, {"ckCSHighlightDoc", "highlight document"},
    {"ckCSHighlightDate", "highlight date dep."}};

const QDate kChartDayZero(1899, 12, 30);

QDate ChartDateOf(double day) { return kChartDayZero.addDays(static_cast<qint64>(std::floor(day))); }

}  // namespace

double ChartSettingsPage::DayOf(const QDate& date) { return static_cast<double>(kChartDayZero.daysTo(date)); }

ChartSettingsPage::ChartSettingsPage(ChartConfigAccess access, QWidget* parent)
    : QWidget(parent), access_(std::move(access)) {
    ReportHooks("ChartConfigAccess", access_);
    setObjectName("pnCSMain");
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel("Page", this));
    pages_ = new QStackedWidget(this);
    for (int p = 0; p < 3; ++p) {
        auto* button = new QRadioButton(QString::number(p + 1), this);
        button->setObjectName(QStringLiteral("rbCSPage%1").arg(p + 1));
        pageButtons_[static_cast<std::size_t>(p)] = button;
        header->addWidget(button);
        QObject::connect(button, &QRadioButton::toggled, button, [this, p](bool on) {
            if (on) ShowPage(p + 1);
        });
        auto* page = new QWidget(pages_);
        page->setObjectName(QStringLiteral("pnCSPage%1").arg(p + 1));
        page->setLayout(new QFormLayout);
        pages_->addWidget(page);
    }
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(pages_);
    const auto form = [this](int page) { return static_cast<QFormLayout*>(pages_->widget(page - 1)->layout()); };
    const auto addBoxes = [this, &form](int page, const auto& boxes) {
        for (const auto& box : boxes) {
            const int value = chartsettings::ValueOfControl(box[0]).value_or(-1);
            if (value < 0) continue;
            auto* check = new QCheckBox(QString::fromLatin1(box[1]), pages_->widget(page - 1));
            check->setObjectName(box[0]);
            QObject::connect(check, &QCheckBox::clicked, check, [this, value](bool on) { BoxClicked(value, on); });
            boxes_[value] = check;
            form(page)->addRow(check);
        }
    };
    addBoxes(1, kPage1Boxes);
    addBoxes(2, kPage2Boxes);
    addBoxes(3, kPage3Boxes);

    refreshEdits_ = new QTimer(this);
    refreshEdits_->setSingleShot(true);
    refreshEdits_->setInterval(commands::EditHoldOff::kRefreshAfter);
    QObject::connect(refreshEdits_, &QTimer::timeout, this, [this] { Refresh(); });
    QWidget* two = pages_->widget(1);
    auto contour = [this, two, &form](const char* spinName, const char* textName, const char* label, int value,
                                      QSpinBox*& spin, QLineEdit*& text) {
        auto* row = new QHBoxLayout;
        text = new QLineEdit(two);
        text->setObjectName(textName);
        text->setMaximumWidth(70);
        spin = new QSpinBox(two);
        spin->setObjectName(spinName);
        spin->setRange(0, 1000);
        spin->setToolTip("Safety contour setting (grounding alarm limit)");
        row->addWidget(text);
        row->addWidget(spin);
        form(2)->insertRow(1 + (value == chartsettings::kDeepContour ? 1 : 0), label, row);
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, value](int m) { ContourChanged(value, m); });
        // The numeric edit rule: the typed text stays while the mariner types.
        QObject::connect(text, &QLineEdit::textEdited, text, [this, text, spin](const QString& typed) {
            holdOff_.KeyReleased(commands::EditHoldOff::Clock::now());
            typing_ = text;
            refreshEdits_->start();
            if (const auto m = chartsettings::ParseContour(typed.toStdString())) spin->setValue(*m);
        });
    };
    contour("udCSShallowCont", "edCSShallowCont", "Shallow contour", chartsettings::kShallowContour, shallow_,
            shallowText_);
    contour("udCSDeepCont", "edCSDeepCont", "Deep contour", chartsettings::kDeepContour, deep_, deepText_);
    QWidget* three = pages_->widget(2);
    auto dateRow = [this, three, &form](const char* comboName, const char* label, int modeValue,
                                        std::initializer_list<const char*> items, const char* startName, int startValue,
                                        const char* stopName, int stopValue) {
        auto* combo = new QComboBox(three);
        combo->setObjectName(comboName);
        for (const char* item : items) combo->addItem(QString::fromLatin1(item));
        QObject::connect(combo, &QComboBox::activated, combo,
                         [this, modeValue](int index) { ComboChosen(modeValue, index); });
        form(3)->addRow(label, combo);
        auto* row = new QHBoxLayout;
        for (const auto& [name, value] : {std::pair{startName, startValue}, std::pair{stopName, stopValue}}) {
            auto* edit = new QDateEdit(three);
            edit->setObjectName(name);
            edit->setCalendarPopup(true);
            const int v = value;
            QObject::connect(edit, &QDateEdit::dateChanged, edit, [this, v](const QDate& d) { DatePicked(v, d); });
            dates_[value] = edit;
            row->addWidget(edit);
        }
        form(3)->addRow(row);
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
    ShowPage(1);
    Refresh();
}

void ChartSettingsPage::ShowPage(int page) {
    if (page < 1 || page > 3) return;
    pages_->setCurrentIndex(page - 1);
    QRadioButton* button = pageButtons_[static_cast<std::size_t>(page - 1)];
    if (!button->isChecked()) button->setChecked(true);
}

int ChartSettingsPage::Page() const { return pages_->currentIndex() + 1; }

void ChartSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The "Chart" tab opens on its first page.
    if (!event->spontaneous()) ShowPage(1);
}

void ChartSettingsPage::Refresh() {
    refreshing_ = true;
    for (auto& [value, box] : boxes_) box->setChecked(access_.getBool && access_.getBool(value));
    if (access_.getDouble) {
        const double shallow = access_.getDouble(chartsettings::kShallowContour);
        const double deep = access_.getDouble(chartsettings::kDeepContour);
        shallow_->setValue(static_cast<int>(shallow));
        deep_->setValue(static_cast<int>(deep));
        // The edit being typed into keeps what the mariner typed.
        const bool rest = holdOff_.MayRewrite(commands::EditHoldOff::Clock::now());
        if (rest || typing_ != shallowText_) shallowText_->setText(QString::asprintf(" %g", shallow));
        if (rest || typing_ != deepText_) deepText_->setText(QString::asprintf(" %g", deep));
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
    QLineEdit* text = value == chartsettings::kShallowContour ? shallowText_ : deepText_;
    if (holdOff_.MayRewrite(commands::EditHoldOff::Clock::now()) || typing_ != text)
        text->setText(QString::asprintf(" %d", metres));
    if (access_.applied) access_.applied();
}

}  // namespace mainwindow
