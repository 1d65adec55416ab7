#pragma once

// The manual update window: on the left the chart databases, the history of
// their manual updates and the information on the selected node; on the
// right the pages Initial (the object actions), Attributes, Metrics (the
// vertices, also edited by clicking and dragging on the chart) and Add (the
// object types of the catalogue). Every control runs one operation of the
// ManualUpdateManager; the window only shows what the manager answers.

#include <QWidget>
#include <functional>
#include <vector>

#include "manualupdate/manual_update_manager.h"
#include "manualupdate/metrics_vertices.h"
#include "shell/common/hook_slots.h"

class QComboBox;
class QDateEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QLineEdit;
class QRadioButton;
class QCheckBox;
class QLabel;

namespace manualupdate::ui {

class ManualUpdateWindow : public QWidget, public shell::HookOwner {
public:
    enum Page { kInitialPage = 0, kAttributesPage = 1, kMetricsPage = 2, kAddPage = 3, kNoticePage = 4 };

    ManualUpdateWindow(ManualUpdateManager& manager, QWidget* parent = nullptr);

    // Where the catalogue is looked for, read on every showing.
    void SetCatalogueFolders(std::string programFolder, std::string kernelFolder);
    // Asked after each change, to repaint the vertices over the chart.
    PELVO_HOOK_SLOT(repaintOverlay, void());
    void SetOverlayRepaint(std::function<void()> repaint) { repaintOverlay = std::move(repaint); }
    void SetServiceMode(bool on) { manager_.SetServiceMode(on); }
    // Told when the window shows and hides, however it was opened: the
    // program places it over the chart and holds the chart-set list meanwhile.
    PELVO_HOOK_SLOT(shown, void(QWidget&));
    PELVO_HOOK_SLOT(hidden, void());

    // The databases and the history again (on showing, after changes).
    void RefreshDatabases();
    // Rebuilds the history tree and selects the key (null: the last selected).
    void RebuildHistory(const GUID& select = GUID{});
    // An object picked on the chart.
    void ObjectPicked(const std::string& database, const GUID& key);

    // The chart while the Metrics page shows (MetricsVertices::MapClick):
    // `position` clicked at screen x, y of the main chart view, button 0
    // left, 1 right. True when taken.
    bool MetricsMapClick(int button, const GeoPoint& position, int x, int y);
    // The main chart view's conversions, for reaching vertices in pixels.
    void SetScreenMapping(ScreenMapping mapping) { screen_ = std::move(mapping); }
    // A vertex picked on the chart follows the mouse.
    bool HasSelectedVertex() const;
    void MetricsMapDrag(const GeoPoint& position);
    bool IsMetricsPageActive() const;
    const std::vector<GeoPoint>& Vertices() const { return metrics_.Vertices(); }
    VertexKind GeometryKind() const { return kind_; }
    int SelectedVertex() const { return metrics_.Selected(); }
    // A cell of the vertex grid typed (row 1 is the first vertex, column 1
    // latitude, 2 longitude): stored when it reads a position, and shown
    // normalised either way.
    void CommitVertexCell(int row, int column, const QString& text);
    // The grid's keys: Insert, Delete, Down and Enter at the current cell.
    void VertexGridKey(int key);
    // A press in the grid's append row adds a vertex to type.
    void VertexGridPressed(int row, int column);

    // Prompts the manager's host shows through the window.
    // The window caption the language file set last; "Manual Update" before.
    QString BaseCaption() const;
    void ShowMessage(const std::string& text);
    bool Ask(const std::string& text);
    // Tests answer prompts without a modal box.
    void SetPromptAnswers(std::function<void(const std::string&)> message, std::function<bool(const std::string&)> ask) {
        messageHook_ = std::move(message);
        askHook_ = std::move(ask);
    }

    // Controls by the names the window's handlers use (tests drive them).
    QComboBox* Databases() const { return databases_; }
    QTreeWidget* HistoryTree() const { return history_; }
    QPlainTextEdit* Memo() const { return memo_; }
    QTabWidget* Pages() const { return pages_; }
    QTableWidget* AttributeList() const { return attributes_; }
    QLineEdit* AttributeValue() const { return valueEdit_; }
    QComboBox* AttributeChoices() const { return valueChoices_; }
    // The date editor: set or not, the day, and for PERSTA and PEREND "Ignore day" and "Ignore month".
    QCheckBox* DateSet() const { return dateSet_; }
    QDateEdit* DateValue() const { return dateEdit_; }
    QCheckBox* IgnoreDay() const { return ignoreDay_; }
    QCheckBox* IgnoreMonth() const { return ignoreMonth_; }
    // The list editor of a multi-value attribute: the allowed values and the chosen ones, in order.
    // The parts of a complex object: its tree (object first), the part types, Add and Delete.
    QTreeWidget* ComplexTree() const { return complexTree_; }
    QComboBox* ComplexTypes() const { return complexTypes_; }
    void AddComplexPart();
    void DeleteComplexPart();
    QListWidget* ListAvailable() const { return listAvailable_; }
    QListWidget* ListSelected() const { return listSelected_; }
    bool ListEditorShown() const;
    QTableWidget* VertexGrid() const { return vertexGrid_; }
    QTreeWidget* ObjectTypes() const { return objectTypes_; }
    QPushButton* Button(const char* name) const;

