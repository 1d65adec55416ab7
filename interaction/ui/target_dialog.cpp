#include "interaction/ui/target_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "targets/target_info.h"
#include "shell/lookups/named_child.h"

namespace interaction::ui {

namespace {

QString CodePage(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TargetDialog::TargetDialog(std::span<shell::Arpa_typ> table, targets::TargetDialogState& state, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      table_(table),
      state_(state),
      hooks_(std::move(hooks)) {
    ReportHooks("TargetDialogHooks", hooks_);
    setObjectName("ArpaDlg");
    setWindowTitle("Target");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    edArpaId_ = new QLineEdit(this);
    edArpaId_->setObjectName("edArpaId");
    edArpaId_->setReadOnly(true);
    layout->addWidget(edArpaId_);
    rows_ = new QFormLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setVerticalSpacing(1);
    layout->addLayout(rows_);

    ckActive_ = new QCheckBox("Active", this);
    ckActive_->setObjectName("ckActive");
    ckCPA_ = new QCheckBox("Show graphic CPA situation", this);
    ckCPA_->setObjectName("ckCPA");
    layout->addWidget(ckActive_);
    layout->addWidget(ckCPA_);

    auto* buttons = new QHBoxLayout;
    save_ = Button(this, "Save", "Save");
    delete_ = Button(this, "Delete", "Delete");
    btnMess_ = Button(this, "btnMess", "Messages");
    btnMess_->setCheckable(true);
    btnAis_ = Button(this, "btnAis", "AIS");
    btnOwn_ = Button(this, "btnOwn", "Own");
    btnOK_ = Button(this, "btnOK", "OK");
    for (QPushButton* b : {save_, delete_, btnMess_, btnAis_, btnOwn_, btnOK_}) buttons->addWidget(b);
    layout->addLayout(buttons);
    btnAis_->setVisible(static_cast<bool>(hooks_.showAisList));

    messagePage_ = new QWidget(this);
    messagePage_->setObjectName("pnMess");
    auto* page = new QVBoxLayout(messagePage_);
    page->setContentsMargins(0, 0, 0, 0);
    rbSafety_ = new QRadioButton("Safety", messagePage_);
    rbSafety_->setObjectName("rbSafety");
    cmbMess_ = new QComboBox(messagePage_);
    cmbMess_->setObjectName("cmbMess");
    memoTxt_ = new QPlainTextEdit(messagePage_);
    memoTxt_->setObjectName("memoTxt");
    memoTxt_->setReadOnly(true);
    memoTxt_->setMinimumHeight(80);
    page->addWidget(rbSafety_);
    page->addWidget(cmbMess_);
    page->addWidget(memoTxt_);
    layout->addWidget(messagePage_);
    messagePage_->hide();

    alarmPage_ = new QWidget(this);
    alarmPage_->setObjectName("pnAlarm");
    auto* alarm = new QVBoxLayout(alarmPage_);
    alarm->setContentsMargins(0, 0, 0, 0);
    alarmTitle_ = new QLabel(alarmPage_);
    alarmTitle_->setObjectName("lbAlarm");
    QFont bold = alarmTitle_->font();
    bold.setBold(true);
    alarmTitle_->setFont(bold);
    alarmText_ = new QPlainTextEdit(alarmPage_);
    alarmText_->setObjectName("memoAlarm");
    alarmText_->setReadOnly(true);
    alarmText_->setMinimumHeight(60);
    alarm->addWidget(alarmTitle_);
    alarm->addWidget(alarmText_);
    layout->addWidget(alarmPage_);
    alarmPage_->hide();

    connect(ckActive_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        if (shell::Arpa_typ* t = Selected()) {
            t->active = on ? 1 : 0;
            t->activeLocked = 1;  // set by hand: the range rule leaves it
        }
        if (hooks_.changed) hooks_.changed();
    });
    connect(ckCPA_, &QCheckBox::toggled, this, [this] {
        if (!filling_ && hooks_.changed) hooks_.changed();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (hooks_.saveTrack && Selected()) hooks_.saveTrack(state_.selectedTarget);
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (!Selected() || state_.selectedTarget == targets::kOwnShipSelection) return;
        if (hooks_.removeTarget) hooks_.removeTarget(state_.selectedTarget);
        hide();
        if (hooks_.changed) hooks_.changed();
    });
    connect(btnMess_, &QPushButton::toggled, this, [this](bool down) { ShowMessages(down); });
    connect(btnAis_, &QPushButton::clicked, this, [this] {
        if (hooks_.showAisList) hooks_.showAisList();
    });
    connect(btnOwn_, &QPushButton::clicked, this, [this] {
        if (hooks_.showOwnShip) hooks_.showOwnShip();
    });
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        hide();
        if (hooks_.changed) hooks_.changed();
    });
    connect(cmbMess_, &QComboBox::currentIndexChanged, this, [this](int index) { MessageChosen(index); });
}

shell::Arpa_typ* TargetDialog::Selected() const {
    const int slot = state_.selectedTarget;
    if (slot < 0 || slot >= static_cast<int>(table_.size())) return nullptr;
    shell::Arpa_typ& t = table_[static_cast<std::size_t>(slot)];
    if (slot != targets::kOwnShipSelection && t.slotInUse == -1) return nullptr;
    return &t;
}

bool TargetDialog::CpaShown() const { return ckCPA_->isChecked(); }

void TargetDialog::ShowAlarm(const QString& title, const QString& text) {
    alarmTitle_->setText(title);
    alarmText_->setPlainText(text);
    alarmPage_->show();
    show();
    raise();
}

bool TargetDialog::AlarmShown() const { return !alarmPage_->isHidden(); }

QString TargetDialog::AlarmText() const { return alarmText_->toPlainText(); }

void TargetDialog::ShowTarget() {
    alarmPage_->hide();
    Fill();
    show();
    raise();
    if (hooks_.changed) hooks_.changed();
}

void TargetDialog::Update() {
    if (isVisible()) Fill();
}

void TargetDialog::Fill() {
    filling_ = true;
    while (rows_->rowCount() > 0) rows_->removeRow(0);
    const shell::Arpa_typ* t = Selected();
    const int slot = state_.selectedTarget;
    if (!t) {
        edArpaId_->setText(QString());
        rows_->addRow(new QLabel("No target selected", this));
    } else {
        edArpaId_->setText(CodePage(targets::TargetCaption(*t, slot)));
        for (const targets::TargetInfoRow& row : targets::TargetInfoRows(*t, slot)) {
            auto* value = new QLabel(CodePage(row.value), this);
            value->setObjectName(CodePage(row.label));
            rows_->addRow(CodePage(row.label) + ":", value);
        }
    }
    const bool target = t && slot != targets::kOwnShipSelection;
    const bool radar = target && t->kind < 3;
    ckActive_->setEnabled(target);
    ckActive_->setChecked(target && t->active != 0);
    save_->setEnabled(radar && t->storedTrackCount > 4 && hooks_.saveTrack);
    delete_->setEnabled(target);
    filling_ = false;
    adjustSize();
}

void TargetDialog::ShowMessages(bool shown) {
    if (btnMess_->isChecked() != shown) btnMess_->setChecked(shown);
    messagePage_->setVisible(shown);
    if (shown) {
        rbSafety_->setChecked(true);
        const bool wasFilling = filling_;
        filling_ = true;
        cmbMess_->clear();
        for (const targets::SafetyTextMessage& m : state_.Messages()) cmbMess_->addItem(CodePage(m.header));
        filling_ = wasFilling;
        cmbMess_->setCurrentIndex(cmbMess_->count() - 1);
        MessageChosen(cmbMess_->count() - 1);
        state_.MarkRead();
    }
    adjustSize();
}

void TargetDialog::MessageChosen(int index) {
    const auto& messages = state_.Messages();
    if (index < 0 || index >= static_cast<int>(messages.size())) {
        memoTxt_->clear();
        return;
    }
    memoTxt_->setPlainText(CodePage(messages[static_cast<std::size_t>(index)].text));
}

QString TargetDialog::Value(const QString& label) const {
    const auto* value = shell::NamedChild<QLabel*>(*this, label);
    return value ? value->text() : QString();
}

}  // namespace interaction::ui
