// The weather window's forecast orders: the request page (model, period,
// time step, parameters, cyclones, the area of the visible chart and the
// estimated size), the request under way with its polling, and the
// download-complete page with "Load and Return".

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/chartsdk/chart_versions.h"
#include "weather/connection_page.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/download/weather_subscription.h"
#include "weather/forecast_list.h"
#include "weather/request_estimate.h"
#include "weather/subscription_details.h"
#include "weather/ui/graph_control.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace {

constexpr int32_t kEmailProtocol = 5;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsCycloneFile(const std::string& path) { return Upper(std::filesystem::path(path).extension().string()) == ".XML"; }

bool IsForecastFile(const std::string& path) {
    if (IsCycloneFile(path)) return false;
    return ChartKernelVersion >= 500 || Upper(std::filesystem::path(path).extension().string()) == ".GRB";
}

QString FileLine(const weatherdl::WeatherFileInfo& f) {
    const QString date = QString::fromStdString(WorkstationShortDate(f.startDate));
    return QString("%1  (Start Date %2, %3 %4)")
        .arg(QString::fromStdString(f.name), date)
        .arg(f.period)
        .arg(f.period == 1 ? "day" : "days");
}

}  // namespace

weatherdl::WeatherDLManager* WeatherWindow::Download() const { return hooks_.download ? hooks_.download() : nullptr; }

bool WeatherWindow::DownloadReady() const {
    const weatherdl::WeatherDLManager* d = Download();
    return d && d->initialised;
}

void WeatherWindow::ShowError(std::string& error) {
    if (error.empty()) return;
    ShowMessageText(QString::fromStdString(error));
    error.clear();
}

int WeatherWindow::DataPageShown() const { return dataPages_->currentIndex(); }

void WeatherWindow::ShowDataPageIndex(int page) { dataPages_->setCurrentIndex(page); }

int32_t WeatherWindow::ChosenModel() const {
    return models_->currentIndex() < 0 ? 0 : models_->currentData().toInt();
}

// ---- pages -----------------------------------------------------------------------------------

