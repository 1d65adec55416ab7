// A loading run on the manager's side: the queue of an exchange set, each
// queued cell prepared in a private work folder with its temporary
// catalogue, and the clean-up.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/iso8211/catalogue_file.h"
#include "platform/win/ole_date.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

constexpr const char* kReasonRule = "--------------------------------------------";

std::string Format(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {}) {
    char text[1024];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
    return text;
}

std::string FormatNumber(const char* format, int value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void ResetEntry(S57_VerifyData* entry) { *entry = S57_VerifyData(); }

std::string VendorDescription(const S63_CD& cd) {
    const char* format = cd.razavaLayout       ? "Razava ENC NavStick (%s %s CD, Issue: %s)"
                         : cd.nautiskLayout    ? "Nautisk Exchange Set (%s %s CD, Issue: %s)"
                         : cd.chartCoLayout    ? "ChartCo Exchange Set (%s %s CD, Issue: %s)"
                         : cd.gnsLayout        ? "GNS Exchange Set (%s %s CD, Issue: %s)"
                         : cd.chartWorldLayout ? "ChartWorld Exchange Set (%s %s CD, Issue: %s)"
                                               : nullptr;
    return format ? Format(format, cd.GetDataServerName(), cd.exchangeSetType, cd.issue) : std::string();
}

// Whether a cell file is behind or level with what the database holds.
bool AlreadyInstalled(const S63_Cell& cell, const S57_VerifyData& installed) {
    return (!cell.issueDateMissing && cell.issueDate < installed.issueDate) ||
           (!cell.updateDateMissing && cell.updateDate < installed.updateDate) ||
           (cell.edition != -1 && cell.edition < installed.edition) ||
           (cell.edition == installed.edition && installed.update >= cell.update);
}

// The queue rules of an S-63 cell file against the installed cell.
bool Queued(const S63_Cell& cell, const S57_VerifyData* installed) {
    if (!installed) return true;
    if (cell.edition == 0) return true;  // a cancellation of an installed cell
    if (cell.update > 0 && cell.fileName.size() > 3 && cell.fileName.compare(cell.fileName.size() - 3, 3, "000") == 0) {
        if (cell.edition < installed->baseEdition) return false;
        return installed->baseEdition != cell.edition || installed->baseUpdate < cell.update;
    }
    if (!cell.issueDateMissing && installed->issueDate > cell.issueDate) return false;
    if (!cell.updateDateMissing && installed->updateDate > cell.updateDate) return false;
    if (cell.edition < installed->edition) return false;
    return installed->edition != cell.edition || installed->update < cell.update;
}

}  // namespace

void S63Manager::ShowLine(const std::string& text) {
    if (messageHandler) messageHandler(text, false, false);
}

void S63Manager::LogLine(const std::string& text, bool timeStamp, bool indent) {
    if (logLineHandler) logLineHandler(text, timeStamp, indent);
}

void S63Manager::AppendToLastLine(const std::string& text) {
    if (statusHandler) statusHandler(text);
}

