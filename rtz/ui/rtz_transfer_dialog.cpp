#include "rtz/ui/rtz_transfer_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/capture/capture_library.h"
#include "platform/net/multicast_socket.h"
#include "platform/win/code_page.h"

using net450::CaptureInput;
using net450::CaptureOwner;
using net450::OwnerRouteTransfer;
using net450::TPCapReceiveThread;

namespace rtz {

namespace {

// The status page: caption and hint of each counter, in the order of
// StatusCounts.
struct CounterRow {
    const char* caption;
    const char* hint;
};
constexpr CounterRow kCounters[12] = {
    {"UDP packets lost", "UDP packets not processed due to full buffer"},
    {"UDP checksum errors", "UDP packets with wrong or missing checksum"},
    {"UDP header errors", "UDP packets without the UdPbC header"},
    {"UDP image block errors", ""},
    {"Tag checksum errors", "Lines with wrong or missing tag block checksums"},
    {"Tag syntax errors", "Issues with tag block length, illegal characters, delimiters, illegal field values"},
    {"Tag framing errors", "Incorrect start or termination of TAG block"},
    {"Tag block formatting erros", "Tag blocks not conforming to NMEA 0183"},
    {"Tag content errors", "Missing mandatory tags, missing g tag for MSM sentences"},
    {"NMEA syntax errors", "Lines with incorrect NMEA sentence format"},
    {"NMEA checksum errors", "Lines with wrong or missing NMEA checksums"},
    {"Lines dropped", "Lines not forwarded due to a full output buffer"},
};

// The program's 8-bit texts as Qt shows them.
QString Shown(const std::string& text) { return QString::fromStdString(win::Cp1252ToUtf8(text)); }

}  // namespace

TRTZTransferDlg::TRTZTransferDlg(RTZManager& manager, RouteTransferHost& host,
                                 const std::filesystem::path& programFolder, QWidget* mainWindow,
                                 CaptureMaker makeCapture)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral(" RTZ Route Transfers"));
    resize(966, 197);

    // The tabs in the order of TransferPage, so a tab's index is its page.
    pages_ = new QTabWidget(this);
    pages_->addTab(BuildRoutePage(TransferPage::Received), QStringLiteral("Received from other ECDIS"));
    pages_->addTab(BuildRoutePage(TransferPage::Sent), QStringLiteral("Sent to other ECDIS"));
    pages_->addTab(BuildStatusPage(), QStringLiteral("Status and error counts"));
    memoLog_ = new QPlainTextEdit;
    memoLog_->setReadOnly(true);
    memoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pages_->addTab(memoLog_, QStringLiteral("Log"));
    simPage_ = pages_->addTab(BuildSimulatorPage(), QStringLiteral("Simulator overrides"));
    pages_->setTabVisible(simPage_, false);
    pages_->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pages_);

    if (!makeCapture) {
        makeCapture = [this](CaptureOwner* owner) -> std::unique_ptr<CaptureInput> {
            captureLibraryBound_ = capture::BindCaptureLibrary();
            if (!captureLibraryBound_) return nullptr;
            return std::make_unique<TPCapReceiveThread>(owner, OwnerRouteTransfer);
        };
    }
    RouteTransfer::Parts parts;
    parts.programFolder = programFolder;
    parts.manager = &manager;
    parts.host = &host;
    parts.view = this;
    parts.imageSocket = net::MakeMulticastSocket();
    parts.sentenceSocket = net::MakeMulticastSocket();
    parts.capture = makeCapture(this);
    parts.post = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    transfer_ = std::make_unique<RouteTransfer>(std::move(parts));

    timerSendStep_ = new QTimer(this);
    timerSendStep_->setInterval(1000);
    connect(timerSendStep_, &QTimer::timeout, this, [this] { transfer_->SendStep(); });
    timerRecvStep_ = new QTimer(this);
    timerRecvStep_->setInterval(200);
    connect(timerRecvStep_, &QTimer::timeout, this, [this] { transfer_->ReceiveStep(); });
    timerHeartbeat_ = new QTimer(this);
    connect(timerHeartbeat_, &QTimer::timeout, this, [this] { transfer_->HeartbeatTick(); });
    timerSendImage_ = new QTimer(this);
    timerSendImage_->setTimerType(Qt::PreciseTimer);
    connect(timerSendImage_, &QTimer::timeout, this, [this] { transfer_->SendImageTick(); });
    transfer_->onTimersChanged = [this] { ApplyTimers(); };
    ApplyTimers();

    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < 4) transfer_->PageShown(static_cast<TransferPage>(index));
    });
}

