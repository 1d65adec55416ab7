#include "manualupdate/ui/manual_update_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QVBoxLayout>
#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "manualupdate/attribute_dates.h"
#include "manualupdate/containers/text.h"
#include "manualupdate/ui/history_icons.h"
#include "manualupdate/ui/qt_text.h"
#include "shell/lookups/named_child.h"

namespace manualupdate::ui {

namespace {

const char* kCaption = "Manual Update";
constexpr int kKeyRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kTableRole = Qt::UserRole + 2;  // an object type's attribute table


QByteArray KeyBytes(const GUID& key) {
    uint8_t b[16];
    chartkernel::GuidToBytes(key, b);
    return QByteArray(reinterpret_cast<const char*>(b), 16);
}
GUID KeyOf(const QTreeWidgetItem* item) {
    QByteArray b = item ? item->data(0, kKeyRole).toByteArray() : QByteArray();
    return b.size() == 16 ? chartkernel::GuidFromBytes(reinterpret_cast<const uint8_t*>(b.constData())) : GUID{};
}

QPushButton* MakeButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A control under the name the language file's texts address it by.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The vertex grid's cell editors: degrees and minutes through an edit mask
// (optional digits stay blank, so the text keeps its 14 places).
class VertexCellDelegate : public QStyledItemDelegate {
public:
    VertexCellDelegate(ManualUpdateWindow* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != 1 && index.column() != 2) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(index.column() == 1 ? QStringLiteral(" 09\u00B0 09.000' >A; ")
                                               : QStringLiteral("009\u00B0 09.000' >A; "));
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            window_->CommitVertexCell(index.row() + 1, index.column(), edit->displayText());
    }

private:
    ManualUpdateWindow* window_;
};

// Insert, Delete, Down and Enter in the vertex grid.
class VertexKeyFilter : public QObject {
public:
    VertexKeyFilter(ManualUpdateWindow* window, QObject* parent) : QObject(parent), window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Insert && key != Qt::Key_Delete && key != Qt::Key_Down && key != Qt::Key_Return &&
            key != Qt::Key_Enter)
            return false;
        const int rows = window_->VertexGrid()->rowCount();
        window_->VertexGridKey(key);
        // Down moves on as usual unless it added a row.
        return key != Qt::Key_Down || window_->VertexGrid()->rowCount() != rows;
    }

private:
    ManualUpdateWindow* window_;
};

}  // namespace

ManualUpdateWindow::ManualUpdateWindow(ManualUpdateManager& manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    setObjectName("TFormMU");
    setWindowTitle(kCaption);
    BuildControls();
    resize(1000, 330);
}

QPushButton* ManualUpdateWindow::Button(const char* name) const { return shell::NamedChild<QPushButton*>(*this, name); }

