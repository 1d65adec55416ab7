#pragma once

// The logic behind the manual update window: the databases, the history of
// manual updates of the chosen database (datasets, objects, updates), what a
// selection shows and allows, and the operations on chart objects: edit
// attributes and geometry, add, delete, hide, show and reject. Every change
// goes through ApplyUpdate and the kernel's IManualUpdate; a complex object
// is written in one commit, whole or not at all. Main thread only.

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "manualupdate/catalogue_dictionary.h"
#include "manualupdate/geometry_entries.h"
#include "manualupdate/manual_update_host.h"
#include "manualupdate/notice_charts.h"
#include "manualupdate/object_catalogue.h"

namespace manualupdate {

enum class HistoryLevel { Dataset, Object, Update };

// Node images of the history tree.
constexpr int kImageDataset = 0;
constexpr int kImagePoint = 2;
constexpr int kImageLine = 3;
constexpr int kImageArea = 4;
constexpr int kImageAdded = 8;
constexpr int kImageDeleted = 9;
constexpr int kImageModified = 10;
constexpr int kImageMoved = 11;
constexpr int kImageNoGeometry = 10;

struct HistoryItem {
    HistoryLevel level = HistoryLevel::Dataset;
    GUID key;
    std::string text;
    int image = 0;
    uint32_t status = 0;
    double date = DBL_MAX;  // DBL_MAX: the update has no date
    std::string information;
    std::string source;
    std::string user;
    HistoryItem* parent = nullptr;
    std::vector<std::unique_ptr<HistoryItem>> children;
};

// What the window enables after a selection or a pick.
struct ButtonStates {
    bool highlight = false;
    bool reject = false;
    bool editAttributes = false;
    bool editMetrics = false;
    bool deleteObject = false;
    bool showHide = false;
    bool hideMode = true;  // the Hide/Show button hides ("Hide") or shows ("Show")
};

enum class EditState { Forbidden, Editable, Deleted, HiddenUpdate };

// One row of the attribute list of the Attributes page.
struct AttributeRow {
    int32_t code = 0;
    std::string acronym;
    std::string name;
    uint16_t type = 0;  // the VARIANT type the dictionary gives
    std::string value;  // the value as the editor shows it (dates as S-57 text)
    bool periodic = false;  // PERSTA, PEREND: a date whose year does not count
};

// One node of a complex object's tree: the object itself (first) or one of its parts.
struct ComplexNode {
    std::string text;
    std::string part;  // the catalogue's part name; empty for the object
    int child = -1;    // index among the object's parts; -1 for the object
};

// Geometry kinds of the Metrics page.
enum class VertexKind { Point = 0, Line = 1, Area = 2 };

class ManualUpdateManager {
public:
    explicit ManualUpdateManager(ManualUpdateHost* host,
                                 const CatalogueDictionary* dictionary = &S57Dictionary());

    // The object catalogue: first "ManUpdate.htm" in the program folder, then
    // "SYSTEM/HTML/ManUpdate.htm" below the kernel folder. False with the
    // message shown when neither can be read.
    bool LoadCatalogue(const std::string& programFolder, const std::string& kernelFolder);
    ObjectCatalogue& Catalogue() { return catalogue_; }

    // Open databases, sorted; the chosen one.
    std::vector<std::string> Databases() const;
    void SetDatabase(const std::string& name) { database_ = name; }
    const std::string& Database() const { return database_; }
    void SetServiceMode(bool on) { serviceMode_ = on; }

