#pragma once

// The rule editor: the sources seen (scan table) beside the ordered rule
// list, with add, edit, delete, move, import, export and save.

#include <QWidget>

class TMainWin;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();
    int FirstSelectedRow(int* count = nullptr) const;
    void SaveRules();
    void AddOrUpdate(bool update);
    void LoadFieldsFromRule(int index);

    TMainWin& main_;
    QTableWidget* sgScan_;
    QTableWidget* sgRules_;
    QCheckBox *chkGrp_, *chkTlk_, *chkStc_, *chkSrc_, *chkDst_;
    QComboBox *cbGrp_, *cbTlk_, *cbStc_, *cbPort_;
    QLineEdit *editSrc_, *editDst_;
    QPushButton *add_, *edit_, *del_, *up_, *down_, *import_, *export_, *save_;
    QLabel* panelBottom_;
    bool rulesChanged_ = false;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};
