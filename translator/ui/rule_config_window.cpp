#include "translator/ui/rule_config_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "translator/nmea_manager.h"
#include "translator/rule_file.h"
#include "translator/rule_input.h"
#include "translator/ui/main_window.h"

using nmea::kFormatterCount;
using nmea::kTalkerCount;

namespace translator::ui {

namespace {

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString OutputsText(const output_list& outputs) {
    QString s;
    for (int32_t o : outputs) s += QString::number(o + 1);
    return s;
}

}  // namespace

TRuleConfigWin::TRuleConfigWin(TMainWin& main) : main_(main) {
    setWindowTitle("OrdanTranslator Rules");
    resize(980, 560);
    auto* layout = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Available Input"));
    sgScan_ = new QTableWidget(0, 6);
    sgScan_->setHorizontalHeaderLabels({"Grp", "Source", "Tlk", "Stc", "Out", "Latest data"});
    sgScan_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgScan_->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(sgScan_);
    sides->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Forwarding Rules"));
    sgRules_ = new QTableWidget(0, 6);
    sgRules_->setHorizontalHeaderLabels({"Grp", "Src", "Dst", "Tlk", "Stc", "Out"});
    sgRules_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgRules_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    right->addWidget(sgRules_, 1);
    auto* buttons = new QGridLayout;
    add_ = new QPushButton("Add..");
    del_ = new QPushButton("Delete");
    edit_ = new QPushButton("Edit..");
    up_ = new QPushButton(QString(QChar(0x25B2)));
    down_ = new QPushButton(QString(QChar(0x25BC)));
    import_ = new QPushButton("Import..");
    export_ = new QPushButton("Export..");
    save_ = new QPushButton("SAVE");
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(edit_, 0, 1);
    buttons->addWidget(del_, 0, 2);
    buttons->addWidget(up_, 1, 0);
    buttons->addWidget(down_, 1, 1);
    buttons->addWidget(save_, 1, 2);
    buttons->addWidget(import_, 2, 0);
    buttons->addWidget(export_, 2, 1);
    pages_ = new QStackedWidget;
    auto* mainPage = new QWidget;
    mainPage->setLayout(buttons);
    pages_->addWidget(mainPage);

    auto* editor = new QGridLayout;
    editor->addWidget(new QLabel("Select criteria and IP for the new rule"), 0, 0, 1, 2);
    chkGrp_ = new QCheckBox("Grp");
    cbGrp_ = new QComboBox;
    cbGrp_->addItem("", 999);
    for (int32_t g = 60001; g <= 60016; ++g) cbGrp_->addItem(nmea_manager::GroupName(g), g);
    chkTlk_ = new QCheckBox("Tlk");
    cbTlk_ = new QComboBox;
    cbTlk_->addItem("", 999);
    for (int32_t t = 1; t <= kTalkerCount; ++t) cbTlk_->addItem(nmea_manager::TalkerText(t), t);
    cbTlk_->addItem("P", 888);
    chkStc_ = new QCheckBox("Stc");
    cbStc_ = new QComboBox;
    cbStc_->addItem("", 999);
    for (int32_t f = 1; f <= kFormatterCount; ++f) cbStc_->addItem(nmea_manager::FormatterText(f), f);
    chkSrc_ = new QCheckBox("Src");
    editSrc_ = new QLineEdit;
    editSrc_->setMaxLength(6);
    chkDst_ = new QCheckBox("Dst");
    editDst_ = new QLineEdit;
    editDst_->setMaxLength(6);
    cbPort_ = new QComboBox;
    for (int o = 1; o <= kOutputCount; ++o) cbPort_->addItem(QString::number(o), o - 1);
    int row = 1;
    for (auto [check, field] : std::initializer_list<std::pair<QCheckBox*, QWidget*>>{
             {chkGrp_, cbGrp_}, {chkTlk_, cbTlk_}, {chkStc_, cbStc_}, {chkSrc_, editSrc_}, {chkDst_, editDst_}}) {
        editor->addWidget(check, row, 0);
        editor->addWidget(field, row++, 1);
    }
    editor->addWidget(new QLabel("Out"), row, 0);
    editor->addWidget(cbPort_, row++, 1);
    ruleSave_ = new QPushButton("Add Rule");
    ruleSave_->setDefault(true);
    ruleCancel_ = new QPushButton("Cancel");
    editor->addWidget(ruleSave_, row, 0);
    editor->addWidget(ruleCancel_, row, 1);
    auto* rulePage = new QWidget;
    rulePage->setLayout(editor);
    pages_->addWidget(rulePage);
    right->addWidget(pages_);
    sides->addLayout(right);
    layout->addLayout(sides, 1);
    panelBottom_ = new QLabel(" Status:");
    panelBottom_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(panelBottom_);

    connect(sgScan_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column > 4) return;
        if (column == sortColumn_) {
            sortDescending_ = !sortDescending_;
        } else {
            sortColumn_ = column;
            sortDescending_ = false;
        }
        FillScanGrid();
    });
    connect(sgRules_, &QTableWidget::itemSelectionChanged, this, &TRuleConfigWin::UpdateButtons);
    connect(add_, &QPushButton::clicked, this, &TRuleConfigWin::PrepareNewRule);
    connect(edit_, &QPushButton::clicked, this, &TRuleConfigWin::PrepareEditRule);
    connect(ruleSave_, &QPushButton::clicked, this, &TRuleConfigWin::ButtonRuleSaveClick);
    connect(ruleCancel_, &QPushButton::clicked, this, &TRuleConfigWin::ShowMainPage);
    for (QCheckBox* box : {chkGrp_, chkTlk_, chkStc_, chkSrc_, chkDst_})
        connect(box, &QCheckBox::toggled, this, &TRuleConfigWin::ValidateRuleInput);
    for (QComboBox* list : {cbGrp_, cbTlk_, cbStc_, cbPort_})
        connect(list, &QComboBox::currentIndexChanged, this, &TRuleConfigWin::ValidateRuleInput);
    for (QLineEdit* edit : {editSrc_, editDst_})
        connect(edit, &QLineEdit::textChanged, this, &TRuleConfigWin::ValidateRuleInput);
    connect(del_, &QPushButton::clicked, this, [this] {
        int count = 0;
        const int first = FirstSelectedRow(&count);
        if (first < 0) return;
        main_.Engine().manager.EraseRules(first, count);
        rulesChanged_ = true;
        FillRuleGrid();
    });
    auto move = [this](bool upwards) {
        int count = 0;
        const int first = FirstSelectedRow(&count);
        const int n = static_cast<int>(main_.Engine().manager.rules.size());
        if (first < 0 || (upwards && first == 0) || (!upwards && first + count >= n)) return;
        main_.Engine().manager.MoveRules(first, count, upwards ? first - 1 : first + count + 1);
        rulesChanged_ = true;
        FillRuleGrid();
        const int at = upwards ? first - 1 : first + 1;
        sgRules_->setRangeSelected(QTableWidgetSelectionRange(at, 0, at + count - 1, 5), true);
    };
    connect(up_, &QPushButton::clicked, this, [move] { move(true); });
    connect(down_, &QPushButton::clicked, this, [move] { move(false); });
    connect(save_, &QPushButton::clicked, this, &TRuleConfigWin::SaveRules);
    connect(import_, &QPushButton::clicked, this, [this] {
        const QString f =
            QFileDialog::getOpenFileName(this, "Import rules from .nrl file", QString(), "Network rule file (*.nrl)");
        if (!f.isEmpty()) ImportFrom(f);
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        const QString f =
            QFileDialog::getSaveFileName(this, "Export rules to .nrl file", QString(), "Network rule file (*.nrl)");
        if (!f.isEmpty()) ExportTo(f.endsWith(".nrl") ? f : f + ".nrl");
    });
}