    // ---- History ---------------------------------------------------------
    // Rebuilds the tree of the chosen database; false when it could not be read.
    bool RefreshHistory();
    const std::vector<std::unique_ptr<HistoryItem>>& History() const { return history_; }
    // Depth first, first hit; null when absent.
    HistoryItem* FindHistoryItem(const GUID& key) const;
    // Selects an item (null: the previously selected key, else the first
    // dataset): fills the information lines, the button states and the
    // caption text. Returns the item selected.
    HistoryItem* SelectHistory(HistoryItem* item);
    const std::vector<std::string>& InfoLines() const { return infoLines_; }
    const ButtonStates& Buttons() const { return buttons_; }
    // "' object selected" text of the caption; empty for none.
    const std::string& CaptionObject() const { return captionObject_; }
    HistoryItem* Selected() const { return FindHistoryItem(selectedKey_); }
    // Highlights the selected object on the chart.
    void HighlightSelected();

    // ---- Objects ------------------------------------------------------------
    // A pick on the chart: the object becomes current and the buttons follow its state.
    void OnObjectSelected(const std::string& database, const GUID& key);
    EditState GetEditState(const GUID& key);
    bool HasCurrentObject() const { return !currentObject_.IsNull(); }
    // The picked object, else the selected history update.
    GUID CurrentObjectKey() const;
    // The object the key names: an update key stands for the object it changed.
    GUID ObjectOfKey(const GUID& key) const;

    bool RejectUpdate(const GUID& key);
    bool DeleteObject(const GUID& key, GUID* outKey);
    bool HideObject(const GUID& key, GUID* outKey);
    bool ShowObject(const GUID& key, GUID* outKey);

    // Loads the object for editing; false (with a message) when it cannot be.
    bool EditAttributes(const GUID& key);
    bool EditMetrics(const GUID& key, std::vector<GeoPoint>* vertices, VertexKind* kind);
    // The geometries a node of the object-type tree offers (`kind` 2 a class
    // entry with its attribute table); not ok for a group, or (with the
    // message shown) when the dictionary lacks the entry's acronym.
    struct ObjectTypeChoice {
        bool ok = false;
        bool point = false, line = false, area = false;
        VertexKind checked = VertexKind::Point;
    };
    ObjectTypeChoice SelectObjectType(int kind, Table* attributes);
    // The node to go to for a search, by index in tree order: the first after
    // `start` (round to the beginning) whose lower-cased text holds the
    // lower-case text, else `start` itself when it does; -1 for none.
    static int FindObjectTypeNode(const std::vector<std::string>& texts, int start, const std::string& text);

    // A new object of a catalogue entry (entry and, inside it, part names)
    // with the chosen geometry; its defaults from the catalogue.
    bool StartNewObject(const std::string& entry, const std::string& part, VertexKind kind, bool local,
                        const GUID& noticeDataset = GUID{}, const std::string& noticeSource = {});
    // The agencies and charts of a database a notice may name.
    std::vector<NoticeAgency> NoticeAgenciesOf(const std::string& database) const;
    // What the "From Notice to Mariners" page holds.
    struct NoticeChoice {
        std::string database;
        std::string notice;
        std::string agencyText;  // the abbreviation shown
        int32_t agency = -1;
        std::string chart;
    };
    // A new object from a notice: every value given, the chart found and,
    // after a question, shown (unless the legend shows it already); it then
    // goes into that chart with the notice as its source. False (with the
    // message shown) otherwise.
    bool StartNoticeObject(const std::string& entry, const std::string& part, VertexKind kind,
                           const NoticeChoice& choice);
    // The chart the legend shows as current (false: none), and a chart of a
    // notice shown on the chart views ("Couldn't find the Chart" when not).
    bool LegendChart(std::string* database, int32_t* agency, std::string* cell) const;
    bool ShowNoticeChart(const std::string& database, int32_t agency, const std::string& chart);
    bool Editing() const { return editMode_ != 0 && tree_ != nullptr; }
    int EditMode() const { return editMode_; }
    const FeatureEntry* EditedObject() const { return tree_ ? &tree_->root : nullptr; }