void ManualUpdateWindow::BuildControls() {
    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    left->setObjectName("PanelMUHistory");
    auto* leftLayout = new QVBoxLayout(left);
    databases_ = new QComboBox(left);
    databases_->setObjectName("ComboMUDatabase");
    history_ = new QTreeWidget(left);
    history_->setObjectName("TreeUpdateHistory");
    history_->setHeaderHidden(true);
    memo_ = new QPlainTextEdit(left);
    memo_->setObjectName("MemoMUHistory");
    memo_->setReadOnly(true);
    auto* historyButtons = new QHBoxLayout;
    historyButtons->addWidget(MakeButton("BtnMUHighlight", "Highlight", left));
    historyButtons->addWidget(MakeButton("BtnMUReject", "Reject", left));
    // Its own way out, where no window manager draws a frame round it too.
    historyButtons->addStretch();
    QPushButton* close = MakeButton("btnClose", "Close", left);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    historyButtons->addWidget(close);
    leftLayout->addWidget(databases_);
    leftLayout->addWidget(history_, 3);
    leftLayout->addWidget(memo_, 2);
    leftLayout->addLayout(historyButtons);

    pages_ = new QTabWidget(split);
    pages_->setObjectName("PagesMURight");
    // Initial page: what may be done with the chosen object.
    auto* initial = new QWidget;
    auto* initialLayout = new QGridLayout(initial);
    initialLayout->addWidget(MakeButton("BtnMUAttributesEdit", "Modify attributes", initial), 0, 0);
    initialLayout->addWidget(MakeButton("BtnMUMetricsEdit", "Modify metrics", initial), 0, 1);
    initialLayout->addWidget(MakeButton("BtnMUDeleteObject", "Delete object", initial), 1, 0);
    initialLayout->addWidget(MakeButton("BtnMUShowHideObject", "Hide", initial), 1, 1);
    initialLayout->addWidget(MakeButton("BtnMUAddNew", "Add object", initial), 2, 0);
    initialLayout->setRowStretch(3, 1);
    pages_->addTab(initial, "Initial");
    // Attributes page: the list with its value editors, and the list editor
    // of a multi-value attribute in its place while that is open.
    auto* attributesTab = new QWidget;
    auto* tabLayout = new QVBoxLayout(attributesTab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    attrStack_ = new QStackedWidget(attributesTab);
    tabLayout->addWidget(attrStack_);
    auto* attributes = new QWidget;
    attrStack_->addWidget(attributes);
    auto* attrLayout = new QGridLayout(attributes);
    attributes_ = new QTableWidget(0, 2, attributes);
    attributes_->setObjectName("ListMUAttributes");
    attributes_->setHorizontalHeaderLabels({"Attribute", "Value"});
    attributes_->horizontalHeader()->setStretchLastSection(true);
    attributes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    attributes_->setSelectionMode(QAbstractItemView::SingleSelection);
    attributes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valueEdit_ = new QLineEdit(attributes);
    valueEdit_->setObjectName("EditMUAttrValue");
    valueChoices_ = new QComboBox(attributes);
    valueChoices_->setObjectName("ComboMUAttrValue");
    listEdit_ = MakeButton("BtnMUAttrValueEdit", "Edit", attributes);
    dateBox_ = new QWidget(attributes);
    auto* dateLayout = new QHBoxLayout(dateBox_);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateSet_ = new QCheckBox("Date", dateBox_);
    dateSet_->setObjectName("CheckMUAttrDate");
    dateEdit_ = new QDateEdit(dateBox_);
    dateEdit_->setObjectName("DateMUAttrValue");
    dateEdit_->setDisplayFormat("dd.MM.yyyy");
    dateEdit_->setCalendarPopup(true);
    ignoreDay_ = new QCheckBox("Ignore day", dateBox_);
    ignoreDay_->setObjectName("CheckMUIgnoreDay");
    ignoreMonth_ = new QCheckBox("Ignore month", dateBox_);
    ignoreMonth_->setObjectName("CheckMUIgnoreMonth");
    dateLayout->addWidget(dateSet_);
    dateLayout->addWidget(dateEdit_, 1);
    dateLayout->addWidget(ignoreDay_);
    dateLayout->addWidget(ignoreMonth_);
    dateBox_->hide();
    listEdit_->hide();
    attrLayout->addWidget(attributes_, 0, 0, 1, 2);
    attrLayout->addWidget(valueEdit_, 1, 0);
    attrLayout->addWidget(listEdit_, 1, 1);
    attrLayout->addWidget(valueChoices_, 2, 0, 1, 2);
    attrLayout->addWidget(dateBox_, 3, 0, 1, 2);
    attrLayout->addWidget(MakeButton("BtnMUAttrSave", "Save", attributes), 4, 0);
    attrLayout->addWidget(MakeButton("BtnMUAttrCancel", "Cancel", attributes), 4, 1);
    attrLayout->setColumnStretch(0, 1);
    complexPanel_ = new QWidget(attributes);
    auto* complexLayout = new QGridLayout(complexPanel_);
    complexLayout->setContentsMargins(0, 0, 0, 0);
    complexTree_ = new QTreeWidget(complexPanel_);
    complexTree_->setObjectName("TreeComplexAttributes");
    complexTree_->setHeaderHidden(true);
    complexTypes_ = new QComboBox(complexPanel_);
    complexTypes_->setObjectName("ComboMUAttrComplex");
    complexLayout->addWidget(complexTree_, 0, 0, 1, 3);
    complexLayout->addWidget(complexTypes_, 1, 0);
    complexLayout->addWidget(MakeButton("BtnMUAttrComplexAdd", "Add", complexPanel_), 1, 1);
    complexLayout->addWidget(MakeButton("BtnMUAttrComplexDel", "Delete", complexPanel_), 1, 2);
    attrLayout->addWidget(complexPanel_, 0, 2, 4, 1);
    attrLayout->setColumnStretch(2, 1);
    complexPanel_->hide();
    auto* multi = new QWidget;
    attrStack_->addWidget(multi);
    auto* multiLayout = new QGridLayout(multi);
    listCaption_ = new QLabel(multi);
    listCaption_->setObjectName("LblMultiAttrCaption");
    listAvailable_ = new QListWidget(multi);
    listAvailable_->setObjectName("ListMultiAttrAvailable");
    listSelected_ = new QListWidget(multi);
    listSelected_->setObjectName("ListMultiAttrSelected");
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch();
    moveButtons->addWidget(MakeButton("BtnMultiAttrAdd", ">", multi));
    moveButtons->addWidget(MakeButton("BtnMultiAttrRemove", "<", multi));
    moveButtons->addStretch();
    multiLayout->addWidget(listCaption_, 0, 0, 1, 3);
    multiLayout->addWidget(Named(new QLabel("Available values", multi), "LblMultiAttrAvailable"), 1, 0);
    multiLayout->addWidget(Named(new QLabel("Selected values", multi), "LblMultiAttrSelected"), 1, 2);
    multiLayout->addWidget(listAvailable_, 2, 0);
    multiLayout->addLayout(moveButtons, 2, 1);
    multiLayout->addWidget(listSelected_, 2, 2);
    multiLayout->addWidget(MakeButton("BtnMultiAttrOk", "Ok", multi), 3, 0);
    multiLayout->addWidget(MakeButton("BtnMultiAttrCancel", "Cancel", multi), 3, 2);
    pages_->addTab(attributesTab, "Attributes");
    // Metrics page.
    auto* metrics = new QWidget;
    auto* metricsLayout = new QGridLayout(metrics);
    // One row a vertex and the append row "*"; the headings are the grid's.
    vertexGrid_ = new QTableWidget(1, 3, metrics);
    vertexGrid_->setObjectName("GridMUMetrics");
    vertexGrid_->setHorizontalHeaderLabels({"Point", "Lat", "Lon"});
    vertexGrid_->verticalHeader()->hide();
    vertexGrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    vertexGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    vertexGrid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    vertexGrid_->setColumnWidth(0, 40);
    vertexGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    vertexGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vertexGrid_->setItemDelegate(new VertexCellDelegate(this, vertexGrid_));
    vertexGrid_->installEventFilter(new VertexKeyFilter(this, vertexGrid_));
    metricsLayout->addWidget(vertexGrid_, 0, 0, 1, 2);
    metricsLayout->addWidget(MakeButton("BtnMUMetricsSave", "Save", metrics), 1, 0);
    metricsLayout->addWidget(MakeButton("BtnMUMetricsCancel", "Cancel", metrics), 1, 1);
    pages_->addTab(metrics, "Metrics");
    // Add page.
    auto* add = new QWidget;
    auto* addLayout = new QGridLayout(add);
    objectTypes_ = new QTreeWidget(add);
    objectTypes_->setObjectName("TreeObjectTypes");
    objectTypes_->setHeaderHidden(true);
    addPoint_ = new QRadioButton("Point", add);
    addPoint_->setObjectName("RadioMUAddPoint");
    addLine_ = new QRadioButton("Line", add);
    addLine_->setObjectName("RadioMUAddLine");
    addArea_ = new QRadioButton("Area", add);
    addArea_->setObjectName("RadioMUAddArea");
    addPoint_->setChecked(true);
    fromNotice_ = new QCheckBox("From Notice to Mariners", add);
    fromNotice_->setObjectName("CheckMUAddFromNotice");
    addFind_ = new QLineEdit(add);
    addFind_->setObjectName("EditMUAddFind");
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(addFind_, 1);
    findRow->addWidget(MakeButton("BtnMUAddFind", "Find", add));
    addLayout->addLayout(findRow, 0, 0);
    addLayout->addWidget(objectTypes_, 1, 0, 5, 1);
    addLayout->addWidget(addPoint_, 1, 1);
    addLayout->addWidget(addLine_, 2, 1);
    addLayout->addWidget(addArea_, 3, 1);
    addLayout->addWidget(fromNotice_, 4, 1);
    addLayout->addWidget(MakeButton("BtnMUAddOk", "OK", add), 6, 1);
    addLayout->addWidget(MakeButton("BtnMUAddCancel", "Cancel", add), 6, 0);
    pages_->addTab(add, "Add");
    // From Notice to Mariners page.
    auto* notice = new QWidget;
    auto* noticeLayout = new QGridLayout(notice);
    noticeText_ = new QLineEdit(notice);
    noticeText_->setObjectName("EditMUMarinerNotice");
    noticeDatabase_ = new QComboBox(notice);
    noticeDatabase_->setObjectName("ComboMUMarinerDatabase");
    noticeAgency_ = new QComboBox(notice);
    noticeAgency_->setObjectName("ComboMUMarinerAgency");
    noticeAgencyName_ = new QLineEdit(notice);
    noticeAgencyName_->setObjectName("EditMUMarinerAgency");
    noticeAgencyName_->setReadOnly(true);
    noticeChart_ = new QComboBox(notice);
    noticeChart_->setObjectName("ComboMUMarinerSource");
    noticeLayout->addWidget(Named(new QLabel("Notice to Mariners", notice), "LabelMUMarinerNotice"), 0, 0);
    noticeLayout->addWidget(noticeText_, 0, 1, 1, 2);
    noticeLayout->addWidget(Named(new QLabel("Database", notice), "LabelMUMarinerDatabase"), 1, 0);
    noticeLayout->addWidget(noticeDatabase_, 1, 1, 1, 2);
    noticeLayout->addWidget(new QLabel("Agency", notice), 2, 0);
    noticeLayout->addWidget(noticeAgency_, 2, 1);
    noticeLayout->addWidget(noticeAgencyName_, 2, 2);
    noticeLayout->addWidget(Named(new QLabel("Chart", notice), "LabelMUMarinerSource"), 3, 0);
    noticeLayout->addWidget(noticeChart_, 3, 1);
    noticeLayout->addWidget(MakeButton("BtnMUMarinerShow", "Show", notice), 3, 2);
    noticeLayout->setRowStretch(4, 1);
    noticeLayout->addWidget(MakeButton("BtnMUMarinerCancel", "Cancel", notice), 5, 0);
    noticeLayout->addWidget(MakeButton("BtnMUMarinerOk", "Continue", notice), 5, 2);
    noticeLayout->setColumnStretch(1, 1);
    pages_->addTab(notice, "From Notice");
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split);

    connect(databases_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (filling_) return;
        manager_.SetDatabase(ToCp(name));
        RebuildHistory();
    });
    connect(history_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item) return;
        manager_.SelectHistory(manager_.FindHistoryItem(KeyOf(item)));
        ShowSelection();
    });
    connect(attributes_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_) return;
        if (!StoreShownValue()) return;
        ShowAttributeValue(row);
    });
    connect(vertexGrid_, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (!filling_) VertexGridPressed(row + 1, column);
    });
    const std::pair<const char*, void (ManualUpdateWindow::*)()> handlers[] = {
        {"BtnMUHighlight", &ManualUpdateWindow::Highlight},
        {"BtnMUReject", &ManualUpdateWindow::Reject},
        {"BtnMUAttributesEdit", &ManualUpdateWindow::EditAttributes},
        {"BtnMUMetricsEdit", &ManualUpdateWindow::EditMetrics},
        {"BtnMUDeleteObject", &ManualUpdateWindow::DeleteObject},
        {"BtnMUShowHideObject", &ManualUpdateWindow::HideOrShowObject},
        {"BtnMUAddNew", &ManualUpdateWindow::StartAdd},
        {"BtnMUAddOk", &ManualUpdateWindow::AddOk},
        {"BtnMUAddFind", &ManualUpdateWindow::FindObjectType},
        {"BtnMUAddCancel", &ManualUpdateWindow::Cancel},
        {"BtnMUAttrSave", &ManualUpdateWindow::SaveAttributes},
        {"BtnMUAttrCancel", &ManualUpdateWindow::Cancel},
        {"BtnMUMetricsSave", &ManualUpdateWindow::SaveMetrics},
        {"BtnMUMetricsCancel", &ManualUpdateWindow::Cancel},
        {"BtnMUAttrValueEdit", &ManualUpdateWindow::EditListValue},
        {"BtnMultiAttrAdd", &ManualUpdateWindow::AddListValue},
        {"BtnMultiAttrRemove", &ManualUpdateWindow::RemoveListValue},
        {"BtnMultiAttrOk", &ManualUpdateWindow::AcceptListValue},
        {"BtnMultiAttrCancel", &ManualUpdateWindow::CancelListValue},
        {"BtnMUAttrComplexAdd", &ManualUpdateWindow::AddComplexPart},
        {"BtnMUAttrComplexDel", &ManualUpdateWindow::DeleteComplexPart},
        {"BtnMUMarinerShow", &ManualUpdateWindow::ShowNoticeChart},
        {"BtnMUMarinerOk", &ManualUpdateWindow::NoticeContinue},
        {"BtnMUMarinerCancel", &ManualUpdateWindow::Cancel},
    };
    connect(complexTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item) return;
        if (!StoreShownValue()) return;
        const int node = item->data(0, kItemRole).toInt();
        manager_.SelectComplexNode(node);
        Button("BtnMUAttrComplexDel")->setEnabled(node > 0);
        FillAttributes();
    });
    connect(objectTypes_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_ && item) SelectObjectType(item);
    });
    connect(addFind_, &QLineEdit::returnPressed, this, [this] { FindObjectType(); });
    connect(noticeDatabase_, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_) NoticeDatabaseChanged();
    });
    connect(noticeAgency_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) NoticeAgencyChanged();
    });
    connect(listAvailable_, &QListWidget::itemDoubleClicked, this, [this] { AddListValue(); });
    connect(listSelected_, &QListWidget::itemDoubleClicked, this, [this] { RemoveListValue(); });
    for (const auto& [name, handler] : handlers) {
        auto h = handler;
        connect(Button(name), &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    }
    for (int page = 1; page < pages_->count(); ++page) pages_->setTabEnabled(page, false);
    ApplyButtons();
}

