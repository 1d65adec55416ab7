#include "manualupdate/ui/chart_catalogue_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

namespace {
constexpr int kCellRole = Qt::UserRole;
}

ChartCatalogueWindow::ChartCatalogueWindow(ChartCatalogueHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    ReportHooks("ChartCatalogueHooks", hooks_);
    setObjectName("TFormCC");
    setWindowTitle("Chart Library");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    databases_ = new QComboBox(this);
    databases_->setObjectName("ComboCCDatabase");
    find_ = new QLineEdit(this);
    find_->setObjectName("EditCCFind");
    find_->setPlaceholderText("Find");
    status_ = new QLabel(this);
    status_->setObjectName("LabelCCStatus");
    tree_view_ = new QTreeWidget(this);
    tree_view_->setObjectName("TreeCC");
    tree_view_->setHeaderHidden(true);
    left->addWidget(databases_);
    left->addWidget(find_);
    left->addWidget(status_);
    left->addWidget(tree_view_, 1);
    auto* middle = new QVBoxLayout;
    info_ = new QPlainTextEdit(this);
    info_->setObjectName("MemoCCInfo");
    info_->setReadOnly(true);
    logCaption_ = new QLabel("Progress messages:", this);
    logCaption_->setObjectName("LblCCS57Progress");
    middle->addWidget(logCaption_);
    middle->addWidget(info_, 1);
    auto* logs = new QHBoxLayout;
    const std::tuple<const char*, const char*, KernelLog> logButtons[] = {
        {"ShowVerifierLog", "Show S57 Verifier Log", KernelLog::Verifier},
        {"ShowCompilerLog", "Show S57 Compiler Log", KernelLog::Compiler},
        {"ShowImportLog", "Show S57 Import Log", KernelLog::Import}};
    for (const auto& [name, text, log] : logButtons) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        const KernelLog which = log;
        connect(b, &QPushButton::clicked, this, [this, which] { ShowLog(which); });
        logs->addWidget(b);
    }
    auto* exportStatus = new QPushButton("Export status", this);
    exportStatus->setObjectName("BtnCCExport");
    connect(exportStatus, &QPushButton::clicked, this, [this] { ExportStatus(); });
    logs->addWidget(exportStatus);
    remove_ = new QPushButton("Remove Dataset", this);
    remove_->setObjectName("BtnCCRemove");
    remove_->setEnabled(false);
    logs->addWidget(remove_);
    middle->addLayout(logs);
    auto* right = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        bands_[i] = new QCheckBox(kUsageBands[i].caption, this);
        bands_[i]->setToolTip(kUsageBands[i].scales);
        right->addWidget(bands_[i], i, 0);
        right->addWidget(new QLabel(kUsageBands[i].scales, this), i, 1);
        connect(bands_[i], &QCheckBox::toggled, this, [this] {
            if (!filling_) ShowCoverage();
        });
    }
    auto* markAll = new QPushButton("Mark All", this);
    auto* clearAll = new QPushButton("Clear All", this);
    right->addWidget(markAll, 8, 0);
    right->addWidget(clearAll, 8, 1);
    selection_ = new QComboBox(this);
    selection_->setObjectName("ComboCCSelection");
    selection_->addItems({"All cells of the bands", "Along the route", "In the chart area", "Named in Find"});
    right->addWidget(selection_, 9, 0, 1, 2);
    connect(selection_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) ShowCoverage();
    });
    right->setRowStretch(10, 1);
    layout->addLayout(left, 2);
    layout->addLayout(middle, 3);
    layout->addLayout(right, 2);

    connect(markAll, &QPushButton::clicked, this, [this] { SetBands(0xFF); });
    connect(clearAll, &QPushButton::clicked, this, [this] { SetBands(0); });
    connect(databases_, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_) StartLoading();
    });
    connect(tree_view_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_) SelectCell(SelectedCell());
    });
    connect(tree_view_, &QTreeWidget::itemDoubleClicked, this, [this] {
        int cell = SelectedCell();
        if (cell >= 0 && tree_ && hooks_.showCell) hooks_.showCell(tree_->database, tree_->cells[cell]);
    });
    connect(find_, &QLineEdit::textEdited, this, [this](const QString& text) {
        FindByText(text);
        if (Selection() == CoverageSelection::Names) ShowCoverage();
    });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    resize(1000, 330);
}

ChartCatalogueWindow::~ChartCatalogueWindow() {
    // The loading and export threads end before what they use goes.
    loader_.Join();
    if (export_.joinable()) export_.join();
}