    // The buttons' handlers.
    void EditAttributes();
    void EditMetrics();
    void DeleteObject();
    void HideOrShowObject();
    void Reject();
    void Highlight();
    void StartAdd();
    void AddOk();
    // Save on the Attributes page (and, for a new object, its vertices).
    void SaveAttributes();
    // Save (or Continue, for a new object) on the Metrics page.
    void SaveMetrics();
    void Cancel();
    // Stores the value editor into the selected attribute; false (message
    // shown, row kept) when the text is refused.
    bool StoreShownValue();
    // The list editor: opened by "Edit" for a multi-value attribute; values
    // move between the lists; Ok stores the chosen ones in their order.
    void EditListValue();
    void AddListValue();
    void RemoveListValue();
    void AcceptListValue();
    void CancelListValue();
    // The "From Notice to Mariners" page: its database, agency and chart
    // choices (the legend's chart chosen first), Show and Continue.
    void NoticeDatabaseChanged();
    void NoticeAgencyChanged();
    void ShowNoticeChart();
    void NoticeContinue();
    QComboBox* NoticeDatabases() const { return noticeDatabase_; }
    QComboBox* NoticeAgencies() const { return noticeAgency_; }
    QLineEdit* NoticeAgencyName() const { return noticeAgencyName_; }
    QComboBox* NoticeCharts() const { return noticeChart_; }
    QLineEdit* NoticeText() const { return noticeText_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void ApplyButtons();
    void ShowSelection();
    void FillAttributes();
    // The complex panel from the manager's tree (hidden for a simple object).
    void FillComplexTree();
    void ShowAttributeValue(int row);
    // The date editor's S-57 text ("" when not set).
    std::string DateEditorText() const;
    void FillVertexGrid();
    void SelectVertexRow(int row);
    void FillObjectTypes();
    // A node of the object-type tree chosen: the geometries it offers.
    void SelectObjectType(QTreeWidgetItem* item);
    // Find on the Add page: the next type holding the search text.
    void FindObjectType();
    void PrepareNoticePage();
    void AfterWrite(bool written, const GUID& key);
    void Repaint();

    ManualUpdateManager& manager_;
    std::string programFolder_;
    std::string kernelFolder_;
    // Test seam: the program leaves it empty.
    std::function<void(const std::string&)> messageHook_;
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string&)> askHook_;

    QComboBox* databases_ = nullptr;
    QTreeWidget* history_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableWidget* attributes_ = nullptr;
    QLineEdit* valueEdit_ = nullptr;
    QComboBox* valueChoices_ = nullptr;
    QPushButton* listEdit_ = nullptr;
    QWidget* complexPanel_ = nullptr;
    QTreeWidget* complexTree_ = nullptr;
    QComboBox* complexTypes_ = nullptr;
    QWidget* dateBox_ = nullptr;
    QCheckBox* dateSet_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QCheckBox* ignoreDay_ = nullptr;
    QCheckBox* ignoreMonth_ = nullptr;
    QStackedWidget* attrStack_ = nullptr;
    QLabel* listCaption_ = nullptr;
    QListWidget* listAvailable_ = nullptr;
    QListWidget* listSelected_ = nullptr;
    std::string listValue_;  // the multi-value attribute's codes as edited ("3,1")
    QTableWidget* vertexGrid_ = nullptr;
    QTreeWidget* objectTypes_ = nullptr;
    QRadioButton* addPoint_ = nullptr;
    QRadioButton* addLine_ = nullptr;
    QRadioButton* addArea_ = nullptr;
    QCheckBox* fromNotice_ = nullptr;
    QLineEdit* addFind_ = nullptr;
    QComboBox* noticeDatabase_ = nullptr;
    QComboBox* noticeAgency_ = nullptr;
    QLineEdit* noticeAgencyName_ = nullptr;
    QComboBox* noticeChart_ = nullptr;
    QLineEdit* noticeText_ = nullptr;
    std::vector<NoticeAgency> noticeAgencies_;
    std::string noticeEntry_, noticePart_;  // the object type chosen on the Add page

    std::vector<AttributeRow> rows_;
    int shownRow_ = -1;
    std::string shownText_;  // the value as shown, to store only what was edited
    MetricsVertices metrics_;
    ScreenMapping screen_;
    VertexKind kind_ = VertexKind::Point;
    bool filling_ = false;
};

}  // namespace manualupdate::ui
