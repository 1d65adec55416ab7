#include "display/ui/chart_settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "display/map_config.h"
#include "platform/chartkernel/variant.h"

namespace display::ui {

namespace {

namespace ck = chartkernel;

struct Box {
    const char* name;
    int id;
    const char* caption;
};
constexpr Box kPage1[] = {
    {"ckCSShallowDng", 0, "shallow water danger"}, {"ckCSAllDng", 1, "all dangers"},
    {"ckCSAllContours", 3, "all depth contours"},  {"ckCSSoundings", 2, "spot soundings"},
    {"ckCSCablesPipes", 4, "cables and pipes"},    {"ckCSAccuracy", 18, "accuracy"},
    {"ckCSTextImportant", 5, "important text"},    {"ckCSPosReportNames", 7, "names for pos.reports"},
    {"ckCSBerthNum", 8, "berth numbers"},          {"ckCSLightChar", 11, "light description"},
    {"ckCSTextOther", 6, "all other text"},
};
constexpr Box kPage2[] = {
    {"ckCSSimpleSymb", 16, "simplified symbols"}, {"ckCSPlainBound", 17, "plain boundaries"},
    {"ckCSShallowPattern", 23, "shallow pattern"}, {"ckCSGrid", 10, "lat/long grid"},
    {"ckCSScaleMin", 15, "scale min"},             {"ckCSUnknown", 22, "unknown"},
    {"ckCSLightCursor", 12, "lights cursor info"}, {"ckCSLightActive", 13, "active lights"},
    {"ckCSLightSectors", 14, "active lead sectors"}, {"ckCSLightFullLines", 21, "full light lines"},
};
constexpr Box kPage3[] = {
    {"ckCSHighlightInfo", 19, "highlight info"},
    {"ckCSHighlightDoc", 20, "highlight document"},
    {"ckCSHighlightDate", 24, "highlight date dep."},
};

QDate ToDate(double day) {
    int y = 0, m = 0, d = 0;
    return ck::CivilFromOleDate(day, &y, &m, &d) ? QDate(y, m, d) : QDate(1899, 12, 31);
}

double FromDate(const QDate& date) { return ck::OleDateFromCivil(date.year(), date.month(), date.day()); }

QDateEdit* Picker(const char* name, QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    picker->setEnabled(false);
    return picker;
}

}  // namespace

TChartSettingsPanel::TChartSettingsPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("pnCSMain");
    setWindowTitle("Chart");
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel("Page", this));
    for (int p = 0; p < 3; ++p) {
        auto* button = new QRadioButton(QString::number(p + 1), this);
        button->setObjectName(QStringLiteral("rbCSPage%1").arg(p + 1));
        pageButtons_[static_cast<std::size_t>(p)] = button;
        header->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, p](bool on) {
            if (on) ShowPage(p + 1);
        });
    }
    column->addLayout(header);
    pages_ = new QStackedWidget(this);
    column->addWidget(pages_);

    const auto page = [this](const char* name) {
        auto* widget = new QWidget(pages_);
        widget->setObjectName(name);
        pages_->addWidget(widget);
        return widget;
    };
    QWidget* one = page("pnCSPage1");
    auto* oneColumn = new QVBoxLayout(one);
    for (const Box& b : kPage1) {
        auto* box = new QCheckBox(b.caption, one);
        box->setObjectName(b.name);
        oneColumn->addWidget(box);
        Bind(box, b.id);
    }

    QWidget* two = page("pnCSPage2");
    auto* twoGrid = new QGridLayout(two);
    auto* four = new QCheckBox("four shades", two);
    four->setObjectName("ckCSFourShades");
    four->setChecked(true);
    twoGrid->addWidget(four, 0, 0, 1, 2);
    Bind(four, cfg::kFourShades);
    contourLabel_ = new QLabel("shallow (m) deep", two);
    contourLabel_->setObjectName("lblCSContourShallowDeep");
    twoGrid->addWidget(contourLabel_, 1, 0, 1, 2);
    shallow_ = new QSpinBox(two);
    shallow_->setObjectName("udCSShallowCont");
    deep_ = new QSpinBox(two);
    deep_->setObjectName("udCSDeepCont");
    for (QSpinBox* spin : {shallow_, deep_}) {
        spin->setRange(0, 1000);
        spin->setToolTip("Safety contour setting (grounding alarm limit)");
    }
    shallow_->setValue(10);
    deep_->setValue(30);
    twoGrid->addWidget(shallow_, 2, 0);
    twoGrid->addWidget(deep_, 2, 1);
    const auto contour = [this](int id) {
        return [this, id](int value) {
            if (updating_ || !config || !config()) return;
            config()->SetDouble(id, value);
        };
    };
    connect(shallow_, &QSpinBox::valueChanged, this, contour(cfg::kShallowContour));
    connect(deep_, &QSpinBox::valueChanged, this, contour(cfg::kDeepContour));
    int row = 3;
    for (const Box& b : kPage2) {
        auto* box = new QCheckBox(b.caption, two);
        box->setObjectName(b.name);
        twoGrid->addWidget(box, row++, 0, 1, 2);
        Bind(box, b.id);
    }

    QWidget* three = page("pnCSPage3");
    auto* threeGrid = new QGridLayout(three);
    row = 0;
    for (const Box& b : kPage3) {
        auto* box = new QCheckBox(b.caption, three);
        box->setObjectName(b.name);
        threeGrid->addWidget(box, row++, 0, 1, 3);
        Bind(box, b.id);
    }
    threeGrid->addWidget(new QLabel("date dependent", three), row++, 0, 1, 3);
    dateDep_ = new QComboBox(three);
    dateDep_->setObjectName("cbCSDateDep");
    threeGrid->addWidget(dateDep_, row++, 0, 1, 3);
    dateStart_ = Picker("dtpCSDateDepStart", three);
    dateStop_ = Picker("dtpCSDateDepStop", three);
    threeGrid->addWidget(dateStart_, row, 0);
    threeGrid->addWidget(new QLabel("-", three), row, 1);
    threeGrid->addWidget(dateStop_, row++, 2);
    threeGrid->addWidget(new QLabel("update review", three), row++, 0, 1, 3);
    update_ = new QComboBox(three);
    update_->setObjectName("cbCSUpdate");
    threeGrid->addWidget(update_, row++, 0, 1, 3);
    updateStart_ = Picker("dtpCSUpdateStart", three);
    updateStop_ = Picker("dtpCSUpdateStop", three);
    updateDash_ = new QLabel("-", three);
    updateDash_->setObjectName("lblCSUpdateDash");
    threeGrid->addWidget(updateStart_, row, 0);
    threeGrid->addWidget(updateDash_, row, 1);
    threeGrid->addWidget(updateStop_, row++, 2);
    LoadTexts({});

    const auto list = [this](int id) {
        return [this, id](int index) {
            if (updating_ || index < 0 || !config || !config()) return;
            config()->SetInt(id, index);
            if (id == cfg::kDateDepIndex && routeRecheck) routeRecheck();
            UpdatePanel();
        };
    };
    connect(dateDep_, &QComboBox::currentIndexChanged, this, list(cfg::kDateDepIndex));
    connect(update_, &QComboBox::currentIndexChanged, this, list(cfg::kUpdRevIndex));
    for (auto [picker, id] : {std::pair{dateStart_, cfg::kDateDepDateStart}, std::pair{dateStop_, cfg::kDateDepDateStop},
                              std::pair{updateStart_, cfg::kUpdRevDateStart}, std::pair{updateStop_, cfg::kUpdRevDateStop}})
        connect(picker, &QDateEdit::dateChanged, this, [this, picker = picker, id = id] { PickDate(id, picker); });

    pageButtons_[0]->setChecked(true);
    ShowPage(1);
}

