#include "net450/ui/manage450_win.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/capture/capture_library.h"

namespace net450::ui {

using nmea::nmea_error_counts;

namespace {

enum PageIndex { kPageStatus = 0, kPageLogs, kPageScan, kPageRejected, kPageTools };

struct CounterCaption {
    int counter;  // index in nmea_error_counts
    const char* caption;
    const char* hint;
};

// Display order of the Status page.
const CounterCaption kCounterCaptions[] = {
    {11, "Ignored  (packets/s)", "Ignored packets/s (10 s average)"},
    {12, "Processed  (packets/s)", "Packets processed/s (10 s average)"},
    {0, "UDP packets dropped (buffer overflow)", "UDP packets not processed due to full buffer"},
    {2, "UDP checksum errors", "UDP packets with wrong or missing checksum"},
    {1, "UDP header errors", "UDP packets without the UdPbC header"},
    {3, "Tag checksum errors", "Lines with wrong or missing tag block checksums"},
    {4, "Tag syntax errors", "Issues with tag block length, illegal characters, delimiters, illegal field values"},
    {5, "Tag framing errors", "Incorrect start or termination of TAG block"},
    {6, "Tag block formatting errors", "Tag blocks not conforming to NMEA 0183"},
    {7, "Tag content errors", "Missing mandatory tags, missing g tag for MSM sentences"},
    {9, "NMEA checksum errors", "Lines with wrong or missing NMEA checksums"},
    {8, "NMEA syntax errors", "Lines with incorrect NMEA sentence format"},
    {10, "Lines dropped (buffer overflow)", "Lines not forwarded due to a full output buffer"},
};

QFont FixedFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    return font;
}

QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

TManage450Win::TManage450Win(Net450Environment& environment, const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle("IEC 61162-450 network utilities");
    resize(1105, 253);
    QFont font("Haettenschweiler");
    font.setPixelSize(20);
    setFont(font);

    libraryBound_ = capture::BindCaptureLibrary();
    auto thread = std::make_unique<TPCapReceiveThread>(this, OwnerNetworkWindow);
    controller_ = std::make_unique<NetworkInputController>(
        environment, QDir(programFolder).filePath("T450Receiver.log").toStdString(), std::move(thread), libraryBound_);
    controller_->SetView(this);
    rejectedView_ = std::make_unique<RejectedView>(controller_->Receiver(), this);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("PageControlMain");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pageControl_);

    auto* status = new QWidget;
    auto* logs = new QWidget;
    auto* scan = new QWidget;
    auto* rejected = new QWidget;
    auto* tools = new QWidget;
    pageControl_->addTab(status, "Status");
    pageControl_->addTab(logs, "Logs");
    pageControl_->addTab(scan, "Available data");
    pageControl_->addTab(rejected, "Rejected data");
    pageControl_->addTab(tools, "Configuration / Tools");
    BuildStatusPage(status);
    memoLog_ = new QPlainTextEdit;
    memoLog_->setObjectName("MemoLog");
    memoLog_->setReadOnly(true);
    (new QVBoxLayout(logs))->addWidget(memoLog_);
    BuildScanPage(scan);
    BuildRejectedPage(rejected);
    BuildToolsPage(tools);
    // Its own way out, also where no window manager draws a frame.
    auto* close = new QPushButton("Close");
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    pageControl_->setCornerWidget(close, Qt::TopRightCorner);
    pageControl_->setCurrentIndex(kPageStatus);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TManage450Win::CurrentPageChanged);

    timer1Sec_ = new QTimer(this);
    timer1Sec_->setInterval(1000);
    connect(timer1Sec_, &QTimer::timeout, this, [this] { controller_->Timer1SecTimer(); });
    timer100ms_ = new QTimer(this);
    timer100ms_->setInterval(100);
    connect(timer100ms_, &QTimer::timeout, this,
            [this] { rejectedView_->Timer100msTimer(isVisible(), pageControl_->currentIndex() == kPageRejected); });
    // Without the capture library nothing is ever started.
    if (libraryBound_) timer1Sec_->start();
}

TManage450Win::~TManage450Win() {
    // The capture thread ends with the controller, before this object goes.
    controller_->SetView(nullptr);
    rejectedView_.reset();
    controller_.reset();
    if (libraryBound_) capture::UnbindCaptureLibrary();
}

void TManage450Win::BuildStatusPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(18);
    grid->addWidget(new QLabel("Status:"), 0, 0);
    panelStatus_ = new QLabel(" Starting up...");
    panelStatus_->setObjectName("PanelStatus");
    panelStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(panelStatus_, 0, 1, 1, 4);
    auto* reset = new QPushButton("Reset Counts");
    connect(reset, &QPushButton::clicked, this, [this] { controller_->ButtonResetClick(); });
    grid->addWidget(reset, 0, 5);
    int i = 0;
    for (const CounterCaption& c : kCounterCaptions) {
        auto* caption = new QLabel(c.caption);
        auto* value = new QLabel("0");
        value->setObjectName(QString("counter%1").arg(c.counter));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(70);
        caption->setToolTip(c.hint);
        value->setToolTip(c.hint);
        counterLabels_[static_cast<size_t>(c.counter)] = value;
        const int row = 1 + i % 5, col = 2 * (i / 5);
        grid->addWidget(caption, row, col);
        grid->addWidget(value, row, col + 1);
        ++i;
    }
}