TRTZTransferDlg::~TRTZTransferDlg() {
    transfer_->onTimersChanged = nullptr;
    transfer_.reset();  // stops the capture thread before anything it reports to goes
    if (captureLibraryBound_) capture::UnbindCaptureLibrary();
}

QWidget* TRTZTransferDlg::BuildRoutePage(TransferPage page) {
    auto* w = new QWidget;
    auto* grid = new QTableWidget(1, 4);
    QStringList headers;
    for (const char* header : kRouteGridHeaders) headers << QString::fromUtf8(header);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, kRouteGridWidths[static_cast<size_t>(c)]);
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(grid, &QTableWidget::currentCellChanged, this, [this, page](int row) {
        if (!filling_) transfer_->SelectRow(page, row);
    });
    auto* buttons = new QVBoxLayout;
    if (page == TransferPage::Received) {
        sgRecv_ = grid;
        grid->setObjectName(QStringLiteral("sgRecv"));
        buttonRecvSave_ = new QPushButton(QStringLiteral("Import"));
        buttonRecvSave_->setEnabled(false);
        cbRecvActivate_ = new QCheckBox(QStringLiteral("Activate"));
        buttonRecvClear_ = new QPushButton(QStringLiteral("Clear"));
        buttons->addWidget(buttonRecvSave_);
        buttons->addWidget(cbRecvActivate_);
        buttons->addWidget(buttonRecvClear_);
        connect(buttonRecvSave_, &QPushButton::clicked, this, [this] { transfer_->ImportClicked(); });
        connect(cbRecvActivate_, &QCheckBox::toggled, this, [this](bool on) { transfer_->SetActivate(on); });
        connect(buttonRecvClear_, &QPushButton::clicked, this,
                [this] { transfer_->ClearClicked(TransferPage::Received); });
    } else {
        sgSent_ = grid;
        grid->setObjectName(QStringLiteral("sgSent"));
        buttonReSend_ = new QPushButton(QStringLiteral("Resend"));
        buttonReSend_->setEnabled(false);
        buttonSendClear_ = new QPushButton(QStringLiteral("Clear"));
        buttons->addWidget(buttonReSend_);
        buttons->addWidget(buttonSendClear_);
        connect(buttonReSend_, &QPushButton::clicked, this, [this] { transfer_->ResendClicked(); });
        connect(buttonSendClear_, &QPushButton::clicked, this, [this] { transfer_->ClearClicked(TransferPage::Sent); });
    }
    buttons->addStretch();
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(grid, 1);
    row->addLayout(buttons);
    return w;
}

