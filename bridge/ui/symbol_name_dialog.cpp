#include "bridge/ui/symbol_name_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace bridge::ui {

SymbolNameDialog::SymbolNameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("SymbolQuery");
    setWindowTitle("Symbol");
    setModal(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Name", this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName("edSymbolName");
    edit_->setMaxLength(kMaxName);
    column->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] {
        // The store keeps 8-bit text; characters it cannot hold become "?".
        if (named) named(id_, edit_->text().toLatin1().toStdString());
    });
}

void SymbolNameDialog::Ask(int32_t id, const std::string& name) {
    id_ = id;
    edit_->setText(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    edit_->selectAll();
    show();
    raise();
    edit_->setFocus();
}

}  // namespace bridge::ui