bool ChartCatalogueWindow::ExportStatus() {
    std::string database = ToCp(databases_->currentText());
    if (database.empty() || hooks_.exportPath.empty() || !hooks_.openDatabase || exporting_.exchange(true)) return false;
    if (export_.joinable()) export_.join();
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db = hooks_.openDatabase(database);
    std::string path = hooks_.exportPath;
    QPointer<ChartCatalogueWindow> self(this);
    // The export thread shows nothing itself: its result comes back queued.
    export_ = std::thread([this, self, db, path] {
        std::string why;
        bool ok = db && ExportDatabaseStatus(db.Get(), path, &why);
        std::string text = ok ? "The database status was exported to " + path : "The export failed: " + why;
        exporting_ = false;
        QMetaObject::invokeMethod(
            self.data(),
            [self, text] {
                if (self) self->status_->setText(FromCp(text));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ChartCatalogueWindow::WaitExported() {
    if (export_.joinable()) export_.join();
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents();
}

void ChartCatalogueWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // However it was opened, the program places it the same way.
    if (hooks_.shown) hooks_.shown(*this);
    filling_ = true;
    QString keep = databases_->currentText();
    databases_->clear();
    std::vector<std::string> names = hooks_.databaseNames ? hooks_.databaseNames() : std::vector<std::string>{};
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) databases_->addItem(FromCp(n));
    int index = databases_->findText(keep);
    databases_->setCurrentIndex(index >= 0 ? index : (names.empty() ? -1 : 0));
    filling_ = false;
    StartLoading();
}

void ChartCatalogueWindow::StartLoading() {
    std::string database = ToCp(databases_->currentText());
    if (database.empty() || !hooks_.openDatabase) return;
    QPointer<ChartCatalogueWindow> self(this);
    // The database is reached on this thread (the chart manager has no
    // lock); the loading thread only reads it.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db = hooks_.openDatabase(database);
    bool started = loader_.Start(database, [db](const std::string&) { return db; },
                                 [self](std::shared_ptr<CatalogueTree> tree, std::string error) {
                                     // Back to the window's thread; nothing here touches a widget.
                                     QMetaObject::invokeMethod(
                                         self.data(),
                                         [self, tree, error] {
                                             if (self) self->Loaded(tree, error);
                                         },
                                         Qt::QueuedConnection);
                                 });
    if (started) {
        status_->setText("Loading list of charts");
        tree_view_->setEnabled(false);
        remove_->setEnabled(false);
    }
}

void ChartCatalogueWindow::WaitLoaded() {
    loader_.Join();
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents();
}

void ChartCatalogueWindow::Loaded(std::shared_ptr<CatalogueTree> tree, std::string error) {
    tree_view_->setEnabled(true);
    if (!tree) {
        // The window stays usable with what it had.
        status_->setText(FromCp(error.empty() ? std::string("The chart list could not be read") : error));
        return;
    }
    status_->setText(QString("%1 charts").arg(tree->cells.size()));
    tree_ = std::move(tree);
    FillTree();
    ShowCoverage();
}

void ChartCatalogueWindow::FillTree() {
    filling_ = true;
    tree_view_->clear();
    info_->clear();
    if (tree_) {
        for (const CatalogueProducer& p : tree_->producers) {
            auto* node = new QTreeWidgetItem(tree_view_);
            node->setText(0, FromCp(p.name));
            node->setData(0, kCellRole, -1);
            for (size_t i : p.cells) {
                auto* cell = new QTreeWidgetItem(node);
                cell->setText(0, FromCp(tree_->NodeText(i)));
                cell->setData(0, kCellRole, static_cast<int>(i));
            }
        }
        tree_view_->expandAll();
    }
    filling_ = false;
}

int ChartCatalogueWindow::SelectedCell() const {
    QTreeWidgetItem* item = tree_view_->currentItem();
    return item ? item->data(0, kCellRole).toInt() : -1;
}

void ChartCatalogueWindow::SelectCell(int index) {
    info_->clear();
    remove_->setEnabled(false);
    if (!tree_ || index < 0 || index >= static_cast<int>(tree_->cells.size())) return;
    const CatalogueCell& cell = tree_->cells[index];
    CellStatus status;
    if (hooks_.openDatabase) {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db = hooks_.openDatabase(tree_->database);
        status = ReadCellStatus(db.Get(), tree_->database, cell, hooks_.isOutdated);
    }
    std::string logFolder = hooks_.logFolder ? hooks_.logFolder(tree_->database) : std::string();
    for (const std::string& line : CellInfoLines(cell, status, logFolder)) info_->appendPlainText(FromCp(line));
    remove_->setEnabled(RemoveAllowed(tree_->database, tree_->cells.size()) && hooks_.removeCell);
    // Keep the tree's selection in step when chosen from elsewhere.
    if (SelectedCell() != index) {
        filling_ = true;
        for (QTreeWidgetItemIterator it(tree_view_); *it; ++it)
            if ((*it)->data(0, kCellRole).toInt() == index) {
                tree_view_->setCurrentItem(*it);
                break;
            }
        filling_ = false;
    }
}

void ChartCatalogueWindow::FindByText(const QString& text) {
    if (!tree_ || loader_.Busy()) return;
    int found = tree_->FindByText(ToCp(text));
    if (found >= 0) SelectCell(found);
}

void ChartCatalogueWindow::SetBands(uint32_t mask) {
    filling_ = true;
    for (int i = 0; i < 8; ++i) bands_[i]->setChecked((mask >> i) & 1u);
    filling_ = false;
    ShowCoverage();
}

uint32_t ChartCatalogueWindow::Bands() const {
    uint32_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if (bands_[i]->isChecked()) mask |= 1u << i;
    return mask;
}

void ChartCatalogueWindow::SetSelection(CoverageSelection selection) {
    selection_->setCurrentIndex(static_cast<int>(selection));
}

CoverageSelection ChartCatalogueWindow::Selection() const {
    return static_cast<CoverageSelection>(std::clamp(selection_->currentIndex(), 0, 3));
}

void ChartCatalogueWindow::ShowCoverage() {
    if (!hooks_.showCoverage) return;
    const uint32_t mask = Bands();
    const CoverageSelection selection = Selection();
    // Names choose cells whatever the bands; the others need a ticked band.
    if (!tree_ || (mask == 0 && selection != CoverageSelection::Names)) {
        hooks_.showCoverage(nullptr);
        return;
    }
    ChartCatalogueModel model;
    QString told;
    switch (selection) {
        case CoverageSelection::Bands: model.Load(tree_->cells, mask, -1); break;
        case CoverageSelection::Route:
        case CoverageSelection::ChartArea: {
            const bool route = selection == CoverageSelection::Route;
            const auto& source = route ? hooks_.routePoints : hooks_.chartAreaPoints;
            std::vector<GeoPoint> points = source ? source() : std::vector<GeoPoint>{};
            if (points.empty())
                told = route ? "There is no route in use" : "The chart area is not known";
            else if (!model.LoadWithList(tree_->cells, points, mask, -1))
                told = route ? "No cell of the ticked bands lies along the route"
                             : "No cell of the ticked bands lies in the chart area";
            break;
        }
        case CoverageSelection::Names: model.LoadByName(tree_->cells, ToCp(find_->text())); break;
    }
    status_->setText(told.isEmpty() ? QString("%1 charts, %2 drawn").arg(tree_->cells.size()).arg(model.Cells().size())
                                    : told);
    hooks_.showCoverage(model.Cells().empty() ? nullptr : std::make_shared<const ChartCatalogueModel>(std::move(model)));
}

void ChartCatalogueWindow::RemoveSelected() {
    int index = SelectedCell();
    if (!tree_ || index < 0 || !hooks_.removeCell || !RemoveAllowed(tree_->database, tree_->cells.size())) return;
    const std::string cell = tree_->cells[index].name.substr(0, 8);
    if (!hooks_.ask ||
        !hooks_.ask("WARNING: This will remove the cell " + cell + " and all associated updates! Do you want to do this?"))
        return;
    std::string why;
    if (!hooks_.removeCell(tree_->database, cell, &why))
        info_->appendPlainText(FromCp("The cell could not be removed: " + why));
    // The loader hides this window while it deletes; showing it again reloads.
}

namespace {

// The folder of a program path, whichever separator the registry used.
std::filesystem::path ProgramFolderOf(const std::string& program) {
    const size_t cut = program.find_last_of("/\\");
    return cut == std::string::npos ? std::filesystem::path() : std::filesystem::path(program.substr(0, cut));
}

}  // namespace

void ChartCatalogueWindow::ShowLog(KernelLog log) {
    struct Shown {
        const char* registryValue;  // null: the import log, in the program's working folder
        const char* file;
        const char* missing;
        const char* caption;
    };
    static constexpr Shown kShown[] = {
        {"Verifier", "s573ver.log", "<No data in verifier log>", "S57 Verifier Log"},
        {"Converter", "cm933cmp.log", "<No data in compiler log>", "CM93v3 Compiler Log"},
        {nullptr, "S57Import.log", "<No data in import log>", "S57 Import Log"},
    };
    const Shown& shown = kShown[static_cast<int>(log)];
    std::filesystem::path folder = hooks_.programLogFolder;
    if (shown.registryValue)
        folder = ProgramFolderOf(hooks_.kernelProgram ? hooks_.kernelProgram(shown.registryValue) : std::string());
    info_->setUpdatesEnabled(false);
    info_->clear();
    std::ifstream in(folder / shown.file);
    if (!in) {
        info_->appendPlainText(shown.missing);
    } else {
        std::string line;
        for (int n = 0; n < 20000 && std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            info_->appendPlainText(FromCp(line));
        }
    }
    info_->setUpdatesEnabled(true);
    logCaption_->setText(shown.caption);
}

}  // namespace manualupdate::ui