void ManualUpdateWindow::SetCatalogueFolders(std::string programFolder, std::string kernelFolder) {
    programFolder_ = std::move(programFolder);
    kernelFolder_ = std::move(kernelFolder);
}

void ManualUpdateWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown) shown(*this);
    // Opened from the main window's list, it takes the keys at once: Escape
    // closes it without a click inside first.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    if (!programFolder_.empty() || !kernelFolder_.empty()) manager_.LoadCatalogue(programFolder_, kernelFolder_);
    FillObjectTypes();
    RefreshDatabases();
}

void ManualUpdateWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (hidden) hidden();
}

void ManualUpdateWindow::RefreshDatabases() {
    filling_ = true;
    databases_->clear();
    std::vector<std::string> names = manager_.Databases();
    for (const std::string& n : names) databases_->addItem(FromCp(n));
    std::string keep = manager_.Database();
    int index = databases_->findText(FromCp(keep));
    databases_->setCurrentIndex(index >= 0 ? index : (names.empty() ? -1 : 0));
    filling_ = false;
    manager_.SetDatabase(ToCp(databases_->currentText()));
    RebuildHistory();
}

void ManualUpdateWindow::RebuildHistory(const GUID& select) {
    manager_.RefreshHistory();
    filling_ = true;
    history_->clear();
    std::function<void(const HistoryItem&, QTreeWidgetItem*)> add = [&](const HistoryItem& item, QTreeWidgetItem* parent) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(history_);
        node->setText(0, FromCp(item.text));
        node->setData(0, kKeyRole, KeyBytes(item.key));
        node->setData(0, kItemRole, item.image);
        node->setIcon(0, HistoryIcon(item.image));
        for (const auto& child : item.children) add(*child, node);
    };
    for (const auto& item : manager_.History()) add(*item, nullptr);
    history_->expandAll();
    filling_ = false;
    HistoryItem* chosen = manager_.SelectHistory(select.IsNull() ? nullptr : manager_.FindHistoryItem(select));
    if (chosen) {
        QList<QTreeWidgetItem*> all = history_->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* node : all)
            if (KeyOf(node) == chosen->key) {
                filling_ = true;
                history_->setCurrentItem(node);
                filling_ = false;
                break;
            }
    }
    ShowSelection();
}

