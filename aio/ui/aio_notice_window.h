#pragma once
// The window "Admiralty Information Overlay (AIO) Notices": the feature
// list, the details of the selected notice (attributes, texts, pictures),
// the status report, the display filter, the notice search and the picture
// zoom. It shows what AioInspectorPanel holds and forwards its controls.
#include <QWidget>
#include <functional>

#include "aio/aio_display_options.h"
#include "aio/aio_layer_renderer.h"
#include "aio/aio_notice_panel.h"
#include "aio/ui/aio_picture_view.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace razava {

// What the window asks of the program:
// - setDisplayFilter: the display filter's boxes, for the chart's overlay;
// - shipCells: the cells of the ship's charts, which a notice search is made in;
// - moveChart: brings the chart to a found notice; false when no affected
//   cell is charted there;
// - queryChart: the chart objects at the position of the last listing.
#define PELVO_AIO_INSPECTOR_HOOKS(HOOK)                                                  \
    HOOK(setDisplayFilter, void(const std::array<bool, 7>&))                             \
    HOOK(shipCells, std::vector<std::string>())                                          \
    HOOK(moveChart, bool(double lon, double lat, const std::vector<std::string>& cells)) \
    HOOK(queryChart, void(const GeoPoint&))

struct AioInspectorHooks {
    PELVO_HOOK_MEMBERS(PELVO_AIO_INSPECTOR_HOOKS)
};

class AioInspectorWindow : public QWidget, public shell::HookOwner {
public:
    AioInspectorWindow(AioInspectorChart* chart, AioInspectorHooks hooks, QWidget* parent = nullptr);
    ~AioInspectorWindow() override;

    void ShowFeatures(const GeoPoint& position, const FeatureList& features, sdk::gdb::ObjectID selectId);
    void OnTimer();
    AioInspectorPanel& Panel() { return *panel_; }
    AioPictureView& PictureView() { return *picture_; }

    // The controls' actions, as tests drive them.
    void ClickDetails(bool down);
    void ClickStatus(bool down);
    void ClickOptions(bool down);
    void ClickBox(AioDisplayOptions::Box box);
    void FindNotice(const QString& text);
    // Rows count as the panel's: 1 is the first feature.
    void SelectGridRow(int row);
    // A mouse click on a cell: an "X" opens the first text ("Image": picture).
    void ClickGridCell(int row, int column);
    void ClickQueryChart();
    void SelectTab(int index);
    void ClearInspector();
    const AioDisplayOptions& Options() const { return options_; }
    bool DetailsShown() const;
    bool StatusShown() const;
    QString StatusText() const;
    QTableWidget* Grid() const { return grid_; }
    QTableWidget* AttributeList() const { return attributes_; }
    // How many lines row `row` of the attribute list takes.
    int AttributeLineCount(int row) const;
    QWidget* OptionsBottom() const { return optionsBottom_; }
    QWidget* ZoomPanel() const { return zoomPanel_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void Refresh();
    void ApplyLayoutRules();
    void FillAttributes();

    AioInspectorChart* chart_;
    AioInspectorHooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    AioPictureView* picture_ = nullptr;
    std::unique_ptr<AioInspectorPanel> panel_;
    AioDisplayOptions options_;
    GeoPoint queryPosition_{};
    bool refreshing_ = false;
    QTableWidget* grid_ = nullptr;
    QPlainTextEdit* memoDatasets_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* chartButton_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    QPushButton* datasets_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
    QWidget* optionsBottom_ = nullptr;
    QWidget* bevelZoom_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTableWidget* attributes_ = nullptr;
    QPlainTextEdit* textMemo_ = nullptr;
    QWidget* optionsPanel_ = nullptr;
    QWidget* zoomPanel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLineEdit* find_ = nullptr;
    std::array<QCheckBox*, 7> boxes_{};
};

}  // namespace razava
