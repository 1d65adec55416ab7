#pragma once

// The alarm page of the weather window: the alarm sets (checked: enabled),
// the terms of the set being added or edited, and the term editor
// (parameter, above or below, limit, unit). It works on the manager's
// alarm conditions directly; a change to an enabled set applies at once,
// and the conditions are written when the page is left.

#include <QWidget>
#include <functional>
#include <vector>

#include "weather/alarm_condition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace weather {

class WeatherManager2;

class AlarmEditorPage : public QWidget {
public:
    // `applied` runs after the conditions were applied (the chart redraws).
    AlarmEditorPage(WeatherManager2& manager, std::function<void()> applied, QWidget* parent = nullptr);

    // Entering and leaving the page: the lists filled; the conditions saved.
    void Enter();
    void Leave();

    void FillSets();
    void FillTerms();
    // "Add" set: the editor opens for the first term of a new set.
    void AddSet();
    // "Edit" set: the selected set's terms.
    void EditSet();
    void DeleteSet();
    void AddTerm();
    void EditTerm();
    void DeleteTerm();
    // The editor's "Add" or "Set".
    void StoreTerm();
    void ParameterChosen();
    void AllowMissingToggled();
    void UpdateOkButton();

    QListWidget* sets() const { return sets_; }
    QListWidget* terms() const { return terms_; }
    QComboBox* parameter() const { return parameter_; }
    QRadioButton* above() const { return above_; }
    QRadioButton* below() const { return below_; }
    QLineEdit* value() const { return value_; }
    QComboBox* unit() const { return unit_; }
    QLabel* unitLabel() const { return unitLabel_; }
    QCheckBox* allowMissing() const { return allowMissing_; }
    QPushButton* ok() const { return ok_; }
    QWidget* editorRow() const { return editor_; }
    QWidget* termsPanel() const { return termsPanel_; }

private:
    TWAlarmCondition& Conditions();
    void Apply();
    // Offers the units of the parameter; the selected code when one was kept.
    void OfferUnits(const TWAttribute& parameter, int32_t keep);
    void ShowEditor(const TWAlarmTerm* term);
    void EndEditing();
    int SelectedSet() const;
    int SelectedTerm() const;
    std::vector<TWAttribute> Choices() const;

    WeatherManager2& manager_;
    std::function<void()> applied_;
    bool filling_ = false;
    bool addingSet_ = false;   // the set is made by the first stored term
    bool addingTerm_ = false;  // the editor prepares a new term
    int editedSet_ = -1;
    std::vector<int32_t> unitCodes_;
    QListWidget *sets_ = nullptr, *terms_ = nullptr;
    QPushButton *addSet_ = nullptr, *editSet_ = nullptr, *deleteSet_ = nullptr;
    QPushButton *addTerm_ = nullptr, *editTerm_ = nullptr, *deleteTerm_ = nullptr;
    QWidget *termsPanel_ = nullptr, *editor_ = nullptr;
    QCheckBox* allowMissing_ = nullptr;
    QComboBox *parameter_ = nullptr, *unit_ = nullptr;
    QRadioButton *above_ = nullptr, *below_ = nullptr;
    QLineEdit* value_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace weather