void ManualUpdateWindow::ShowSelection() {
    memo_->clear();
    for (const std::string& line : manager_.InfoLines()) memo_->appendPlainText(FromCp(line));
    ApplyButtons();
}

void ManualUpdateWindow::ApplyButtons() {
    const ButtonStates& b = manager_.Buttons();
    Button("BtnMUHighlight")->setEnabled(b.highlight);
    Button("BtnMUReject")->setEnabled(b.reject);
    Button("BtnMUAttributesEdit")->setEnabled(b.editAttributes);
    Button("BtnMUMetricsEdit")->setEnabled(b.editMetrics);
    Button("BtnMUDeleteObject")->setEnabled(b.deleteObject);
    Button("BtnMUShowHideObject")->setEnabled(b.showHide);
    Button("BtnMUShowHideObject")->setText(b.hideMode ? "Hide" : "Show");
    Button("BtnMUAddNew")->setEnabled(manager_.Catalogue().Loaded());
    const std::string& object = manager_.CaptionObject();
    setWindowTitle(object.empty() ? BaseCaption()
                                  : QString("%1 - Manual update '%2' object selected").arg(BaseCaption(), FromCp(object)));
}

void ManualUpdateWindow::ObjectPicked(const std::string& database, const GUID& key) {
    manager_.OnObjectSelected(database, key);
    int index = databases_->findText(FromCp(manager_.Database()));
    if (index >= 0 && index != databases_->currentIndex()) {
        filling_ = true;
        databases_->setCurrentIndex(index);
        filling_ = false;
    }
    ApplyButtons();
    const std::string& object = manager_.CaptionObject();
    setWindowTitle(object.empty() ? QString("%1 - Object inspector object selected").arg(BaseCaption())
                                  : QString("%1 - Object inspector '%2' object selected").arg(BaseCaption(), FromCp(object)));
}

QString ManualUpdateWindow::BaseCaption() const {
    // The caption the language file gave the window last ("lng:baseTitle"), else its own.
    const QString base = property("lng:baseTitle").toString();
    return base.isEmpty() ? QString(kCaption) : base;
}

void ManualUpdateWindow::ShowMessage(const std::string& text) {
    if (messageHook_) return messageHook_(text);
    QMessageBox::information(this, kCaption, FromCp(text));
}

