#include "translator/ui/log_view_window.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "net450/exception_text.h"
#include "translator/ui/main_window.h"
#include "translator/ui/test_window.h"

using net450::ExceptionClassName;

namespace translator::ui {

namespace {
struct CounterRow {
    const char* caption;
    int counter;
    const char* hint;
};
const CounterRow kRows[] = {
    {"UDP packets dropped (buffer overflow)", 0, "UDP packets not processed due to full buffer"},
    {"UDP checksum errors", 2, "UDP packets with wrong or missing checksum"},
    {"UDP header errors", 1, "UDP packets without the UdPbC header"},
    {"Tag checksum errors", 3, "Lines with wrong or missing tag block checksums"},
    {"Tag syntax errors", 4, "Issues with tag block length, illegal characters, delimiters, illegal field values"},
    {"Tag framing errors", 5, "Incorrect start or termination of TAG block"},
    {"Tag block formatting erros", 6, "Tag blocks not conforming to NMEA 0183"},
    {"Tag content errors", 7, "Missing mandatory tags, missing g tag for MSM sentences"},
    {"NMEA checksum errors", 9, "Lines with wrong or missing NMEA checksums"},
    {"NMEA syntax errors", 8, "Lines with incorrect NMEA sentence format"},
    {"Output lines dropped (buffer overflow)", 10, "Lines not forwarded due to a full output buffer"},
};
}  // namespace

TLogViewWin::TLogViewWin(TMainWin& main) : main_(main) {
    setWindowTitle("OrdanTranslator Log");
    resize(449, 532);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);

    auto* counts = new QWidget;
    auto* grid = new QGridLayout(counts);
    grid->addWidget(new QLabel("Group"), 0, 0);
    cbPort_ = new QComboBox;
    cbPort_->setMaxVisibleItems(9);
    grid->addWidget(cbPort_, 0, 1);
    auto* reset = new QPushButton("Reset");
    grid->addWidget(reset, 0, 2);
    auto addRow = [&](int row, const char* caption, const char* hint) {
        auto* c = new QLabel(caption);
        auto* v = new QLabel("0");
        v->setAlignment(Qt::AlignRight);
        c->setToolTip(hint);
        v->setToolTip(hint);
        grid->addWidget(c, row, 0, 1, 2);
        grid->addWidget(v, row, 2);
        return v;
    };
    ignored_ = addRow(1, "Ignored  (packets/s)", "Ignored packets/s (10 s average)");
    processed_ = addRow(2, "Processed  (packets/s)", "Packets processed/s (10 s average)");
    int row = 3;
    for (const CounterRow& r : kRows) counters_[r.counter] = addRow(row++, r.caption, r.hint);
    captureDrops_ = addRow(row++, "Frames dropped by the capture",
                           "Frames lost in the kernel's capture buffer or the capture ring since the start");
    slowClients_ = addRow(row++, "TCP clients cut off (not reading)",
                          "Clients of the TCP outputs disconnected since the start because they fell too far behind: "
                          "what was sent to them meanwhile did not reach them");
    grid->setRowStretch(row, 1);
    pages_->addTab(counts, "Counts");

    memoLog_ = new QPlainTextEdit;
    memoLog_->setReadOnly(true);
    pages_->addTab(memoLog_, "Log file");