void TRuleConfigWin::SetBottomStatus(const QString& text) { panelBottom_->setText(text); }

int TRuleConfigWin::FirstSelectedRow(int* count) const {
    const QList<QTableWidgetSelectionRange> ranges = sgRules_->selectedRanges();
    if (ranges.isEmpty()) return -1;
    if (count) *count = ranges.front().rowCount();
    return ranges.front().topRow();
}

void TRuleConfigWin::UpdateButtons() {
    const bool locked = main_.Engine().settings.locked;
    const size_t n = main_.Engine().manager.rules.size();
    int count = 0;
    const int first = FirstSelectedRow(&count);
    add_->setEnabled(!locked);
    import_->setEnabled(!locked);
    up_->setEnabled(!locked && n >= 2);
    down_->setEnabled(!locked && n >= 2);
    del_->setEnabled(!locked && n >= 1);
    edit_->setEnabled(!locked && n >= 1 && first >= 0 && count == 1);
    save_->setEnabled(!locked && rulesChanged_);
    export_->setEnabled(n >= 1);
}

void TRuleConfigWin::FillRuleGrid() {
    const std::vector<nmea_rule>& rules = main_.Engine().manager.rules;
    sgRules_->setRowCount(static_cast<int>(rules.size()));
    for (int i = 0; i < static_cast<int>(rules.size()); ++i) {
        const nmea_rule& r = rules[static_cast<size_t>(i)];
        sgRules_->setItem(i, 0, Cell(nmea_manager::GroupName(r.group)));
        sgRules_->setItem(i, 1, Cell(r.has_source ? r.source : ""));
        sgRules_->setItem(i, 2, Cell(r.has_destination ? r.destination : ""));
        sgRules_->setItem(i, 3, Cell(nmea_manager::TalkerText(r.talker)));
        sgRules_->setItem(i, 4, Cell(nmea_manager::FormatterText(r.formatter)));
        sgRules_->setItem(i, 5, Cell(QString::number(r.output + 1)));
    }
    UpdateButtons();
}