bool S63Manager::PrepareWorkFolder() {
    if (!tempFolder.empty() && FolderExists(tempFolder)) return true;
    // A folder of the run's own (mode 0700): no other user can place files
    // in what is handed to the kernel.
    std::string pattern = (fs::temp_directory_path() / "pelvo3-enc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    tempFolder = pattern + "/";
    return true;
}

int32_t S63Manager::PrepareImport(S63_CD* exchangeSet, int index, bool continuation) {
    S63_CD& cd = exchangeSet ? *exchangeSet : medium;
    if (medium.plainS57) return PrepareS57Import();
    try {
        const bool listing = mediaListing.isRead;
        const bool listed = listing && index >= 0 && static_cast<size_t>(index) < mediaListing.entries.size();
        if (!continuation) cellEntries.clear();
        verifyCells = false;
        ResetEntry(&currentCellEntry);
        ResetEntry(&previousCellEntry);
        importQueue_.clear();

        const bool rereads = cd.razavaLayout || cd.nautiskLayout;
        if (const std::string vendor = VendorDescription(cd); !vendor.empty()) {
            importDescription = vendor;
            ShowLine("Starting import of " + importDescription);
            LogLine("Starting import of " + importDescription, true, false);
            if (rereads) {
                ShowLine("Updating loading queue...");
                LogLine("Updating loading queue...", true, false);
                if (const int32_t r = cd.ReadMedium(cd.mediumPath, false, false, false); r < 0) {
                    const std::string line = std::string("Error updating loading queue: ") + S63StatusText(r);
                    ShowLine(line);
                    LogLine(line, true, false);
                }
            }
        }
        if (!rereads) {
            bool started = false;
            if (!continuation && listing) {
                // The medium's title once, at the first exchange set chosen.
                int first = -1;
                for (size_t i = 0; i < mediaListing.entries.size() && first < 0; ++i)
                    if (mediaListing.entries[i].selected) first = static_cast<int>(i);
                if (first == index) {
                    importDescription = mediaListing.title;
                    ShowLine("Starting import of " + importDescription);
                    LogLine("Starting import of " + importDescription, true, false);
                    ShowLine("(" + mediaListing.region + ")");
                    LogLine("(" + mediaListing.region + ")", true, false);
                    started = true;
                }
            } else if (!continuation) {
                importDescription =
                    Format("%s %s CD, Issue: %s", cd.GetDataServerName(), cd.exchangeSetType, cd.issue);
                ShowLine("Starting import of " + importDescription);
                LogLine("Starting import of " + importDescription, true, false);
                started = true;
            }
            if (started) {
                LogLine("Confidence is " + cd.GetConfidenceText(), true, false);
                std::vector<std::string> reasons;
                cd.ListAuthenticityReasons(&reasons);
                if (!reasons.empty()) {
                    LogLine(kReasonRule, false, true);
                    for (const std::string& reason : reasons) LogLine(reason, false, true);
                    LogLine(kReasonRule, false, true);
                }
            }
            if (listed) {
                const S63_MediaListingEntry& entry = mediaListing.entries[static_cast<size_t>(index)];
                ShowLine("");
                LogLine("", false, false);
                ShowLine("Importing from " + entry.name);
                LogLine("Importing from " + entry.name, true, false);
                ShowLine("(" + entry.description + ")");
                LogLine("(" + entry.description + ")", true, false);
            }
        }
        if (!cd.accepted || cd.cells.empty()) return -35;

        // The medium's base media, once per run (a vendor's stick carries its own).
        if (!continuation && !medium.razavaLayout && !medium.nautiskLayout) {
            std::vector<std::string> missing;
            const S63_BaseListing& required = listing ? mediaListing.statusBases : medium.statusList;
            if (!CheckUpdateCompatibility(required, &missing)) {
                const bool installed = installedBases.CountEntries(listing ? mediaListing.dataServer : "") > 0;
                std::string warning;
                if (missing.size() == 1) {
                    warning = installed ? "This update is not compatible with currently installed ENCs. Please install "
                                          "\n'" +
                                              missing[0] + "'\nand then continue with the update process."
                                        : "The required BASE media have not been installed yet. Please install \n'" +
                                              missing[0] + "'\nand then install this UPDATE media.";
                } else {
                    warning = installed ? "This update is not compatible with currently installed ENCs.Please install\n"
                                          " the following exchange sets and then continue with the update process:"
                                        : "The required BASE media have not been installed yet. Please install\nthe "
                                          "following media and then install this UPDATE media again:";
                    for (const std::string& description : missing) warning += "\n'" + description + "'";
                }
                if (!askYesNo || !askYesNo(warning + "\nContinue anyway?")) return -63;
                size_t start = 0;
                while (start <= warning.size()) {
                    size_t end = warning.find('\n', start);
                    if (end == std::string::npos) end = warning.size();
                    const std::string line = warning.substr(start, end - start);
                    ShowLine(line);
                    LogLine(line, true, false);
                    start = end + 1;
                }
            }
        }

        if (!continuation)
            if (const int32_t r = StoreProductFiles(); r < 0) return r;
        databaseName = "(S63-" + cd.dataServerCode + ")";
        databaseFolder = chartkernel::ChartArea() + "/" + databaseName + "/";
        if (!PrepareWorkFolder()) return -40;

        const AuthenticationMode mode = cd.Authentication();
        if (mode == AuthenticationMode::kDataServerCertificate || mode == AuthenticationMode::kMediumCertificate) {
            ShowLine(
                "The following notice applies for all ENCS in this exchange set: SSE 26-This ENC is not "
                "authenticated by the IHO acting as the Scheme Administrator");
            LogLine("The following notice applies for all ENCS in this exchange set:", true, false);
            LogLine("SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator", true, false);
        }
        int runFiles = 0;
        if (!continuation) {
            if (ReadContentsList(databaseName, &cellEntries) != 0 || cellEntries.empty())
                if (ReadCellsInstalledForImport(databaseName, &cellEntries) < 0) cellEntries.clear();
            if (listing) {
                // Every chosen exchange set's files already installed, counted
                // up front so the progress covers the whole run.
                medium.skippedCount = 0;
                for (S63_MediaListingEntry& entry : mediaListing.entries) {
                    S63_CD& set = entry.exchangeSet;
                    if (!entry.selected || !set.accepted) continue;
                    set.skippedCount = 0;
                    for (const auto& [name, cell] : set.cells) {
                        const auto installed = cellEntries.find(cell.CellName());
                        if (installed == cellEntries.end()) continue;
                        const S57_VerifyData& have = installed->second;
                        if ((!cell.issueDateMissing && cell.issueDate < have.issueDate) ||
                            (!cell.updateDateMissing && cell.updateDate < have.updateDate) ||
                            cell.edition < have.edition || (cell.edition == have.edition && have.update >= cell.update))
                            ++set.skippedCount;
                    }
                    medium.skippedCount += set.skippedCount;
                    runFiles += static_cast<int>(set.cells.size());
                }
            }
        }

        if (!listing) cd.skippedCount = 0;
        for (auto& [name, cell] : cd.cells) {
            if (cell.excluded) {
                if (!listing) {
                    ++cd.skippedCount;
                    ++cd.deselectedCount;
                }
                continue;
            }
            const std::string cellName = cell.CellName();
            const auto installed = cellEntries.find(cellName);
            const S57_VerifyData* entry = installed == cellEntries.end() ? nullptr : &installed->second;
            if (cell.edition == 0 && !entry) {
                // Cancelling a cell that is not installed: its files need not load either.
                const size_t before = importQueue_.size();
                std::erase_if(importQueue_, [&](const S63_Cell* queued) { return queued->CellName() == cellName; });
                (listing ? medium : cd).skippedCount += static_cast<int32_t>(before - importQueue_.size()) + 1;
                continue;
            }
            if (Queued(cell, entry))
                importQueue_.push_back(&cell);
            else if (!listing)
                ++cd.skippedCount;
        }
        queuePosition_ = 0;
        if (cd.skippedCount != 0) {
            const std::string line =
                FormatNumber("(%d cells have already been installed and have been skipped)", cd.skippedCount);
            LogLine(line, true, false);
            ShowLine(line);
        }
        if (!continuation) {
            progressTotal = listing ? runFiles - medium.skippedCount : static_cast<int>(importQueue_.size());
            progressPosition = 1;
            remainingTime = averageFileTime_ = 0;
            measuredFiles_ = 0;
        }
        verifyCells = IsSimpleVerifierActive();
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::PrepareS57Import() {
    try {
        cellEntries.clear();
        verifyCells = false;
        ResetEntry(&currentCellEntry);
        ResetEntry(&previousCellEntry);
        importQueue_.clear();
        if (!medium.accepted || medium.cells.empty()) return -35;
        importDescription =
            medium.serialRead
                ? Format("%s %s CD, Issue: %s", medium.GetDataServerName(), medium.exchangeSetType, medium.issue) +
                      " to database " + selectedDatabase
                : Format("S57 cells from '%s' to database '%s'", medium.mediumPath, selectedDatabase);
        ShowLine("Starting import of " + importDescription);
        LogLine("Starting import of " + importDescription, true, false);
        char counts[96];
        std::snprintf(counts, sizeof counts, "Media contains %d cells and %d updates", medium.baseCellCount,
                      medium.UpdateCount());
        LogLine(counts, true, false);
        databaseName = selectedDatabase;
        databaseFolder = chartkernel::ChartArea() + "/" + databaseName + "/";
        if (!PrepareWorkFolder()) return -40;
        if (ReadCellsInstalledForImport(databaseName, &cellEntries) < 0) cellEntries.clear();

        medium.skippedCount = medium.deselectedCount = 0;
        for (auto& [name, cell] : medium.cells) {
            ++medium.skippedCount;
            if (cell.excluded) {
                ++medium.deselectedCount;
                continue;
            }
            const auto installed = cellEntries.find(cell.CellName());
            if (installed != cellEntries.end() && AlreadyInstalled(cell, installed->second)) continue;
            --medium.skippedCount;
            importQueue_.push_back(&cell);
        }
        queuePosition_ = 0;
        const int installedSkipped = medium.skippedCount - medium.deselectedCount;
        if (installedSkipped > 0) {
            const std::string line =
                FormatNumber("(%d cells have already been installed and have been skipped)", installedSkipped);
            LogLine(line, true, false);
            ShowLine(line);
        }
        if (medium.deselectedCount > 0) {
            const std::string line =
                FormatNumber("(%d cells were deselected by the user and have been skipped)", medium.deselectedCount);
            LogLine(line, true, false);
            ShowLine(line);
        }
        progressTotal = static_cast<int>(medium.cells.size()) - medium.skippedCount;
        progressPosition = 1;
        remainingTime = averageFileTime_ = 0;
        measuredFiles_ = 0;
        verifyCells = IsSimpleVerifierActive();
        return 0;
    } catch (const std::exception&) { return -3; }
}

S63Manager::~S63Manager() {
    if (tempFolder.empty()) return;
    std::error_code ec;
    fs::remove_all(tempFolder, ec);
}

int32_t S63Manager::CleanupImport() {
    try {
        if (!tempFolder.empty() && FolderExists(tempFolder)) {
            std::error_code ec;
            fs::remove_all(tempFolder, ec);
        }
        tempFolder.clear();
        for (const std::string& program : {programs_.converter, programs_.verifier}) {
            if (program.empty()) continue;
            const char* log = &program == &programs_.converter ? "cm933cmp.log" : "s573ver.log";
            std::error_code ec;
            fs::remove(fs::path(program).parent_path() / log, ec);
        }
        cellEntries.clear();
        importQueue_.clear();
        queuePosition_ = 0;
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::FinishCellStep(int32_t result) {
    ++progressPosition;
    if (result < 0 && fileNotLoaded) fileNotLoaded(currentCell.fileName);
    if (result >= 0 && result != 3 && verifyCells && !verificationRan_) verificationResult = -1;
    return result;
}

int32_t S63Manager::CopySupportFile(const S63_SupportFile& file) {
    if (!FileExists(file.path)) return 0;
    std::string name = fs::path(file.path).filename().string();
    if (name.size() >= 4 && UpperText(name.substr(name.size() - 4)) == ".HTM") name.replace(name.size() - 4, 4, ".TXT");
    const std::string target = tempFolder + name;
    std::error_code ec;
    fs::copy_file(file.path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return 0;  // passed over
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    if (!file.crc.empty()) {
        uint32_t running = 0;
        if (CalcFileCrc32(&running, target) != 0 || Crc32ToText(running) != UpperText(file.crc)) return -46;
    }
    return 0;
}

int32_t S63Manager::ImportNextS57Cell() { return ImportNextCell(nullptr); }

int32_t S63Manager::ImportNextCell(S63_CD* exchangeSet) {
    S63_CD& cd = exchangeSet ? *exchangeSet : medium;
    const bool plain = cd.plainS57;
    verificationRan_ = false;
    try {
        const double current = now ? now() : win::NowLocalDateTime();
        if (progressPosition == 1) {
            fileStartTime_ = current;
            remainingTime = 0;
        } else if (progressTotal != 0) {
            const double d = current - fileStartTime_;
            fileStartTime_ = current;
            ++measuredFiles_;
            averageFileTime_ = measuredFiles_ == 1 ? d : averageFileTime_ + (d - averageFileTime_) / measuredFiles_;
            remainingTime = (progressTotal - progressPosition + 1) * averageFileTime_;
        } else {
            remainingTime = 0;
        }
        if (!PrepareWorkFolder()) return FinishCellStep(-40);
        if (const int32_t r = ResetDirectory(WithoutTrailingSlash(tempFolder), true); r < 0) return FinishCellStep(r);
        if (queuePosition_ >= importQueue_.size()) return FinishCellStep(3);
        S63_Cell* queued = importQueue_[queuePosition_++];
        if (!queued) return FinishCellStep(-40);
        currentCell = *queued;
        // The catalogue of this work folder lists what this cell brings.
        catalogSupportFiles.clear();
        if (plain) {
            ShowLine(currentCell.fileName + " Preparing...");
            LogLine(currentCell.fileName + " Preparation", true, false);
        }

        std::string cellPath;
        if (!plain) {
            const std::vector<S63_PublicKey> keys = Certificates();
            int32_t verified = -23;
            switch (cd.Authentication()) {
                case AuthenticationMode::kDataServerCertificate:
                    if (cd.trustedIndex >= 0 && static_cast<size_t>(cd.trustedIndex) < keys.size())
                        verified = currentCell.VerifySignature(&keys[static_cast<size_t>(cd.trustedIndex)]);
                    break;
                case AuthenticationMode::kMediumCertificate: {
                    const double asked = now ? now() : win::NowLocalDateTime();
                    if (cd.selfSignedAnswer == SelfSignedAnswer::kNotAsked) {
                        const bool yes =
                            askYesNo &&
                            askYesNo(
                                "WARNING: One or more of the charts on this media have been signed with\n "
                                "certificate included on the same media.\nAuthenticity of the data can therefore "
                                "not be independently confirmed.\nDo you want to continue loading charts?");
                        cd.selfSignedAnswer = yes ? SelfSignedAnswer::kYes : SelfSignedAnswer::kNo;
                    }
                    // "No" holds for this reading of the medium.
                    if (cd.selfSignedAnswer == SelfSignedAnswer::kNo) return FinishCellStep(3);
                    verified = currentCell.VerifySignatureWithMediumKey(&cd.dataServerKey);
                    fileStartTime_ += (now ? now() : win::NowLocalDateTime()) - asked;
                    break;
                }
                default: verified = currentCell.VerifySignature(keys.empty() ? nullptr : &keys[0]); break;
            }
            queued->signatureChecked = currentCell.signatureChecked;
            queued->signatureVerified = currentCell.signatureVerified;
            if (verified < 0) return FinishCellStep(verified);

            std::string first;
            const int32_t unzipped =
                UnzipWithCrcCheck(currentCell.filePath, WithoutTrailingSlash(tempFolder), &first, false);
            if (unzipped == -6) return FinishCellStep(-46);
            if (unzipped < 0 || first.empty()) return FinishCellStep(-31);
            uint32_t running = 0;
            if (CalcFileCrc32(&running, first) != 0) return FinishCellStep(-31);
            if (Crc32ToText(running) != UpperText(currentCell.crc)) return FinishCellStep(-46);
            cellPath = first;
        } else {
            if (currentCell.fileName.empty() || !FileExists(currentCell.filePath)) return FinishCellStep(-30);
            cellPath = tempFolder + currentCell.fileName;
            std::error_code ec;
            fs::copy_file(currentCell.filePath, cellPath, fs::copy_options::overwrite_existing, ec);
            if (ec) return FinishCellStep(-56);
            fs::permissions(cellPath, fs::perms::owner_write, fs::perm_options::add, ec);
            if (currentCell.crc.size() == 8) {
                uint32_t running = 0;
                if (CalcFileCrc32(&running, cellPath) != 0) return FinishCellStep(-31);
                if (Crc32ToText(running) != UpperText(currentCell.crc)) return FinishCellStep(-46);
            }
        }

        S57_VerifyData header;
        std::vector<std::string> names;
        if (cd.ReadCellHeader(cellPath, &header, cd.noReferenceFollowing ? nullptr : &names) >= 0) {
            if (plain) {
                if (currentCell.comment.empty()) {
                    if (currentCell.edition == -1 && header.edition != -1) currentCell.edition = header.edition;
                    if (currentCell.update == 0 && header.update > 0) currentCell.update = header.update;
                }
                if (currentCell.comment.empty() || queued->edition < currentCell.edition ||
                    queued->update < currentCell.update)
                    queued->edition = currentCell.edition;
                queued->update = currentCell.update;
                const std::string key = databaseName + currentCell.CellName();
                int32_t seenEdition = currentCell.edition, seenUpdate = currentCell.update;
                const OutdatedMap outdated = OutdatedCells();
                if (const auto it = outdated.find(key); it != outdated.end()) {
                    if (it->second.seenEdition > seenEdition) {
                        seenEdition = it->second.seenEdition;
                        seenUpdate = it->second.seenUpdate;
                    } else if (it->second.seenEdition == seenEdition && it->second.seenUpdate > seenUpdate) {
                        seenUpdate = it->second.seenUpdate;
                    }
                }
                importedS57Cells[key] = {databaseName, currentCell.CellName(), -1, -1, seenEdition, seenUpdate};
            }
            const std::string base = fs::path(currentCell.filePath).parent_path().string() + "/";
            for (const std::string& name : names) {
                S63_SupportFile* found = nullptr;
                for (S63_SupportFile& file : cd.supportFiles)
                    if (!found && file.path == base + name) found = &file;
                for (auto& [cellKey, cell] : cd.cells)
                    for (S63_SupportFile& file : cell.supportFiles)
                        if (!found && file.path == base + name) found = &file;
                if (!found) continue;
                catalogSupportFiles.push_back(*found);
                found->copied = true;
            }
            if (verifyCells) {
                const std::string cellFile = header.cellName + "." + header.fileExtension;
                AppendToLastLine("verifying...");
                LogLine(cellFile + " S57 Verification", true, false);
                int32_t extension = 0;
                const bool previousUsable = !previousCellEntry.cellName.empty() &&
                                            ParseInt(previousCellEntry.fileExtension, &extension) &&
                                            previousCellEntry.edition >= 0 && previousCellEntry.update >= 0 &&
                                            previousCellEntry.issueDate != kNoDate;
                const S57_VerifyData* present = nullptr;
                if (previousUsable && previousCellEntry.cellName == header.cellName) {
                    present = &previousCellEntry;
                } else if (const auto it = cellEntries.find(header.cellName); it != cellEntries.end()) {
                    present = &it->second;
                }
                verificationResult = VerifyCellSequence(present, &header, !plain && cd.chartWorldLayout);
                verificationRan_ = true;
                const std::string newEdition = FormatNumber("INFO: New Edition %d is available", header.edition);
                if (verificationResult == 1) {
                    LogLine(plain ? cellFile + " " + newEdition : newEdition, true, false);
                    AppendToLastLine(plain ? newEdition + "..." : "..." + newEdition);
                } else if (verificationResult == 2) {
                    LogLine(cellFile + " INFO: This is a cell cancellation update.", true, false);
                    AppendToLastLine("INFO: This is a cell cancellation update...");
                }
                currentCellEntry = header;
            }
        }
        for (const S63_SupportFile& file : catalogSupportFiles)
            if (const int32_t r = CopySupportFile(file); r < 0) return FinishCellStep(r);
        if (queuePosition_ == importQueue_.size()) {
            // The last cell carries the set's files that no cell referred to.
            std::vector<S63_SupportFile*> unused;
            for (S63_SupportFile& file : cd.supportFiles)
                if (!file.copied) unused.push_back(&file);
            for (auto& [cellKey, cell] : cd.cells)
                for (S63_SupportFile& file : cell.supportFiles)
                    if (!file.copied) unused.push_back(&file);
            for (S63_SupportFile* file : unused) {
                if (!FileExists(file->path)) continue;
                catalogSupportFiles.push_back(*file);
                if (const int32_t r = CopySupportFile(*file); r < 0) return FinishCellStep(r);
            }
        }
        return FinishCellStep(WriteTempCatalog());
    } catch (const std::exception&) { return FinishCellStep(-3); }
}

int32_t S63Manager::WriteTempCatalog() {
    try {
        std::vector<iso8211::CatalogueEntry> entries;
        iso8211::CatalogueEntry catalogue;
        catalogue.file = "CATALOG.031";
        catalogue.implementation = "ASC";
        catalogue.comment = "Exchange Set Catalog file";
        catalogue.recordIdentifier = 0;
        entries.push_back(catalogue);
        iso8211::CatalogueEntry cell;
        cell.file = currentCell.fileName;
        cell.implementation = currentCell.implementation;
        cell.hasCoverage = true;
        cell.south = currentCell.southLatitude;
        cell.west = currentCell.westLongitude;
        cell.north = currentCell.northLatitude;
        cell.east = currentCell.eastLongitude;
        cell.crc = currentCell.crc;
        cell.comment = currentCell.comment;
        cell.recordIdentifier = 1;
        entries.push_back(cell);
        for (const S63_SupportFile& file : catalogSupportFiles) {
            iso8211::CatalogueEntry support;
            support.file = fs::path(file.path).filename().string();
            support.implementation = file.implementation;
            support.crc = file.crc;
            support.recordIdentifier = 1;
            entries.push_back(support);
        }
        std::string error;
        return iso8211::WriteCatalogue(tempFolder + "CATALOG.031", entries, &error) ? 0 : -1;
    } catch (const std::exception&) { return -3; }
}

}  // namespace s63loader
