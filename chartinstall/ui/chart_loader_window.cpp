#include "chartinstall/ui/chart_loader_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "S63Loader/folder_list_look.h"
#include "chartinstall/certificate_page.h"
#include "chartinstall/import_log.h"

namespace chartinstall {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Label(const QString& text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void Colour(QPlainTextEdit* edit, const QColor& back, const QColor& text) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    edit->setPalette(p);
}

enum SourceIndex { kNoSource, kS63, kS57, kCm93, kVendor, kMedia };

constexpr const char* kCaption = "Kestra Chart Loading";

// A bold caption and its value on a row of their own.
QLabel* AddField(QVBoxLayout* v, QWidget* page, const char* caption) {
    auto* h = new QHBoxLayout;
    h->addWidget(Label(caption, page, true));
    QLabel* value = Label("", page);
    h->addWidget(value, 1);
    v->addLayout(h);
    return value;
}

// Refills a check list without reporting the items as clicked.
void FillCheckList(QListWidget* list, const std::vector<CheckItem>& items) {
    const QSignalBlocker block(list);
    list->clear();
    for (const CheckItem& c : items) {
        auto* item = new QListWidgetItem(Q(c.text), list);
        item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
        if (!c.enabled) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
}

}  // namespace

ChartLoaderWindow::ChartLoaderWindow(LoaderSettings* settings, QWidget* parent)
    : QDialog(parent),
      loader_(std::make_unique<ChartLoader>(this, settings)),
      caller_(std::make_unique<MainThreadCaller>(this)) {
    setWindowTitle("Chart Loader");
    // Over the chart and every other window while it is open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(LoaderWindowSize::kWidth, LoaderWindowSize::kHeight);
    ApplySizeRules();
    loader_->SetSynchronize(caller_->Function());
    main_ = new QStackedWidget(this);
    tabs_ = new QTabWidget(main_);
    loadChartsTab_ = BuildLoadCharts();
    logsTab_ = BuildLogs();
    certsTab_ = BuildCertificates();
    tabs_->addTab(loadChartsTab_, "Load Charts");
    tabs_->addTab(logsTab_, "View Logs");
    tabs_->addTab(certsTab_, "Certificates");
    // Its own close, for a screen without a window manager's frame; it asks
    // as the frame's would (refused while a load runs).
    auto* close = new QPushButton("Close", tabs_);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    tabs_->setCornerWidget(close, Qt::TopRightCorner);
    main_->addWidget(tabs_);
    main_->addWidget(BuildProcessing());
    main_->addWidget(BuildFinalize());
    main_->addWidget(BuildMessage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            // The logs may be read in a taller window.
            size_.FreeHeight();
            ApplySizeRules();
            RefreshLogs();
            return;
        }
        size_.FixHeight();
        SetSizeAndDock(LoaderWindowSize::kWidth, LoaderWindowSize::kHeight);
        if (index == 2) RefreshCertificates();
    });
    SetColourScheme(1);  // the window starts with the day colours
    progressTimer_.setInterval(500);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { loader_->TimerProgressTick(); });
}

ChartLoaderWindow::~ChartLoaderWindow() {
    // A job waiting for the main thread is let go before it is joined.
    caller_->Close();
    loader_.reset();
}

// ---- pages ----------------------------------------------------------------------------

QWidget* ChartLoaderWindow::BuildLoadCharts() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(Label("Select Chart CD or Update Location", page));
    folders_ = new QFileSystemModel(page);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath("/");
    tree_ = new QTreeView(page);
    tree_->setModel(folders_);
    for (int c = 1; c < folders_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(281);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { loader_->FolderChanged(); });
    left->addWidget(tree_);
    row->addLayout(left);
    sources_ = new QStackedWidget(page);
    auto* none = new QWidget;
    auto* noneLayout = new QVBoxLayout(none);
    noSource_ = Label("Select Chart CD or Update Location", none, true);
    noSource_->setAlignment(Qt::AlignCenter);
    check_ = new QPushButton("CHECK", none);
    check_->setFixedSize(249, 57);
    check_->hide();
    connect(check_, &QPushButton::clicked, this, [this] { loader_->ChartWorldCheckClick(); });
    noneLayout->addWidget(noSource_);
    noneLayout->addWidget(check_, 0, Qt::AlignCenter);
    sources_->addWidget(none);
    sources_->addWidget(BuildS63Page());
    sources_->addWidget(BuildS57Page());
    sources_->addWidget(BuildCm93Page());
    sources_->addWidget(BuildVendorPage());
    sources_->addWidget(BuildMediaPage());
    row->addWidget(sources_, 1);
    return page;
}