void TRuleConfigWin::FillScanGrid() {
    std::vector<nmea_message_out> scan;
    nmea_manager& m = main_.Engine().manager;
    m.GetScan(scan);
    // The outputs each line reaches under the rules as they now stand; before
    // sorting, so the outputs column sorts by what it shows.
    for (nmea_message_out& s : scan) m.ChooseOutputs(s, s.outputs);
    auto key = [this](const nmea_message_out& s) -> std::string {
        switch (sortColumn_) {
            case 1: return s.tag.source;
            case 2: return s.info.talker;
            case 3: return s.info.formatter;
            case 4: return OutputsText(s.outputs).toStdString();
            default: return nmea_manager::GroupName(s.group);
        }
    };
    std::stable_sort(scan.begin(), scan.end(), [&](const nmea_message_out& a, const nmea_message_out& b) {
        return sortDescending_ ? key(b) < key(a) : key(a) < key(b);
    });
    sgScan_->setRowCount(static_cast<int>(scan.size()));
    for (int i = 0; i < static_cast<int>(scan.size()); ++i) {
        const nmea_message_out& s = scan[static_cast<size_t>(i)];
        sgScan_->setItem(i, 0, Cell(nmea_manager::GroupName(s.group)));
        sgScan_->setItem(i, 1, Cell(s.tag.source));
        sgScan_->setItem(i, 2, Cell(s.info.talker));
        sgScan_->setItem(i, 3, Cell(s.info.formatter));
        sgScan_->setItem(i, 4, Cell(OutputsText(s.outputs)));
        sgScan_->setItem(i, 5, Cell(QString::fromLatin1(s.text)));
    }
}

rule_input TRuleConfigWin::InputFromFields() const {
    rule_input in;
    in.use_group = chkGrp_->isChecked();
    in.use_talker = chkTlk_->isChecked();
    in.use_formatter = chkStc_->isChecked();
    in.use_source = chkSrc_->isChecked();
    in.use_destination = chkDst_->isChecked();
    in.group = cbGrp_->currentData().toInt();
    in.talker = cbTlk_->currentData().toInt();
    in.formatter = cbStc_->currentData().toInt();
    in.source_text = editSrc_->text().toStdString();
    in.destination_text = editDst_->text().toStdString();
    in.output = cbPort_->currentIndex() < 0 ? -1 : cbPort_->currentData().toInt();
    return in;
}