QWidget* WeatherWindow::MakeRequestPage() {
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataSetupReq");
    auto* grid = new QGridLayout(page);
    models_ = new QComboBox(page);
    models_->setObjectName("WDScmbModel");
    modelDescription_ = new QLabel(page);
    modelDescription_->setWordWrap(true);
    auto* periodLabel = new QLabel("Period:", page);
    periods_ = new QComboBox(page);
    periods_->setObjectName("WDScmbPeriod");
    auto* stepLabel = new QLabel("Resolution:", page);
    timeSteps_ = new QComboBox(page);
    timeSteps_->setObjectName("WDScmbTimeStep");
    auto* paramsLabel = new QLabel("Select Parameters", page);
    requestParams_ = new QListWidget(page);
    requestParams_->setObjectName("WDSclbParams");
    includeCyclones_ = new QCheckBox("Include Cyclones", page);
    includeCyclones_->setObjectName("WDSchbCyclones");
    requestPage_ = page;
    areaSize_ = new QLabel(page);
    areaSize_->setObjectName("WDSlblAreaDegrees");
    auto* areaPanel = new QWidget(page);
    areaPanel->setObjectName("WDSpnlArea");
    auto* areaGrid = new QGridLayout(areaPanel);
    areaGrid->setContentsMargins(0, 0, 0, 0);
    const char* cornerNames[] = {"WDSlblCovNorth", "WDSlblCovSouth", "WDSlblCovWest", "WDSlblCovEast"};
    for (size_t i = 0; i < corners_.size(); ++i) {
        corners_[i] = new QLabel(areaPanel);
        corners_[i]->setObjectName(cornerNames[i]);
        corners_[i]->setAlignment(Qt::AlignCenter);
    }
    mapCoverage_ = new QPushButton("Select on Map", areaPanel);
    mapCoverage_->setObjectName("WDSbtnMapCoverage");
    areaGrid->addWidget(corners_[0], 0, 1);
    areaGrid->addWidget(corners_[2], 1, 0);
    areaGrid->addWidget(mapCoverage_, 1, 1);
    areaGrid->addWidget(corners_[3], 1, 2);
    areaGrid->addWidget(corners_[1], 2, 1);
    connect(mapCoverage_, &QPushButton::clicked, this, [this] { MapCoverageClicked(); });
    areaTimer_ = new QTimer(this);
    areaTimer_->setInterval(100);
    connect(areaTimer_, &QTimer::timeout, this, [this] {
        if (isVisible() && page_ == kDataPage && DataPageShown() == kDataSetupRequest) UpdateDownloadArea();
        else areaTimer_->stop();
    });
    size_ = new QLabel(page);
    size_->setObjectName("WDSlblSize");
    start_ = new QPushButton("Start Download", page);
    start_->setObjectName("WDSbtnStart");
    auto* back = new QPushButton("Back", page);
    back->setObjectName("WDSbtnBack");
    showSubscription_ = new QPushButton("Show Subscription", page);
    showSubscription_->setObjectName("WDSbtnShowSub");
    connect(showSubscription_, &QPushButton::clicked, this, [this] {
        ChartDrawingsOff();
        ShowDataPageIndex(kDataSubscription);
        ShowSubscriptionDetails();
    });
    grid->addWidget(new QLabel("Model:", page), 0, 0);
    grid->addWidget(models_, 0, 1);
    grid->addWidget(modelDescription_, 1, 0, 1, 2);
    grid->addWidget(periodLabel, 2, 0);
    grid->addWidget(periods_, 2, 1);
    grid->addWidget(stepLabel, 3, 0);
    grid->addWidget(timeSteps_, 3, 1);
    grid->addWidget(includeCyclones_, 4, 0, 1, 2);
    grid->addWidget(areaSize_, 5, 0, 1, 2);
    grid->addWidget(areaPanel, 6, 0, 1, 2);
    grid->addWidget(paramsLabel, 0, 2);
    grid->addWidget(requestParams_, 1, 2, 5, 1);
    grid->addWidget(size_, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* configure = new QPushButton("Configure Connection", page);
    configure->setObjectName("WDSbtnConfig");
    connect(configure, &QPushButton::clicked, this, [this] {
        ChartDrawingsOff();
        ShowDataPageIndex(kDataConfig);
        InitConfigPage();
    });
    buttons->addWidget(back);
    buttons->addWidget(showSubscription_);
    buttons->addWidget(configure);
    buttons->addStretch();
    buttons->addWidget(start_);
    grid->addLayout(buttons, 7, 2);
    modelControls_ = {periodLabel, periods_, stepLabel, timeSteps_, paramsLabel, requestParams_};
    areaPanel_ = areaPanel;
    connect(models_, &QComboBox::activated, this, [this] { ModelChosen(); });
    connect(periods_, &QComboBox::activated, this, [this] { UpdateStartButton(); });
    connect(timeSteps_, &QComboBox::activated, this, [this] { UpdateStartButton(); });
    connect(includeCyclones_, &QCheckBox::clicked, this, [this] { UpdateStartButton(); });
    connect(requestParams_, &QListWidget::itemChanged, this, [this] {
        if (!updatingControls_) UpdateStartButton();
    });
    connect(start_, &QPushButton::clicked, this, [this] { StartRequest(); });
    connect(back, &QPushButton::clicked, this, [this] {
        if (!manager_.IsInitialised() || !DownloadReady()) return;
        ChartDrawingsOff();
        ShowDataPageIndex(kDataLoad);
        FillForecastList();
    });
    return page;
}

QWidget* WeatherWindow::MakeRequestActivePage() {
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataReqActive");
    auto* column = new QVBoxLayout(page);
    requestCaption_ = new QLabel(page);
    requestCaption_->setObjectName("WDAlblCaption");
    requestCaption_->setWordWrap(true);
    instructions_ = new QLabel(page);
    instructions_->setObjectName("WDAlblInstructions");
    instructions_->setWordWrap(true);
    requestFileLine_ = new QLabel(page);
    requestFileLine_->setObjectName("WDAlblReqFileInfo");
    requestFileLine_->setWordWrap(true);
    progress_ = new QProgressBar(page);
    progress_->setObjectName("WDAprbProgress");
    progress_->setRange(0, 100);
    loadContinue_ = new QPushButton("Continue Download", page);
    loadContinue_->setObjectName("WDAbtnLoadContinue");
    auto* cancel = new QPushButton("Cancel Download", page);
    cancel->setObjectName("WDAbtnCancel");
    column->addWidget(requestCaption_);
    column->addWidget(progress_);
    column->addWidget(instructions_);
    column->addWidget(requestFileLine_);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadContinue_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    dlTimer_ = new QTimer(this);
    dlTimer_->setInterval(500);
    connect(dlTimer_, &QTimer::timeout, this, [this] { Poll(); });
    connect(loadContinue_, &QPushButton::clicked, this, [this] { ContinueRequest(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelRequest(); });
    return page;
}

QWidget* WeatherWindow::MakeRequestCompletePage() {
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataReqComplete");
    auto* column = new QVBoxLayout(page);
    completeCaption_ = new QLabel(page);
    completeCaption_->setObjectName("WDRClblFilesCaption");
    completeCaption_->setWordWrap(true);
    column->addWidget(completeCaption_);
    for (size_t i = 0; i < fileLines_.size(); ++i) {
        fileLines_[i] = new QLabel(page);
        column->addWidget(fileLines_[i]);
    }
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    loadReturn_ = new QPushButton("Load and Return", page);
    loadReturn_->setObjectName("WDRCbtnLoadReturn");
    auto* back = new QPushButton("Return", page);
    back->setObjectName("WDRCbtnReturn");
    buttons->addWidget(loadReturn_);
    buttons->addStretch();
    buttons->addWidget(back);
    column->addLayout(buttons);
    connect(loadReturn_, &QPushButton::clicked, this, [this] { LoadAndReturn(); });
    connect(back, &QPushButton::clicked, this, [this] {
        ShowDataPageIndex(kDataLoad);
        FillForecastList();
    });
    return page;
}

// ---- the request page ------------------------------------------------------------------------

void WeatherWindow::DownloadNew() {
    ChartDrawingsOff();
    const weatherdl::WeatherDLManager* download = Download();
    if (download && (download->requestPending || download->subRequestPending)) {
        ShowDataPageIndex(kDataRequestActive);
        ShowRequestState(false);
        return;
    }
    ShowDataPageIndex(kDataSetupRequest);
    InitRequestPage();
}

void WeatherWindow::InitRequestPage() {
    weatherdl::WeatherDLManager* download = Download();
    if (!manager_.IsInitialised() || !download || !download->initialised) return;
    const bool was = updatingControls_;
    updatingControls_ = true;
    models_->clear();
    periods_->clear();
    timeSteps_->clear();
    requestParams_->clear();
    modelDescription_->clear();
    includeCyclones_->setChecked(false);
    areaFromMap_ = areaSelecting_ = false;
    mapCoverage_->setText("Select on Map");
    for (QWidget* w : std::initializer_list<QWidget*>{models_, periods_, timeSteps_, requestParams_, includeCyclones_})
        w->setEnabled(true);
    areaPanel_->hide();
    areaTimer_->start();
    size_->hide();
    for (QWidget* w : modelControls_) w->hide();
    areaSize_->hide();
    includeCyclones_->hide();
    start_->setText(download->config.protocolType == kEmailProtocol ? "Save Request File" : "Start Download");
    showSubscription_->setEnabled(download->subscription.loaded);
    if (!download->subscription.loaded) {
        models_->addItem("Subscription", kSubscriptionModel);
        models_->setCurrentIndex(0);
        modelDescription_->setText("Download weather subscription data");
        size_->setText("Estimated Size: 27 kb");
        size_->show();
        start_->setEnabled(true);
        updatingControls_ = was;
        return;
    }
    const double now = DateTimeToOle(QDateTime::currentDateTimeUtc());
    for (int32_t id : download->subscription.productOrder) {
        auto it = download->subscription.products.find(id);
        if (it != download->subscription.products.end() && it->second.validUntil >= now)
            models_->addItem(QString::fromStdString(it->second.name), id);
    }
    models_->addItem("Subscription", kSubscriptionModel);
    models_->setCurrentIndex(-1);
    updatingControls_ = was;

    // The previous request's choices.
    weatherdl::WeatherRequest previous;
    const std::filesystem::path file = std::filesystem::path(download->weatherFolder) / "DARA" / "PrevRequest.xml";
    if (!previous.LoadFromFile(file.string()) || previous.products.empty()) return;
    bool cyclones = false;
    for (const weatherdl::WeatherRequestProduct& p : previous.products) {
        auto product = download->subscription.products.find(p.productId);
        if (product == download->subscription.products.end()) continue;
        if (p.productId == kCycloneModel && previous.products.size() > 1) {
            cyclones = true;
            continue;
        }
        const int item = models_->findData(p.productId);
        if (item < 0) continue;
        models_->setCurrentIndex(item);
        ModelChosen();
        const auto& periods = product->second.periods;
        const auto& steps = product->second.timeSteps;
        if (auto at = std::find(periods.begin(), periods.end(), p.period); at != periods.end())
            periods_->setCurrentIndex(static_cast<int>(at - periods.begin()));
        if (auto at = std::find(steps.begin(), steps.end(), p.timeStep); at != steps.end())
            timeSteps_->setCurrentIndex(static_cast<int>(at - steps.begin()));
        bool ticked = false;
        updatingControls_ = true;
        for (int i = 0; i < requestParams_->count(); ++i) {
            QListWidgetItem* it = requestParams_->item(i);
            if (std::find(p.objects.begin(), p.objects.end(), it->data(Qt::UserRole).toInt()) != p.objects.end()) {
                it->setCheckState(Qt::Checked);
                ticked = true;
            }
        }
        updatingControls_ = was;
        (void)ticked;
        UpdateStartButton();
    }
    if (cyclones) {
        includeCyclones_->setChecked(true);
        UpdateStartButton();
    }
}

void WeatherWindow::ModelChosen() {
    weatherdl::WeatherDLManager* download = Download();
    const bool was = updatingControls_;
    updatingControls_ = true;
    periods_->clear();
    timeSteps_->clear();
    requestParams_->clear();
    updatingControls_ = was;
    const int32_t model = ChosenModel();
    if (models_->currentIndex() < 0) {
        if (hooks_.showCoverage) hooks_.showCoverage(false, {});
        return;
    }
    if (model == kSubscriptionModel) {
        areaSize_->hide();
        areaPanel_->hide();
        for (QWidget* w : modelControls_) w->hide();
        includeCyclones_->hide();
        modelDescription_->setText("Download weather subscription data");
        size_->setText("Estimated Size: 27 kb");
        size_->show();
        start_->setEnabled(true);
        ChartDrawingsOff();
        return;
    }
    if (!download || !download->subscription.loaded) {
        modelDescription_->clear();
        return;
    }
    const bool cycloneModel = model == kCycloneModel;
    includeCyclones_->setVisible(!cycloneModel);
    areaSize_->setVisible(!cycloneModel);
    areaPanel_->setVisible(!cycloneModel);
    if (cycloneModel) AreaOff();
    for (QWidget* w : modelControls_) w->show();
    auto it = download->subscription.products.find(model);
    if (it == download->subscription.products.end()) {
        modelDescription_->clear();
        start_->setEnabled(false);
        return;
    }
    const weatherdl::WeatherSub_Product& product = it->second;
    modelDescription_->setText(QString::fromStdString(product.description));
    maxAreaSqDeg_ = product.coverageArea;
    modelCoverage_ = {product.west, product.south, product.east, product.north};
    if (hooks_.showCoverage) hooks_.showCoverage(true, modelCoverage_);
    updatingControls_ = true;
    for (int32_t days : product.periods) periods_->addItem(days == 1 ? QString("1 day") : QString("%1 days").arg(days));
    for (int32_t hours : product.timeSteps)
        timeSteps_->addItem(hours == 1 ? QString("1 hour") : QString("%1 hours").arg(hours));
    for (const auto& [id, object] : product.objects) {
        auto* item = new QListWidgetItem(QString::fromStdString(object.name), requestParams_);
        item->setData(Qt::UserRole, id);
        const bool checked = std::find(checkedParamIds_.begin(), checkedParamIds_.end(), id) != checkedParamIds_.end();
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (requestParams_->count() == 1) {
        requestParams_->item(0)->setCheckState(Qt::Checked);
        requestParams_->hide();
    }
    periods_->setCurrentIndex(periods_->count() - 1);
    timeSteps_->setCurrentIndex(timeSteps_->count() > 0 ? 0 : -1);
    updatingControls_ = was;
    UpdateDownloadArea();
}

void WeatherWindow::ShowAreaSize(AreaResult result) {
    const bool ok = result == AreaResult::Ok;
    areaSize_->setText(QString(areaFromMap_ ? "Area: " : "Area (Screen): ") +
                       QString::fromStdString(AreaSizeText(result, areaSqDeg_, maxAreaSqDeg_)));
    areaSize_->setStyleSheet(ok ? "" : "color: rgb(230, 0, 0);");
    const std::string texts[4] = {LatitudeText(downloadArea_.north), LatitudeText(downloadArea_.south),
                                  LongitudeText(downloadArea_.west), LongitudeText(downloadArea_.east)};
    for (size_t i = 0; i < corners_.size(); ++i) {
        corners_[i]->setText(QString::fromStdString(texts[i]));
        corners_[i]->setVisible(ok);
    }
}

void WeatherWindow::UpdateDownloadArea() {
    // While a rectangle is picked on the chart the area is the chart's.
    if (areaSelecting_ || models_->currentIndex() < 0 || ChosenModel() == kSubscriptionModel) {
        UpdateStartButton();
        return;
    }
    DegreeRect visible{-180, -90, 180, 90};
    double scale = 0, lat = 0, lon = 0;
    const bool chart = hooks_.chartArea && hooks_.chartArea(&visible, &scale, &lat, &lon);
    const DegreeRect requested = areaFromMap_ ? downloadArea_ : visible;
    DegreeRect area;
    const AreaResult result = DownloadArea(requested, modelCoverage_, maxAreaSqDeg_, chart ? &lat : nullptr,
                                           chart ? &lon : nullptr, &area);
    const DegreeRect before = downloadArea_;
    downloadArea_ = result == AreaResult::Ok ? area : DegreeRect{};
    areaSqDeg_ = result == AreaResult::Ok ? GeoRectAreaSqDeg(area) : 0.0;
    ShowAreaSize(result);
    const bool changed = before.west != downloadArea_.west || before.south != downloadArea_.south ||
                         before.east != downloadArea_.east || before.north != downloadArea_.north;
    if (changed) {
        if (hooks_.showArea) {
            if (!downloadArea_.Empty() && ChosenModel() != kCycloneModel)
                hooks_.showArea(true, downloadArea_.west, downloadArea_.south, downloadArea_.east, downloadArea_.north);
            else
                hooks_.showArea(false, 0, 0, 0, 0);
        }
        OverlayChanged();
    }
    UpdateStartButton();
}

void WeatherWindow::MapCoverageClicked() {
    if (areaFromMap_ && !areaSelecting_) {
        // "Select Screen": the area follows the visible chart again.
        mapCoverage_->setText("Select on Map");
        areaFromMap_ = false;
        UpdateDownloadArea();
        return;
    }
    if (areaSelecting_) {
        SetAreaSelectMode(false);
        return;
    }
    areaFromMap_ = areaSelecting_ = true;
    mapCoverage_->setText("Selecting...");
    // The page waits for the chart; its button ends the selection.
    for (QWidget* w : std::initializer_list<QWidget*>{models_, periods_, timeSteps_, requestParams_, includeCyclones_, start_})
        w->setEnabled(false);
    if (hooks_.showArea) hooks_.showArea(false, 0, 0, 0, 0);
    ShowAreaSize(AreaResult::Ok);
    OverlayChanged();
}

void WeatherWindow::SetCoverageArea(const DegreeRect& rect) {
    if (!areaFromMap_) return;
    // Kept inside the model's coverage and below its largest area.
    DegreeRect area;
    const AreaResult result = DownloadArea(rect, modelCoverage_, maxAreaSqDeg_, nullptr, nullptr, &area);
    downloadArea_ = result == AreaResult::Ok ? area : DegreeRect{};
    areaSqDeg_ = result == AreaResult::Ok ? GeoRectAreaSqDeg(area) : 0.0;
    ShowAreaSize(result);
    if (hooks_.showArea) {
        if (!downloadArea_.Empty())
            hooks_.showArea(true, downloadArea_.west, downloadArea_.south, downloadArea_.east, downloadArea_.north);
        else
            hooks_.showArea(false, 0, 0, 0, 0);
    }
    OverlayChanged();
    UpdateStartButton();
}

void WeatherWindow::SetAreaSelectMode(bool picked) {
    for (QWidget* w : std::initializer_list<QWidget*>{models_, periods_, timeSteps_, requestParams_, includeCyclones_})
        w->setEnabled(true);
    const bool wasSelecting = areaSelecting_;
    areaSelecting_ = false;
    if (picked && wasSelecting) {
        mapCoverage_->setText("Select Screen");
    } else {
        areaFromMap_ = false;
        mapCoverage_->setText("Select on Map");
        UpdateDownloadArea();
    }
    OverlayChanged();
}

void WeatherWindow::UpdateStartButton() {
    if (updatingControls_ || models_->currentIndex() < 0) return;
    weatherdl::WeatherDLManager* download = Download();
    checkedParamIds_.clear();
    for (int i = 0; i < requestParams_->count(); ++i)
        if (requestParams_->item(i)->checkState() == Qt::Checked)
            checkedParamIds_.push_back(requestParams_->item(i)->data(Qt::UserRole).toInt());
    RequestChoice choice;
    choice.modelId = ChosenModel();
    choice.areaSqDeg = areaSqDeg_;
    choice.hasArea = !downloadArea_.Empty();
    choice.checkedParams = checkedParamIds_;
    choice.includeCyclones = includeCyclones_->isChecked();
    DegreeRect visible;
    double lat = 0, lon = 0;
    if (hooks_.chartArea) hooks_.chartArea(&visible, &choice.displayScale, &lat, &lon);
    const weatherdl::WeatherSub_Product* product = nullptr;
    if (download) {
        auto it = download->subscription.products.find(choice.modelId);
        if (it != download->subscription.products.end()) product = &it->second;
    }
    if (product && periods_->currentIndex() >= 0 && timeSteps_->currentIndex() >= 0 &&
        periods_->currentIndex() < static_cast<int>(product->periods.size()) &&
        timeSteps_->currentIndex() < static_cast<int>(product->timeSteps.size())) {
        choice.periodDays = product->periods[static_cast<size_t>(periods_->currentIndex())];
        choice.timeStepHours = product->timeSteps[static_cast<size_t>(timeSteps_->currentIndex())];
    }
    start_->setEnabled(StartEnabled(choice));
    const SizeLabel label = EstimatedSize(choice, product);
    size_->setText(QString::fromStdString(label.text));
    size_->setStyleSheet(label.warning ? "color: rgb(230, 0, 0);" : "");
    size_->setVisible(label.shown);
}

void WeatherWindow::StartRequest() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download) {
        ShowMessageText("Weather download components not initialized!");
        return;
    }
    const int32_t model = ChosenModel();
    if (model != kSubscriptionModel &&
        (models_->currentIndex() < 0 || periods_->currentIndex() < 0 || timeSteps_->currentIndex() < 0)) {
        ShowMessageText("Invalid values selected for model, period or timestep!");
        return;
    }
    if (model != kSubscriptionModel && model != kCycloneModel && downloadArea_.Empty()) {
        ShowMessageText("No area is selected for download!");
        return;
    }
    const bool email = download->config.protocolType == kEmailProtocol;
    requestFileName_.clear();
    requestFolder_.clear();
    // By e-mail the request file is saved in a folder the mariner picks.
    auto pickFolder = [this] {
        const std::string folder = ChooseFolder("Save the request file in");
        if (folder.empty()) return false;
        requestFolder_ = folder.back() == '/' ? folder : folder + "/";
        return true;
    };
    if (model == kSubscriptionModel) {
        ChartDrawingsOff();
        if (email && !pickFolder()) return;
        if (download->RequestSubscription() < 0) {
            ShowError(download->errorText);
            if (email) InitRequestPage();
            return;
        }
        ShowDataPageIndex(kDataRequestActive);
        ShowRequestState(true);
        if (!email) dlTimer_->start();
        return;
    }
    auto it = download->subscription.products.find(model);
    if (it == download->subscription.products.end()) {
        ShowMessageText("The selected model was not found!");
        return;
    }
    const weatherdl::WeatherSub_Product& product = it->second;
    weatherdl::WeatherRequest request;
    request.Reset();
    weatherdl::WeatherRequestProduct entry;
    const size_t period = static_cast<size_t>(periods_->currentIndex());
    const size_t step = static_cast<size_t>(timeSteps_->currentIndex());
    if (period >= product.periods.size() || step >= product.timeSteps.size()) {
        ShowMessageText("Invalid values selected for model, period or timestep!");
        return;
    }
    entry.period = product.periods[period];
    entry.timeStep = product.timeSteps[step];
    entry.productId = model;
    if (model == kCycloneModel) {
        entry.north = 80;
        entry.south = -80;
        entry.west = -180;
        entry.east = 180;
    } else {
        entry.north = downloadArea_.north;
        entry.south = downloadArea_.south;
        entry.west = downloadArea_.west;
        entry.east = downloadArea_.east;
    }
    for (int i = 0; i < requestParams_->count(); ++i)
        if (requestParams_->item(i)->checkState() == Qt::Checked)
            entry.objects.push_back(requestParams_->item(i)->data(Qt::UserRole).toInt());
    if (entry.objects.empty()) {
        ShowMessageText("No parameters were selected!");
        return;
    }
    request.products.push_back(entry);
    if (includeCyclones_->isChecked()) {
        weatherdl::WeatherRequestProduct cyclones;
        cyclones.period = 3;
        cyclones.timeStep = 1;
        cyclones.productId = kCycloneModel;
        cyclones.north = 80;
        cyclones.south = -80;
        cyclones.west = -180;
        cyclones.east = 180;
        cyclones.objects = {13};
        request.products.push_back(cyclones);
    }
    const std::filesystem::path dara = std::filesystem::path(download->weatherFolder) / "DARA";
    std::error_code ec;
    std::filesystem::create_directories(dara, ec);
    if (!request.SaveToFile((dara / "PrevRequest.xml").string())) {
        ShowMessageText("Could not save selections to file!");
        return;
    }
    ChartDrawingsOff();
    if (email && !pickFolder()) return;
    if (download->RequestData(request) < 0) {
        ShowError(download->errorText);
        if (email) InitRequestPage();
        return;
    }
    ShowDataPageIndex(kDataRequestActive);
    ShowRequestState(true);
    if (!email) dlTimer_->start();
}

// ---- the request under way -------------------------------------------------------------------

void WeatherWindow::ShowRequestState(bool fresh) {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    if (!download->requestPending && !download->subRequestPending) {
        ShowDataPageIndex(kDataLoad);
        FillForecastList();
        return;
    }
    instructions_->hide();
    requestFileLine_->hide();
    const bool subscription = download->subRequestPending;
    progress_->setValue(fresh ? 0 : std::clamp(subscription ? download->subRequest.percentage : download->reportedRequest.percentage, 0, 100));
    const QString title = subscription ? "Subscription" : "Weather forecast";
    const bool email = download->config.protocolType == kEmailProtocol;
    if (email) {
        requestCaption_->setText(QString(fresh ? "%1 request genererated, waiting for response file(s)..."
                                               : "%1 request in progress, waiting for response file(s)...")
                                     .arg(title));
        loadContinue_->setText("Load Reply Files");
        loadContinue_->setEnabled(true);
        instructions_->setText(QString::fromStdString(
            std::string(fresh ? "Send the request file by email to  '" : "Send the previously generated request file by email to  '") +
            hooks_.dataCentreEmail +
            "'.  Complete the download process by importing the reply files received using the 'Load Reply Files' button."));
        instructions_->show();
        const std::filesystem::path file = std::filesystem::path(requestFolder_) / requestFileName_;
        std::error_code ec;
        if (fresh && !requestFileName_.empty() && std::filesystem::is_regular_file(file, ec)) {
            requestFileLine_->setText(QString::fromStdString("Request file '" + requestFileName_ + "' was saved to '" +
                                                             requestFolder_ + "'."));
            requestFileLine_->show();
        }
    } else {
        requestCaption_->setText(QString(fresh ? "%1 request sent to server, waiting for response..."
                                               : "%1 request is pending, continue or cancel download...")
                                     .arg(title));
        loadContinue_->setText("Continue Download");
        loadContinue_->setEnabled(!fresh);
    }
}

void WeatherWindow::ContinueRequest() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    if (download->config.protocolType == kEmailProtocol) {
        const std::string folder = ChooseFolder("Load the reply files of");
        if (!folder.empty()) LoadReplyFiles(folder);
        return;
    }
    if (download->ContinueRequest() < 0) {
        ShowError(download->errorText);
        return;
    }
    dlTimer_->start();
}