    // ---- Complex objects -------------------------------------------------
    // The tree of the edited object and its parts when its catalogue entry
    // has part types; false (no tree) otherwise. The object's node is chosen.
    bool BuildComplexTree();
    const std::vector<ComplexNode>& ComplexNodes() const { return complexNodes_; }
    std::vector<std::string> ComplexPartTypes() const;
    // Adds a part of the type with the catalogue's defaults ("Light" any
    // number of times, another type once): the new node, or -1.
    int AddComplexPart(const std::string& type);
    // Removes a part node and its object after the question; false when not.
    bool DeleteComplexPart(int node);
    // The attribute rows and edits now concern this node's object.
    void SelectComplexNode(int node);
    int SelectedComplexNode() const { return attrNode_; }

    // The attribute rows of the edited object (its catalogue entry's attributes).
    std::vector<AttributeRow> AttributeRows() const;
    // Stores an edited value: numbers must read fully as numbers (a text that
    // is not one is refused, the value kept); empty text empties the value;
    // lists as "1,3"; dates as "CCYYMMDD" (PERSTA and PEREND also "--MMDD",
    // "--MM", "---DD"), kept as the editor's flagged date. False with the reason.
    bool SetAttributeText(int32_t code, const std::string& text, std::string* why);
    // The choices of an enumerated or list attribute from the catalogue.
    std::vector<ValueItem> ValueChoices(int32_t code) const;
    // The names of a list value ("3,1") in its order, joined by ", "; a
    // value the dictionary does not name is left out.
    // A row's value as the list shows it: the names of enumerated values
    // (a code without a name as the code), other values as they are.
    std::string ShownValueText(const AttributeRow& row) const;
    std::string ListValueText(int32_t code, const std::string& value) const;

    // Writes the edit with the vertices (add and modify metrics); false when
    // the mariner cancelled, the geometry was refused or the chart kernel did
    // not write it (the edit stays, so it can be saved again or discarded).
    bool SaveEdit(std::vector<GeoPoint>* vertices, VertexKind kind, GUID* outKey);
    void DiscardEdit();

    // Every change to a chart database ends here; true only when written.
    bool ApplyUpdate(int32_t operation, std::vector<GeoPoint>* vertices, VertexKind kind, GUID* outKey);

private:
    bool Ready() const { return host_ && host_->ChartReady(); }
    bool LoadObject(const GUID& key, chartkernel::Feature* out);
    // The object as the editor's entries: a chart object read through the
    // kernel's record of it, a hidden one from its last update.
    bool LoadObjectEntry(const GUID& key, FeatureEntry* out);
    // The parts of an object, as the updates that wrote it related them, depth first.
    void LoadParts(GeoFeature* feature);
    void ShowSelectionInfo(HistoryItem* item);
    void DescribeUpdate(const HistoryItem& item);
    void DescribeDataset(const HistoryItem& item);
    // The vertices replace the edited geometry's point, line or outer ring.
    bool BuildGeometry(std::vector<GeoPoint>* vertices, VertexKind kind, MetricsEntry* out);
    std::string EntryNameOf(const FeatureEntry& f) const;

    ManualUpdateHost* host_;
    const CatalogueDictionary* dictionary_;
    ObjectCatalogue catalogue_;
    std::string database_;
    bool serviceMode_ = false;

    std::vector<std::unique_ptr<HistoryItem>> history_;
    GUID selectedKey_;
    GUID selectedUpdateKey_;
    bool useUpdateKey_ = false;
    std::vector<std::string> infoLines_;
    ButtonStates buttons_;
    std::string captionObject_;

    GUID currentObject_;
    std::unique_ptr<GeoTree> tree_;
    int editMode_ = 0;
    bool localObject_ = false;
    GUID newObjectDataset_;
    std::string entryName_;
    std::string partName_;
    std::vector<ComplexNode> complexNodes_;
    int attrNode_ = 0;
    // The object whose attributes the Attributes page shows, and its part name.
    FeatureEntry* AttrFeature() const;
    std::string AttrPart() const;
};

}  // namespace manualupdate
