#include "bridge/ui/screenshot_window.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bridge::ui {

ScreenshotWindow::ScreenshotWindow(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)) {
    setObjectName("ScreenDlg");
    setWindowTitle("Screenshots");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedWidth(158);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);
    panel_ = new QWidget(this);
    layout->addWidget(panel_);
    listButton_ = new QPushButton("Show List", panel_);
    showButton_ = new QPushButton("Show", panel_);
    shotButton_ = new QPushButton("Take Screenshot", panel_);
    closeButton_ = new QPushButton("Close", panel_);
    for (QPushButton* b : {listButton_, showButton_, shotButton_, closeButton_}) b->setFixedSize(149, 26);
    connect(listButton_, &QPushButton::clicked, this, [this] { ToggleList(); });
    connect(shotButton_, &QPushButton::clicked, this, [this] { TakeOrExport(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { Selection(); });
    connect(showButton_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        if (list_->selectedItems().size() <= 1 && row >= 0 && row < static_cast<int>(entries_.size()) && showPicture)
            showPicture((folder_ / entries_[static_cast<std::size_t>(row)].name).string());
    });
}

void ScreenshotWindow::RefreshList() {
    entries_ = ListScreenshots(folder_);
    list_->clear();
    for (const auto& e : entries_) list_->addItem(QString::fromLatin1(e.line.c_str()));
    if (list_->count() > 0) {
        list_->setCurrentRow(list_->count() - 1);
        list_->scrollToBottom();
    }
}

void ScreenshotWindow::Relayout() {
    const ScreenLayout l = LayoutScreenDialog(entries_.size(), listShown_, height());
    if (entries_.empty()) listShown_ = false;
    listButton_->setVisible(l.listButton);
    listButton_->setText(listShown_ ? "Hide List" : "Show List");
    listButton_->move(4, l.listTop);
    showButton_->setVisible(l.showButton);
    showButton_->move(4, l.showTop);
    shotButton_->move(4, l.shotTop);
    shotButton_->setText(l.shotCaption);
    closeButton_->move(4, l.closeTop);
    panel_->setFixedHeight(l.panelHeight);
    list_->setVisible(l.listBox);
    setFixedHeight(l.formHeight);
}

void ScreenshotWindow::ToggleList() {
    listShown_ = !listShown_;
    Relayout();
}

void ScreenshotWindow::Selection() {
    if (!list_->isVisible()) return;
    const int n = static_cast<int>(list_->selectedItems().size());
    shotButton_->setEnabled(n > 0);
    showButton_->setEnabled(n == 1);
    const int row = list_->currentRow();
    if (n == 1 && row >= 0 && row < static_cast<int>(entries_.size()) && showPicture && pictureShown && pictureShown())
        showPicture((folder_ / entries_[static_cast<std::size_t>(row)].name).string());
}

void ScreenshotWindow::TakeOrExport() {
    if (!listShown_) {
        if (takeScreenshot) takeScreenshot();
        RefreshList();
        Relayout();
        return;
    }
    std::vector<std::string> selected;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected() && i < static_cast<int>(entries_.size()))
            selected.push_back(entries_[static_cast<std::size_t>(i)].name);
    if (selected.empty() || !askTarget) return;
    const std::string target = askTarget(selected.back());
    if (target.empty()) return;
    const ExportResult r = ExportScreenshots(folder_, selected, target);
    if (!message) return;
    if (!r.error.empty()) message("Screenshot Export Error", "Could not export screenshots\n Reason: " + r.error);
    if (r.copied == 1) message("Kestra", "Screenshot successfully exported.");
    if (r.copied > 1) message("Kestra", std::to_string(r.copied) + " screenshots successfully exported.");
}

void ScreenshotWindow::showEvent(QShowEvent* e) {
    listShown_ = false;
    RefreshList();
    Relayout();
    QDialog::showEvent(e);
}

}  // namespace bridge::ui
