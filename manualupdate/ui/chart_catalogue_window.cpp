#include "manualupdate/ui/chart_catalogue_window.h"

#include <QCheckBox>
#include <QAction>
#include <QCloseEvent>
#include <QFileSystemModel>
#include <QStackedWidget>
#include <QTreeView>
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

#include "manualupdate/import_error_report.h"
#include "manualupdate/ui/new_database_dialog.h"
#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

namespace {
constexpr int kCellRole = Qt::UserRole;
}

ChartCatalogueWindow::ChartCatalogueWindow(ChartCatalogueHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)), importPage_(hooks_.importPage) {
    ReportHooks("ChartCatalogueHooks", hooks_);
    ReportHooks("S57ImportPageHooks", hooks_.importPage);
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
    logCaption_->setObjectName("LblCCLog");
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
    auto* import = new QPushButton("S-57 Import", this);
    import->setObjectName("BtnCCS57Import");
    connect(import, &QPushButton::clicked, this, [this] { ShowPage(1); });
    logs->addWidget(import);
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
    auto* catalogue = new QWidget(this);
    catalogue->setObjectName("TabCCCat");
    auto* catalogueLayout = new QHBoxLayout(catalogue);
    catalogueLayout->setContentsMargins(0, 0, 0, 0);
    catalogueLayout->addLayout(middle, 3);
    catalogueLayout->addLayout(right, 2);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PagesCCRight");
    pages_->addWidget(catalogue);
    pages_->addWidget(MakeImportPage());
    layout->addWidget(pages_, 5);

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

QWidget* ChartCatalogueWindow::MakeImportPage() {
    auto* page = new QWidget(this);
    page->setObjectName("TabCCS57");
    auto* layout = new QGridLayout(page);
    auto* from = new QLabel("Import S57 Data From...", page);
    from->setObjectName("LblCCS57ImportFrom");
    folderModel_ = new QFileSystemModel(page);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setRootPath("/");
    folders_ = new QTreeView(page);
    folders_->setObjectName("DirAx1");
    folders_->setModel(folderModel_);
    folders_->setHeaderHidden(true);
    for (int column = 1; column < folderModel_->columnCount(); ++column) folders_->hideColumn(column);
    connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ChooseImportFolder(folderModel_->filePath(current)); });
    toDatabase_ = new QLabel(page);
    toDatabase_->setObjectName("LabelCCS57ToDatabase");
    closeImport_ = new QPushButton("Close", page);
    closeImport_->setObjectName("BtnCCS57Close");
    start_ = new QPushButton("Start", page);
    start_->setObjectName("BtnCCS57Execute");
    start_->setEnabled(false);
    newDatabase_ = new QPushButton("Create new Database", page);
    newDatabase_->setObjectName("BtnCCS57NewDatabase");
    auto* progressCaption = new QLabel("Progress messages:", page);
    progressCaption->setObjectName("LblCCS57Progress");
    noErrorReport_ = new QCheckBox("Disable error report", page);
    noErrorReport_->setObjectName("CheckCCS57ErrorReport");
    progress_ = new QPlainTextEdit(page);
    progress_->setObjectName("MemoCCS57Progress");
    progress_->setReadOnly(true);
    progressCaption_ = progressCaption;
    // The kernel's logs, shown in the progress memo from its pop-up menu.
    progress_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::tuple<const char*, const char*, KernelLog> logMenu[] = {
        {"ShowImportLog", "Show S57 Import Log", KernelLog::Import},
        {"ShowVerifierLog", "Show S57 Verifier Log", KernelLog::Verifier},
        {"ShowCompilerLog", "Show S57 Compiler Log", KernelLog::Compiler}};
    for (const auto& [name, text, log] : logMenu) {
        auto* action = new QAction(text, progress_);
        action->setObjectName(QString(name) + "Item");
        const KernelLog which = log;
        connect(action, &QAction::triggered, this, [this, which] { ShowLog(which); });
        progress_->addAction(action);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(newDatabase_);
    buttons->addWidget(closeImport_);
    layout->addWidget(from, 0, 0);
    layout->addWidget(folders_, 1, 0, 4, 1);
    layout->addWidget(toDatabase_, 0, 1, 1, 2);
    layout->addLayout(buttons, 1, 1, 1, 2);
    layout->addWidget(progressCaption, 2, 1);
    layout->addWidget(noErrorReport_, 2, 2);
    layout->addWidget(progress_, 3, 1, 2, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    errorReport_ = new TFormCCErrorReport(this);
    newDbName_ = new TFormCCNewDBName(this);
    connect(closeImport_, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(start_, &QPushButton::clicked, this, [this] { StartImport(); });
    connect(newDatabase_, &QPushButton::clicked, this, [this] { NewDatabase(); });
    connect(noErrorReport_, &QCheckBox::toggled, this, [this](bool off) { importPage_.SetErrorReport(!off); });
    return page;
}

void ChartCatalogueWindow::ShowPage(int page) {
    const bool catalogue = page == 0;
    const bool back = catalogue && pages_->currentIndex() == 1;
    // The catalogue's own controls rest while an import is set up or runs.
    for (QWidget* w : std::initializer_list<QWidget*>{databases_, find_, tree_view_}) w->setEnabled(catalogue);
    if (!catalogue) {
        importPage_.Open(ToCp(databases_->currentText()));
        progressCaption_->setText("Progress Messages:");
        progress_->clear();
        ShowImportState();
    }
    pages_->setCurrentIndex(catalogue ? 0 : 1);
    // Back from the import page: an import may have made a database or put
    // cells into the one shown, so the names and the tree are read again.
    if (back) {
        FillDatabaseNames();
        StartLoading();
    }
}

void ChartCatalogueWindow::FillDatabaseNames() {
    filling_ = true;
    QString keep = databases_->currentText();
    databases_->clear();
    std::vector<std::string> names = hooks_.databaseNames ? hooks_.databaseNames() : std::vector<std::string>{};
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) databases_->addItem(FromCp(n));
    int index = databases_->findText(keep);
    databases_->setCurrentIndex(index >= 0 ? index : (names.empty() ? -1 : 0));
    filling_ = false;
}

int ChartCatalogueWindow::Page() const { return pages_->currentIndex(); }

void ChartCatalogueWindow::ShowImportState() {
    const bool running = importPage_.Running();
    toDatabase_->setText(
        FromCp("To database: " + (importPage_.Database().empty() ? std::string("(none)") : importPage_.Database())));
    start_->setEnabled(importPage_.StartEnabled());
    newDatabase_->setEnabled(!running);
    closeImport_->setEnabled(!running);
    folders_->setEnabled(!running);
    noErrorReport_->setEnabled(!running);
}

void ChartCatalogueWindow::ChooseImportFolder(const QString& folder) {
    if (importPage_.Running()) return;
    importPage_.ChooseFolder(ToCp(folder));
    ShowImportState();
}

void ChartCatalogueWindow::NewDatabase() {
    if (newDbName_->exec() == 1 && importPage_.NewDatabase(ToCp(newDbName_->EditNewDBName->text()))) ShowImportState();
}

void ChartCatalogueWindow::StartImport() {
    progress_->clear();
    std::string why;
    if (!importPage_.Start(&why) && !why.empty()) progress_->appendPlainText(FromCp(why));
    ShowImportState();
}

void ChartCatalogueWindow::AddImportLine(const std::string& line) {
    importPage_.AddLine(line);
    progress_->appendPlainText(FromCp(line));
}

void ChartCatalogueWindow::ImportFinished(bool) {
    importPage_.Finished();
    ShowImportState();
}

int ChartCatalogueWindow::AskImportError(const std::string& report) { return errorReport_->Ask(report); }

void ChartCatalogueWindow::closeEvent(QCloseEvent* event) {
    // An import in progress keeps the window that reports it.
    if (importPage_.Running()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ChartCatalogueWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // However it was opened, the program places it the same way.
    if (hooks_.shown) hooks_.shown(*this);
    // Every show begins on the catalogue; one left running stays on its page.
    if (!importPage_.Running() && Page() == 1) {
        ShowPage(0);  // reads the names and the tree
        return;
    }
    FillDatabaseNames();
    if (!importPage_.Running()) ShowPage(0);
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
    // On the import page the log takes the place of the progress lines;
    // while an import runs its lines keep it.
    const bool importPage = Page() == 1;
    if (importPage && importPage_.Running()) return;
    QPlainTextEdit* memo = importPage ? progress_ : info_;
    QLabel* caption = importPage ? progressCaption_ : logCaption_;
    std::filesystem::path folder = hooks_.programLogFolder;
    if (shown.registryValue)
        folder = ProgramFolderOf(hooks_.kernelProgram ? hooks_.kernelProgram(shown.registryValue) : std::string());
    memo->setUpdatesEnabled(false);
    memo->clear();
    std::ifstream in(folder / shown.file);
    if (!in) {
        memo->appendPlainText(shown.missing);
    } else {
        std::string line;
        for (int n = 0; n < 20000 && std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            memo->appendPlainText(FromCp(line));
        }
    }
    memo->setUpdatesEnabled(true);
    caption->setText(shown.caption);
}

}  // namespace manualupdate::ui