bool ManualUpdateWindow::Ask(const std::string& text) {
    if (askHook_) return askHook_(text);
    return QMessageBox::question(this, kCaption, FromCp(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// ---- Pages ---------------------------------------------------------------------

void ManualUpdateWindow::EditAttributes() {
    if (!manager_.EditAttributes(manager_.CurrentObjectKey())) return;
    FillComplexTree();
    FillAttributes();
    pages_->setTabEnabled(kAttributesPage, true);
    pages_->setCurrentIndex(kAttributesPage);
}

void ManualUpdateWindow::EditMetrics() {
    std::vector<GeoPoint> vertices;
    if (!manager_.EditMetrics(manager_.CurrentObjectKey(), &vertices, &kind_)) return;
    // A line or area ends with the place of the next vertex.
    if (kind_ != VertexKind::Point) vertices.push_back(GeoPoint{});
    metrics_.SetVertices(std::move(vertices), kind_);
    FillVertexGrid();
    Button("BtnMUMetricsSave")->setText("Save");
    pages_->setTabEnabled(kMetricsPage, true);
    pages_->setCurrentIndex(kMetricsPage);
}

void ManualUpdateWindow::DeleteObject() {
    GUID key;
    bool written = manager_.DeleteObject(manager_.CurrentObjectKey(), &key);
    AfterWrite(written, key);
}

void ManualUpdateWindow::HideOrShowObject() {
    GUID key;
    GUID object = manager_.CurrentObjectKey();
    bool written = manager_.Buttons().hideMode ? manager_.HideObject(object, &key) : manager_.ShowObject(object, &key);
    AfterWrite(written, key);
}

void ManualUpdateWindow::Reject() {
    HistoryItem* selected = manager_.Selected();
    manager_.RejectUpdate(selected ? selected->key : GUID{});
    RebuildHistory();
}

void ManualUpdateWindow::Highlight() { manager_.HighlightSelected(); }

void ManualUpdateWindow::StartAdd() {
    FillObjectTypes();
    pages_->setTabEnabled(kAddPage, true);
    pages_->setCurrentIndex(kAddPage);
}

void ManualUpdateWindow::AddOk() {
    QTreeWidgetItem* item = objectTypes_->currentItem();
    if (!item || item->data(0, kItemRole).toInt() != 2) {
        ShowMessage("Please choose the type of the new object.");
        return;
    }
    std::string entry = ToCp(item->text(0)), part;
    if (item->parent() && item->parent()->data(0, kItemRole).toInt() == 2) {
        part = entry;
        entry = ToCp(item->parent()->text(0));
    }
    kind_ = addLine_->isChecked() ? VertexKind::Line : addArea_->isChecked() ? VertexKind::Area : VertexKind::Point;
    if (fromNotice_->isChecked()) {
        // The notice and its chart first, on their own page.
        noticeEntry_ = containers::TrimSpaces(entry);
        noticePart_ = containers::TrimSpaces(part);
        PrepareNoticePage();
        pages_->setTabEnabled(kNoticePage, true);
        pages_->setCurrentIndex(kNoticePage);
        return;
    }
    if (!manager_.StartNewObject(containers::TrimSpaces(entry), containers::TrimSpaces(part), kind_, true))
        return;
    metrics_.SetVertices({}, kind_);
    FillVertexGrid();
    Button("BtnMUMetricsSave")->setText("Continue");
    pages_->setTabEnabled(kMetricsPage, true);
    pages_->setCurrentIndex(kMetricsPage);
}

void ManualUpdateWindow::PrepareNoticePage() {
    noticeText_->clear();
    std::string legendDatabase, legendCell;
    int32_t legendAgency = -1;
    manager_.LegendChart(&legendDatabase, &legendAgency, &legendCell);
    filling_ = true;
    noticeDatabase_->clear();
    for (const std::string& name : manager_.Databases()) noticeDatabase_->addItem(FromCp(name));
    const int database = noticeDatabase_->findText(FromCp(legendDatabase));
    noticeDatabase_->setCurrentIndex(database >= 0 ? database : (noticeDatabase_->count() > 0 ? 0 : -1));
    filling_ = false;
    NoticeDatabaseChanged();
    if (const int agency = noticeAgency_->findData(legendAgency); agency >= 0) noticeAgency_->setCurrentIndex(agency);
    if (const int chart = noticeChart_->findText(FromCp(legendCell)); chart >= 0) noticeChart_->setCurrentIndex(chart);
}

void ManualUpdateWindow::NoticeDatabaseChanged() {
    noticeAgencies_ = manager_.NoticeAgenciesOf(ToCp(noticeDatabase_->currentText()));
    filling_ = true;
    noticeAgency_->clear();
    for (const NoticeAgency& agency : noticeAgencies_) noticeAgency_->addItem(FromCp(agency.abbreviation), agency.code);
    noticeAgency_->setCurrentIndex(noticeAgency_->count() > 0 ? 0 : -1);
    filling_ = false;
    NoticeAgencyChanged();
}

void ManualUpdateWindow::NoticeAgencyChanged() {
    noticeChart_->clear();
    noticeAgencyName_->clear();
    const NoticeAgency* agency =
        noticeAgency_->currentIndex() >= 0 ? FindNoticeAgency(noticeAgencies_, noticeAgency_->currentData().toInt()) : nullptr;
    if (!agency) return;
    noticeAgencyName_->setText(FromCp(agency->name));
    for (const NoticeChart& chart : agency->charts) noticeChart_->addItem(FromCp(chart.name));
    noticeChart_->setCurrentIndex(noticeChart_->count() > 0 ? 0 : -1);
}

void ManualUpdateWindow::ShowNoticeChart() {
    const int32_t agency = noticeAgency_->currentIndex() >= 0 ? noticeAgency_->currentData().toInt() : -1;
    manager_.ShowNoticeChart(ToCp(noticeDatabase_->currentText()), agency, ToCp(noticeChart_->currentText()));
}

void ManualUpdateWindow::NoticeContinue() {
    ManualUpdateManager::NoticeChoice choice;
    choice.database = ToCp(noticeDatabase_->currentText());
    choice.notice = containers::TrimSpaces(ToCp(noticeText_->text()));
    choice.agencyText = ToCp(noticeAgency_->currentText());
    choice.agency = noticeAgency_->currentIndex() >= 0 ? noticeAgency_->currentData().toInt() : -1;
    choice.chart = ToCp(noticeChart_->currentText());
    if (!manager_.StartNoticeObject(noticeEntry_, noticePart_, kind_, choice)) return;
    // The object goes into that database: the window follows it.
    filling_ = true;
    const int database = databases_->findText(FromCp(choice.database));
    if (database >= 0) databases_->setCurrentIndex(database);
    filling_ = false;
    metrics_.SetVertices({}, kind_);
    FillVertexGrid();
    Button("BtnMUMetricsSave")->setText("Continue");
    pages_->setTabEnabled(kNoticePage, false);
    pages_->setTabEnabled(kMetricsPage, true);
    pages_->setCurrentIndex(kMetricsPage);
}

void ManualUpdateWindow::SaveMetrics() {
    metrics_.ClearSelection();
    vertexGrid_->setCurrentIndex(QModelIndex());  // an open cell editor is committed
    // Unset vertices go; an area is stored clockwise.
    metrics_.DropUnset();
    metrics_.OrientArea();
    if (manager_.EditMode() == 1) {
        // A new object: its attributes come next, and it is written from there.
        FillComplexTree();
        FillAttributes();
        pages_->setTabEnabled(kAttributesPage, true);
        pages_->setCurrentIndex(kAttributesPage);
        return;
    }
    GUID key;
    bool written = manager_.SaveEdit(&metrics_.Vertices(), kind_, &key);
    if (!written && manager_.Editing()) {
        FillVertexGrid();
        return;  // refused: the page stays for a correction
    }
    AfterWrite(written, key);
}

void ManualUpdateWindow::SaveAttributes() {
    if (!StoreShownValue()) return;
    GUID key;
    bool written = manager_.SaveEdit(&metrics_.Vertices(), kind_, &key);
    if (!written && manager_.Editing()) return;
    AfterWrite(written, key);
}

void ManualUpdateWindow::Cancel() {
    attrStack_->setCurrentIndex(0);
    complexPanel_->hide();
    manager_.DiscardEdit();
    metrics_.SetVertices({}, kind_);
    rows_.clear();
    shownRow_ = -1;
    for (int page = 1; page < pages_->count(); ++page) pages_->setTabEnabled(page, false);
    pages_->setCurrentIndex(kInitialPage);
    Repaint();
}

void ManualUpdateWindow::AfterWrite(bool written, const GUID& key) {
    Cancel();
    if (written) RebuildHistory(key);
}

void ManualUpdateWindow::FillComplexTree() {
    filling_ = true;
    complexTree_->clear();
    complexTypes_->clear();
    const bool complex = manager_.BuildComplexTree();
    complexPanel_->setVisible(complex);
    if (complex) {
        const std::vector<ComplexNode>& nodes = manager_.ComplexNodes();
        QTreeWidgetItem* root = nullptr;
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto* item = root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(complexTree_);
            item->setText(0, FromCp(nodes[i].text));
            item->setData(0, kItemRole, static_cast<int>(i));
            if (!root) root = item;
        }
        for (const std::string& type : manager_.ComplexPartTypes()) complexTypes_->addItem(FromCp(type));
        complexTree_->expandAll();
        complexTree_->setCurrentItem(root);
    }
    Button("BtnMUAttrComplexDel")->setEnabled(false);
    filling_ = false;
}

void ManualUpdateWindow::AddComplexPart() {
    if (!StoreShownValue()) return;
    const int node = manager_.AddComplexPart(ToCp(complexTypes_->currentText()));
    if (node < 0 || complexTree_->topLevelItemCount() == 0) return;
    auto* item = new QTreeWidgetItem(complexTree_->topLevelItem(0));
    item->setText(0, FromCp(manager_.ComplexNodes()[node].text));
    item->setData(0, kItemRole, node);
    complexTree_->expandAll();
    filling_ = true;
    complexTree_->setCurrentItem(item);
    filling_ = false;
    Button("BtnMUAttrComplexDel")->setEnabled(true);
    FillAttributes();
}

void ManualUpdateWindow::DeleteComplexPart() {
    QTreeWidgetItem* item = complexTree_->currentItem();
    if (!item || !item->parent() || !StoreShownValue()) return;
    if (!manager_.DeleteComplexPart(item->data(0, kItemRole).toInt())) return;
    // Node numbers after the deleted one have moved: the tree is made again.
    const std::vector<ComplexNode> nodes = manager_.ComplexNodes();
    filling_ = true;
    complexTree_->clear();
    QTreeWidgetItem* root = nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto* node = root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(complexTree_);
        node->setText(0, FromCp(nodes[i].text));
        node->setData(0, kItemRole, static_cast<int>(i));
        if (!root) root = node;
    }
    complexTree_->expandAll();
    complexTree_->setCurrentItem(root);
    filling_ = false;
    Button("BtnMUAttrComplexDel")->setEnabled(false);
    FillAttributes();
}

void ManualUpdateWindow::FillAttributes() {
    filling_ = true;
    rows_ = manager_.AttributeRows();
    attributes_->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        attributes_->setItem(i, 0, new QTableWidgetItem(FromCp(rows_[i].name)));
        attributes_->setItem(i, 1, new QTableWidgetItem(FromCp(manager_.ShownValueText(rows_[i]))));
    }
    shownRow_ = -1;
    filling_ = false;
    if (!rows_.empty()) {
        attributes_->setCurrentCell(0, 1);
        ShowAttributeValue(0);
    }
}

