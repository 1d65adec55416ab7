#include "translator/ui/data_monitor_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

#include "net450/capture_thread.h"
#include "platform/capture/capture_library.h"
#include "translator/ui/main_window.h"

using net450::FirstAdapterAddress;

namespace translator::ui {

TDataMonitorWin::TDataMonitorWin(TMainWin& main) : main_(main) {
    setWindowTitle("OrdanTranslator Data Monitor");
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    rbOutput_ = new QRadioButton("Output port");
    rbOutput_->setChecked(true);
    cbOutputPort_ = new QComboBox;
    rbInput_ = new QRadioButton("Input group");
    cbInputPort_ = new QComboBox;
    rbRejected_ = new QRadioButton("Rejected input");
    top->addWidget(rbOutput_, 0, 0);
    top->addWidget(cbOutputPort_, 0, 1);
    top->addWidget(rbInput_, 1, 0);
    top->addWidget(cbInputPort_, 1, 1);
    top->addWidget(rbRejected_, 2, 0);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton("Clear");
    sbFileLog_ = new QPushButton("Save to file");
    sbPause_ = new QPushButton("Pause");
    sbPause_->setCheckable(true);
    buttons->addWidget(clear);
    buttons->addWidget(sbFileLog_);
    buttons->addWidget(sbPause_);
    top->addLayout(buttons, 2, 1);
    layout->addLayout(top);
    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(memo_, 1);
    panelBottom_ = new QLabel(" Status:");
    panelBottom_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(panelBottom_);

    auto view = [this](bool input) {
        if (!input) ReopenInputIfLogging();
        sbPause_->setChecked(false);
        ApplyViewMode();
        sbFileLog_->setText(input ? "Log to file" : "Save to file");
        sbFileLog_->setCheckable(input);
        memo_->clear();
    };
    connect(rbInput_, &QRadioButton::clicked, this, [view] { view(true); });
    connect(rbOutput_, &QRadioButton::clicked, this, [view] { view(false); });
    connect(rbRejected_, &QRadioButton::clicked, this, [view] { view(false); });
    connect(cbInputPort_, qOverload<int>(&QComboBox::activated), this, [this, view](int i) {
        ReopenInputIfLogging();
        rbInput_->setChecked(true);
        view(true);
        input_filter = i == 0 ? -1 : cbInputPort_->itemData(i).toInt();
    });
    connect(cbOutputPort_, qOverload<int>(&QComboBox::activated), this, [this, view](int i) {
        rbOutput_->setChecked(true);
        view(false);
        output_filter = i == 0 ? -1 : cbOutputPort_->itemData(i).toInt();
    });
    connect(sbPause_, &QPushButton::clicked, this, [this] {
        ApplyViewMode();
        if (!paused_ && memo_->blockCount() > kMaxLines) memo_->clear();
    });
    connect(clear, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
    connect(sbFileLog_, &QPushButton::clicked, this, &TDataMonitorWin::FileLogClick);
}

std::string TDataMonitorWin::Printable(const std::string& entry) {
    std::string s = entry;
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 32 && u != 13 && u != 10) || u >= 128) c = '.';
    }
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    return s;
}

void TDataMonitorWin::Queue(std::string entry) {
    if (paused_ || pending_.size() >= kMaxPending) return;
    pending_.push_back(std::move(entry));
}

void TDataMonitorWin::AddRawData(const char* data, size_t length) { Queue(std::string(data, length)); }
void TDataMonitorWin::AddText(const std::string& text) { Queue(text); }
void TDataMonitorWin::AddLine(const std::string& text) { Queue(text); }