QCheckBox* TChartSettingsPanel::Check(int id) const {
    const auto it = checks_.find(id);
    return it == checks_.end() ? nullptr : it->second;
}

void TChartSettingsPanel::Bind(QCheckBox* box, int id) {
    checks_[id] = box;
    connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
        if (id == cfg::kFourShades)
            for (QWidget* w : std::initializer_list<QWidget*>{contourLabel_, shallow_, deep_}) w->setEnabled(on);
        if (updating_ || !config || !config()) return;
        config()->SetBool(id, on);
        UpdatePanel();
    });
}

// A picked date is stored without its time; the other date of the pair
// moves so that the start is never after the end.
void TChartSettingsPanel::PickDate(int id, QDateEdit* picker) {
    if (updating_ || !config || !config()) return;
    TMapConfig& c = *config();
    const double day = FromDate(picker->date());
    c.SetDouble(id, day);
    const bool start = id == cfg::kDateDepDateStart || id == cfg::kUpdRevDateStart;
    const int other = start ? id + 1 : id - 1;
    if (start ? c.GetDouble(other) < day : c.GetDouble(other) > day) c.SetDouble(other, day);
    UpdateDateRange();
}

void TChartSettingsPanel::LoadTexts(const PeriodWords& words) {
    const QSignalBlocker blockA(dateDep_), blockB(update_);
    if (TMapConfig* c = config ? config() : nullptr) {
        for (auto& [id, box] : checks_) {
            const std::string caption = c->GetCaption(id);
            if (!caption.empty()) box->setText(QString::fromStdString(caption));
            box->setToolTip(QString::fromStdString(c->GetDescription(id)));
        }
        shallow_->setToolTip(QString::fromStdString(c->GetDescription(cfg::kShallowContour)));
        deep_->setToolTip(QString::fromStdString(c->GetDescription(cfg::kDeepContour)));
    }
    const int dateIndex = dateDep_->currentIndex(), updateIndex = update_->currentIndex();
    dateDep_->clear();
    update_->clear();
    for (const std::string& item : DateDependentItems(words)) dateDep_->addItem(QString::fromStdString(item));
    for (const std::string& item : UpdateReviewItems(words)) update_->addItem(QString::fromStdString(item));
    dateDep_->setCurrentIndex(std::max(0, dateIndex));
    update_->setCurrentIndex(std::max(0, updateIndex));
}