QWidget* ChartLoaderWindow::BuildS63Page() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    s63Name_ = AddField(v, page, "S-63 Source Found: ");
    pubDate_ = AddField(v, page, "Publication Date:");
    numCells_ = AddField(v, page, "Number of cells:");
    confidence_ = Label("", page, true);
    v->addWidget(confidence_);
    confDetails_ = new QPlainTextEdit(page);
    confDetails_->setReadOnly(true);
    v->addWidget(confDetails_, 1);
    auto* buttons = new QHBoxLayout;
    loadS63_ = Button("LOAD CHARTS", page, [this] { loader_->LoadS63Click(); });
    returnMedia_ = Button("RETURN TO MEDIA LIST", page, [this] { loader_->ReturnToMediaClick(); });
    monitorDisable_ = new QCheckBox("Disable 1-click chart update monitoring", page);
    readme_ = Button("Show README.TXT", page, [this] { ShowReadme(); });
    resetDb_ = Button("Remove Installed", page, [this] { loader_->RemoveAioClick(); });
    buttons->addWidget(loadS63_);
    buttons->addWidget(returnMedia_);
    buttons->addWidget(readme_);
    buttons->addWidget(resetDb_);
    buttons->addWidget(monitorDisable_);
    buttons->addStretch();
    v->addLayout(buttons);
    v->addWidget(VerificationBoxes(page));
    connect(monitorDisable_, &QCheckBox::clicked, this, [this](bool on) { loader_->SetMonitorDisabled(on); });
    return page;
}

QWidget* ChartLoaderWindow::BuildS57Page() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    auto* v = new QVBoxLayout;
    s57Line1_ = Label("", page, true);
    s57Line2_ = Label("", page);
    v->addWidget(s57Line1_);
    v->addWidget(s57Line2_);
    v->addStretch();
    // The destination database: "(S57" + the combo box's text + ")".
    s57SelectDb_ = new QCheckBox("Specify chart database", page);
    v->addWidget(s57SelectDb_);
    s57DbRow_ = new QWidget(page);
    auto* dbRow = new QHBoxLayout(s57DbRow_);
    dbRow->setContentsMargins(0, 0, 0, 0);
    dbRow->addWidget(Label("Destination chart database", s57DbRow_));
    dbRow->addWidget(new QLabel("(S57", s57DbRow_));
    s57Db_ = new QComboBox(s57DbRow_);
    s57Db_->setEditable(true);
    s57Db_->setMinimumWidth(120);
    dbRow->addWidget(s57Db_, 1);
    dbRow->addWidget(new QLabel(")", s57DbRow_));
    s57DbRow_->hide();
    v->addWidget(s57DbRow_);
    connect(s57SelectDb_, &QCheckBox::clicked, this, [this](bool on) {
        s57DbRow_->setVisible(on);
        if (!on) s57Db_->setEditText(QString());
        S57DatabaseChanged();
    });
    connect(s57Db_, &QComboBox::currentTextChanged, this, [this] { S57DatabaseChanged(); });
    s57LoadAll_ = new QCheckBox("Load all cells and updates", page);
    s57LoadAll_->setChecked(true);
    v->addWidget(s57LoadAll_);
    v->addWidget(VerificationBoxes(page));
    loadS57_ = Button("LOAD CHARTS", page, [this] { loader_->LoadS57Click(); });
    v->addWidget(loadS57_);
    v->addWidget(Button("Show README.TXT", page, [this] { ShowReadme(); }));
    h->addLayout(v, 1);
    s57CellPanel_ = new QWidget(page);
    auto* cells = new QVBoxLayout(s57CellPanel_);
    cells->setContentsMargins(0, 0, 0, 0);
    s57Cells_ = new QListWidget(s57CellPanel_);
    cells->addWidget(s57Cells_, 1);
    const auto checkAll = [this](bool checked) {
        for (int row = 0; row < s57Cells_->count(); ++row) s57Cells_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    cells->addWidget(Button("Select All", s57CellPanel_, [checkAll] { checkAll(true); }));
    cells->addWidget(Button("Select None", s57CellPanel_, [checkAll] { checkAll(false); }));
    s57CellPanel_->setFixedWidth(150);
    s57CellPanel_->hide();
    h->addWidget(s57CellPanel_);
    connect(s57LoadAll_, &QCheckBox::toggled, this, [this](bool all) { s57CellPanel_->setVisible(!all); });
    WireCheckList(s57Cells_, loadS57_, &ChartLoader::SetS57CellChecked);
    return page;
}