bool TRuleConfigWin::RuleFromFields(nmea_rule& rule) const {
    const rule_input in = InputFromFields();
    if (!RuleInputValid(in)) return false;
    rule = RuleFromInput(in);
    return true;
}

void TRuleConfigWin::ValidateRuleInput() { ruleSave_->setEnabled(RuleInputValid(InputFromFields())); }

void TRuleConfigWin::ClearRulePage(const QString& caption) {
    ruleSave_->setText(caption);
    for (QCheckBox* box : {chkGrp_, chkTlk_, chkStc_, chkSrc_, chkDst_}) box->setChecked(false);
    for (QComboBox* list : {cbGrp_, cbTlk_, cbStc_}) list->setCurrentIndex(0);
    cbPort_->setCurrentIndex(-1);
    editSrc_->clear();
    editDst_->clear();
    const translator_engine& e = main_.Engine();
    // Without other destinations a rule can only name this station.
    editDst_->setEnabled(e.settings.allow_other_d_tags);
    if (!e.settings.allow_other_d_tags) editDst_->setText(" " + QString::fromStdString(e.settings.system_function_id));
}

void TRuleConfigWin::PrepareNewRule() {
    if (main_.Engine().settings.locked) return;
    ClearRulePage("Add Rule");
    const int row = sgScan_->currentRow();
    if (row >= 0 && sgScan_->item(row, 0)) {
        // The chosen input line fills the lists; the operator ticks the criteria.
        const QString group = sgScan_->item(row, 0)->text();
        cbGrp_->setCurrentIndex(std::max(0, cbGrp_->findText(group)));
        cbTlk_->setCurrentIndex(std::max(0, cbTlk_->findText(sgScan_->item(row, 2)->text())));
        cbStc_->setCurrentIndex(std::max(0, cbStc_->findText(sgScan_->item(row, 3)->text())));
        const QString source = sgScan_->item(row, 1)->text();
        if (!source.isEmpty()) editSrc_->setText(" " + source);
    }
    editIndex_ = -1;
    sgRules_->setEnabled(true);
    ValidateRuleInput();
    pages_->setCurrentIndex(1);
}

void TRuleConfigWin::PrepareEditRule() {
    if (main_.Engine().settings.locked) return;
    const std::vector<nmea_rule>& rules = main_.Engine().manager.rules;
    const int index = FirstSelectedRow();
    if (index < 0 || index >= static_cast<int>(rules.size())) {
        PrepareNewRule();
        return;
    }
    ClearRulePage("Update Rule");
    const nmea_rule& r = rules[static_cast<size_t>(index)];
    editIndex_ = index;
    sgRules_->setEnabled(false);
    cbGrp_->setCurrentIndex(std::max(0, cbGrp_->findData(r.group)));
    chkGrp_->setChecked(cbGrp_->currentIndex() > 0);
    cbTlk_->setCurrentIndex(std::max(0, cbTlk_->findData(r.talker)));
    chkTlk_->setChecked(cbTlk_->currentIndex() > 0);
    cbStc_->setCurrentIndex(std::max(0, cbStc_->findData(r.formatter)));
    chkStc_->setChecked(cbStc_->currentIndex() > 0);
    if (r.has_source) {
        chkSrc_->setChecked(true);
        editSrc_->setText(" " + QString::fromLatin1(r.source));
    }
    if (r.has_destination) {
        chkDst_->setChecked(true);
        const translator_engine& e = main_.Engine();
        if (e.settings.allow_other_d_tags && e.settings.system_function_id != r.destination)
            editDst_->setText(" " + QString::fromLatin1(r.destination));
    }
    cbPort_->setCurrentIndex(std::max(0, cbPort_->findData(r.output)));
    // Nothing to save until a value changes.
    ruleSave_->setEnabled(false);
    pages_->setCurrentIndex(1);
}

