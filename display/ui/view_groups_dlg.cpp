#include "display/ui/view_groups_dlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

namespace display::ui {

namespace {
constexpr int kIdRole = Qt::UserRole;
}

TViewGroupsDlg::TViewGroupsDlg(ViewGroupsModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
    setObjectName("TViewGroupsDlg");
    setWindowTitle("Chart viewing groups");
    resize(350, 644);
    auto* column = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("GroupTree");
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    column->addWidget(tree_);
    auto* bottom = new QHBoxLayout;
    reset_ = new QPushButton("Reset to Standard", this);
    reset_->setObjectName("ButtonReset");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("ButtonClose");
    close->setDefault(true);
    bottom->addWidget(reset_);
    bottom->addStretch();
    bottom->addWidget(close);
    column->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(reset_, &QPushButton::clicked, this, [this] {
        model_.Reset();
        RefreshTree(false);
    });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_) return;
        const int32_t id = item->data(0, kIdRole).toInt();
        if (id <= 0) return;
        // The check shows the new state; the model switches from the old one.
        const bool wanted = item->checkState(0) == Qt::Checked;
        if (model_.WorkTree().IsOn(id, false) != wanted) model_.Toggle(id);
        RefreshTree(false);
    });
    connect(tree_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) {
        setToolTip(QString::fromStdString(model_.DescriptionOf(item->data(0, kIdRole).toInt())));
    });
    tree_->setMouseTracking(true);
}

void TViewGroupsDlg::showEvent(QShowEvent* event) {
    BuildTree();
    QWidget::showEvent(event);
}

void TViewGroupsDlg::BuildTree() {
    filling_ = true;
    tree_->clear();
    model_.TakeCurrentTree(true);
    reset_->setText(QString::fromStdString(model_.ResetCaption()));
    std::vector<QTreeWidgetItem*> parents;
    for (const ViewGroupNode& node : model_.Nodes()) {
        parents.resize(static_cast<size_t>(node.depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(node.name));
        item->setData(0, kIdRole, node.id);
        if (node.id > 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, node.on ? Qt::Checked : Qt::Unchecked);
        }
        if (node.depth == 0) item->setExpanded(true);
        parents.push_back(item);
    }
    filling_ = false;
}

void TViewGroupsDlg::RefreshTree(bool force) {
    model_.TakeCurrentTree(force);
    reset_->setText(QString::fromStdString(model_.ResetCaption()));
    filling_ = true;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const int32_t id = (*it)->data(0, kIdRole).toInt();
        if (id > 0) (*it)->setCheckState(0, model_.WorkTree().IsOn(id, false) ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

}  // namespace display::ui