void WeatherWindow::CancelRequest() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    dlTimer_->stop();
    if (download->CancelRequest() < 0) ShowError(download->errorText);
    ShowDataPageIndex(kDataLoad);
    FillForecastList();
}

void WeatherWindow::Poll() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download) {
        dlTimer_->stop();
        return;
    }
    bool keepPolling = true;
    // No tick while the manager's call runs.
    dlTimer_->stop();
    const bool email = download->config.protocolType == kEmailProtocol;
    if (download->TimerMethod(keepPolling) < 0) {
        ShowError(download->errorText);
    } else {
        const bool subscription = download->subRequestPending;
        const weatherdl::WeatherRequest& data = download->reportedRequest;
        const int32_t percentage = subscription ? download->subRequest.percentage : data.percentage;
        const int32_t state = subscription ? download->subRequest.state : data.state;
        std::string error = subscription ? download->subRequest.error : data.error;
        progress_->setValue(std::clamp(percentage, 0, 100));
        if (state == 2)
            requestCaption_->setText(email ? "Response file(s) loaded, wating for more..."
                                           : "Response received from server, downloading...");
        if (!error.empty()) ShowMessageText(QString::fromStdString(error));
        if (state == 1 && email && percentage < 90) return;  // waits for more reply files
        if (!keepPolling) {
            ShowDataPageIndex(kDataRequestComplete);
            ShowDownloadComplete();
        }
    }
    if (keepPolling) {
        dlTimer_->start();
        return;
    }
    download->subRequestPending = false;
    download->requestPending = false;
}