QWidget* ChartLoaderWindow::VerificationBoxes(QWidget* page) {
    auto* row = new QWidget(page);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* full = new QCheckBox("Perform full S-57 Verification", row);
    auto* ignore = new QCheckBox("Ignore S-57 Import Errors / Warnings", row);
    h->addWidget(full);
    h->addWidget(ignore);
    h->addStretch();
    connect(full, &QCheckBox::clicked, this, [this](bool on) {
        loader_->SetFullVerification(on);
        ShowVerification();
    });
    connect(ignore, &QCheckBox::clicked, this, [this](bool on) {
        loader_->SetIgnoreErrors(on);
        ShowVerification();
    });
    fullVerify_.push_back(full);
    ignoreErrors_.push_back(ignore);
    ShowVerification();
    return row;
}

void ChartLoaderWindow::ShowVerification() {
    // The three copies of each box always agree.
    const ChartLoader::Verification& options = loader_->VerificationOptions();
    for (QCheckBox* box : fullVerify_) {
        const QSignalBlocker block(box);
        box->setChecked(options.full);
        box->setVisible(options.fullVisible);
    }
    for (QCheckBox* box : ignoreErrors_) {
        const QSignalBlocker block(box);
        box->setChecked(options.ignoreErrors);
    }
}

void ChartLoaderWindow::S57DatabaseChanged() {
    const QString text = s57Db_->currentText();
    const QString shown = Q(loader_->SetS57Database(text.toStdString()));
    if (shown != text) {
        const QSignalBlocker block(s57Db_);
        s57Db_->setEditText(shown);
    }
}

QWidget* ChartLoaderWindow::BuildCm93Page() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    foundHeader_ = Label("No Chart Database Found", page, true);
    foundText_ = Label("The specified drive does not contain any Databases.", page);
    v->addWidget(foundHeader_);
    v->addWidget(foundText_);
    v->addWidget(Label("Alternatives:", page));
    install_ = new QRadioButton("Install  (Copy this Database to the harddrive.)", page);
    update_ = new QRadioButton("Update  (Update existing Database with new CD.)", page);
    remove_ = new QRadioButton("Remove  (Delete this Database from the harddrive.)", page);
    for (QRadioButton* b : {install_, update_, remove_}) v->addWidget(b);
    execute_ = new QPushButton("Start", page);
    v->addWidget(execute_, 0, Qt::AlignLeft);
    v->addStretch();
    connect(execute_, &QPushButton::clicked, this, [this] {
        using O = ChartLoader::Cm93Option;
        const O option = install_->isVisible() && install_->isChecked()   ? O::Install
                         : update_->isVisible() && update_->isChecked()   ? O::Update
                         : remove_->isVisible() && remove_->isChecked()   ? O::Remove
                                                                          : O::None;
        loader_->Cm93ExecuteClick(option);
    });
    return page;
}

QWidget* ChartLoaderWindow::BuildVendorPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    vendorTitle_ = Label("", page, true);
    vendorTitle_->setAlignment(Qt::AlignCenter);
    vendorDate_ = Label("", page);
    vendorDate_->setAlignment(Qt::AlignCenter);
    loadVendor_ = Button("LOAD CHARTS", page, [this] {
        loader_->SetIncludeAio(includeAio_->isChecked());
        loader_->LoadS63Click();
    });
    loadVendor_->setFixedSize(249, 57);
    includeAio_ = new QCheckBox("Include AIO", page);
    v->addWidget(vendorTitle_);
    v->addWidget(vendorDate_);
    v->addWidget(loadVendor_, 0, Qt::AlignCenter);
    v->addWidget(includeAio_, 0, Qt::AlignCenter);
    v->addStretch();
    return page;
}

