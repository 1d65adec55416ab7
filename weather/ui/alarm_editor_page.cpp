#include "weather/ui/alarm_editor_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "weather/alarm_editor.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace {

// Texts of the conditions are in the code page (a degree sign of 0xB0).
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

AlarmEditorPage::AlarmEditorPage(WeatherManager2& manager, std::function<void()> applied, QWidget* parent)
    : QWidget(parent), manager_(manager), applied_(std::move(applied)) {
    setObjectName("TabAlarms");
    auto* title = new QLabel("Alarm Conditions", this);
    title->setObjectName("LabelAlarmsTitle");
    title->setAlignment(Qt::AlignRight);
    sets_ = new QListWidget(this);
    sets_->setObjectName("WAclbSets");
    addSet_ = Button("Add", "WAsbtAddSet", this);
    editSet_ = Button("Edit", "WAsbtEditSet", this);
    deleteSet_ = Button("Delete", "WAbtnDeleteSet", this);
    termsPanel_ = new QWidget(this);
    termsPanel_->setObjectName("WApnlRight");
    termsPanel_->setMinimumWidth(244);
    terms_ = new QListWidget(termsPanel_);
    terms_->setObjectName("WAlstTerms");
    addTerm_ = Button("Add", "WAsbtAddTerm", termsPanel_);
    editTerm_ = Button("Edit", "WAsbtEditTerm", termsPanel_);
    deleteTerm_ = Button("Delete", "WAbtnDeleteTerm", termsPanel_);
    editor_ = new QWidget(this);
    editor_->setObjectName("WApnlBottom");
    allowMissing_ = new QCheckBox("Allow Missing", editor_);
    allowMissing_->setObjectName("WAchbCondAllParams");
    parameter_ = new QComboBox(editor_);
    parameter_->setObjectName("WAcmbCondParam");
    above_ = new QRadioButton("Above", editor_);
    above_->setObjectName("WArbtCondAbove");
    below_ = new QRadioButton("Below", editor_);
    below_->setObjectName("WArbtCondBelow");
    auto* comparison = new QButtonGroup(this);
    comparison->addButton(above_);
    comparison->addButton(below_);
    value_ = new QLineEdit(editor_);
    value_->setObjectName("WAedtCondValue");
    value_->setMaximumWidth(70);
    unit_ = new QComboBox(editor_);
    unit_->setObjectName("WAcmbCondUnit");
    unitLabel_ = new QLabel(editor_);
    unitLabel_->setObjectName("WAlblCondUnit");
    ok_ = Button("Set", "WAbtnCondOk", editor_);

    auto* setButtons = new QHBoxLayout;
    for (QPushButton* b : {addSet_, editSet_, deleteSet_}) setButtons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(title);
    left->addWidget(sets_, 1);
    left->addLayout(setButtons);
    auto* termButtons = new QHBoxLayout;
    for (QPushButton* b : {addTerm_, editTerm_, deleteTerm_}) termButtons->addWidget(b);
    auto* right = new QVBoxLayout(termsPanel_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(terms_, 1);
    right->addLayout(termButtons);
    auto* row = new QHBoxLayout(editor_);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{allowMissing_, parameter_, above_, below_, value_, unit_, unitLabel_, ok_})
        row->addWidget(w);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(termsPanel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(editor_);

    connect(sets_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        editSet_->setEnabled(row >= 0);
        deleteSet_->setEnabled(row >= 0);
    });
    connect(sets_, &QListWidget::itemChanged, this, [this] {
        if (filling_) return;
        // The check marks are the sets' switches; the "OR: " texts follow.
        TWAlarmCondition& c = Conditions();
        for (int i = 0; i < sets_->count() && i < static_cast<int>(c.sets.size()); ++i)
            c.sets[static_cast<size_t>(i)].enabled = sets_->item(i)->checkState() == Qt::Checked;
        FillSets();
        Apply();
    });
    connect(terms_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        editTerm_->setEnabled(row >= 0);
        deleteTerm_->setEnabled(row >= 0);
    });
    connect(addSet_, &QPushButton::clicked, this, [this] { AddSet(); });
    connect(editSet_, &QPushButton::clicked, this, [this] { EditSet(); });
    connect(deleteSet_, &QPushButton::clicked, this, [this] { DeleteSet(); });
    connect(addTerm_, &QPushButton::clicked, this, [this] { AddTerm(); });
    connect(editTerm_, &QPushButton::clicked, this, [this] { EditTerm(); });
    connect(deleteTerm_, &QPushButton::clicked, this, [this] { DeleteTerm(); });
    connect(ok_, &QPushButton::clicked, this, [this] { StoreTerm(); });
    connect(parameter_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) ParameterChosen();
    });
    connect(allowMissing_, &QCheckBox::toggled, this, [this] {
        if (!filling_) AllowMissingToggled();
    });
    for (QRadioButton* r : {above_, below_}) connect(r, &QRadioButton::toggled, this, [this] { UpdateOkButton(); });
    connect(value_, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] { UpdateOkButton(); });
    EndEditing();
}

