// The weather window's forecast data page, units page and legend page.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "weather/download/weather_dl_manager.h"
#include "weather/forecast_list.h"
#include "weather/legend_files.h"
#include "weather/ui/graph_control.h"
#include "weather/ui/weather_window.h"
#include "weather/units_page.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace {

QColor Rgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// ---- forecast data ---------------------------------------------------------------------------

QWidget* WeatherWindow::MakeDataPage() {
    auto* sheet = new QWidget(client_);
    sheet->setObjectName("TabSheetData");
    dataPages_ = new QStackedWidget(sheet);
    dataPages_->setObjectName("PageControlData");
    (new QVBoxLayout(sheet))->addWidget(dataPages_);
    auto* page = new QWidget(dataPages_);
    page->setObjectName("TabDataLoad");
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    forecasts_ = new QTableWidget(0, 3, page);
    forecasts_->setObjectName("WDLsgrFiles");
    forecasts_->setHorizontalHeaderLabels({"Start Date", "Days", "Forecast Model"});
    forecasts_->verticalHeader()->hide();
    forecasts_->setSelectionBehavior(QAbstractItemView::SelectRows);
    forecasts_->setSelectionMode(QAbstractItemView::SingleSelection);
    forecasts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forecasts_->setColumnWidth(0, 92);
    forecasts_->setColumnWidth(1, 65);
    forecasts_->horizontalHeader()->setStretchLastSection(true);
    noFiles_ = new QLabel("No Weather Forecast Files have been downloaded", page);
    noFiles_->setWordWrap(true);
    left->addWidget(new QLabel("Downloaded forecasts", page));
    left->addWidget(forecasts_, 1);
    left->addWidget(noFiles_);
    row->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    auto button = [page, buttons](const char* text, const char* name) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    load_ = button("Load", "WDLbtnLoad");
    QPushButton* import = button("Import", "WDLbtnImport");
    delete_ = button("Delete", "WDLbtnDelete");
    deleteOld_ = button("Delete Old Files", "WDLbtnDelOld");
    selectedDetails_ = button("Details", "WDLbtnSelInfo");
    currentDetails_ = button("Current Details", "WDLbtnCurInfo");
    QPushButton* downloadNew = button("Download New", "WDLbtnDownload");
    buttons->addStretch();
    row->addLayout(buttons);
    details_ = new QGroupBox(page);
    details_->setObjectName("TabDataDetails");
    detailsText_ = new QLabel(details_);
    detailsText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(details_))->addWidget(detailsText_);
    details_->hide();
    row->addWidget(details_, 1);
    connect(load_, &QPushButton::clicked, this, [this] { LoadSelected(); });
    connect(import, &QPushButton::clicked, this, [this] { Import(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(deleteOld_, &QPushButton::clicked, this, [this] { DeleteOld(); });
    connect(selectedDetails_, &QPushButton::clicked, this, [this] { ShowDetails(false); });
    connect(currentDetails_, &QPushButton::clicked, this, [this] { ShowDetails(true); });
    connect(downloadNew, &QPushButton::clicked, this, [this] { DownloadNew(); });
    connect(forecasts_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { SelectForecast(row + 1); });
    dataPages_->addWidget(page);
    dataPages_->addWidget(MakeRequestPage());
    dataPages_->addWidget(MakeRequestActivePage());
    dataPages_->addWidget(MakeRequestCompletePage());
    dataPages_->addWidget(MakeSubscriptionPage());
    dataPages_->addWidget(MakeConfigPage());
    return sheet;
}

void WeatherWindow::OpenDataPage() {
    details_->hide();
    if (const auto* download = Download(); download && download->initialised && download->requestPending) {
        ShowDataPageIndex(kDataRequestActive);
        ShowRequestState(false);
        return;
    }
    ShowDataPageIndex(kDataLoad);
    FillForecastList();
}

void WeatherWindow::FillForecastList() {
    files_ = hooks_.forecasts ? hooks_.forecasts() : std::vector<weatherdl::WeatherFileInfo>{};
    const bool loadedListed = std::any_of(files_.begin(), files_.end(), [this](const weatherdl::WeatherFileInfo& f) {
        return (!manager_.WeatherFileName().empty() && f.fileName == manager_.WeatherFileName()) ||
               (!manager_.CycloneFileName().empty() && f.fileName == manager_.CycloneFileName());
    });
    currentDetails_->setEnabled(manager_.IsDataLoaded() && loadedListed);
    const bool any = !files_.empty();
    forecasts_->setVisible(any);
    noFiles_->setVisible(!any);
    for (QPushButton* b : {delete_, load_, selectedDetails_, deleteOld_}) b->setEnabled(any);
    const QSignalBlocker block(forecasts_);
    forecasts_->setRowCount(static_cast<int>(files_.size()));
    const double now = DateTimeToOle(QDateTime::currentDateTimeUtc());
    const int scheme = hooks_.colourScheme ? hooks_.colourScheme() : 0;
    for (int r = 0; r < static_cast<int>(files_.size()); ++r) {
        const weatherdl::WeatherFileInfo& f = files_[static_cast<size_t>(r)];
        const ForecastAge age = AgeOf(f, now);
        const AgeColours colours = AgeColoursFor(age, scheme);
        QColor background = Rgb(colours.background);
        if (r % 2 == 1)
            background = QColor(std::max(0, background.red() - 13), std::max(0, background.green() - 13),
                                std::max(0, background.blue() - 13));
        const QString texts[3] = {QString::fromStdString(WorkstationShortDate(ForecastShownStart(f))),
                                  QString::number(f.period), QString::fromStdString(f.name)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(background);
            item->setForeground(Rgb(colours.text));
            item->setData(Qt::UserRole, static_cast<int>(age));
            forecasts_->setItem(r, c, item);
        }
    }
    if (any) {
        forecasts_->setCurrentCell(0, 0);
        SelectForecast(1);
    }
}

void WeatherWindow::SelectForecast(int row) {
    if (row < 1 || row > static_cast<int>(files_.size())) return;
    ShowArea(files_[static_cast<size_t>(row - 1)]);
}

void WeatherWindow::ShowArea(const weatherdl::WeatherFileInfo& f) {
    if (hooks_.showArea) hooks_.showArea(true, f.west, f.south, f.east, f.north);
    OverlayChanged();
}

void WeatherWindow::LoadSelected() {
    const int row = forecasts_->currentRow();
    if (row < 0 || row >= static_cast<int>(files_.size())) return;
    const std::string& path = files_[static_cast<size_t>(row)].fileName;
    if (path.empty()) return;
    if (path == manager_.WeatherFileName() && manager_.IsDataLoaded()) {
        ShowMessageText("This weather data is already loaded.");
        return;
    }
    Load(path);
}

bool WeatherWindow::Confirm(const std::string& caption, const std::string& text) {
    if (hooks_.confirm) return hooks_.confirm(caption, text);
    return QMessageBox::question(this, QString::fromStdString(caption), QString::fromStdString(text)) ==
           QMessageBox::Yes;
}

void WeatherWindow::Import() {
    std::string path;
    if (hooks_.chooseImportFile) {
        path = hooks_.chooseImportFile();
    } else {
        path = QFileDialog::getOpenFileName(this, "Select weather data file",
                                            QString::fromStdString(hooks_.weatherFolder.string()),
                                            "Weather Data (*.grb *.xml)")
                   .toStdString();
    }
    if (path.empty()) return;
    switch (ImportKindOf(path)) {
        case ImportKind::Forecast: Load(path); return;  // loaded where it lies; the catalogue stays as it is
        case ImportKind::Cyclones:
            details_->hide();
            ClosePage();
            manager_.LoadCycloneFile(path);
            RefreshWindow();
            return;
        case ImportKind::Refused:
            details_->hide();
            ShowMessageText("The specified file did not have a .grb or .xml extention.");
            return;
    }
}

void WeatherWindow::DeleteSelected() {
    const int row = forecasts_->currentRow();
    if (row < 0 || row >= static_cast<int>(files_.size()) || !hooks_.deleteForecast) return;
    if (!Confirm("Delete weather file?", "Are you sure you want to delete the selected weather forecast?")) return;
    std::string error;
    if (!hooks_.deleteForecast(row, &error)) {
        ShowMessageText(QString::fromStdString(error));
        return;
    }
    FillForecastList();
}

void WeatherWindow::DeleteOld() {
    if (!hooks_.deleteOldForecasts) return;
    if (!Confirm("WARNING", "This action will delete all weather forecasts older than 14 days!\nAre you sure you want to do this?"))
        return;
    int deleted = 0;
    std::string error;
    if (!hooks_.deleteOldForecasts(14.0, &deleted, &error)) {
        ShowMessageText(QString::fromStdString(error));
        return;
    }
    if (deleted > 0) {
        FillForecastList();
        ShowMessageText(QString("%1 weather forecasts were deleted.").arg(deleted));
    } else {
        ShowMessageText("No weather forecasts were deleted.");
    }
}

void WeatherWindow::ShowDetails(bool current) {
    const weatherdl::WeatherFileInfo *forecast = nullptr, *cyclones = nullptr;
    if (current) {
        for (const weatherdl::WeatherFileInfo& f : files_) {
            if (!forecast && !manager_.WeatherFileName().empty() && f.fileName == manager_.WeatherFileName()) forecast = &f;
            if (!cyclones && !manager_.CycloneFileName().empty() && f.fileName == manager_.CycloneFileName()) cyclones = &f;
        }
    } else {
        const int row = forecasts_->currentRow();
        if (row < 0 || row >= static_cast<int>(files_.size())) return;
        forecast = &files_[static_cast<size_t>(row)];
    }
    const ForecastDetails d = DetailsFor(forecast, cyclones, current, WorkstationShortDate);
    details_->setTitle(QString::fromStdString(d.caption));
    QString text;
    for (const auto& [caption, value] : d.lines)
        text += QString::fromStdString(caption) + "  " + QString::fromStdString(value) + "\n";
    text += (d.lines.empty() ? "" : "Parameters:  ") + QString::fromStdString(d.parameters);
    detailsText_->setText(text);
    details_->show();
    if (d.area) ShowArea(*forecast);
}

// ---- units -----------------------------------------------------------------------------------

QWidget* WeatherWindow::MakeUnitsPage() {
    auto* page = new QWidget(client_);
    page->setObjectName("TabSheetUnits");
    auto* grid = new QGridLayout(page);
    const auto& rows = UnitsRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        auto* list = new QComboBox(page);
        for (const auto& [caption, code] : rows[r].items) list->addItem(caption, code);
        grid->addWidget(new QLabel(rows[r].label, page), static_cast<int>(r % 4), static_cast<int>(r / 4) * 2);
        grid->addWidget(list, static_cast<int>(r % 4), static_cast<int>(r / 4) * 2 + 1);
        connect(list, &QComboBox::activated, this, [this, r](int index) {
            if (updatingControls_) return;
            ApplyUnitsChoice(manager_, r, index);
            OverlayChanged();
        });
        unitsLists_.push_back(list);
    }
    knots_ = new QCheckBox("Detailed Wind Arrows (Knots)", page);
    knots_->setObjectName("WUchbWindKnots");
    connect(knots_, &QCheckBox::clicked, this, [this](bool on) {
        if (updatingControls_) return;
        ApplyWindInKnots(manager_, on);
        OverlayChanged();
    });
    grid->addWidget(knots_, 3, 2, 1, 2);
    return page;
}

void WeatherWindow::FillUnitsPage() {
    const bool was = updatingControls_;
    updatingControls_ = true;
    for (size_t r = 0; r < unitsLists_.size(); ++r) {
        unitsLists_[r]->setEnabled(manager_.IsInitialised());
        unitsLists_[r]->setCurrentIndex(UnitsRowSelection(manager_, r));
    }
    knots_->setChecked(manager_.GetWindInKnots());
    updatingControls_ = was;
}

// ---- legend ----------------------------------------------------------------------------------

QWidget* WeatherWindow::MakeLegendPage() {
    if (pages_[kLegendPage]) {
        // Opening: the list of the loaded classes, or all of them.
        QComboBox* list = legendList_;
        const bool was = updatingControls_;
        updatingControls_ = true;
        list->clear();
        for (const auto& [name, cls] : LegendChoices(manager_.IsDataLoaded() ? params_ : std::vector<TWParam>{},
                                                     manager_.IsDataLoaded()))
            list->addItem(QString::fromStdString(name), cls);
        updatingControls_ = was;
        if (list->count() > 0) {
            list->setCurrentIndex(0);
            ShowLegend(list->itemData(0).toInt(), 0);
        }
        return pages_[kLegendPage];
    }
    auto* page = new QWidget(client_);
    page->setObjectName("TabSheetLegend");
    auto* column = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Show Chart Legend for ", page));
    legendList_ = new QComboBox(page);
    legendList_->setObjectName("cmbLegend");
    top->addWidget(legendList_, 1);
    column->addLayout(top);
    legendImage_ = new QLabel(page);
    legendImage_->setObjectName("ImageLegend");
    legendImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(legendImage_, 1);
    connect(legendList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (updatingControls_ || index < 0) return;
        const int32_t cls = legendList_->itemData(index).toInt();
        int32_t units = 0;
        if (manager_.IsInitialised()) manager_.GetClassUnits(cls, &units);
        ShowLegend(cls, units);
    });
    return page;
}

void WeatherWindow::ShowLegend(int32_t paramClass, int32_t units) {
    const std::string file = LegendFile(paramClass, units, manager_.GetWindInKnots());
    if (file.empty()) return;
    QPixmap picture;
    // A missing or unreadable picture leaves the one shown.
    if (!picture.load(QString::fromStdString((hooks_.legendFolder / file).string()))) return;
    legendImage_->setPixmap(picture);
    legendShown_ = file;
}

}  // namespace weather