void ManualUpdateWindow::ShowAttributeValue(int row) {
    shownRow_ = row;
    valueChoices_->clear();
    valueEdit_->clear();
    valueEdit_->setReadOnly(false);
    shownText_.clear();
    listValue_.clear();
    dateBox_->hide();
    listEdit_->hide();
    valueEdit_->show();
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        valueChoices_->hide();
        return;
    }
    const AttributeRow& r = rows_[row];
    shownText_ = r.value;
    if (r.type == chartkernel::VT_DATE) {
        // A date: set or not, its day, and for a periodic date the two flags.
        valueEdit_->hide();
        valueChoices_->hide();
        dateBox_->show();
        ignoreDay_->setVisible(r.periodic);
        ignoreMonth_->setVisible(r.periodic);
        AttributeDate date;
        const bool set = ParseS57Date(r.value, r.periodic, &date);
        dateSet_->setChecked(set);
        ignoreDay_->setChecked(set && date.ignoreDay);
        ignoreMonth_->setChecked(set && date.ignoreMonth);
        const QDate today = QDate::currentDate();
        dateEdit_->setDate(set ? QDate(date.year ? date.year : today.year(), date.month, date.day) : today);
        // What the editor now says is the shown value: only an edit differs.
        if (set) shownText_ = DateEditorText();
        return;
    }
    if (r.type & chartkernel::VT_ARRAY) {
        // A list: its names shown, edited on the list editor.
        valueChoices_->hide();
        listEdit_->show();
        valueEdit_->setReadOnly(true);
        listValue_ = r.value;
        valueEdit_->setText(FromCp(manager_.ListValueText(r.code, r.value)));
        return;
    }
    std::vector<ValueItem> choices = manager_.ValueChoices(r.code);
    valueChoices_->setVisible(!choices.empty());
    filling_ = true;
    for (const ValueItem& c : choices) valueChoices_->addItem(FromCp(c.text), c.value);
    int current = valueChoices_->findData(std::atoi(r.value.c_str()));
    valueChoices_->setCurrentIndex(r.value.empty() ? -1 : current);
    filling_ = false;
    valueEdit_->setText(FromCp(r.value));
}