QWidget* ChartLoaderWindow::BuildMediaPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    mediaName_ = AddField(v, page, "S-63 Media Found: ");
    mediaDate_ = AddField(v, page, "Publication Date:");
    mediaRegion_ = AddField(v, page, "Contents:");
    mediaList_ = new QListWidget(page);
    v->addWidget(mediaList_, 1);
    auto* buttons = new QHBoxLayout;
    loadMedia_ = Button("LOAD CHARTS", page, [this] { loader_->LoadMediaClick(); });
    mediaDetails_ = Button("SHOW DETAILS...", page, [this] { loader_->MediaDetailsClick(mediaList_->currentRow()); });
    buttons->addWidget(loadMedia_);
    buttons->addWidget(mediaDetails_);
    buttons->addStretch();
    v->addLayout(buttons);
    v->addWidget(VerificationBoxes(page));
    WireCheckList(mediaList_, loadMedia_, &ChartLoader::SetMediaItemChecked);
    connect(mediaList_, &QListWidget::currentRowChanged, this, [this](int row) { mediaDetails_->setEnabled(row >= 0); });
    return page;
}

QWidget* ChartLoaderWindow::BuildProcessing() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    processingLabel_ = Label("", page, true);
    eta_ = Label("", page);
    eta_->setAlignment(Qt::AlignCenter);
    spinner_ = Label("", page);
    stop_ = new QPushButton("ABORT", page);
    stop_->setFixedSize(75, 32);
    top->addWidget(processingLabel_, 1);
    top->addWidget(eta_, 1);
    top->addWidget(spinner_);
    top->addWidget(stop_);
    v->addLayout(top);
    bar_ = new QProgressBar(page);
    v->addWidget(bar_);
    processing_ = new QPlainTextEdit(page);
    processing_->setReadOnly(true);
    v->addWidget(processing_, 1);
    connect(stop_, &QPushButton::clicked, this, [this] { loader_->ProcessingStopClick(); });
    return page;
}

QWidget* ChartLoaderWindow::BuildFinalize() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    finalize1_ = Label("", page, true);
    v->addWidget(finalize1_);
    for (const char* text :
         {"Before this database can be used in any way, the previous loading session must be finalized.",
          "Note that this may take an hour or more for large databases.",
          "It is also possible to postpone the finalization, in which case it will be performed after finishing the "
          "next chart loading session for the database.",
          "The database will remain unavailable until that time, and this message will recur until the finalization "
          "is performed."}) {
        QLabel* label = Label(text, page);
        label->setAlignment(Qt::AlignCenter);
        v->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    auto* now = new QPushButton("Finalize now", page);
    auto* later = new QPushButton("Postpone", page);
    buttons->addStretch();
    buttons->addWidget(now);
    buttons->addWidget(later);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(now, &QPushButton::clicked, this, [this] { loader_->FinalizeNowClick(); });
    connect(later, &QPushButton::clicked, this, [this] { loader_->FinalizePostponeClick(); });
    return page;
}

QWidget* ChartLoaderWindow::BuildMessage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    message_ = Label("", page, true);
    message_->setAlignment(Qt::AlignCenter);
    v->addWidget(message_, 1);
    messageOk_ = new QPushButton("OK", page);
    v->addWidget(messageOk_, 0, Qt::AlignRight);
    connect(messageOk_, &QPushButton::clicked, this, [this] { loader_->MessageOkClick(); });
    return page;
}

QWidget* ChartLoaderWindow::BuildLogs() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    logDates_ = new QListWidget(page);
    logDates_->setFixedWidth(161);
    logText_ = new QPlainTextEdit(page);
    logText_->setReadOnly(true);
    logText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    logText_->hide();
    h->addWidget(logDates_);
    h->addWidget(logText_, 1);
    connect(logDates_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item) return;
        QFile file(item->data(Qt::UserRole).toString());
        if (!file.open(QIODevice::ReadOnly)) return;  // deleted meanwhile: the memo stays
        logText_->setPlainText(QString::fromLocal8Bit(file.readAll()));
        logText_->show();
    });
    return page;
}