QWidget* TRTZTransferDlg::BuildStatusPage() {
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(24);
    lbSendStatus_ = new QLabel(QStringLiteral("Starting up..."));
    lbRecvStatus_ = new QLabel(QStringLiteral("Starting up..."));
    grid->addWidget(new QLabel(QStringLiteral("Sender status:")), 0, 0);
    grid->addWidget(lbSendStatus_, 0, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Receiver status:")), 1, 0);
    grid->addWidget(lbRecvStatus_, 1, 1, 1, 5);
    // Counters in three columns of four, each a caption and its value.
    for (int i = 0; i < 12; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(kCounters[i].caption));
        auto* value = new QLabel(QStringLiteral("0"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(50);
        caption->setToolTip(QString::fromUtf8(kCounters[i].hint));
        value->setToolTip(QString::fromUtf8(kCounters[i].hint));
        counters_[static_cast<size_t>(i)] = value;
        const int row = 2 + i % 4, column = (i / 4) * 2;
        grid->addWidget(caption, row, column);
        grid->addWidget(value, row, column + 1);
    }
    auto* reset = new QPushButton(QStringLiteral("Reset Counts"));
    connect(reset, &QPushButton::clicked, this, [this] { transfer_->ResetCountsClicked(); });
    grid->addWidget(reset, 5, 6);
    grid->setColumnStretch(6, 1);
    return w;
}

QWidget* TRTZTransferDlg::BuildSimulatorPage() {
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    struct Box {
        const char* text;
        bool TransferOverrides::*flag;
    };
    static const Box kBoxes[] = {
        {"first packet", &TransferOverrides::skipPacket1},
        {"second packet", &TransferOverrides::skipPacket2},
        {"last packet", &TransferOverrides::skipPacketLast},
        {"Send in RTZP format", &TransferOverrides::sendRtzp},
        {"Suppress automatic RRT transmission", &TransferOverrides::skipAutoRrt},
        {"Suppress HBT transmission", &TransferOverrides::skipHbt},
    };
    for (const Box& b : kBoxes) {
        auto* check = new QCheckBox(QString::fromUtf8(b.text));
        connect(check, &QCheckBox::toggled, this, [this, flag = b.flag](bool on) { transfer_->overrides.*flag = on; });
        box->addWidget(check);
    }
    box->addStretch();
    return w;
}

void TRTZTransferDlg::ApplyTimers() {
    const TransferTimers& t = transfer_->Timers();
    auto apply = [](QTimer* timer, bool on, int ms) {
        if (timer->interval() != ms) timer->setInterval(ms);
        if (on && !timer->isActive()) timer->start();
        if (!on && timer->isActive()) timer->stop();
    };
    apply(timerSendStep_, t.sendStep, 1000);
    apply(timerRecvStep_, t.recvStep, 200);
    apply(timerHeartbeat_, t.heartbeat, t.heartbeatMs);
    apply(timerSendImage_, t.sendImage, t.sendImageMs);
}

void TRTZTransferDlg::ShowPage(TransferPage page) { pages_->setCurrentIndex(static_cast<int>(page)); }

// ---- RouteTransferView ----

bool TRTZTransferDlg::IsShown() const { return isVisible(); }

TransferPage TRTZTransferDlg::ActivePage() const {
    const int i = pages_->currentIndex();
    return i >= 0 && i < 4 ? static_cast<TransferPage>(i) : TransferPage::Received;
}

void TRTZTransferDlg::ShowSendStatus(const std::string& text) { lbSendStatus_->setText(Shown(text)); }

void TRTZTransferDlg::ShowRecvStatus(const std::string& text) { lbRecvStatus_->setText(Shown(text)); }

void TRTZTransferDlg::ShowRoutes(TransferPage page, const std::vector<RouteGridRow>& rows, int selectedRow) {
    QTableWidget* grid = page == TransferPage::Received ? sgRecv_ : sgSent_;
    filling_ = true;
    grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            grid->setItem(static_cast<int>(r), c, new QTableWidgetItem(Shown(rows[r].cells[static_cast<size_t>(c)])));
    if (selectedRow >= 0) grid->selectRow(selectedRow);
    filling_ = false;
}

void TRTZTransferDlg::ShowCounts(const std::array<uint32_t, 12>& counts) {
    for (size_t i = 0; i < counts.size(); ++i) counters_[i]->setText(QString::number(counts[i]));
}

void TRTZTransferDlg::ShowLog(const std::vector<std::string>& lines) {
    memoLog_->clear();
    for (const std::string& l : lines) memoLog_->appendPlainText(Shown(l));
    memoLog_->verticalScrollBar()->setValue(memoLog_->verticalScrollBar()->maximum());
}

void TRTZTransferDlg::AddLogLine(const std::string& line) {
    memoLog_->appendPlainText(Shown(line));
    memoLog_->verticalScrollBar()->setValue(memoLog_->verticalScrollBar()->maximum());
}

void TRTZTransferDlg::ShowReceivedButtons(bool importEnabled, bool activateEnabled, bool activateChecked,
                                          bool clearEnabled) {
    buttonRecvSave_->setEnabled(importEnabled);
    const QSignalBlocker quiet(cbRecvActivate_);
    cbRecvActivate_->setChecked(activateChecked);
    cbRecvActivate_->setEnabled(activateEnabled);
    buttonRecvClear_->setEnabled(clearEnabled);
}

void TRTZTransferDlg::ShowSentButtons(bool resendEnabled, bool clearEnabled) {
    buttonReSend_->setEnabled(resendEnabled);
    buttonSendClear_->setEnabled(clearEnabled);
}

// ---- the capture thread ----

void TRTZTransferDlg::PostCaptureMessage(int message) noexcept {
    // Runs on the capture thread: the message is handled on the main thread.
    QMetaObject::invokeMethod(
        this, [this, message] { transfer_->OnCaptureMessage(message); }, Qt::QueuedConnection);
}

void TRTZTransferDlg::CaptureReport(const std::string& text, bool toLog, bool inputFailed) {
    transfer_->OnCaptureReport(text, toLog, inputFailed);
}

// ---- showing and hiding ----

void TRTZTransferDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mainWindow_) {
        // At the main window's bottom edge, from its left side.
        const QRect main = mainWindow_->frameGeometry();
        move(main.left(), main.top() + main.height() - frameGeometry().height());
    }
    transfer_->RefreshActivePage();
}

void TRTZTransferDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit hidden();
}

}  // namespace rtz