    auto* bottom = new QHBoxLayout;
    selfTests_ = new QPushButton("&Self Tests...", this);
    selfTests_->hide();
    bottom->addWidget(selfTests_);
    bottom->addStretch();
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            TabSheetLogShow();
        else
            TabSheetCountsShow();
    });
    connect(cbPort_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        selection_ = cbPort_->itemData(index).toInt();
        ResetRates();
        UpdateCounts(false);
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        ResetRates();
        main_.Engine().manager.ResetCounters(selection_ - 1);
        UpdateCounts(false);
    });
    connect(selfTests_, &QPushButton::clicked, this, [this] { main_.Tests()->show(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TLogViewWin::showEvent(QShowEvent* event) {
    const config_manager& s = main_.Engine().settings;
    selfTests_->setVisible(s.enable_self_tests && !s.locked);
    if (pages_->currentIndex() == 1)
        TabSheetLogShow();
    else
        TabSheetCountsShow();
    QWidget::showEvent(event);
}

void TLogViewWin::TabSheetLogShow() {
    logActive_ = true;
    memoLog_->clear();
    try {
        const QString path = QString::fromStdString(main_.Engine().GetLogFileName().string());
        QFile file(path);
        if (!file.exists()) {
            memoLog_->appendPlainText(QString("Error TTE-506: Log file '%1' not found").arg(path));
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            memoLog_->appendPlainText("Error TTE-508: EFOpenError");
            return;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty()) {
            memoLog_->appendPlainText(QString("Error TTE-507: Log file '%1' is empty").arg(path));
            return;
        }
        memoLog_->setPlainText(QString::fromLatin1(bytes).remove('\r'));
        memoLog_->verticalScrollBar()->setValue(memoLog_->verticalScrollBar()->maximum());
    } catch (const std::exception& e) {
        memoLog_->appendPlainText(QString::fromStdString("Error TTE-508: " + ExceptionClassName(e)));
    }
}

void TLogViewWin::TabSheetCountsShow() {
    logActive_ = false;
    ResetRates();
    const int remembered = cbPort_->currentIndex();
    cbPort_->clear();
    cbPort_->addItem(" ALL GROUPS", 0);
    const config_manager& s = main_.Engine().settings;
    for (int i = 0; i < 8; ++i)
        if (s.input_selected[i])
            cbPort_->addItem(QString(" ") + nmea_manager::GroupName(main_.Engine().manager.input_ports[i]), i + 1);
    cbPort_->setCurrentIndex(remembered >= 0 && remembered < cbPort_->count() ? remembered : 0);
    selection_ = cbPort_->currentData().toInt();
    UpdateCounts(false);
}

void TLogViewWin::UpdateCounts(bool rates) {
    if (selection_ < 0 || selection_ > 8) return;
    nmea_counters c;
    main_.Engine().manager.GetCounters(selection_ - 1, c);
    if (rates) {
        rates_.Update(static_cast<uint32_t>(c.ignored), static_cast<uint32_t>(c.forwarded));
        ignored_->setText(QString::fromStdString(rates_.IgnoredText()));
        processed_->setText(QString::fromStdString(rates_.ForwardedText()));
    }
    for (int i = 0; i < 11; ++i) counters_[i]->setText(QString::number(static_cast<uint32_t>(c[i])));
    // Where the capture lost frames, whichever group they were for.
    net450::CaptureInput* capture = main_.Engine().Capture();
    const net450::CaptureInput::Losses lost = capture ? capture->LossTotals() : net450::CaptureInput::Losses{};
    captureDrops_->setText(QString::number(lost.kernel + lost.ring));
    captureDrops_->setToolTip(
        QString("Lost in the kernel's capture buffer: %1, in the capture ring: %2").arg(lost.kernel).arg(lost.ring));
    // Of every output, whichever group was chosen: a client cut off lost
    // what the output sent until it connected again.
    translator_engine& engine = main_.Engine();
    QStringList outputs;
    for (int i = 0; i < kOutputCount; ++i)
        if (const uint64_t cut = engine.Output(i).SlowClientsDropped(); cut > 0)
            outputs << QString("port %1: %2").arg(engine.settings.output_port[i]).arg(cut);
    slowClients_->setText(QString::number(engine.SlowClientsDropped()));
    slowClients_->setToolTip(outputs.isEmpty() ? QString("No client was cut off")
                                               : "Cut off for not reading, by output: " + outputs.join(", "));
}

void TLogViewWin::ResetRates() {
    rates_.Reset();
    ignored_->setText("");
    processed_->setText("");
}

QString TLogViewWin::CounterText(int counter) const {
    return counter >= 0 && counter < 11 ? counters_[counter]->text() : QString();
}
QString TLogViewWin::CaptureDropsText() const { return captureDrops_->text(); }
QString TLogViewWin::SlowClientsText() const { return slowClients_->text(); }
QString TLogViewWin::IgnoredRate() const { return ignored_->text(); }
QString TLogViewWin::ProcessedRate() const { return processed_->text(); }

}  // namespace translator::ui
