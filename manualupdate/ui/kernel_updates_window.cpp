#include "manualupdate/ui/kernel_updates_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

TUpdateMsgDlg::TUpdateMsgDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("UpdateMsgDlg");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto* layout = new QVBoxLayout(this);
    txInfo = new QLabel(this);
    txInfo->setObjectName("txInfo");
    txInfo->setWordWrap(true);
    txInfo->setMinimumWidth(420);
    layout->addWidget(txInfo);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("Continue", this);
    Button2 = new QPushButton("Skip", this);
    Button3 = new QPushButton("Stop", this);
    buttons->addStretch();
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    layout->addLayout(buttons);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(3); });
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int32_t TUpdateMsgDlg::Ask(const QString& text) {
    txInfo->setText(text);
    const int result = exec();
    // Escape and the close box answer Skip, the cancel button's.
    return result == 1 ? 0 : result == 3 ? 2 : 1;
}

KernelUpdatesWindow::KernelUpdatesWindow(KernelUpdatesHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    ReportHooks("KernelUpdatesHooks", hooks_);
    setObjectName("TCm93Update");
    setWindowTitle(FromCp(KernelUpdatesCaption(hooks_.orderAddress)));
    auto* layout = new QGridLayout(this);
    databases_ = new QComboBox(this);
    path_ = new QLineEdit(this);
    path_->setPlaceholderText("Base cell (*.000) with its update files beside it");
    auto* browse = new QPushButton("Browse", this);
    auto* apply = new QPushButton("Apply updates", this);
    apply->setObjectName("BtnApplyUpdates");
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    changed_ = new QListWidget(this);
    changed_->setObjectName("ListChangedObjects");
    changed_->setToolTip("Double-click an object to show it on the chart");
    connect(changed_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { GoToChanged(changed_->row(item)); });
    question_ = new TUpdateMsgDlg(this);
    layout->addWidget(databases_, 0, 0, 1, 3);
    layout->addWidget(path_, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(apply, 1, 2);
    layout->addWidget(log_, 2, 0, 1, 2);
    layout->addWidget(changed_, 2, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
        QString file = QFileDialog::getOpenFileName(this, "Base cell", path_->text(), "S-57 base cells (*.000)");
        if (!file.isEmpty()) path_->setText(file);
    });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(path_->text().toStdString()); });
    resize(900, 300);
}

void KernelUpdatesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QString keep = databases_->currentText();
    databases_->clear();
    if (hooks_.databaseNames)
        for (const std::string& n : hooks_.databaseNames()) databases_->addItem(FromCp(n));
    int index = databases_->findText(keep);
    if (index >= 0) databases_->setCurrentIndex(index);
}

void KernelUpdatesWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The charts show what the updates changed.
    if (workedOn_.rfind("(S57", 0) == 0 && hooks_.reloadDatabase) hooks_.reloadDatabase(workedOn_);
    workedOn_.clear();
}

KernelUpdateResult KernelUpdatesWindow::Apply(const std::string& baseCellPath) {
    std::string database = ToCp(databases_->currentText());
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    if (hooks_.openDatabase && !database.empty()) db = hooks_.openDatabase(database);
    log_->clear();
    KernelUpdateEvents events;
    events.progress = [this](int32_t state, const std::string& message, const std::string& dataset) -> int32_t {
        if (state != kUpdatesDone) log_->appendPlainText(FromCp(dataset + ": " + message));  // the result follows
        if ((state == kUpdatesQuestion || state == 8) && !message.empty()) return question_->Ask(FromCp(message));
        return 0;
    };
    events.notify = [this, database](int32_t code, const std::string& text) {
        if (code == 0) {
            // The charts show the updated cell at once.
            workedOn_ = database;
            if (hooks_.reloadDatabase) hooks_.reloadDatabase(database);
            if (hooks_.reloaded) hooks_.reloaded();
        } else if (code == 1) {
            const std::string remark = text.empty() ? "No Remark" : text;
            if (hooks_.showRemark)
                hooks_.showRemark(remark);
            else
                QMessageBox::information(this, QStringLiteral("ZIvi Update"), FromCp(remark));
        }
    };
    changed_->clear();
    changedIds_.clear();
    KernelUpdateResult r = ApplyCellUpdates(db.Get(), baseCellPath, events);
    log_->appendPlainText(FromCp(r.message));
    for (const std::string& line : r.log) log_->appendPlainText(FromCp(line));
    for (const KernelUpdateResult::Changed& c : r.changed) {
        changed_->addItem(QString("%1  update %2  %3").arg(FromCp(c.acronym)).arg(c.update).arg(FromCp(c.id)));
        changedIds_.push_back(c.id);
    }
    return r;
}

bool KernelUpdatesWindow::GoToChanged(int row) {
    if (row < 0 || row >= static_cast<int>(changedIds_.size()) || !hooks_.goToFrame) return false;
    if (hooks_.goToFrame(changedIds_[static_cast<size_t>(row)])) return true;
    log_->appendPlainText(QString("The chart shows no object %1.").arg(FromCp(changedIds_[static_cast<size_t>(row)])));
    return false;
}

}  // namespace manualupdate::ui