std::string ManualUpdateWindow::DateEditorText() const {
    if (!dateSet_->isChecked()) return {};
    const QDate day = dateEdit_->date();
    AttributeDate date;
    date.year = day.year();
    date.month = day.month();
    date.day = day.day();
    const bool periodic = shownRow_ >= 0 && shownRow_ < static_cast<int>(rows_.size()) && rows_[shownRow_].periodic;
    if (periodic) {
        date.year = 0;
        date.periodic = true;
        date.ignoreDay = ignoreDay_->isChecked();
        date.ignoreMonth = ignoreMonth_->isChecked();
    }
    return S57DateText(date);
}

bool ManualUpdateWindow::StoreShownValue() {
    if (shownRow_ < 0 || shownRow_ >= static_cast<int>(rows_.size())) return true;
    AttributeRow& r = rows_[shownRow_];
    std::string text = ToCp(valueEdit_->text());
    if (r.type == chartkernel::VT_DATE) {
        text = DateEditorText();
        if (dateSet_->isChecked() && text.empty()) {
            ShowMessage("A periodic date keeps its day or its month: \"Ignore day\" and \"Ignore month\" cannot both be checked.");
            return false;
        }
    } else if (r.type & chartkernel::VT_ARRAY) {
        text = listValue_;
    } else if (!valueChoices_->isHidden() && valueChoices_->currentIndex() >= 0) {
        int value = valueChoices_->currentData().toInt();
        text = value <= 0 ? std::string() : std::to_string(value);
    }
    // Only an edited value is stored: showing a value never changes it.
    if (text == shownText_) return true;
    std::string why;
    if (!manager_.SetAttributeText(r.code, text, &why)) {
        ShowMessage(why);
        filling_ = true;
        attributes_->setCurrentCell(shownRow_, 1);
        filling_ = false;
        return false;
    }
    r.value = text;
    shownText_ = text;
    if (QTableWidgetItem* cell = attributes_->item(shownRow_, 1)) cell->setText(FromCp(manager_.ShownValueText(r)));
    return true;
}

bool ManualUpdateWindow::ListEditorShown() const { return attrStack_->currentIndex() == 1; }

void ManualUpdateWindow::EditListValue() {
    if (shownRow_ < 0 || shownRow_ >= static_cast<int>(rows_.size())) return;
    const AttributeRow& r = rows_[shownRow_];
    if (!(r.type & chartkernel::VT_ARRAY)) return;
    listAvailable_->clear();
    listSelected_->clear();
    // The catalogue's allowed values; the chosen ones move across in the value's order.
    for (const ValueItem& c : manager_.ValueChoices(r.code)) {
        auto* item = new QListWidgetItem(FromCp(c.text), listAvailable_);
        item->setData(Qt::UserRole, c.value);
    }
    for (const std::string& piece : containers::SplitTokens(listValue_, ",")) {
        const int code = std::atoi(containers::TrimSpaces(piece).c_str());
        for (int i = 0; i < listAvailable_->count(); ++i)
            if (listAvailable_->item(i)->data(Qt::UserRole).toInt() == code) {
                listSelected_->addItem(listAvailable_->takeItem(i));
                break;
            }
    }
    listCaption_->setText("Edit Attribute: " + FromCp(r.name));
    attrStack_->setCurrentIndex(1);
}

void ManualUpdateWindow::AddListValue() {
    const int row = listAvailable_->currentRow();
    if (row < 0) return;
    listSelected_->addItem(listAvailable_->takeItem(row));
    listAvailable_->setCurrentRow(std::min(row, listAvailable_->count() - 1));
}

void ManualUpdateWindow::RemoveListValue() {
    const int row = listSelected_->currentRow();
    if (row < 0) return;
    listAvailable_->addItem(listSelected_->takeItem(row));
    listSelected_->setCurrentRow(std::min(row, listSelected_->count() - 1));
}

void ManualUpdateWindow::AcceptListValue() {
    std::string value;
    for (int i = 0; i < listSelected_->count(); ++i) {
        const int code = listSelected_->item(i)->data(Qt::UserRole).toInt();
        if (code <= 0) continue;  // "not defined" is no value of the list
        value += (value.empty() ? "" : ",") + std::to_string(code);
    }
    attrStack_->setCurrentIndex(0);
    if (shownRow_ < 0 || shownRow_ >= static_cast<int>(rows_.size())) return;
    listValue_ = value;
    if (StoreShownValue()) valueEdit_->setText(FromCp(manager_.ListValueText(rows_[shownRow_].code, value)));
}

void ManualUpdateWindow::CancelListValue() { attrStack_->setCurrentIndex(0); }

void ManualUpdateWindow::FillVertexGrid() {
    filling_ = true;
    const int rows = metrics_.RowCount() - 1;  // the headings are the grid's own
    vertexGrid_->setRowCount(rows);
    for (int row = 1; row <= rows; ++row)
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(FromCp(metrics_.CellText(row, column)));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (column > 0 && row < rows) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (column == 0) item->setTextAlignment(Qt::AlignCenter);
            vertexGrid_->setItem(row - 1, column, item);
        }
    if (metrics_.HasSelected()) vertexGrid_->setCurrentCell(metrics_.Selected(), 0);
    Button("BtnMUMetricsSave")->setEnabled(metrics_.SaveEnabled());
    filling_ = false;
    Repaint();
}