QWidget* ChartLoaderWindow::BuildCertificates() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(Label("  Installed Certificates", page, true));
    certList_ = new QListWidget(page);
    left->addWidget(certList_, 1);
    certTrust_ = new QPushButton("Trust Selected", page);
    certDelete_ = new QPushButton("Delete Selected", page);
    certAdd_ = new QPushButton("Load Certificate", page);
    certTrust_->setEnabled(false);
    certDelete_->setEnabled(false);
    for (QPushButton* b : {certTrust_, certDelete_, certAdd_}) left->addWidget(b);
    h->addLayout(left);
    auto* right = new QVBoxLayout;
    certNoSelection_ = Label("Select an installed certificate to inspect", page);
    right->addWidget(certNoSelection_);
    certPanel_ = new QWidget(page);
    auto* panel = new QVBoxLayout(certPanel_);
    auto* heads = new QHBoxLayout;
    heads->addWidget(Label("  Certificate Contents", certPanel_, true));
    certMatch_ = Label("MATCHES", certPanel_, true);
    heads->addWidget(certMatch_, 0, Qt::AlignCenter);
    heads->addWidget(Label("Public Key Text File  ", certPanel_, true), 0, Qt::AlignRight);
    panel->addLayout(heads);
    auto* memos = new QHBoxLayout;
    certCrt_ = new QPlainTextEdit(certPanel_);
    certTxt_ = new QPlainTextEdit(certPanel_);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    for (QPlainTextEdit* e : {certCrt_, certTxt_}) {
        e->setReadOnly(true);
        e->setFont(mono);
        memos->addWidget(e);
    }
    panel->addLayout(memos, 1);
    certHelp_ = Label("", certPanel_);
    panel->addWidget(certHelp_);
    right->addWidget(certPanel_, 1);
    h->addLayout(right, 1);
    connect(certList_, &QListWidget::currentRowChanged, this, [this] { ShowCertificate(); });
    const auto record = [this]() -> size_t {
        QListWidgetItem* item = certList_->currentItem();
        return item ? item->data(Qt::UserRole).toULongLong() : static_cast<size_t>(-1);
    };
    const CertificateAsker ask{[this](const std::string& q) { return Ask(q, kCaption); },
                               [this](const std::string& n) { Inform(n, kCaption); }};
    CertificateCommand(certTrust_, [this, record] { return certificates_->Trust(record()); });
    CertificateCommand(certDelete_, [this, record, ask] { return certificates_->Delete(record(), ask); });
    CertificateCommand(certAdd_, [this, ask] {
        const std::string file = chooseCertificateHook
                                     ? chooseCertificateHook()
                                     : QFileDialog::getOpenFileName(this, "Select Certificate to load", QString(),
                                                                    "Certificates (*.crt *.CRT)")
                                           .toStdString();
        return file.empty() ? std::string() : certificates_->Install(file, ask);
    });
    return page;
}

QPushButton* ChartLoaderWindow::Button(const QString& text, QWidget* parent, std::function<void()> clicked) {
    auto* button = new QPushButton(text, parent);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    return button;
}

void ChartLoaderWindow::WireCheckList(QListWidget* list, QPushButton* load, void (ChartLoader::*check)(int, bool)) {
    connect(list, &QListWidget::itemChanged, this, [this, list, load, check](QListWidgetItem* item) {
        (loader_.get()->*check)(list->row(item), item->checkState() == Qt::Checked);
        load->setEnabled(loader_->Source().loadEnabled);
    });
}

void ChartLoaderWindow::CertificateCommand(QPushButton* button, std::function<std::string()> command) {
    // Each certificate command shows the list again and tells what it did.
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
        const std::string text = command();
        RefreshCertificates();
        if (!text.empty()) Inform(text, kCaption);
    });
}

void ChartLoaderWindow::ShowReadme() {
    const std::string text = loader_->ReadmeText();
    if (text.empty()) return;
    QDialog dialog(this);
    dialog.setWindowTitle("README");
    auto* layout = new QVBoxLayout(&dialog);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setReadOnly(true);
    memo->setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    layout->addWidget(memo);
    auto* close = new QPushButton("Close", &dialog);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog.resize(700, 500);
    dialog.exec();
}

// ---- logs and certificates --------------------------------------------------------------

void ChartLoaderWindow::RefreshLogs() {
    logDates_->clear();
    logText_->clear();
    logText_->hide();
    if (!loader_->Manager()) return;
    for (const ImportLogFile& file : ListImportLogs(loader_->Manager()->ProgramFolder())) {
        const QDate date = QDate(1899, 12, 30).addDays(file.day);
        auto* item = new QListWidgetItem(QLocale().toString(date, QLocale::LongFormat), logDates_);
        item->setData(Qt::UserRole, Q(file.path));
    }
}

