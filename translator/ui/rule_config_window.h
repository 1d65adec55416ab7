#pragma once

// The rule editor: the sources seen (scan table) beside the ordered rule
// list, with add, edit, delete, move, import, export and save.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QStackedWidget;

namespace translator {
struct rule_input;
}

namespace translator::ui {

class TMainWin;

class TRuleConfigWin : public QWidget {
    Q_OBJECT
public:
    explicit TRuleConfigWin(TMainWin& main);

    void FillScanGrid();
    void FillRuleGrid();
    void SetBottomStatus(const QString& text);
    bool RulesChanged() const { return rulesChanged_; }
    // Import and export without dialogs (the buttons ask for the file).
    void ImportFrom(const QString& file);
    void ExportTo(const QString& file);
    // The rule editor's fields to a rule; false when a field is not valid.
    bool RuleFromFields(struct nmea_rule& rule) const;
    QTableWidget* RuleGrid() { return sgRules_; }
    QTableWidget* ScanGrid() { return sgScan_; }
    // The rule page: prepared for a new rule or for the selected one, checked
    // on every change, saved into the list or left.
    void PrepareNewRule();
    void PrepareEditRule();
    void ValidateRuleInput();
    void ButtonRuleSaveClick();
    void ShowMainPage();
    bool RulePageShown() const;
    QPushButton* RuleSaveButton() { return ruleSave_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();
    int FirstSelectedRow(int* count = nullptr) const;
    void SaveRules();
    rule_input InputFromFields() const;
    void ClearRulePage(const QString& caption);

    TMainWin& main_;
    QTableWidget* sgScan_;
    QTableWidget* sgRules_;
    QCheckBox *chkGrp_, *chkTlk_, *chkStc_, *chkSrc_, *chkDst_;
    QComboBox *cbGrp_, *cbTlk_, *cbStc_, *cbPort_;
    QLineEdit *editSrc_, *editDst_;
    QPushButton *add_, *edit_, *del_, *up_, *down_, *import_, *export_, *save_;
    QPushButton *ruleSave_, *ruleCancel_;
    QStackedWidget* pages_;
    int editIndex_ = -1;
    QLabel* panelBottom_;
    bool rulesChanged_ = false;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};

}  // namespace translator::ui
