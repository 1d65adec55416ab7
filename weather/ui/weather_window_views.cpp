// The weather window's easy and custom views of what the chart draws.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"

namespace weather {

QWidget* WeatherWindow::MakeEasyView() {
    auto* page = new QWidget(visibility_);
    page->setObjectName("TabSheetVisEasy");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int b = 0; b < kEasyButtonCount; ++b) {
        auto* button = new QPushButton(EasyButtonCaption(b), page);
        button->setObjectName(EasyButtonName(b));
        button->setCheckable(true);
        button->setEnabled(false);
        button->setMinimumHeight(34);
        connect(button, &QPushButton::clicked, this, [this, b] { EasyClicked(b); });
        easyButtons_[static_cast<size_t>(b)] = button;
        grid->addWidget(button, b / 4, b % 4);
    }
    // The route departure pickers sit under the buttons while the graph shows.
    routeTime_ = new QWidget(page);
    routeTime_->setObjectName("pnlRouteTime");
    auto* pickers = new QGridLayout(routeTime_);
    pickers->setContentsMargins(0, 0, 0, 0);
    for (int r = 0; r < 2; ++r) {
        const QString n = QString::number(r + 1);
        departureLabels_[static_cast<size_t>(r)] = new QLabel(r == 0 ? "Depart Rt.1" : "Rt.2", routeTime_);
        departureLabels_[static_cast<size_t>(r)]->setObjectName("lblRoute" + n + "Time");
        auto* date = new QDateEdit(routeTime_);
        date->setObjectName("dtpRoute" + n + "Date");
        date->setDisplayFormat("dd/MM/yyyy");
        auto* time = new QTimeEdit(routeTime_);
        time->setObjectName("dtpRoute" + n + "Time");
        time->setDisplayFormat("HH:mm");
        time->setWrapping(true);
        departureDates_[static_cast<size_t>(r)] = date;
        departureTimes_[static_cast<size_t>(r)] = time;
        pickers->addWidget(departureLabels_[static_cast<size_t>(r)], 0, r * 3);
        pickers->addWidget(date, 0, r * 3 + 1);
        pickers->addWidget(time, 0, r * 3 + 2);
        connect(date, &QDateEdit::dateChanged, this, [this, r] { DeparturePickerChanged(r + 1, false); });
        connect(time, &QTimeEdit::timeChanged, this, [this, r] { DeparturePickerChanged(r + 1, true); });
    }
    routeTime_->hide();
    grid->addWidget(routeTime_, 2, 0, 1, 4);
    return page;
}

QWidget* WeatherWindow::MakeCustomView() {
    auto* page = new QWidget(visibility_);
    page->setObjectName("TabSheetVisCustom");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* listNames[] = {"cmbCustomArea", "cmbCustomLines1", "cmbCustomLines2", "cmbCustomValues"};
    for (int l = 0; l < kCustomListCount; ++l) {
        auto* list = new QComboBox(page);
        list->setObjectName(listNames[l]);
        grid->addWidget(new QLabel(CustomListCaption(l), page), l, 0);
        grid->addWidget(list, l, 1);
        connect(list, &QComboBox::currentIndexChanged, this, [this, l] { CustomChanged(l == kCustomValues); });
        customLists_[static_cast<size_t>(l)] = list;
    }
    const char* boxNames[] = {"chbCustomWind", "chbCustomTotalWaves", "chbCustomSwell", "chbCustomAlarms",
                              "chbCustomCyclones"};
    grid->addWidget(new QLabel("Arrows:", page), 0, 2);
    for (int b = 0; b < kCustomBoxCount; ++b) {
        auto* box = new QCheckBox(CustomBoxCaption(b), page);
        box->setObjectName(boxNames[b]);
        box->setEnabled(false);
        connect(box, &QCheckBox::clicked, this, [this] { CustomChanged(false); });
        customBoxes_[static_cast<size_t>(b)] = box;
        if (b < kCustomAlarms) grid->addWidget(box, b + 1, 2);
        else grid->addWidget(box, b - kCustomAlarms, 3);
    }
    return page;
}

QPushButton* WeatherWindow::easyButton(int button) const {
    return button >= 0 && button < kEasyButtonCount ? easyButtons_[static_cast<size_t>(button)] : nullptr;
}

QComboBox* WeatherWindow::customList(int list) const {
    return list >= 0 && list < kCustomListCount ? customLists_[static_cast<size_t>(list)] : nullptr;
}

