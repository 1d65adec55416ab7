#include "mainwindow/language/copy_confirm_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "mainwindow/language/qt_code_page.h"

namespace language {

namespace {

QLabel* Named(QLabel* label, const char* name) {
    label->setObjectName(name);
    return label;
}

}  // namespace

CopyConfirmDialog::CopyConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
    setObjectName("DlgCopy");
    setWindowTitle("Replace ?");
    QFont font("Haettenschweiler");
    font.setPixelSize(20);
    setFont(font);

    text_ = Named(new QLabel(".text", this), "Text");
    dated_ = Named(new QLabel("27/07-47 23:45", this), "TxtDated");
    older_ = Named(new QLabel("27/07-47 23:45", this), "TxtOlder");
    auto* grid = new QGridLayout(this);
    grid->addWidget(text_, 0, 0, 1, 2);
    grid->addWidget(Named(new QLabel("dated", this), "Label2"), 1, 0);
    grid->addWidget(dated_, 1, 1);
    grid->addWidget(Named(new QLabel("with older", this), "Label3"), 2, 0);
    grid->addWidget(older_, 2, 1);

    struct ButtonDef {
        const char* name;
        const char* caption;
        ReplaceResult result;
    };
    const ButtonDef buttons[] = {{"btnYes", "Yes", ReplaceResult::kYes},
                                 {"btnYesAll", "Yes to all", ReplaceResult::kYesToAll},
                                 {"btnNo", "No", ReplaceResult::kNo},
                                 {"btnNoAll", "No to all", ReplaceResult::kNoToAll}};
    auto* row = new QHBoxLayout;
    for (const ButtonDef& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        connect(button, &QPushButton::clicked, this, [this, result = b.result] { Answer(result); });
        row->addWidget(button);
    }
    grid->addLayout(row, 3, 0, 1, 2);
}

void CopyConfirmDialog::Prepare(const userobjects::ObjectRecord& stored, const userobjects::ObjectRecord& incoming) {
    setWindowTitle(FromCodePage(ReplaceCaption(incoming.type, static_cast<uint32_t>(incoming.id))));
    text_->setText(FromCodePage(incoming.Name()));
    dated_->setText(FromCodePage(ReplaceTime(incoming.time)));
    older_->setText(FromCodePage(ReplaceTime(stored.time)));
    result_ = ReplaceResult::kNone;
}

userobjects::CopyAnswer CopyConfirmDialog::Ask(const userobjects::ObjectRecord& stored,
                                               const userobjects::ObjectRecord& incoming) {
    Prepare(stored, incoming);
    exec();
    switch (result_) {
        case ReplaceResult::kNo: return userobjects::CopyAnswer::kNo;
        case ReplaceResult::kNoToAll: return userobjects::CopyAnswer::kNoToAll;
        case ReplaceResult::kYesToAll: return userobjects::CopyAnswer::kYesToAll;
        default: return userobjects::CopyAnswer::kYes;
    }
}

void CopyConfirmDialog::Answer(ReplaceResult result) {
    result_ = result;
    accept();
}

}  // namespace language