void WeatherWindow::ShowDownloadComplete() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    completeCaption_->setText(
        "The following weather forecasts have been successfully downloaded. Press 'Load and Return' to load these "
        "forecasts and  return.");
    completeCaption_->show();
    const auto& files = download->receivedFiles;
    for (size_t i = 0; i < fileLines_.size(); ++i) {
        fileLines_[i]->setVisible(i < files.size());
        if (i < files.size()) fileLines_[i]->setText(FileLine(files[i]));
    }
    loadReturn_->setVisible(!files.empty());
    if (files.empty()) {
        const std::filesystem::path file = std::filesystem::path(download->weatherFolder) / "Subscription" / "Subscription.xml";
        completeCaption_->setText(weatherdl::LoadSubscriptionFile(&download->subscription, file.string())
                                      ? "The subscription data was successfully downloaded."
                                      : "The subscription data was successfully downloaded, but import of the data failed!");
    }
}

void WeatherWindow::LoadAndReturn() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    const auto& files = download->receivedFiles;
    if (files.empty() || files[0].fileName.empty()) return;
    // Cyclones first, on the main thread; then the forecast on the loading thread.
    std::string forecast;
    bool cyclonesLoaded = false;
    for (size_t i = 0; i < files.size() && i < 2; ++i) {
        const std::string& path = files[i].fileName;
        if (IsCycloneFile(path) && !cyclonesLoaded) {
            manager_.LoadCycloneFile(path);
            cyclonesLoaded = true;
        } else if (forecast.empty() && IsForecastFile(path)) {
            forecast = path;
        }
    }
    ClosePage();
    if (!forecast.empty()) Load(forecast);
    else RefreshWindow();
}