void TRuleConfigWin::ButtonRuleSaveClick() {
    nmea_rule rule;
    if (main_.Engine().settings.locked || !RuleFromFields(rule)) return;
    std::vector<nmea_rule>& rules = main_.Engine().manager.rules;
    int select = 0;
    if (editIndex_ >= 0 && editIndex_ < static_cast<int>(rules.size())) {
        rules[static_cast<size_t>(editIndex_)] = rule;
        select = editIndex_;
    } else {
        const QList<QTableWidgetSelectionRange> ranges = sgRules_->selectedRanges();
        const int bottom = ranges.isEmpty() ? -1 : ranges.back().bottomRow();
        const size_t at = NewRulePosition(rules.size(), bottom);
        rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(at), rule);
        select = static_cast<int>(at);
    }
    rulesChanged_ = true;
    FillRuleGrid();
    sgRules_->clearSelection();
    sgRules_->setRangeSelected(QTableWidgetSelectionRange(select, 0, select, 5), true);
    ShowMainPage();
}

bool TRuleConfigWin::RulePageShown() const { return pages_->currentIndex() == 1; }

void TRuleConfigWin::ShowMainPage() {
    editIndex_ = -1;
    sgRules_->setEnabled(true);
    pages_->setCurrentIndex(0);
}

void TRuleConfigWin::SaveRules() {
    config_manager& s = main_.Engine().settings;
    if (s.Save(true)) {
        main_.SetStatus("Rules saved", false);
    } else {
        const std::string e = s.GetLastError();
        main_.SetStatus(QString::fromStdString(e.empty() ? "Error TTE-NRL-103" : e), true);
    }
    rulesChanged_ = false;
    FillRuleGrid();
}

void TRuleConfigWin::ImportFrom(const QString& file) {
    const rule_import_result r = ImportRuleFile(file.toStdString(), main_.Engine().manager.rules);
    main_.SetStatus(QString::fromStdString(r.status), r.failed);
    if (r.imported > 0) rulesChanged_ = true;
    FillRuleGrid();
}

void TRuleConfigWin::ExportTo(const QString& file) {
    const std::vector<nmea_rule>& rules = main_.Engine().manager.rules;
    std::vector<nmea_rule> chosen;
    for (const QTableWidgetSelectionRange& range : sgRules_->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            if (r < static_cast<int>(rules.size())) chosen.push_back(rules[static_cast<size_t>(r)]);
    if (chosen.empty()) chosen = rules;  // nothing selected: the whole list
    std::string status;
    const bool ok = ExportRuleFile(file.toStdString(), chosen, status);
    main_.SetStatus(QString::fromStdString(status), !ok);
}

void TRuleConfigWin::showEvent(QShowEvent* event) {
    translator_engine& e = main_.Engine();
    rulesChanged_ = false;
    e.manager.ClearScan();
    e.manager.StartScan();
    e.UpdateOutputEnables(true);
    panelBottom_->setText(" Status: " + main_.StatusText());
    FillRuleGrid();
    FillScanGrid();
    QWidget::showEvent(event);
}

void TRuleConfigWin::hideEvent(QHideEvent* event) {
    translator_engine& e = main_.Engine();
    e.manager.StopScan();
    e.ready = false;
    e.UpdateOutputEnables(false);
    QWidget::hideEvent(event);
}

void TRuleConfigWin::closeEvent(QCloseEvent* event) {
    if (rulesChanged_ && !main_.windowsShuttingDown) {
        const auto answer = QMessageBox::question(this, "OrdanTranslator", "There are unsaved rule changes. Save now?",
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) {
            SaveRules();
        } else {
            main_.Engine().settings.Load(true);
            rulesChanged_ = false;
        }
    }
    event->accept();
}

}  // namespace translator::ui