void TChartSettingsPanel::ShowPage(int page) {
    if (page < 1 || page > 3) return;
    pages_->setCurrentIndex(page - 1);
    if (!pageButtons_[static_cast<std::size_t>(page - 1)]->isChecked())
        pageButtons_[static_cast<std::size_t>(page - 1)]->setChecked(true);
}

void TChartSettingsPanel::UpdatePanel() {
    TMapConfig* c = config ? config() : nullptr;
    if (!c || updating_) return;
    updating_ = true;
    // The INT 1 symbols have no position-report names and no berth numbers.
    const bool int1 = int1Presentation && int1Presentation();
    if (int1) {
        c->SetBool(cfg::kPosReportNames, false);
        c->SetBool(cfg::kBerthNumber, false);
    }
    for (auto& [id, box] : checks_) {
        if (box->isChecked() != c->GetBool(id)) box->setChecked(c->GetBool(id));
        if (id == cfg::kPosReportNames || id == cfg::kBerthNumber) box->setEnabled(!int1);
    }
    shallow_->setValue(static_cast<int>(std::floor(c->GetDouble(cfg::kShallowContour))));
    deep_->setValue(static_cast<int>(std::floor(c->GetDouble(cfg::kDeepContour))));
    const int dateItem = c->GetInt(cfg::kDateDepIndex), updateItem = c->GetInt(cfg::kUpdRevIndex);
    if (dateDep_->currentIndex() != dateItem) dateDep_->setCurrentIndex(dateItem);
    dateStart_->setEnabled(dateItem == kCustomPeriodItem);
    dateStop_->setEnabled(dateItem == kCustomPeriodItem);
    if (update_->currentIndex() != updateItem) update_->setCurrentIndex(updateItem);
    for (QWidget* w : std::initializer_list<QWidget*>{updateStart_, updateStop_, updateDash_}) w->setVisible(updateItem != 0);
    updateStart_->setEnabled(updateItem == kCustomPeriodItem);
    updateStop_->setEnabled(updateItem == kCustomPeriodItem);
    updating_ = false;
    UpdateDateRange();
}

bool TChartSettingsPanel::UpdateDateRange() {
    TMapConfig* c = config ? config() : nullptr;
    if (!c) return false;
    const double today = now ? now() : 0;
    const PeriodUpdate u = UpdateDateDependentRange(*c, today, routeSpan ? routeSpan() : std::nullopt);
    if (u.dateDependentChanged && routeRecheck) routeRecheck();
    updating_ = true;
    const auto show = [](QDateEdit* picker, double day) {
        const QDate date = ToDate(day);
        if (picker->date() != date) picker->setDate(date);
    };
    show(dateStart_, c->GetDouble(cfg::kDateDepDateStart));
    show(dateStop_, c->GetDouble(cfg::kDateDepDateStop));
    // A custom review range never set shows day 1.
    const auto orFirst = [](double day) { return day == 0 ? 1.0 : day; };
    show(updateStart_, orFirst(c->GetDouble(cfg::kUpdRevDateStart)));
    show(updateStop_, orFirst(c->GetDouble(cfg::kUpdRevDateStop)));
    updating_ = false;
    return u.changed;
}

}  // namespace display::ui