// ---- subscription details --------------------------------------------------------------------

QWidget* WeatherWindow::MakeSubscriptionPage() {
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataSubscription");
    auto* column = new QVBoxLayout(page);
    subscriptionText_ = new QPlainTextEdit(page);
    subscriptionText_->setObjectName("WDSSmemSub");
    subscriptionText_->setReadOnly(true);
    column->addWidget(subscriptionText_, 1);
    auto* back = new QPushButton("Back", page);
    back->setObjectName("WDSSbtnBack");
    connect(back, &QPushButton::clicked, this, [this] {
        ShowDataPageIndex(kDataSetupRequest);
        InitRequestPage();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(back);
    row->addStretch();
    column->addLayout(row);
    return page;
}

void WeatherWindow::ShowSubscriptionDetails() {
    const weatherdl::WeatherDLManager* download = Download();
    const auto lines = SubscriptionDetails(download ? &download->subscription : nullptr,
                                           DateTimeToOle(QDateTime::currentDateTimeUtc()), [](double ole) {
                                               return QLocale::system()
                                                   .toString(OleToDateTime(ole).date(), QLocale::LongFormat)
                                                   .toStdString();
                                           });
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    subscriptionText_->setPlainText(text.join('\n'));
}

QString WeatherWindow::SubscriptionText() const { return subscriptionText_->toPlainText(); }

// ---- connection configuration ----------------------------------------------------------------

QWidget* WeatherWindow::MakeConfigPage() {
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataConfig");
    auto* column = new QVBoxLayout(page);
    auto* manual = new QLabel("Current Configuration is not supported by this interface. Edit Configuration.xml manually.", page);
    manual->setObjectName("WDClblManual");
    manual->setWordWrap(true);
    column->addWidget(manual);
    ConfigControls& c = config_;
    c.manual = manual;
    c.common = new QWidget(page);
    auto* common = new QFormLayout(c.common);
    c.transfer = new QComboBox(c.common);
    c.transfer->setObjectName("WDCcmbType");
    c.transfer->addItems({"Internet", "E-Mail"});
    c.region = new QComboBox(c.common);
    c.region->setObjectName("WDCcmbRegion");
    c.timeout = new QLineEdit(c.common);
    c.timeout->setObjectName("WDCedtTimeout");
    c.attachment = new QLineEdit(c.common);
    c.attachment->setObjectName("WDCedtAttachment");
    common->addRow("Type:", c.transfer);
    common->addRow("Region:", c.region);
    common->addRow("Timeout:", c.timeout);
    common->addRow("Attachment size:", c.attachment);
    column->addWidget(c.common);
    c.http = new QWidget(page);
    auto* http = new QFormLayout(c.http);
    c.proxy = new QComboBox(c.http);
    c.proxy->setObjectName("WDCcmbProxy");
    c.proxy->addItems({"Auto", "Direct", "Manual"});
    http->addRow("Proxy:", c.proxy);
    c.manualProxy = new QWidget(c.http);
    auto* manualProxy = new QFormLayout(c.manualProxy);
    manualProxy->setContentsMargins(0, 0, 0, 0);
    c.server = new QLineEdit(c.manualProxy);
    c.server->setObjectName("WDCedtProxyServer");
    c.port = new QLineEdit(c.manualProxy);
    c.port->setObjectName("WDCedtProxyPort");
    c.manualLogin = new QCheckBox("Manual Login", c.manualProxy);
    c.manualLogin->setObjectName("WDCchbLogin");
    manualProxy->addRow("Server:", c.server);
    manualProxy->addRow("Port:", c.port);
    manualProxy->addRow(c.manualLogin);
    c.login = new QWidget(c.manualProxy);
    auto* login = new QFormLayout(c.login);
    login->setContentsMargins(0, 0, 0, 0);
    c.user = new QLineEdit(c.login);
    c.user->setObjectName("WDCedtUser");
    c.password = new QLineEdit(c.login);
    c.password->setObjectName("WDCedtPassword");
    c.password->setEchoMode(QLineEdit::Password);  // never shown in clear on the bridge
    login->addRow("User:", c.user);
    login->addRow("Password:", c.password);
    manualProxy->addRow(c.login);
    http->addRow(c.manualProxy);
    column->addWidget(c.http);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton("Back", page);
    back->setObjectName("WDCbtnBack");
    c.save = new QPushButton("Save Config", page);
    c.save->setObjectName("WDCbtnSave");
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(c.save);
    column->addLayout(buttons);
    connect(c.transfer, &QComboBox::activated, this, [this](int i) { config_.http->setVisible(i == 0); });
    connect(c.proxy, &QComboBox::activated, this, [this](int i) { config_.manualProxy->setVisible(i == 2); });
    connect(c.manualLogin, &QCheckBox::toggled, this, [this](bool on) { config_.login->setVisible(on); });
    connect(back, &QPushButton::clicked, this, [this] {
        ShowDataPageIndex(kDataSetupRequest);
        InitRequestPage();
    });
    connect(c.save, &QPushButton::clicked, this, [this] { SaveConfig(); });
    return page;
}

void WeatherWindow::InitConfigPage() {
    const weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    ConfigControls& c = config_;
    for (QWidget* w : {c.common, c.http, c.manualProxy, c.login}) w->hide();
    c.save->setEnabled(false);
    const ConnectionChoices ch = ConnectionChoicesFor(download->config, ChartKernelVersion);
    c.manual->setVisible(!ch.supported);
    if (!ch.supported) return;
    c.common->show();
    c.save->setEnabled(true);
    c.regionChoice = ch.regionChoice;
    c.region->clear();
    if (ch.regionChoice) c.region->addItems({"Europe", "Americas", "Asia"});
    else c.region->addItem("Europe");
    c.region->setCurrentIndex(ch.region);
    c.timeout->setText(QString::fromStdString(ch.timeout));
    c.attachment->setText(QString::fromStdString(ch.attachmentSize));
    c.transfer->setCurrentIndex(ch.transfer);
    c.http->setVisible(ch.transfer == 0);
    c.proxy->setCurrentIndex(ch.proxy);
    c.manualProxy->setVisible(ch.proxy == 2);
    c.server->setText(QString::fromStdString(ch.proxyServer));
    c.port->setText(QString::fromStdString(ch.proxyPort));
    {
        const QSignalBlocker block(c.manualLogin);
        c.manualLogin->setChecked(ch.manualLogin);
    }
    c.login->setVisible(ch.manualLogin);
    c.user->setText(QString::fromStdString(ch.proxyUser));
    c.password->setText(QString::fromStdString(ch.proxyPassword));
}

void WeatherWindow::SaveConfig() {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    const ConfigControls& c = config_;
    ConnectionChoices ch;
    ch.transfer = c.transfer->currentIndex();
    ch.region = c.region->currentIndex();
    ch.regionChoice = c.regionChoice;
    ch.timeout = c.timeout->text().trimmed().toStdString();
    ch.attachmentSize = c.attachment->text().trimmed().toStdString();
    // Only what the page showed is written.
    ch.proxy = c.http->isVisibleTo(c.http->parentWidget()) ? c.proxy->currentIndex() : -1;
    const bool manualProxy = ch.proxy == 2;
    ch.proxyServer = c.server->text().trimmed().toStdString();
    ch.proxyPort = c.port->text().trimmed().toStdString();
    ch.manualLogin = manualProxy && c.manualLogin->isChecked();
    ch.proxyUser = c.user->text().toStdString();
    ch.proxyPassword = c.password->text().toStdString();
    ApplyConnectionChoices(ch, &download->config);
    if (download->SetConfig() < 0) {
        ShowError(download->errorText);
        return;
    }
    ShowDataPageIndex(kDataSetupRequest);
    InitRequestPage();
}

// ---- requests by e-mail ----------------------------------------------------------------------

std::string WeatherWindow::ChooseFolder(const std::string& caption) {
    if (hooks_.chooseFolder) return hooks_.chooseFolder(caption);
    return QFileDialog::getExistingDirectory(this, QString::fromStdString(caption)).toStdString();
}

bool WeatherWindow::RequestPageActive() const { return page_ == kDataPage && DataPageShown() == kDataRequestActive; }

bool WeatherWindow::RequestFileLabelVisible() const { return requestFileLine_->isVisibleTo(requestFileLine_->parentWidget()); }

void WeatherWindow::ShowRequestFileLabel(const std::string& text) {
    requestFileLine_->setText(QString::fromStdString(text));
    requestFileLine_->show();
}

void WeatherWindow::LoadReplyFiles(const std::string& folder) {
    weatherdl::WeatherDLManager* download = Download();
    if (!download || !download->initialised) return;
    ShowDataPageIndex(kDataRequestActive);
    // Every "*.jwp", then every "*.dat" of the folder.
    std::vector<std::string> files;
    for (const char* extension : {".JWP", ".DAT"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::error_code fileEc;
            if (entry.is_regular_file(fileEc) && Upper(entry.path().extension().string()) == extension)
                files.push_back(entry.path().string());
        }
    }
    for (const std::string& file : files) {
        const auto hr = download->ContinueRequest(file);
        if (hr < 0) {
            ShowError(download->errorText);
            return;
        }
        if (hr == 1 && !download->requestPending) continue;  // no request under way
        const bool subscription = download->subRequestPending;
        const weatherdl::WeatherRequest& data = download->reportedRequest;
        if (download->requestPending) {
            const std::string& error = subscription ? download->subRequest.error : data.error;
            if (!error.empty()) {
                ShowMessageText(QString::fromStdString(error));
                return;
            }
            const int32_t percentage = subscription ? download->subRequest.percentage : data.percentage;
            progress_->setValue(std::clamp(percentage, 0, 100));
            if ((subscription ? download->subRequest.state : data.state) == 2)
                requestCaption_->setText("Response file(s) loaded, wating for more...");
            if (percentage >= 90) dlTimer_->start();
            continue;
        }
        // This file ended the request.
        const std::string& error = !download->subRequest.error.empty() ? download->subRequest.error : data.error;
        if (!error.empty()) {
            ShowMessageText(QString::fromStdString(error));
            return;
        }
        dlTimer_->stop();
        ShowDataPageIndex(kDataRequestComplete);
        ShowDownloadComplete();
        return;
    }
}

}  // namespace weather