TWAlarmCondition& AlarmEditorPage::Conditions() { return manager_.GetAlarmCondition(); }

void AlarmEditorPage::Apply() {
    manager_.UpdateAlarmExpression(true);
    if (applied_) applied_();
}

void AlarmEditorPage::Enter() {
    EndEditing();
    FillSets();
    sets_->setCurrentRow(-1);
}

void AlarmEditorPage::Leave() {
    EndEditing();
    Conditions().Save();
}

int AlarmEditorPage::SelectedSet() const {
    if (editedSet_ >= 0) return editedSet_;
    return sets_->currentRow();
}

int AlarmEditorPage::SelectedTerm() const { return terms_->currentRow(); }

void AlarmEditorPage::FillSets() {
    filling_ = true;
    const int selected = sets_->currentRow();
    const TWAlarmCondition& c = Conditions();
    const std::vector<std::string> items = AlarmSetItems(c);
    sets_->clear();
    for (size_t i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(Q(items[i]), sets_);
        const TWAlarmSet& set = c.sets[i];
        // A set that is not valid cannot be switched on.
        item->setFlags(set.valid ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                 : Qt::ItemIsSelectable);
        item->setCheckState(set.enabled ? Qt::Checked : Qt::Unchecked);
    }
    if (selected < sets_->count()) sets_->setCurrentRow(selected);
    filling_ = false;
}

void AlarmEditorPage::FillTerms() {
    filling_ = true;
    const int selected = terms_->currentRow();
    terms_->clear();
    const int s = SelectedSet();
    const TWAlarmCondition& c = Conditions();
    if (s >= 0 && s < static_cast<int>(c.sets.size()))
        for (const std::string& text : AlarmTermItems(c.sets[static_cast<size_t>(s)])) terms_->addItem(Q(text));
    if (selected < terms_->count()) terms_->setCurrentRow(selected);
    editTerm_->setEnabled(terms_->currentRow() >= 0);
    deleteTerm_->setEnabled(terms_->currentRow() >= 0);
    filling_ = false;
}

void AlarmEditorPage::EndEditing() {
    addingSet_ = false;
    addingTerm_ = false;
    editedSet_ = -1;
    termsPanel_->hide();
    editor_->hide();
    sets_->setEnabled(true);
    addSet_->setEnabled(true);
    editSet_->setEnabled(sets_->currentRow() >= 0);
    deleteSet_->setEnabled(sets_->currentRow() >= 0);
    terms_->setEnabled(true);
    addTerm_->setEnabled(true);
    terms_->clear();
}

void AlarmEditorPage::AddSet() {
    // Pressed again: back to the sets.
    if (termsPanel_->isVisible()) {
        EndEditing();
        FillSets();
        return;
    }
    EndEditing();
    addingSet_ = true;
    editedSet_ = -1;
    sets_->setCurrentRow(-1);
    termsPanel_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{sets_, editSet_, deleteSet_}) w->setEnabled(false);
    AddTerm();
}

void AlarmEditorPage::EditSet() {
    if (termsPanel_->isVisible()) {
        EndEditing();
        FillSets();
        return;
    }
    const int s = sets_->currentRow();
    if (s < 0 || s >= static_cast<int>(Conditions().sets.size())) return;
    EndEditing();
    editedSet_ = s;
    FillTerms();
    termsPanel_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{sets_, addSet_, deleteSet_}) w->setEnabled(false);
}