void ManualUpdateWindow::SelectVertexRow(int row) {
    if (row < 1 || row > static_cast<int>(metrics_.Vertices().size())) return;
    vertexGrid_->setCurrentCell(row - 1, 1);
}

void ManualUpdateWindow::CommitVertexCell(int row, int column, const QString& text) {
    const std::string shown = metrics_.CommitCell(row, column, ToCp(text));
    filling_ = true;
    if (QTableWidgetItem* item = vertexGrid_->item(row - 1, column)) item->setText(FromCp(shown));
    filling_ = false;
    Button("BtnMUMetricsSave")->setEnabled(metrics_.SaveEnabled());
    Repaint();
}

void ManualUpdateWindow::VertexGridPressed(int row, int column) {
    const int n = static_cast<int>(metrics_.Vertices().size());
    if (row != n + 1) return;
    // The append row: another vertex to type, once the last one reads well.
    const auto text = [&](int r, int c) {
        const QTableWidgetItem* item = vertexGrid_->item(r - 1, c);
        return item ? ToCp(item->text()) : std::string();
    };
    if (!metrics_.IsRowValid(n, text(n, 1), text(n, 2))) return;
    if (!metrics_.Append(GeoPoint{})) return;
    FillVertexGrid();
    vertexGrid_->setCurrentCell(n, column > 0 ? column : 1);
}

void ManualUpdateWindow::VertexGridKey(int key) {
    const int row = vertexGrid_->currentRow() + 1;
    const int n = static_cast<int>(metrics_.Vertices().size());
    switch (key) {
        case Qt::Key_Insert:
            if (metrics_.Insert(row, GeoPoint{})) {
                FillVertexGrid();
                SelectVertexRow(row);
            }
            break;
        case Qt::Key_Delete:
            if (metrics_.Delete(row)) {
                FillVertexGrid();
                SelectVertexRow(std::max(1, row - 1));
            }
            break;
        case Qt::Key_Down:
            if (row == n) VertexGridPressed(n + 1, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (vertexGrid_->currentColumn() == 1) {
                vertexGrid_->setCurrentCell(row - 1, 2);
            } else if (row >= n) {
                VertexGridPressed(n + 1, 1);
            } else if (metrics_.Insert(row + 1, GeoPoint{})) {
                FillVertexGrid();
                SelectVertexRow(row + 1);
            }
            break;
        default: break;
    }
}

void ManualUpdateWindow::FillObjectTypes() {
    filling_ = true;
    objectTypes_->clear();
    std::function<void(const ObjectTypeItem&, QTreeWidgetItem*)> add = [&](const ObjectTypeItem& item, QTreeWidgetItem* parent) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(objectTypes_);
        node->setText(0, FromCp(containers::TrimSpaces(item.name)));
        node->setData(0, kItemRole, item.kind);
        // The entry's table lives in the catalogue, which is read again only with this tree.
        node->setData(0, kTableRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.attributes)));
        node->setIcon(0, ObjectTypeIcon(item.kind));
        for (const auto& c : item.children) add(*c, node);
    };
    for (const auto& item : manager_.Catalogue().AddableObjectTypes()) add(*item, nullptr);
    objectTypes_->expandAll();
    filling_ = false;
    // Nothing chosen yet: no geometry and no OK.
    for (QRadioButton* r : {addPoint_, addLine_, addArea_}) r->setEnabled(false);
    Button("BtnMUAddOk")->setEnabled(false);
}

void ManualUpdateWindow::SelectObjectType(QTreeWidgetItem* item) {
    auto* table = reinterpret_cast<Table*>(item->data(0, kTableRole).value<quintptr>());
    const ManualUpdateManager::ObjectTypeChoice choice = manager_.SelectObjectType(item->data(0, kItemRole).toInt(), table);
    addPoint_->setEnabled(choice.point);
    addLine_->setEnabled(choice.line);
    addArea_->setEnabled(choice.area);
    if (choice.point || choice.line || choice.area)
        (choice.checked == VertexKind::Area   ? addArea_
         : choice.checked == VertexKind::Line ? addLine_
                                              : addPoint_)
            ->setChecked(true);
    Button("BtnMUAddOk")->setEnabled(choice.ok);
}

void ManualUpdateWindow::FindObjectType() {
    if (objectTypes_->topLevelItemCount() == 0) return;
    const std::string text = ToCp(addFind_->text().toLower());
    std::vector<QTreeWidgetItem*> nodes;
    std::vector<std::string> texts;
    for (QTreeWidgetItemIterator it(objectTypes_); *it; ++it) {
        nodes.push_back(*it);
        texts.push_back(ToCp((*it)->text(0)));
    }
    const auto current = std::find(nodes.begin(), nodes.end(), objectTypes_->currentItem());
    const int start = current == nodes.end() ? 0 : static_cast<int>(current - nodes.begin());
    const int found = ManualUpdateManager::FindObjectTypeNode(texts, start, text);
    objectTypes_->setFocus();
    if (found < 0) {
        ShowMessage("Cannot find the item '" + text + "' you're searching for");
        return;
    }
    objectTypes_->setCurrentItem(nodes[static_cast<size_t>(found)]);
    objectTypes_->scrollToItem(nodes[static_cast<size_t>(found)], QAbstractItemView::PositionAtTop);
}

bool ManualUpdateWindow::IsMetricsPageActive() const { return isVisible() && pages_->currentIndex() == kMetricsPage; }

bool ManualUpdateWindow::MetricsMapClick(int button, const GeoPoint& position, int x, int y) {
    if (!IsMetricsPageActive()) return false;
    if (!metrics_.MapClick(button, position, x, y, screen_)) return false;
    FillVertexGrid();
    return true;
}

bool ManualUpdateWindow::HasSelectedVertex() const { return IsMetricsPageActive() && metrics_.HasSelected(); }

void ManualUpdateWindow::MetricsMapDrag(const GeoPoint& position) {
    if (!IsMetricsPageActive() || !metrics_.Drag(position)) return;
    FillVertexGrid();
}

void ManualUpdateWindow::Repaint() {
    if (repaintOverlay) repaintOverlay();
}

}  // namespace manualupdate::ui
