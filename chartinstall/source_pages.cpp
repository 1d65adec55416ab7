#include "chartinstall/source_pages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "chartinstall/installer_edges.h"
#include "chartinstall/report_text.h"
#include "chartinstall/setup_manager.h"
#include "platform/win/ole_date.h"

namespace chartinstall {

namespace fs = std::filesystem;
using s63loader::S63_CD;
using s63loader::S63Manager;
using s63loader::S63StatusText;

namespace {

constexpr const char* kNoValidData = "No valid chart data found in selected location";

std::string Counts(const S63_CD& cd) {
    char text[96];
    std::snprintf(text, sizeof text, "%d base cells,   %d updates", cd.baseCellCount,
                  static_cast<int>(cd.cells.size()) - cd.baseCellCount);
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string SourceDetector::Date(double date) const {
    if (c_.shortDate) return c_.shortDate(date);
    win::SystemTime t;
    if (!win::DecodeDateTime(date, &t)) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.day, t.month, t.year);
    return text;
}

void SourceDetector::ShowText(SourcePageView* v, const std::string& text) {
    v->noSourceText = text;
    v->shownTexts.push_back(text);
    v->page = SourcePage::NoSource;
}

bool SourceDetector::Readable(SourcePageView* v, int32_t result) {
    if (result >= 0) return true;
    ShowText(v, S63StatusText(result));
    return false;
}

bool SourceDetector::NotValid(const S63_CD& cd) const { return cd.signaturesMissing && cd.authenticityScore <= 0; }

void SourceDetector::Readme(SourcePageView* v, const S63_CD& cd) {
    v->readmeEnabled = FileExists(cd.readmePath);
    if (v->readmeEnabled) v->readmePath = cd.readmePath;
}

VerifyBox SourceDetector::Verify() const {
    VerifyBox box;
    box.checked = !c_.manager->IsSimpleVerifierActive();
    box.enabled = box.checked ? c_.manager->HasSimpleVerifier() : c_.manager->HasStandardVerifier();
    return box;
}

SourceKind SourceDetector::Classify(const std::string& folder) const {
    if (S63Manager::IsAioExchangeSet(folder)) return SourceKind::Aio;
    if (S63Manager::IsRazavaEncNavStick(folder)) return SourceKind::NavStick;
    if (S63Manager::IsNautiskMedium(folder)) return SourceKind::Nautisk;
    if (S63Manager::IsChartCoMedium(folder)) return SourceKind::ChartCo;
    if (S63Manager::IsGnsMedium(folder)) return SourceKind::Gns;
    if (!c_.chartWorldPrepared && S63Manager::IsChartWorldZipMedium(folder)) return SourceKind::ChartWorldNotice;
    if (c_.chartWorldPrepared && S63Manager::IsChartWorldExchangeSet(c_.chartWorldFolder))
        return SourceKind::ChartWorld;
    if (S63Manager::IsMediaListing(folder)) return SourceKind::MediaListing;
    if (S63Manager::IsS63ExchangeSet(folder)) return SourceKind::S63;
    if (S63Manager::IsS57Source(folder, false)) return SourceKind::S57;
    return SourceKind::None;
}

SourcePageView SourceDetector::Detect(const std::string& folder) {
    SourcePageView v;
    if (!c_.manager) return v;
    // On a failure whatever was already shown stays.
    AtInstallerEdge("source detection", [&] {
        S63Manager& m = *c_.manager;
        if (m.mediaListing.isRead) m.mediaListing.Clear();
        v.kind = Classify(folder);
        switch (v.kind) {
            case SourceKind::Aio: AioPage(&v, folder); break;
            case SourceKind::NavStick:
            case SourceKind::Nautisk:
            case SourceKind::ChartCo:
            case SourceKind::Gns:
            case SourceKind::ChartWorld: VendorPage(&v, folder, v.kind); break;
            case SourceKind::ChartWorldNotice:
                ShowText(&v,
                         "Potential exchange set from ChartWorld found. Click 'CHECK' to verify and prepare for "
                         "loading.");
                v.chartWorldCheckVisible = true;
                break;
            case SourceKind::MediaListing: MediaPage(&v, folder); break;
            case SourceKind::S63:
                v = ShowS63Page(true, nullptr, folder);
                v.kind = SourceKind::S63;
                break;
            case SourceKind::S57: S57Page(&v, folder); break;
            default: Cm93Page(&v, folder); break;
        }
    });
    return v;
}

// ---- CM93 ------------------------------------------------------------------------

void SourceDetector::Cm93Page(SourcePageView* v, const std::string& folder) {
    SetupManager* setup = c_.setup;
    if (setup) {
        setup->ExamineSourceFolder(folder);
        FillCm93(v);
    }
    if (setup && setup->Status() > 0) {
        v->page = SourcePage::CM93;
        v->kind = SourceKind::CM93;
    } else {
        ShowText(v, S63StatusText(-35));
    }
}

void SourceDetector::FillCm93(SourcePageView* v) {
    const int status = c_.setup->Status();
    v->cm93Status = status;
    switch (status) {
        case 1:
            v->installOffered = v->installChosen = true;
            v->cm93Text = "This Database has not been installed yet.";
            break;
        case 2: v->cm93Text = "This Database has already been installed."; break;
        case 3:
            v->updateOffered = v->updateChosen = true;
            v->cm93Text = "This Database is a newer edition of an installed DB.";
            break;
        case 4: v->cm93Text = "This Database is an older edition of an installed DB."; break;
        case -1:
            v->cm93Heading = "No Chart Database Found";
            v->cm93Text = "The specified drive does not contain any Databases.";
            break;
        default: break;
    }
    if (status >= 2 && status <= 4) v->removeOffered = c_.removalAllowed;
    if (status > 0) {
        v->cm93Heading = "Found: " + c_.setup->FoundName() + " (" + std::to_string(c_.setup->FoundEdition()) + ")";
        v->startEnabled = !c_.syncServiceLocked;
    }
}

// ---- AIO -------------------------------------------------------------------------

void SourceDetector::AioPage(SourcePageView* v, const std::string& folder) {
    S63_CD& cd = c_.manager->medium;
    ShowText(v, "Valid AIO data source found. Reading...");
    const int32_t r = cd.ReadMedium(folder, false, true, false);
    if (r < 0 || !cd.aioContent || NotValid(cd)) {
        ShowText(v, "No valid AIO data found in selected location");
        return;
    }
    if (!c_.aioAvailable) {
        ShowText(v, "The system must be updated to enable AIO loading. (Kestra AIO Update is required)");
        return;
    }
    v->loadEnabled = !c_.syncServiceLocked && !cd.cells.empty();
    Readme(v, cd);
    if (cd.serialRead) {
        v->confidence = "Confidence of authenticity is " + cd.GetConfidenceText();
        cd.ListAuthenticityReasons(&v->confidenceDetails);
        v->s63Name = "UKHO Admiralty Information Overlay (AIO), Issue: " + cd.issue;
        v->pubDate = Date(cd.serialDate);
    } else {
        v->s63Name = "UKHO Admiralty Information Overlay (AIO), Unencrypted";
    }
    v->numCells = Counts(cd);
    v->monitorDisableVisible = false;
    v->returnVisible = false;
    v->loadVisible = true;
    v->verify = VerifyBox{};
    v->ignoreErrorsVisible = false;
    v->resetDbVisible = c_.aioAvailable && c_.productInstalled && c_.productInstalled("AIO");
    v->page = SourcePage::S63;
}

// ---- vendors ---------------------------------------------------------------------

void SourceDetector::VendorPage(SourcePageView* v, const std::string& folder, SourceKind kind) {
    struct Texts {
        const char* reading;
        const char* title;
    };
    const Texts texts =
        kind == SourceKind::NavStick ? Texts{"Valid Razava ENC NavStick found. Reading...", "Razava ENC NavStick found"}
        : kind == SourceKind::Nautisk
            ? Texts{"Valid exchange set from Nautisk Forlag found. Reading...", "Nautisk Exchange Set found"}
        : kind == SourceKind::ChartCo
            ? Texts{"Valid exchange set from ChartCo found. Reading...", "ChartCo Exchange Set found"}
        : kind == SourceKind::Gns
            ? Texts{"Valid exchange set from GNS found. Reading...", "GNS Exchange Set found"}
            : Texts{"Valid exchange set from ChartWorld found. Reading...", "ChartWorld Exchange Set found"};
    S63_CD& cd = c_.manager->medium;
    ShowText(v, texts.reading);
    std::string source = folder;
    if (kind == SourceKind::ChartWorld) {
        std::error_code ec;
        if (!c_.chartWorldPrepared || c_.chartWorldFolder.empty() || !fs::is_directory(c_.chartWorldFolder, ec)) {
            ShowText(v, "ChartWorld data preparation failed.");
            return;
        }
        source = c_.chartWorldFolder;
    }
    if (!Readable(v, cd.ReadMedium(source, false, false, false))) return;
    if (NotValid(cd)) {
        ShowText(v, kNoValidData);
        return;
    }
    const bool flagged = kind == SourceKind::NavStick  ? cd.razavaLayout
                         : kind == SourceKind::Nautisk ? cd.nautiskLayout
                         : kind == SourceKind::ChartCo ? cd.chartCoLayout
                         : kind == SourceKind::Gns     ? cd.gnsLayout
                                                       : cd.chartWorldLayout;
    if (!flagged) {
        // Shown as what it was read as: an S-63 exchange set.
        SourcePageView page = ShowS63Page(false, nullptr, source);
        page.shownTexts.insert(page.shownTexts.begin(), v->shownTexts.begin(), v->shownTexts.end());
        page.kind = kind;
        *v = std::move(page);
        return;
    }
    v->vendorTitle = texts.title;
    v->vendorPubDate = "Updated " + Date(cd.serialDate);
    Readme(v, cd);
    v->monitorDisableChecked = c_.disableUpdateMonitor;
    v->includeAioVisible = v->includeAioChecked = false;
    if ((kind == SourceKind::NavStick || kind == SourceKind::Gns) && c_.aioAvailable && !cd.aioFolder.empty()) {
        S63_CD aio;
        aio.manager = c_.manager;
        if (aio.ReadMedium(cd.aioFolder, false, true, false) >= 0 && aio.aioContent) {
            v->includeAioVisible = true;
            v->includeAioChecked = !aio.cells.empty();
            v->aioFolder = cd.aioFolder;
        }
    }
    v->loadEnabled = !c_.syncServiceLocked;
    v->page = SourcePage::Vendor;
}

// ---- media listing ---------------------------------------------------------------

void SourceDetector::MediaPage(SourcePageView* v, const std::string& folder) {
    S63Manager& m = *c_.manager;
    ShowText(v, "Valid S-63 media found. Reading...");
    m.mediaListing.owner = &m;
    const int32_t r = m.mediaListing.ReadMedia(folder, true, false);
    if (r < 0 || !m.mediaListing.isRead) {
        ShowText(v, S63StatusText(r));
        return;
    }
    if (!m.mediaListing.entries.empty()) {
        m.medium.Clear();
        for (const auto& entry : m.mediaListing.entries)
            if (entry.selected) m.medium.baseCellCount += entry.exchangeSet.baseCellCount;
    }
    v->mediaName = m.mediaListing.title;
    v->mediaDate = Date(m.mediaListing.issueDate);
    v->mediaRegion = m.mediaListing.region;
    int checked = 0;
    for (const auto& entry : m.mediaListing.entries) {
        CheckItem item;
        item.text = entry.name + " (" + entry.description + ")";
        item.enabled = entry.exchangeSet.accepted;
        item.checked = item.enabled && entry.selected;
        checked += item.checked ? 1 : 0;
        v->mediaItems.push_back(std::move(item));
    }
    v->mediaSelectCaption = checked > static_cast<int>(v->mediaItems.size()) / 2 ? "SELECT NONE" : "SELECT ALL";
    v->loadEnabled = !c_.syncServiceLocked && checked > 0;
    v->verify = Verify();
    v->resetDbVisible = false;
    v->page = SourcePage::Media;
}

// ---- S-63 ------------------------------------------------------------------------

SourcePageView SourceDetector::ShowS63Page(bool read, S63_CD* record, const std::string& folder) {
    SourcePageView page;
    SourcePageView* v = &page;
    v->kind = SourceKind::S63;
    if (!c_.manager) return page;
    S63_CD& cd = record ? *record : c_.manager->medium;
    ShowText(v, record ? "Reading S-63 data source details..." : "Valid S-63 data source found. Reading...");
    if (read && !Readable(v, cd.ReadMedium(record ? cd.mediumPath : folder, false, false, false))) return page;
    if (NotValid(cd)) {
        ShowText(v, kNoValidData);
        return page;
    }
    // A set without a single cell file has nothing to load.
    v->loadEnabled = !c_.syncServiceLocked && !cd.cells.empty();
    Readme(v, cd);
    v->confidence = "Confidence of authenticity is " + cd.GetConfidenceText();
    cd.ListAuthenticityReasons(&v->confidenceDetails);
    v->s63Name = cd.GetDataServerName() + " " + cd.exchangeSetType + " CD, Issue: " + cd.issue;
    v->numCells = Counts(cd);
    v->pubDate = Date(cd.serialDate);
    v->monitorDisableVisible = !record;
    v->monitorDisableChecked = !record && c_.disableUpdateMonitor;
    v->verify = Verify();
    if (record) {
        v->returnVisible = true;
        v->loadVisible = false;
        v->ignoreErrorsVisible = false;
        v->resetDbVisible = false;
        v->readmeAtLoadLeft = true;
    } else {
        v->returnVisible = false;
        v->loadVisible = true;
        v->ignoreErrorsVisible = true;
        v->resetDbVisible = false;
    }
    v->page = SourcePage::S63;
    return page;
}

// ---- S-57 ------------------------------------------------------------------------

void SourceDetector::S57Page(SourcePageView* v, const std::string& folder) {
    S63Manager& m = *c_.manager;
    S63_CD& cd = m.medium;
    ShowText(v, "Potential S-57 source found. Reading...");
    if (!Readable(v, cd.ReadMedium(folder, true, false, false))) return;
    if (cd.contentRead && cd.serialRead)
        v->s57Line1 = "Valid S-57 exchange set found (" + cd.GetDataServerName() + " " + cd.exchangeSetType +
                      " CD, Issue: " + cd.issue + ")";
    else if (cd.contentRead)
        v->s57Line1 = "Valid S-57 exchange set found,";
    else
        v->s57Line1 = "Potential S-57 data sets found,";
    char line[128];
    std::snprintf(line, sizeof line, "%s  %d  cells and  %d  updates.", cd.contentRead ? "containing" : "including",
                  cd.baseCellCount, static_cast<int>(cd.cells.size()) - cd.baseCellCount);
    v->s57Line2 = line;
    Readme(v, cd);
    std::vector<std::string> databases;
    if (m.ListS57Databases(&databases) >= 0) v->s57Databases = databases;
    m.selectedDatabase = "(S57)";
    v->selectedDatabase = m.selectedDatabase;
    for (auto& [name, cell] : cd.cells) {
        v->s57Cells.push_back(name);
        cell.excluded = false;  // "Select All"
    }
    v->loadEnabled = !c_.syncServiceLocked && !cd.cells.empty();
    v->verify = Verify();
    v->page = SourcePage::S57;
}

}  // namespace chartinstall
