#pragma once

// What the chart loader shows for a source folder: which kind of chart
// source it holds (tested in a fixed order) and the contents of the page
// that describes it, with its armed load command. The window copies the
// page into its controls; tests read it directly.

#include <functional>
#include <string>
#include <vector>

namespace s63loader {
class S63Manager;
class S63_CD;
}  // namespace s63loader

namespace chartinstall {

class SetupManager;

enum class SourcePage { NoSource, S63, S57, CM93, Vendor, Media };

// The source kinds in the order they are tested.
enum class SourceKind {
    None, Aio, NavStick, Nautisk, ChartCo, Gns, ChartWorldNotice, ChartWorld, MediaListing, S63, S57, CM93
};

struct CheckItem {
    std::string text;
    bool enabled = false;
    bool checked = false;
};

// The verification check box of a page (shown only after Ctrl+S).
struct VerifyBox {
    bool checked = false;
    bool enabled = false;
};

struct SourcePageView {
    SourcePage page = SourcePage::NoSource;
    SourceKind kind = SourceKind::None;
    // Every text the no-source page showed, in order (reading texts first).
    std::vector<std::string> shownTexts;
    std::string noSourceText = "Select Chart CD or Update Location";
    bool chartWorldCheckVisible = false;
    std::string readmePath;
    bool readmeEnabled = false;

    // S-63 page (also the AIO page)
    std::string s63Name, pubDate, numCells, confidence;
    std::vector<std::string> confidenceDetails;
    bool loadEnabled = false;
    bool loadVisible = true;
    bool ignoreErrorsVisible = true;
    bool returnVisible = false;
    bool resetDbVisible = false;
    bool monitorDisableVisible = true;
    bool monitorDisableChecked = false;
    bool readmeAtLoadLeft = false;  // details mode: the README button takes the load button's place
    VerifyBox verify;

    // S-57 page
    std::string s57Line1, s57Line2;
    std::vector<std::string> s57Cells;      // all checked
    std::vector<std::string> s57Databases;  // short names
    std::string selectedDatabase;

    // vendor page
    std::string vendorTitle, vendorPubDate;
    bool includeAioVisible = false;
    bool includeAioChecked = false;
    std::string aioFolder;

    // media page
    std::string mediaName, mediaDate, mediaRegion;
    std::vector<CheckItem> mediaItems;
    std::string mediaSelectCaption = "SELECT ALL";

    // CM93 page
    int cm93Status = 0;
    std::string cm93Heading, cm93Text;
    bool installOffered = false, updateOffered = false, removeOffered = false;
    bool installChosen = false, updateChosen = false;
    bool startEnabled = false;
};

// What recognition needs besides the import manager.
struct SourceContext {
    s63loader::S63Manager* manager = nullptr;
    SetupManager* setup = nullptr;
    bool syncServiceLocked = false;
    bool disableUpdateMonitor = false;
    // The SDK's AIO road is there (a Razava source manager is available).
    bool aioAvailable = false;
    std::function<bool(const std::string&)> productInstalled;  // the SDK has product NAME installed
    bool chartWorldPrepared = false;
    std::string chartWorldFolder;
    bool removalAllowed = true;  // the system lets CM93 databases be removed
    std::function<std::string(double)> shortDate;  // "dd.mm.yyyy" when empty
};

class SourceDetector {
public:
    explicit SourceDetector(SourceContext context) : c_(std::move(context)) {}

    // Recognises the source in `folder` (without trailing separator) and
    // builds its page.
    SourcePageView Detect(const std::string& folder);
    // The S-63 page of a record (details of a media-list entry when given).
    SourcePageView ShowS63Page(bool read, s63loader::S63_CD* record, const std::string& folder);
    // Only the kind, by the same tests (the update monitor's question).
    SourceKind Classify(const std::string& folder) const;

    SourceContext& Context() { return c_; }

private:
    void ShowText(SourcePageView* v, const std::string& text);
    bool Readable(SourcePageView* v, int32_t result);
    bool NotValid(const s63loader::S63_CD& cd) const;
    void Readme(SourcePageView* v, const s63loader::S63_CD& cd);
    VerifyBox Verify() const;
    std::string Date(double date) const;
    void AioPage(SourcePageView* v, const std::string& folder);
    void VendorPage(SourcePageView* v, const std::string& folder, SourceKind kind);
    void MediaPage(SourcePageView* v, const std::string& folder);
    void S57Page(SourcePageView* v, const std::string& folder);
    void Cm93Page(SourcePageView* v, const std::string& folder);
    void FillCm93(SourcePageView* v);

    SourceContext c_;
};

}  // namespace chartinstall
