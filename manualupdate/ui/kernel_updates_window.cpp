#include "manualupdate/ui/kernel_updates_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

KernelUpdatesWindow::KernelUpdatesWindow(KernelUpdatesHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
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
    layout->addWidget(databases_, 0, 0, 1, 3);
    layout->addWidget(path_, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(apply, 1, 2);
    layout->addWidget(log_, 2, 0, 1, 3);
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
    KernelUpdateResult r = ApplyCellUpdates(db.Get(), baseCellPath);
    log_->clear();
    log_->appendPlainText(FromCp(r.message));
    for (const std::string& line : r.log) log_->appendPlainText(FromCp(line));
    if (r.applied) {
        workedOn_ = database;
        if (hooks_.reloadDatabase) hooks_.reloadDatabase(database);
        if (hooks_.reloaded) hooks_.reloaded();
    }
    return r;
}

}  // namespace manualupdate::ui