void AlarmEditorPage::DeleteSet() {
    TWAlarmCondition& c = Conditions();
    const int s = sets_->currentRow();
    if (s < 0 || s >= static_cast<int>(c.sets.size())) return;
    const bool wasEnabled = c.sets[static_cast<size_t>(s)].enabled;
    c.sets.erase(c.sets.begin() + s);
    FillSets();
    sets_->setCurrentRow(s > 0 ? s - 1 : -1);
    editSet_->setEnabled(sets_->currentRow() >= 0);
    deleteSet_->setEnabled(sets_->currentRow() >= 0);
    if (wasEnabled) Apply();
}

void AlarmEditorPage::AddTerm() {
    addingTerm_ = true;
    terms_->setCurrentRow(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{terms_, editTerm_, deleteTerm_}) w->setEnabled(false);
    ShowEditor(nullptr);
    editor_->show();
}

void AlarmEditorPage::EditTerm() {
    const int s = SelectedSet(), t = SelectedTerm();
    const TWAlarmCondition& c = Conditions();
    if (s < 0 || s >= static_cast<int>(c.sets.size()) || t < 0 ||
        t >= static_cast<int>(c.sets[static_cast<size_t>(s)].terms.size()))
        return;
    addingTerm_ = false;
    ShowEditor(&c.sets[static_cast<size_t>(s)].terms[static_cast<size_t>(t)]);
    for (QWidget* w : std::initializer_list<QWidget*>{terms_, addTerm_, deleteTerm_}) w->setEnabled(false);
    editor_->show();
}

void AlarmEditorPage::DeleteTerm() {
    TWAlarmCondition& c = Conditions();
    const int s = SelectedSet(), t = SelectedTerm();
    if (s < 0 || s >= static_cast<int>(c.sets.size())) return;
    TWAlarmSet& set = c.sets[static_cast<size_t>(s)];
    if (t < 0 || t >= static_cast<int>(set.terms.size())) return;
    const bool wasEnabled = set.enabled;
    set.terms.erase(set.terms.begin() + t);
    if (set.terms.empty()) {
        // A set without terms is no condition: it goes with its last term.
        c.sets.erase(c.sets.begin() + s);
        EndEditing();
        FillSets();
    } else {
        set.Validate();
        c.TakeSetsSwitchedOff();
        FillTerms();
        terms_->setCurrentRow(t > 0 ? t - 1 : -1);
        FillSets();
    }
    if (wasEnabled) Apply();
}

std::vector<TWAttribute> AlarmEditorPage::Choices() const {
    return AlarmParameterChoices(manager_.GetAlarmCondition(), allowMissing_->isChecked());
}

void AlarmEditorPage::OfferUnits(const TWAttribute& parameter, int32_t keep) {
    std::vector<std::string> names;
    unitCodes_.clear();
    TWAlarmCondition::GetUnitChoices(&parameter, &names, &unitCodes_);
    unit_->clear();
    for (const std::string& n : names) unit_->addItem(Q(n));
    for (size_t i = 0; i < unitCodes_.size(); ++i)
        if (unitCodes_[i] == keep) unit_->setCurrentIndex(static_cast<int>(i));
    unit_->setVisible(unitCodes_.size() > 1);
    unitLabel_->setVisible(unitCodes_.size() == 1);
    unitLabel_->setText(names.size() == 1 ? Q(names[0]) : QString());
}

void AlarmEditorPage::ShowEditor(const TWAlarmTerm* term) {
    filling_ = true;
    const bool offers = !Conditions().availableAttributes.empty();
    allowMissing_->setChecked(!offers || (term && !term->available));
    allowMissing_->setEnabled(offers);
    parameter_->clear();
    const std::vector<TWAttribute> choices = Choices();
    for (const TWAttribute& a : choices) parameter_->addItem(Q(a.name));
    parameter_->setCurrentIndex(-1);
    unitCodes_.clear();
    unit_->clear();
    if (term) {
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].paramClass == term->attribute.paramClass && choices[i].metric == term->attribute.metric)
                parameter_->setCurrentIndex(static_cast<int>(i));
        (term->comparison == 1 ? above_ : below_)->setChecked(true);
        value_->setText(Q(ShowAlarmLimit(term->value)));
        OfferUnits(term->attribute, term->units);
        ok_->setText("Set");
    } else {
        for (QRadioButton* r : {above_, below_}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        value_->clear();
        unit_->hide();
        unitLabel_->hide();
        ok_->setText("Add");
    }
    for (QWidget* w : std::initializer_list<QWidget*>{above_, below_, value_}) w->setVisible(term != nullptr);
    filling_ = false;
    UpdateOkButton();
}