void TManage450Win::BuildScanPage(QWidget* page) {
    sgScan_ = new QTableWidget(1, ScanView::kColumns);
    sgScan_->setObjectName("sgScan");
    sgScan_->setFont(FixedFont());
    sgScan_->setFrameShape(QFrame::NoFrame);
    sgScan_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgScan_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgScan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgScan_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgScan_->verticalHeader()->hide();
    sgScan_->verticalHeader()->setDefaultSectionSize(18);
    sgScan_->horizontalHeader()->setSectionsClickable(true);
    for (int c = 0; c < ScanView::kColumns; ++c)
        sgScan_->setHorizontalHeaderItem(c, new QTableWidgetItem(ScanView::kHeaders[c]));
    connect(sgScan_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (scanView_.HeaderClick(column, 0)) RefreshScanPage();
    });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgScan_);
}

void TManage450Win::BuildRejectedPage(QWidget* page) {
    memoOutput_ = new QPlainTextEdit;
    memoOutput_->setObjectName("MemoOutput");
    memoOutput_->setReadOnly(true);
    memoOutput_->setFont(FixedFont());
    memoOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoOutput_->setContextMenuPolicy(Qt::CustomContextMenu);
    popupRejected_ = new QMenu(this);
    rejectedPause_ = popupRejected_->addAction("&Pause");
    rejectedPause_->setCheckable(true);
    rejectedPause_->setChecked(true);
    connect(rejectedPause_, &QAction::triggered, this, [this] { rejectedView_->RejectedPauseClick(); });
    connect(popupRejected_->addAction("&Clear"), &QAction::triggered, this,
            [this] { rejectedView_->RejectedClearClick(); });
    connect(popupRejected_->addAction("&Save to file..."), &QAction::triggered, this, &TManage450Win::SaveRejected);
    connect(memoOutput_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupRejected_->popup(memoOutput_->mapToGlobal(at)); });
    (new QVBoxLayout(page))->addWidget(memoOutput_);
}

void TManage450Win::BuildToolsPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Status:"), 0, 0);
    panelStatusTools_ = new QLabel(" Starting up...");
    panelStatusTools_->setObjectName("PanelStatusTools");
    panelStatusTools_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(panelStatusTools_, 0, 1, 1, 2);
    // No action of its own yet: the network settings are edited elsewhere.
    grid->addWidget(new QPushButton("Configure networks..."), 1, 0);
    sbFileLog_ = new QToolButton;
    sbFileLog_->setText("Log network activity to file...");
    sbFileLog_->setCheckable(true);
    connect(sbFileLog_, &QToolButton::clicked, this, &TManage450Win::FileLogClicked);
    grid->addWidget(sbFileLog_, 1, 1);
    grid->setRowStretch(2, 1);
}

bool TManage450Win::IsShown() const { return isVisible(); }

Net450Page TManage450Win::ActivePage() const {
    switch (pageControl_->currentIndex()) {
        case kPageLogs: return Net450Page::Logs;
        case kPageScan: return Net450Page::Scan;
        case kPageRejected: return Net450Page::Rejected;
        case kPageTools: return Net450Page::Tools;
        default: return Net450Page::Status;
    }
}

void TManage450Win::ShowStatus(const std::string& caption) {
    panelStatus_->setText(Text(caption));
    panelStatus_->repaint();
    if (isVisible() && pageControl_->currentIndex() == kPageTools) {
        panelStatusTools_->setText(Text(caption));
        panelStatusTools_->repaint();
    }
}

void TManage450Win::ShowCounters(const nmea_error_counts& counts, const std::string& ignoredRate,
                                 const std::string& processedRate) {
    for (int i = 0; i < nmea_error_counts::kCount; ++i) {
        QLabel* label = counterLabels_[static_cast<size_t>(i)];
        if (i == 11) {
            label->setText(Text(ignoredRate));
        } else if (i == 12) {
            label->setText(Text(processedRate));
        } else {
            label->setText(QString::number(counts[i]));
        }
    }
}

void TManage450Win::ShowLogLines(const std::vector<std::string>& lines, bool scrollToEnd) {
    memoLog_->clear();
    for (const std::string& l : lines) memoLog_->appendPlainText(Text(l));
    if (scrollToEnd) memoLog_->verticalScrollBar()->setValue(memoLog_->verticalScrollBar()->maximum());
}

void TManage450Win::AddLogMemoLine(const std::string& line) { memoLog_->appendPlainText(Text(line)); }

void TManage450Win::ReleaseLogButton() {
    const QSignalBlocker quiet(sbFileLog_);
    sbFileLog_->setChecked(false);
}

