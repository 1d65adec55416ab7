#pragma once
// The model behind the AIO notice inspector: the listed notices read from
// the SDK, the feature grid, the attribute list, the text and picture
// attachments with their detail tabs, the status report of the AIO cells
// and the notice search. The window (aio/ui) shows what this model holds
// and forwards its controls' events; tests drive it without a display.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aio/aio_notice_records.h"
#include "aio/aio_manager.h"
#include "platform/chartsdk/symbolizer_sdl.h"

namespace razava {

// The picture view control: loads a TIF file, zoom in percent, shading.
class AioPictureViewPort {
public:
    virtual ~AioPictureViewPort() = default;
    virtual bool LoadFile(const std::u16string& path) = 0;  // empty: unload
    virtual bool Zoom(int32_t* percent) = 0;
    virtual bool SetZoom(int32_t percent) = 0;
    virtual void SetShading(int32_t paletteIndex, int32_t percent) = 0;
};

// What the inspector asks of the main chart view.
class AioInspectorChart {
public:
    virtual ~AioInspectorChart() = default;
    virtual bool HasMainView() const = 0;
    virtual void SelectAioFeature(const sdk::gdb::ObjectID& id) = 0;
    virtual void ClearAioFeatureSelection() = 0;
    // The chart manager's colour scheme; false without a chart manager.
    virtual bool ColourScheme(int32_t* scheme) const = 0;
};

class AioInspectorPanel {
public:
    struct TXTEntry {
        std::vector<uint8_t> data;
    };
    struct TifEntry {
        std::vector<uint8_t> data;
        sdk::SDKRefPtr<sdk::base::ISDKResource> resource;
        std::u16string tempFilePath;
    };
    // The feature grid: row 0 the header; objects of column 0.
    struct Grid {
        std::vector<std::array<std::u16string, 5>> cells;
        std::vector<int32_t> rowObject;
        int32_t selectedRow = 1;
        int32_t topRow = 1;
        int32_t visibleRows = 5;
    };
    struct Tab {
        std::u16string caption;
        int32_t object = -1;
    };

    AioInspectorPanel(AioInspectorChart* chart, AioPictureViewPort* pictureView);
    virtual ~AioInspectorPanel();

    bool ShowFeatureList(const std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>& features, sdk::gdb::ObjectID selectId);
    bool SelectRow(int32_t row);
    void ShowCurrentTab();
    void Reset();
    void AddFeature(const sdk::SDKRefPtr<sdk::gdb::IFeature>& feature);
    void ShowFeatureDetails(const aio_info::Feature& f);
    void ShowAttributes(const std::vector<aio_info::Attribute>& attributes);
    void ShowTexts(const aio_info::Feature& f);
    void ShowPictures(const aio_info::Feature& f);
    void BuildDetailTabs();
    void ShowCurrentText();
    void ShowCurrentPicture();
    // The picture again when the colour scheme changed since it was shown
    // (the window's timer asks ten times a second).
    void RefreshPicture();
    void ClearPicture();
    void ZoomInPicture();
    void ZoomOutPicture();
    int32_t GetPictureZoom();
    void ShowDatasetStatus();
    bool FindNotice(const std::string& text, double* lon, double* lat, const std::vector<std::string>& shipCells,
                    std::vector<std::string>* affectedCells, bool t, bool p, bool ep);
    // The window's clearing: attribute list, grid, texts and tabs emptied.
    void ClearInspector();
    void ClearAttachments();
    void ResetFeatureGrid();

    // What the window shows.
    const Grid& FeatureGrid() const { return grid_; }
    const std::vector<std::pair<std::u16string, std::u16string>>& AttributeRows() const { return attributeRows_; }
    const std::vector<std::string>& TextLines() const { return textLines_; }
    const std::vector<Tab>& Tabs() const { return tabs_; }
    int32_t SelectedTab() const { return selectedTab_; }
    // The tab change of the window: records the tab and shows its entry.
    void SelectTab(int32_t index);
    int32_t LastTabIndex() const { return lastTabIndex_; }
    const std::vector<std::string>& StatusLines() const { return statusLines_; }
    const std::vector<aio_info::Feature>& Features() const { return features_; }
    const aio_info::Feature& CurrentFeature() const { return currentFeature_; }
    const std::vector<aio_info::AttributeBlob>& Blobs() const { return blobs_; }
    const std::vector<TifEntry>& PictureEntries() const { return pictureEntries_; }
    // Set by the window: the status report appears only in the window's memo.
    std::function<void(const std::string&)> onStatusLine;

    // Longest attachment text shown; the rest is cut with a closing line.
    static constexpr size_t kMaxTextBytes = 1 << 20;

protected:
    bool AddAttribute(const sdk::SDKRefPtr<sdk::gdb::IAttribute>& attribute,
                      const sdk::SDKRefPtr<sdk::gdb::IClassCatalog>& catalogue,
                      const sdk::SDKRefPtr<sdk::gdb::IWorkspace>& workspace, aio_info::Feature& f);
    bool FormatAttributeValue(const sdk::SDKRefPtr<sdk::gdb::IAttribute>& attribute,
                              const sdk::SDKRefPtr<sdk::gdb::IClassCatalogEntry>& attributeClass, aio_info::Attribute& a);
    void LoadAttributeFiles(const sdk::SDKRefPtr<sdk::gdb::IWorkspace>& workspace, aio_info::Attribute& a);
    void AppendDatasetLine(const sdk::SDKRefPtr<sdk::gdb::IFeatureDataset>& dataset);
    void Line(const std::string& text);
    // The AIO datasets as the renderer filters them; false after writing why not.
    bool DatasetEnumerator(sdk::SDKRefPtr<sdk::gdb::IEnumDataset>* out, bool report);

private:
    int32_t Scheme() const;

    AioInspectorChart* chart_;
    AioPictureViewPort* pictureView_;
    std::vector<aio_info::Feature> features_;
    aio_info::Feature currentFeature_;
    std::vector<aio_info::AttributeBlob> blobs_;
    std::map<std::u16string, uint32_t> blobIndex_;
    std::vector<TXTEntry> textEntries_;
    size_t currentTextEntry_ = 0;
    std::vector<TifEntry> pictureEntries_;
    size_t currentPictureEntry_ = 0;
    // The colour scheme the picture was last shown with (-1: the chart
    // tells none; -2: not shown yet).
    int32_t shownScheme_ = -2;
    Grid grid_;
    std::vector<std::pair<std::u16string, std::u16string>> attributeRows_;
    std::vector<std::string> textLines_;
    std::vector<Tab> tabs_;
    int32_t selectedTab_ = -1;
    int32_t lastTabIndex_ = 1;
    std::vector<std::string> statusLines_;
};

// Reading dataset properties: 0, 0x80000004 null dataset, the SDK's result,
// 0x80000010 empty or not convertible.
SDKResult GetDatasetPropertyInt(const sdk::SDKRefPtr<sdk::gdb::IFeatureDataset>& d, int32_t n, int32_t* out);
SDKResult GetDatasetPropertyU16(const sdk::SDKRefPtr<sdk::gdb::IFeatureDataset>& d, int32_t n, uint16_t* out);
SDKResult GetDatasetPropertyTime(const sdk::SDKRefPtr<sdk::gdb::IFeatureDataset>& d, int32_t n, SDKAny* out);

}  // namespace razava