void AlarmEditorPage::ParameterChosen() {
    const int index = parameter_->currentIndex();
    const std::vector<TWAttribute> choices = Choices();
    if (index < 0 || index >= static_cast<int>(choices.size())) {
        unit_->hide();
        unitLabel_->hide();
        ok_->setEnabled(false);
        return;
    }
    const TWAttribute& chosen = choices[static_cast<size_t>(index)];
    int32_t shown = 0;
    manager_.GetClassUnits(chosen.paramClass, &shown);
    OfferUnits(chosen, shown);
    for (QWidget* w : std::initializer_list<QWidget*>{above_, below_, value_}) w->show();
    UpdateOkButton();
}

void AlarmEditorPage::AllowMissingToggled() {
    const std::vector<TWAttribute> before =
        AlarmParameterChoices(Conditions(), !allowMissing_->isChecked());  // the list as it was
    const int index = parameter_->currentIndex();
    TWAttribute kept;
    if (index >= 0 && index < static_cast<int>(before.size())) kept = before[static_cast<size_t>(index)];
    filling_ = true;
    parameter_->clear();
    const std::vector<TWAttribute> choices = Choices();
    for (const TWAttribute& a : choices) parameter_->addItem(Q(a.name));
    parameter_->setCurrentIndex(-1);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].paramClass == kept.paramClass && choices[i].metric == kept.metric)
            parameter_->setCurrentIndex(static_cast<int>(i));
    filling_ = false;
    if (parameter_->currentIndex() < 0) {
        unit_->hide();
        unitLabel_->hide();
        ok_->setEnabled(false);
    }
}

void AlarmEditorPage::UpdateOkButton() {
    if (filling_) return;
    ok_->setEnabled(AlarmTermOkEnabled(parameter_->currentIndex() >= 0, above_->isChecked() || below_->isChecked(),
                                       S(value_->text()), static_cast<int>(unitCodes_.size()),
                                       unit_->currentIndex() >= 0));
}

void AlarmEditorPage::StoreTerm() {
    TWAlarmCondition& c = Conditions();
    const std::vector<TWAttribute> choices = Choices();
    const int p = parameter_->currentIndex();
    if (p < 0 || p >= static_cast<int>(choices.size())) return;
    int s = SelectedSet();
    if (addingSet_ && s < 0) {
        // The new set comes with its first term: off until it is checked.
        c.sets.emplace_back(&c);
        s = static_cast<int>(c.sets.size()) - 1;
        editedSet_ = s;
        addingSet_ = false;
    }
    if (s < 0 || s >= static_cast<int>(c.sets.size())) return EndEditing();
    TWAlarmSet& set = c.sets[static_cast<size_t>(s)];
    int t = SelectedTerm();
    if (addingTerm_) {
        set.terms.emplace_back(&c);
        t = static_cast<int>(set.terms.size()) - 1;
    }
    if (t < 0 || t >= static_cast<int>(set.terms.size())) return EndEditing();
    int32_t units = 0;
    if (unitCodes_.size() == 1) units = unitCodes_[0];
    if (unitCodes_.size() > 1 && unit_->currentIndex() >= 0)
        units = unitCodes_[static_cast<size_t>(unit_->currentIndex())];
    StoreAlarmTerm(&set.terms[static_cast<size_t>(t)], choices[static_cast<size_t>(p)], above_->isChecked(),
                   S(value_->text()), units);
    set.Validate();
    c.TakeSetsSwitchedOff();
    // A set whose parameters the loaded forecast lacks cannot stay on.
    bool switchedOff = false;
    if (!c.availableAttributes.empty() && !set.valid && set.enabled) {
        set.enabled = false;
        switchedOff = true;
    }
    const bool apply = switchedOff || set.enabled;
    FillSets();
    FillTerms();
    if (addingTerm_) {
        ShowEditor(nullptr);  // a further term may follow
    } else {
        editor_->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{terms_, addTerm_, deleteTerm_}) w->setEnabled(true);
    }
    if (apply) Apply();
}

}  // namespace weather