QCheckBox* WeatherWindow::customBox(int box) const {
    return box >= 0 && box < kCustomBoxCount ? customBoxes_[static_cast<size_t>(box)] : nullptr;
}

bool WeatherWindow::CustomViewShown() const { return visibility_->currentIndex() == 1; }

void WeatherWindow::FillDisplayControls(bool easy, bool custom) {
    const bool was = updatingControls_;
    updatingControls_ = true;
    params_.clear();
    if (!manager_.IsDataLoaded() || manager_.GetParams(&params_) != S_OK) params_.clear();
    if (easy) {
        easy_ = EasyViewFor(params_);
        for (int b = 0; b < kEasyButtonCount; ++b) {
            easyButtons_[static_cast<size_t>(b)]->setEnabled(easy_[static_cast<size_t>(b)].enabled);
            easyButtons_[static_cast<size_t>(b)]->setChecked(easy_[static_cast<size_t>(b)].down);
        }
    }
    if (custom) {
        custom_ = CustomViewFor(params_);
        for (int l = 0; l < kCustomListCount; ++l) {
            QComboBox* list = customLists_[static_cast<size_t>(l)];
            const CustomListState& state = custom_.lists[static_cast<size_t>(l)];
            list->clear();
            for (const CustomChoice& item : state.items) list->addItem(QString::fromStdString(item.name), item.paramClass);
            list->setCurrentIndex(state.selected);
        }
        for (int b = 0; b < kCustomBoxCount; ++b) {
            customBoxes_[static_cast<size_t>(b)]->setEnabled(custom_.boxes[static_cast<size_t>(b)].enabled);
            customBoxes_[static_cast<size_t>(b)]->setChecked(custom_.boxes[static_cast<size_t>(b)].down);
        }
    }
    updatingControls_ = was;
}

void WeatherWindow::EasyClicked(int button) {
    if (updatingControls_) return;
    for (int b = 0; b < kEasyButtonCount; ++b) {
        easy_[static_cast<size_t>(b)].enabled = easyButtons_[static_cast<size_t>(b)]->isEnabled();
        easy_[static_cast<size_t>(b)].down = easyButtons_[static_cast<size_t>(b)]->isChecked();
    }
    ClickEasyButton(&easy_, button);
    {
        const bool was = updatingControls_;
        updatingControls_ = true;
        for (int b = 0; b < kEasyButtonCount; ++b)
            easyButtons_[static_cast<size_t>(b)]->setChecked(easy_[static_cast<size_t>(b)].down);
        updatingControls_ = was;
    }
    if (!manager_.IsDataLoaded() || params_.empty()) return;
    ApplyEasyView(easy_, &params_);
    manager_.SetParams(&params_, true);
    OverlayChanged();
}

void WeatherWindow::CustomChanged(bool valuesList) {
    if (updatingControls_) return;
    for (int l = 0; l < kCustomListCount; ++l)
        custom_.lists[static_cast<size_t>(l)].selected = std::max(0, customLists_[static_cast<size_t>(l)]->currentIndex());
    for (int b = 0; b < kCustomBoxCount; ++b)
        custom_.boxes[static_cast<size_t>(b)] = {customBoxes_[static_cast<size_t>(b)]->isEnabled(),
                                                 customBoxes_[static_cast<size_t>(b)]->isChecked()};
    if (valuesList) {
        CustomValuesChanged(&custom_);
        const bool was = updatingControls_;
        updatingControls_ = true;
        for (int b = 0; b < kCustomBoxCount; ++b) {
            customBoxes_[static_cast<size_t>(b)]->setEnabled(custom_.boxes[static_cast<size_t>(b)].enabled);
            customBoxes_[static_cast<size_t>(b)]->setChecked(custom_.boxes[static_cast<size_t>(b)].down);
        }
        updatingControls_ = was;
    }
    if (!manager_.IsDataLoaded() || params_.empty()) return;
    ApplyCustomView(custom_, &params_);
    manager_.SetParams(&params_, true);
    OverlayChanged();
}

void WeatherWindow::ToggleViewMode() {
    if (page_ == kNoPage) SizeFor(kNoPage);
    if (!CustomViewShown()) {
        FillDisplayControls(false, true);
        visibility_->setCurrentIndex(1);
        viewMode_->setText(customModeCaption_);
    } else {
        FillDisplayControls(true, false);
        visibility_->setCurrentIndex(0);
        viewMode_->setText(easyModeCaption_);
    }
}

}  // namespace weather