void ChartLoaderWindow::RefreshCertificates() {
    if (!certificates_) certificates_ = std::make_unique<CertificatePage>(loader_->Manager());
    const QSignalBlocker block(certList_);
    certList_->clear();
    const CertificateList list = certificates_->List();
    for (const CertificateItem& item : list.items) {
        auto* row = new QListWidgetItem(Q(item.text), certList_);
        row->setData(Qt::UserRole, static_cast<qulonglong>(item.record));
    }
    certList_->setCurrentRow(list.selected);
    ShowCertificate();
}

void ChartLoaderWindow::ShowCertificate() {
    if (!certificates_) return;
    QListWidgetItem* item = certList_->currentItem();
    const CertificateDetails d =
        item ? certificates_->Details(item->data(Qt::UserRole).toULongLong()) : CertificateDetails{};
    certPanel_->setVisible(d.panelVisible);
    certNoSelection_->setVisible(!d.panelVisible);
    certTrust_->setEnabled(d.trustEnabled);
    certDelete_->setEnabled(d.deleteEnabled);
    certHelp_->setText(Q(d.helpLine));
    certHelp_->setVisible(!d.helpLine.empty());
    certCrt_->setPlainText(Q(d.crtText));
    certTxt_->setPlainText(Q(d.txtText));
    Colour(certCrt_, d.crtGood ? goodBack_ : badBack_, d.crtGood ? goodText_ : badText_);
    Colour(certTxt_, d.txtGood ? goodBack_ : badBack_, d.txtGood ? goodText_ : badText_);
    certMatch_->setText(Q(d.matchText));
    certMatch_->setVisible(!d.matchText.empty());
}