void TDataMonitorWin::FlushPending() {
    if (pending_.empty()) return;
    while (!pending_.empty()) {
        if (memo_->blockCount() <= kMaxLines) {
            QString text = QString::fromLatin1(Printable(pending_.front()).c_str());
            text.remove('\r');
            memo_->appendPlainText(text);
        }
        pending_.pop_front();
    }
    if (memo_->blockCount() > kMaxLines) {
        sbPause_->setChecked(true);
        ApplyViewMode();
    }
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TDataMonitorWin::ApplyViewMode() {
    nmea_manager& m = main_.Engine().manager;
    paused_ = sbPause_->isChecked();
    if (paused_) {
        show_input = show_output = show_rejected = false;
        m.StopRejectCapture();
        return;
    }
    show_input = rbInput_->isChecked();
    show_output = rbOutput_->isChecked();
    show_rejected = rbRejected_->isChecked();
    if (show_rejected)
        m.StartRejectCapture();
    else
        m.StopRejectCapture();
    if (memo_->blockCount() > kMaxLines) memo_->clear();
}

void TDataMonitorWin::SetBottomStatus(const QString& text) { panelBottom_->setText(text); }

void TDataMonitorWin::ReopenInputIfLogging() {
    if (sbFileLog_->isCheckable() && sbFileLog_->isChecked()) {
        sbFileLog_->setChecked(false);
        main_.Engine().OpenInput(0, "", -1);
    }
}

void TDataMonitorWin::ReleaseFileLog() {
    if (sbFileLog_->isCheckable()) sbFileLog_->setChecked(false);
}

void TDataMonitorWin::FileLogClick() {
    if (!rbInput_->isChecked()) {
        if (memo_->toPlainText().isEmpty()) return;
        sbPause_->setChecked(true);
        ApplyViewMode();
        const QString name =
            QFileDialog::getSaveFileName(this, "Save monitor output to file", QString(), "Text file (*.txt)");
        if (name.isEmpty()) return;
        QSaveFile file(name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(memo_->toPlainText().toLatin1());
            file.commit();
        }
        return;
    }
    if (!sbFileLog_->isChecked()) {
        main_.Engine().OpenInput(0, "", -1);
        return;
    }
    QString name = QFileDialog::getSaveFileName(this, "Log raw input data to file", QString(), "PCAP file (*.pcap)");
    if (name.isEmpty()) {
        sbFileLog_->setChecked(false);
        return;
    }
    if (name.size() <= 4 || name.right(5).toLower() != ".pcap") name += ".pcap";
    main_.Engine().OpenInput(1, name.toStdString(), input_filter);
}

void TDataMonitorWin::showEvent(QShowEvent* event) {
    translator_engine& e = main_.Engine();
    panelBottom_->setText(" Status: " + main_.StatusText());
    auto refill = [](QComboBox* box, const QString& all, const std::vector<std::pair<QString, int>>& entries) {
        const int remembered = box->currentIndex();
        box->clear();
        box->addItem(all, -1);
        for (const auto& [text, object] : entries) box->addItem(text, object);
        if (remembered >= 0 && remembered < box->count())
            box->setCurrentIndex(remembered);
        else
            box->setCurrentIndex(box->count() > 1 ? 1 : 0);
        return box->currentIndex() == 0 ? -1 : box->currentData().toInt();
    };
    std::string address = e.settings.output_ip;
    if (address == "0.0.0.0") {
        if (auto lib = capture::BoundCaptureLibrary()) address = FirstAdapterAddress(*lib);
    }
    std::vector<std::pair<QString, int>> outputs, inputs;
    for (int i = 0; i < kOutputCount; ++i)
        if (e.settings.output_enabled[i])
            outputs.emplace_back(
                QString(" %1 (%2)").arg(QString::fromStdString(address)).arg(e.manager.output_ports[i]), i);
    for (int i = 0; i < 8; ++i)
        if (e.settings.input_selected[i])
            inputs.emplace_back(QString(" ") + nmea_manager::GroupName(e.manager.input_ports[i]), i);
    output_filter = refill(cbOutputPort_, " ALL PORTS", outputs);
    input_filter = refill(cbInputPort_, " ALL GROUPS", inputs);
    ApplyViewMode();
    memo_->clear();
    e.monitorEnabled = true;
    QWidget::showEvent(event);
}

void TDataMonitorWin::hideEvent(QHideEvent* event) {
    main_.Engine().monitorEnabled = false;
    ReopenInputIfLogging();
    paused_ = true;
    show_input = show_output = show_rejected = false;
    main_.Engine().manager.StopRejectCapture();
    pending_.clear();
    memo_->clear();
    QWidget::hideEvent(event);
}

}  // namespace translator::ui