void TManage450Win::RefreshScanPage() {
    scanView_.Update(controller_->Receiver(), controller_->CaptureLibraryBound(), controller_->InputReady());
    const std::vector<ScanRow>& rows = scanView_.Rows();
    sgScan_->setUpdatesEnabled(false);
    sgScan_->setRowCount(static_cast<int>(rows.size()) - 1);
    for (size_t r = 1; r < rows.size(); ++r) {
        const ScanRow& row = rows[r];
        const int category = row.category;
        const QBrush background = category >= 1 && category <= 9
                                      ? QBrush(QColor::fromRgb(ScanView::kCategoryRgb[category]))
                                      : palette().brush(QPalette::Base);
        for (int c = 0; c < ScanView::kColumns; ++c) {
            QTableWidgetItem* item = sgScan_->item(static_cast<int>(r) - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgScan_->setItem(static_cast<int>(r) - 1, c, item);
            }
            item->setText(Text(row.cells[static_cast<size_t>(c)]));
            item->setBackground(background);
            item->setData(Qt::UserRole, category);
        }
    }
    sgScan_->setUpdatesEnabled(true);
}

void TManage450Win::LayoutScanGrid() {
    int used = 0;
    for (int c = 0; c < ScanView::kColumns - 1; ++c) {
        sgScan_->setColumnWidth(c, ScanView::kColumnWidths[c]);
        used += ScanView::kColumnWidths[c];
    }
    sgScan_->setColumnWidth(ScanView::kColumns - 1, std::max(50, sgScan_->viewport()->width() - used - 5));
}

void TManage450Win::SetPauseChecked(bool checked) { rejectedPause_->setChecked(checked); }

void TManage450Win::SetTimerEnabled(bool enabled) {
    if (enabled) {
        timer100ms_->start();
    } else {
        timer100ms_->stop();
    }
}

void TManage450Win::ClearMemo() { memoOutput_->clear(); }

void TManage450Win::AppendMemo(const std::vector<std::string>& lines) {
    memoOutput_->setUpdatesEnabled(false);
    for (const std::string& l : lines) memoOutput_->appendPlainText(Text(l));
    memoOutput_->setUpdatesEnabled(true);
    memoOutput_->verticalScrollBar()->setValue(memoOutput_->verticalScrollBar()->maximum());
}

void TManage450Win::PostCaptureMessage(int message) noexcept {
    // Runs on the capture thread: queue the message for the main thread.
    QMetaObject::invokeMethod(
        this, [this, message] { controller_->Dispatch(message); }, Qt::QueuedConnection);
}

void TManage450Win::CaptureReport(const std::string& text, bool toLog, bool inputFailed) {
    controller_->CaptureReport(text, toLog, inputFailed);
}

void TManage450Win::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mainWindow_) {
        const QRect main = mainWindow_->frameGeometry();
        move(main.left(), main.top() + main.height() - frameGeometry().height());
    }
    PageShown(pageControl_->currentIndex());
}

void TManage450Win::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    PageHidden(pageControl_->currentIndex());
}

void TManage450Win::CurrentPageChanged(int index) {
    // While the window is hidden its show handler runs the page's handler.
    if (!isVisible()) {
        currentPage_ = index;
        return;
    }
    PageHidden(currentPage_);
    currentPage_ = index;
    PageShown(index);
}

void TManage450Win::PageShown(int index) {
    currentPage_ = index;
    switch (index) {
        case kPageStatus: controller_->TabSheetStatusShow(); break;
        case kPageLogs: controller_->TabSheetLogShow(); break;
        case kPageScan:
            LayoutScanGrid();
            controller_->TabSheetScanShow();
            break;
        case kPageRejected: rejectedView_->TabSheetRejectedShow(); break;
        case kPageTools: panelStatusTools_->setText(panelStatus_->text()); break;
        default: break;
    }
}

void TManage450Win::PageHidden(int index) {
    switch (index) {
        case kPageScan: controller_->TabSheetScanHide(); break;
        case kPageRejected: rejectedView_->TabSheetRejectedHide(); break;
        default: break;
    }
}

void TManage450Win::SaveRejected() {
    if (!rejectedView_->PrepareSave()) return;
    const QString name =
        QFileDialog::getSaveFileName(this, "Save rejected data to file", QString(), "Text file (*.txt)");
    if (name.isEmpty()) return;
    // A file that cannot be written is passed over silently.
    rejectedView_->SaveTo(RejectedView::SaveFileName(name.toStdString()));
}

void TManage450Win::FileLogClicked(bool down) {
    if (!down) {
        controller_->OpenInput(CaptureLive, "");
        return;
    }
    const QString name =
        QFileDialog::getSaveFileName(this, "Log network activity to file", QString(), "PCAP file (*.pcap)");
    if (name.isEmpty()) {
        sbFileLog_->setChecked(false);
        return;
    }
    controller_->OpenInput(CaptureLogToFile, RejectedView::CaptureLogFileName(name.toStdString()));
}

}  // namespace net450::ui