namespace {

// A colour of the table: 0x00BBGGRR, or a system colour (0x80000000 plus
// its index), which is the application's colour of the scheme shown.
QColor FromColorRef(uint32_t c) {
    if (c & 0x80000000u) {
        const QPalette system = QApplication::palette();
        switch (c & 0xFF) {
            case 5: return system.color(QPalette::Base);     // window
            case 15: return system.color(QPalette::Button);  // button face
            case 16: return system.color(QPalette::Dark);    // button shadow
            default: return system.color(QPalette::Text);    // window text and the rest
        }
    }
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// The folder tree as the import manager dresses it.
class FolderTreeLook : public s63loader::FolderListAppearance {
public:
    explicit FolderTreeLook(QTreeView* tree) : tree_(tree) {}
    bool SetFonts(const s63loader::FolderListFont&, const s63loader::FolderListFont&,
                  const s63loader::FolderListFont& first) override {
        QFont font(QString::fromStdString(first.face), first.points, first.weight >= 700 ? QFont::Bold : QFont::Normal,
                   first.italic);
        font.setUnderline(first.underline);
        font.setStrikeOut(first.strikeOut);
        tree_->setFont(font);
        return true;
    }
    void SetColors(const std::vector<uint32_t>& colors) override {
        QPalette p = tree_->palette();
        // The table's places: 15 background, 0 text, 8 selection, 19 selected text.
        p.setColor(QPalette::Base, FromColorRef(colors[15]));
        p.setColor(QPalette::Window, FromColorRef(colors[15]));
        p.setColor(QPalette::Text, FromColorRef(colors[0]));
        p.setColor(QPalette::Highlight, FromColorRef(colors[8]));
        p.setColor(QPalette::HighlightedText, FromColorRef(colors[19]));
        tree_->setPalette(p);
    }

private:
    QTreeView* tree_;
};

}  // namespace

void ChartLoaderWindow::ApplyFolderListFonts() {
    if (const s63loader::S63Manager* manager = loader_->Manager()) {
        FolderTreeLook look(tree_);
        manager->ApplyFolderListFonts(&look);
    }
}

void ChartLoaderWindow::SetColourScheme(int scheme, const std::vector<uint32_t>& colours) {
    if (const s63loader::S63Manager* manager = loader_->Manager()) {
        FolderTreeLook look(tree_);
        manager->ApplyFolderListColors(&look, colours);
    }
    // By day good and bad are light green and light red; by dusk and night
    // the plain window colours, so nothing glares on the bridge.
    const QPalette system = QApplication::palette();
    const QColor window = system.color(QPalette::Base), text = system.color(QPalette::Text);
    const bool day = scheme <= 1;
    badBack_ = day ? QColor(255, 180, 180) : window;
    goodBack_ = day ? QColor(180, 255, 180) : window;
    badText_ = goodText_ = text;
    ShowCertificate();
    update();
}

void ChartLoaderWindow::ShowCertificates() {
    ShowMainPage(MainPage::Main);
    tabs_->setCurrentWidget(certsTab_);
    RefreshCertificates();
}

void ChartLoaderWindow::ShowLogs() {
    ShowMainPage(MainPage::Main);
    tabs_->setCurrentWidget(logsTab_);
    RefreshLogs();
    if (logDates_->count() > 0) logDates_->setCurrentRow(0);
}

// ---- the view ----------------------------------------------------------------------------

void ChartLoaderWindow::ShowMainPage(MainPage page) {
    main_->setCurrentIndex(page == MainPage::Main         ? 0
                           : page == MainPage::Processing ? 1
                           : page == MainPage::Finalize   ? 2
                                                          : 3);
    if (page == MainPage::Main && tabs_->currentWidget() == loadChartsTab_) {
        size_.FixHeight();
        SetSizeAndDock(LoaderWindowSize::kWidth, LoaderWindowSize::kHeight);
    } else if (page == MainPage::Processing) {
        // The running log may be read in a taller window.
        size_.FreeHeight();
        SetSizeAndDock(LoaderWindowSize::kWidth, LoaderWindowSize::kHeight);
    }
}

void ChartLoaderWindow::SetSizeAndDock(int width, int height) {
    size_.BeginProgramSizing();
    ApplySizeRules();
    resize(width, height);
    size_.EndProgramSizing(height);
    ApplySizeRules();
    Dock();
}

void ChartLoaderWindow::ApplySizeRules() {
    const int minimum = size_.MinimumHeight();
    const int maximum = std::min(size_.MaximumHeight(), QWIDGETSIZE_MAX);
    const bool program = minimum == 0;
    setMinimumSize(program ? 0 : LoaderWindowSize::kWidth, minimum);
    setMaximumSize(program ? QWIDGETSIZE_MAX : LoaderWindowSize::kWidth, maximum);
}

void ChartLoaderWindow::Dock() {
    if (dockAt) move(dockAt(height()));
}

void ChartLoaderWindow::ShowSubPage(SubPage page) {
    tabs_->setCurrentWidget(page == SubPage::LoadCharts ? loadChartsTab_ : page == SubPage::Logs ? logsTab_ : certsTab_);
}

void ChartLoaderWindow::ShowSourcePage(const SourcePageView& v) {
    shown_ = v;
    noSource_->setText(Q(v.noSourceText));
    check_->setVisible(v.chartWorldCheckVisible);
    switch (v.page) {
        case SourcePage::NoSource: sources_->setCurrentIndex(kNoSource); break;
        case SourcePage::S63:
            s63Name_->setText(Q(v.s63Name));
            pubDate_->setText(Q(v.pubDate));
            numCells_->setText(Q(v.numCells));
            confidence_->setText(Q(v.confidence));
            {
                QString details;
                for (const std::string& line : v.confidenceDetails) details += Q(line) + "\n";
                confDetails_->setPlainText(details);
            }
            loadS63_->setEnabled(v.loadEnabled);
            loadS63_->setVisible(v.loadVisible);
            returnMedia_->setVisible(v.returnVisible);
            // The full-verification box takes its place once shown.
            monitorDisable_->setVisible(v.monitorDisableVisible && !loader_->VerificationOptions().fullVisible);
            monitorDisable_->setChecked(v.monitorDisableChecked);
            readme_->setEnabled(v.readmeEnabled);
            resetDb_->setVisible(v.resetDbVisible);
            sources_->setCurrentIndex(kS63);
            break;
        case SourcePage::S57:
            s57Line1_->setText(Q(v.s57Line1));
            s57Line2_->setText(Q(v.s57Line2));
            {
                std::vector<CheckItem> cells;
                for (const std::string& cell : v.s57Cells) cells.push_back({cell, true, true});
                FillCheckList(s57Cells_, cells);
                const QSignalBlocker block(s57Db_);
                s57Db_->clear();
                for (const std::string& name : v.s57Databases) s57Db_->addItem(Q(name));
                s57Db_->setEditText(QString());
                s57SelectDb_->setChecked(false);
                s57DbRow_->hide();
            }
            loadS57_->setEnabled(v.loadEnabled);
            sources_->setCurrentIndex(kS57);
            break;
        case SourcePage::CM93:
            foundHeader_->setText(Q(v.cm93Heading));
            foundText_->setText(Q(v.cm93Text));
            install_->setVisible(v.installOffered);
            update_->setVisible(v.updateOffered);
            remove_->setVisible(v.removeOffered);
            install_->setChecked(v.installChosen);
            update_->setChecked(v.updateChosen);
            execute_->setEnabled(v.startEnabled);
            sources_->setCurrentIndex(kCm93);
            break;
        case SourcePage::Vendor:
            vendorTitle_->setText(Q(v.vendorTitle));
            vendorDate_->setText(Q(v.vendorPubDate));
            loadVendor_->setEnabled(v.loadEnabled);
            includeAio_->setVisible(v.includeAioVisible);
            includeAio_->setChecked(v.includeAioChecked);
            sources_->setCurrentIndex(kVendor);
            break;
        case SourcePage::Media: {
            mediaName_->setText(Q(v.mediaName));
            mediaDate_->setText(Q(v.mediaDate));
            mediaRegion_->setText(Q(v.mediaRegion));
            FillCheckList(mediaList_, v.mediaItems);
            loadMedia_->setEnabled(v.loadEnabled);
            mediaDetails_->setEnabled(false);
            sources_->setCurrentIndex(kMedia);
            break;
        }
    }
    ShowVerification();  // the pages show the verifier in force
}

void ChartLoaderWindow::ShowMessage(const std::string& text, bool okVisible) {
    message_->setText(Q(text));
    messageOk_->setVisible(okVisible);
}

void ChartLoaderWindow::ShowFinalizeText(const std::string& firstLine) { finalize1_->setText(Q(firstLine)); }

void ChartLoaderWindow::UpdateProcessing(const ProcessingState& s, const ProcessingLog& log) {
    processingLabel_->setText(Q(s.label));
    eta_->setText(Q(s.eta));
    bar_->setMaximum(std::max(s.barMaximum, 1));
    bar_->setValue(std::clamp(s.barPosition, 0, bar_->maximum()));
    stop_->setText(Q(s.stopCaption));
    stop_->setEnabled(s.stopEnabled);
    spinner_->setVisible(s.spinnerVisible);
    spinner_->setText(QString("|/-\\|/-\\|/").mid(s.spinnerPosition, 1));
    QString text;
    for (const std::string& line : log.Lines()) text += Q(line) + "\n";
    if (text != processing_->toPlainText() + (processing_->toPlainText().isEmpty() ? "" : "\n")) {
        processing_->setPlainText(text.left(text.size() - 1));
        processing_->moveCursor(QTextCursor::End);
    }
}

void ChartLoaderWindow::SetProgressTimer(bool on) {
    if (on)
        progressTimer_.start();
    else
        progressTimer_.stop();
}

void ChartLoaderWindow::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

bool ChartLoaderWindow::Ask(const std::string& text, const std::string& caption) {
    if (askHook) return askHook(text, caption);
    return QMessageBox::question(this, Q(caption), Q(text)) == QMessageBox::Yes;
}

void ChartLoaderWindow::Inform(const std::string& text, const std::string& caption) {
    if (informHook) {
        informHook(text, caption);
        return;
    }
    QMessageBox::information(this, Q(caption), Q(text));
}

void ChartLoaderWindow::ShowWindow() { show(); }

void ChartLoaderWindow::CloseWindow() { hide(); }

bool ChartLoaderWindow::IsWindowVisible() const { return isVisible(); }

std::string ChartLoaderWindow::SelectedFolder() const {
    const QModelIndex index = tree_->currentIndex();
    return index.isValid() ? folders_->filePath(index).toStdString() : std::string();
}

void ChartLoaderWindow::SelectFolder(const std::string& folder) {
    const QModelIndex index = folders_->index(Q(folder));
    if (index.isValid()) tree_->setCurrentIndex(index);  // the change examines it
}

QString ChartLoaderWindow::ProcessingText() const { return processing_->toPlainText(); }

void ChartLoaderWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Dock();
    loader_->FormShow();
    // The keys (Escape among them) come here, also without a window manager
    // to give the window the focus.
    activateWindow();
}

void ChartLoaderWindow::hideEvent(QHideEvent* event) {
    loader_->FormHide();
    QDialog::hideEvent(event);
}

void ChartLoaderWindow::closeEvent(QCloseEvent* event) {
    if (!loader_->CanClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ChartLoaderWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S && (event->modifiers() & Qt::ControlModifier)) {
        loader_->RevealFullVerification();
        monitorDisable_->hide();
        ShowVerification();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();  // refused while a load runs
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace chartinstall
