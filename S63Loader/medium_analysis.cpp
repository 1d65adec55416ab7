// Reading a chart medium: serial file, files of the root and ENC_ROOT,
// vendor layout, catalogue or loose cells, and the authenticity rating.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/s63_manager.h"
#include "S63Loader/status_texts.h"
#include "S63Loader/vendor_layouts.h"
#include "platform/win/file_replace.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

bool NameContains(const std::string& name, const char* part) {
    return UpperText(name).find(UpperText(part)) != std::string::npos;
}

// The plain files of a folder, in the order the file system lists them.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

std::string Positions(const std::string& line, size_t from, size_t count) {
    return from >= line.size() ? std::string() : line.substr(from, count);
}

std::string IfExists(const std::string& path) { return FileExists(path) ? path : std::string(); }

}  // namespace

void S63_CD::Clear() {
    S63Manager* owner = manager;
    *this = S63_CD();
    manager = owner;
}

int32_t S63_CD::ReadSerial(const std::string& path) {
    if (path.empty() || !FileExists(path)) return -2;
    try {
        std::string bytes;
        if (!win::ReadFileBytes(path, &bytes) || bytes.size() < 38) return -36;
        if (bytes.compare(bytes.size() - 3, 3, "\x0b\x0d\x0a") != 0) return -36;
        std::string line = bytes.substr(0, bytes.size() - 3);
        if (line.size() < 35) return -36;
        line = line.c_str();  // the content as text ends at a NUL
        if (line.size() < 35) return -36;

        dataServerCode = Positions(line, 0, 2);
        if (FindDataServer(dataServerCode) != -1) {
            knownDataServer = true;
            ++authenticityScore;
        }
        issue = TrimText(Positions(line, 2, 10));
        for (char& c : issue)
            if (c == '_') c = '-';
        int32_t year = 9999, month = 13, day = 32;
        if (!ParseInt(Positions(line, 12, 4), &year)) year = 9999;
        if (!ParseInt(Positions(line, 16, 2), &month)) month = 13;
        if (!ParseInt(Positions(line, 18, 2), &day)) day = 32;
        if (year != 9999 && month <= 12 && day <= 31) {
            if (year <= 0 || month <= 0 || day <= 0 || !DateFromDay(year, month, day, &serialDate)) return -3;
        }
        exchangeSetType = TrimText(Positions(line, 20, 10));
        formatVersion = Positions(line, 30, 5);
        if (formatVersion != "01.00" && formatVersion != "02.00") return -37;
        if (formatVersion == "02.00" && line.size() >= 41) {
            if (!ParseInt(Positions(line, 36, 2), &mediumNumber) || !ParseInt(Positions(line, 39, 2), &mediaCount))
                return -36;
        } else {
            mediumNumber = 1;
            mediaCount = 1;
            if (line.size() > 35) serialRemainder = line.substr(35);
        }
        serialRead = true;
        return 0;
    } catch (const std::exception&) { return -3; }
}

void S63_CD::ScanFolder(const std::string& folder, bool acceptAio) {
    for (const std::string& name : FileNames(folder)) {
        const std::string path = folder + "/" + name;
        if (acceptAio) {
            if (IsBand8CellFile(name)) {
                aioContent = true;
            } else if (NameContains(name, "SERIAL.AIO")) {
                serialPath = path;
                aioContent = true;
            }
        }
        if (NameContains(name, "SERIAL.ENC")) serialPath = path;
        if (NameContains(name, "PRIMAR.CRT")) dataServerCertificatePath = path;
        if (NameContains(name, "IHO.CRT")) ihoCertificatePath = path;
        if (NameContains(name, "CATALOG.031")) {
            cataloguePath = path;
            catalogueFolder = folder + "/";
        }
    }
}

void S63_CD::ReadVendorLayout() {
    const std::string& m = mediumPath;
    auto aioCheck = [&] {
        if (dataServerCode == "GB" && FolderExists(m + layout::kAio) && S63Manager::IsAioExchangeSet(m + layout::kAio))
            aioFolder = m + layout::kAio;
    };
    if (FileExists(m + layout::kRazavaArea) &&
        (FileExists(m + layout::kRazavaSyncDb) || FileExists(m + layout::kRazavaChartDb))) {
        razavaLayout = true;
        aioCheck();
        overviewPicturePath = IfExists(m + layout::kRazavaPicture);
        readmePath = IfExists(m + "/ENC_ROOT/README.TXT");
    } else if (FolderExists(m + layout::kNautisk) && FolderExists(m + layout::kNautiskCatalogue) &&
               FolderExists(m + layout::kNautiskLicence)) {
        nautiskLayout = true;
        readmePath = IfExists(m + "/ENC_ROOT/README.TXT");
    } else if (NameContains(m, "chartco") && FolderExists(m + layout::kChartCo)) {
        chartCoLayout = true;
        readmePath = IfExists(m + "/ENC_ROOT/readme.txt");
    } else if (FolderExists(m + layout::kGnsDrive) && FileExists(m + layout::kGnsDriveInfo) &&
               FolderExists(m + layout::kGns)) {
        gnsLayout = true;
        aioCheck();
        readmePath = IfExists(m + "/ENC_ROOT/README.TXT");
    } else if (FolderExists(m + layout::kChartWorld) && FolderExists(m + layout::kChartWorldSets)) {
        chartWorldLayout = true;
        readmePath = IfExists(m + "/ENC_ROOT/README.TXT");
    }
}

int32_t S63_CD::ReadFolderWithoutCatalogue(const std::string& scanFolder) {
    for (const std::string& name : FileNames(scanFolder)) {
        if (name.size() != 12 || IsLetterBandCellFile(name)) continue;
        bool digits = true;
        for (size_t i = 9; i < 12; ++i) digits = digits && name[i] >= '0' && name[i] <= '9';
        if (!digits) continue;
        const bool baseCell = name.compare(9, 3, "000") == 0;
        S63_Cell cell;
        cell.fileName = name;
        cell.filePath = scanFolder + name;
        cell.implementation = "BIN";
        cell.plainS57 = plainS57;
        uint32_t running = 0;
        if (CalcFileCrc32(&running, cell.filePath) != 0) continue;
        cell.crc = Crc32ToText(running);
        S57_VerifyData header;
        std::vector<std::string> names;
        if (ReadCellHeader(cell.filePath, &header, &names) < 0) continue;
        cell.edition = header.edition;
        cell.update = header.update;
        if (header.issueDate != kNoDate) {
            cell.issueDate = header.issueDate;
            cell.issueDateMissing = false;
        }
        if (header.updateDate != kNoDate) {
            cell.updateDate = header.updateDate;
            cell.updateDateMissing = false;
        }
        for (const std::string& support : names) {
            const std::string path = scanFolder + support;
            uint32_t supportCrc = 0;
            if (CalcFileCrc32(&supportCrc, path) == 0)
                cell.supportFiles.push_back({path, "BIN", Crc32ToText(supportCrc), false});
        }
        cells[name] = cell;
        if (baseCell) ++baseCellCount;
    }
    return 0;
}

void S63_CD::TakeWarningsOfSetsBelow(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        const std::string set = it->path().string();
        for (const std::string& root : {set + "/ENC_ROOT/", set + "/"}) {
            if (!FileExists(root + "CATALOG.031")) continue;
            S63_CD below;
            below.manager = manager;
            below.plainS57 = true;
            below.catalogueFolder = root;
            if (below.ReadCatalogue(root + "CATALOG.031") < 0) break;
            for (const auto& [name, listed] : below.cells) {
                const auto found = cells.find(name);
                if (found == cells.end() || listed.catalogueWarnings.empty()) continue;
                const fs::path here = fs::weakly_canonical(found->second.filePath, typeError);
                if (typeError || here != fs::weakly_canonical(listed.filePath, typeError) || typeError) continue;
                std::vector<std::string>& warnings = found->second.catalogueWarnings;
                for (const std::string& w : listed.catalogueWarnings)
                    if (std::find(warnings.begin(), warnings.end(), w) == warnings.end()) warnings.push_back(w);
            }
            break;
        }
    }
}

void S63_CD::Analyse() {
    analysed = true;
    const std::vector<S63_PublicKey> trusted = manager->Certificates();
    if (FileExists(ihoCertificatePath)) {
        S63_PublicKey iho;
        if (iho.ReadCertificate(ihoCertificatePath) == 0 && !trusted.empty() && trusted[0].IsUsable() &&
            iho.SameNumbers(trusted[0])) {
            ihoCertificateTrusted = true;
            ++authenticityScore;
        }
    }
    // The medium's own certificate is read for what it is: none of the
    // store's trust flags is copied onto it.
    if (FileExists(dataServerCertificatePath) && dataServerKey.ReadCertificate(dataServerCertificatePath) == 0 &&
        dataServerKey.IsComplete()) {
        dataServerCertificateProvided = true;
        for (const S63_PublicKey& key : trusted) {
            if (key.IsUsable() && key.SameNumbers(dataServerKey)) {
                dataServerCertificateTrusted = true;
                ++authenticityScore;
            }
        }
    }
    int32_t last = 0;
    bool verified = false;
    for (auto& [name, cell] : cells) {
        if (!trusted.empty()) {
            last = cell.VerifySignature(&trusted[0]);
            if (last == 0) {
                signedByIho = true;
                authenticityScore += 7;
                verified = true;
                break;
            }
        }
        for (size_t i = 1; i < trusted.size() && !verified; ++i) {
            last = cell.VerifySignature(&trusted[i]);
            if (last == 0) {
                trustedIndex = static_cast<int32_t>(i);
                signedByTrusted = true;
                authenticityScore += 4;
                verified = true;
            }
        }
        if (verified) break;
        if (dataServerKey.IsComplete()) {
            last = cell.VerifySignatureWithMediumKey(&dataServerKey);
            if (last == 0) {
                signedByIncluded = true;
                authenticityScore += 2;
                break;
            }
        }
    }
    if (!signedByIho && !signedByTrusted && !signedByIncluded && last == -27) {
        signaturesMissing = true;
        --authenticityScore;
    }
}

int32_t S63_CD::ReadMedium(const std::string& folderArgument, bool allowPlainS57, bool acceptAio, bool headerOnly) {
    if (!manager) return -1;
    if (folderArgument.empty() || !FolderExists(folderArgument)) return -2;
    try {
        Clear();
        const std::string folder = WithoutTrailingSlash(folderArgument);
        mediumPath = folder;
        ScanFolder(folder, acceptAio);
        const bool hasEncRoot = FolderExists(folder + "/ENC_ROOT");
        if (hasEncRoot) ScanFolder(folder + "/ENC_ROOT", acceptAio);

        if (FileExists(serialPath)) {
            if (const int32_t r = ReadSerial(serialPath); r < 0) return r;
            isS63ExchangeSet = S63Manager::IsS63ExchangeSet(folder);
        }
        if (IsUpdateMedium()) {
            statusListPath = folder + "/INFO/STATUS.LST";
            if (statusList.ReadStatusList(statusListPath) < 0) statusListPath.clear();
        }
        ReadVendorLayout();

        // The ENC_ROOT of an exchange set is not a set of plain cells.
        if (allowPlainS57 && !serialRead && !catalogueFolder.empty()) {
            const std::string parent = fs::path(WithoutTrailingSlash(catalogueFolder)).parent_path().string();
            if (FileExists(parent + "/SERIAL.ENC") && ReadSerial(parent + "/SERIAL.ENC") == 0) {
                isS63ExchangeSet = S63Manager::IsS63ExchangeSet(parent);
                if (isS63ExchangeSet) return -35;
            }
            if (FileExists(parent + "/SERIAL.AIO") && ReadSerial(parent + "/SERIAL.AIO") == 0) return -35;
        }
        plainS57 = allowPlainS57 && !(serialRead && isS63ExchangeSet);

        if (!headerOnly) {
            if (FileExists(cataloguePath)) {
                if (const int32_t r = ReadCatalogue(cataloguePath); r < 0) return r;
            } else if (!plainS57) {
                return -35;
            } else {
                ReadFolderWithoutCatalogue(hasEncRoot ? folder + "/ENC_ROOT/" : folder + "/");
                if (!hasEncRoot) TakeWarningsOfSetsBelow(folder);
            }
            if (cells.empty() || !(allowPlainS57 || acceptAio || serialRead) || !(allowPlainS57 || contentRead))
                return -35;
        }
        Analyse();
        accepted = true;
        return 0;
    } catch (const std::exception&) { return -3; }
}

std::string S63_CD::GetDataServerName() const {
    if (!analysed) return {};
    if (const int index = FindDataServer(dataServerCode); index != -1) return DataServerName(index);
    if (signedByTrusted && manager) {
        const std::vector<S63_PublicKey> trusted = manager->Certificates();
        if (trustedIndex >= 0 && static_cast<size_t>(trustedIndex) < trusted.size())
            return trusted[static_cast<size_t>(trustedIndex)].name;
    }
    return dataServerCode;
}

std::string S63_CD::GetConfidenceText() const {
    const char* word = authenticityScore > 5 ? "High" : authenticityScore > 3 ? "Medium" : "Low";
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d)", word, authenticityScore);
    return text;
}

void S63_CD::ListAuthenticityReasons(std::vector<std::string>* lines) const {
    if (!lines || !manager) return;
    if (signedByIho) {
        lines->push_back("ENCs are signed by IHO, confirmed with trusted certificate. (+7)");
    } else if (signedByTrusted) {
        std::string signer;
        if (const int index = FindDataServer(dataServerCode); index != -1) {
            signer = DataServerName(index);
        } else {
            const std::vector<S63_PublicKey> trusted = manager->Certificates();
            if (trustedIndex >= 0 && static_cast<size_t>(trustedIndex) < trusted.size())
                signer = trusted[static_cast<size_t>(trustedIndex)].name;
        }
        lines->push_back("ENCs are signed by " + signer + ", confirmed with trusted certificate. (+4)");
    } else if (signedByIncluded) {
        lines->push_back("ENCs are signed with included data server certificate. (+2)");
    } else {
        lines->push_back("No certificates verify ENC signatures, data authenticity cannot be confirmed! (+0)");
    }
    if (signaturesMissing) lines->push_back("ENC signature files are not present. (-1)");
    if (dataServerCertificatePath.empty())
        lines->push_back("Data Server certificate is not provided. (+0)");
    else if (dataServerCertificateTrusted)
        lines->push_back("Data Server certificate is provided and matches a trusted certificate. (+1)");
    else
        lines->push_back("Data Server certificate is provided, but does not match any trusted certificates. (+0)");
    lines->push_back(knownDataServer ? "Data is provided by a known data server. (+1)"
                                     : "Data is not provided by a known data server. (+0)");
    if (ihoCertificatePath.empty())
        lines->push_back("IHO certificate is not provided. (+0)");
    else if (ihoCertificateTrusted)
        lines->push_back("IHO certificate is provided and matches trusted IHO certificate. (+1)");
    else
        lines->push_back("IHO certificate is provided, but does not match trusted IHO certificate. (+0)");
}

S63_BaseEntry S63_CD::GetBaseEntry() const {
    S63_BaseEntry entry;
    entry.producer = dataServerCode;
    entry.issue = issue;
    entry.date = serialDate;
    entry.kind = UpperText(exchangeSetType) == "BASE" ? "B" : "U";
    entry.number = mediumNumber;
    return entry;
}

AuthenticationMode S63_CD::Authentication() const {
    if (signedByIho) return AuthenticationMode::kSchemeAdministrator;
    if (signedByTrusted) return AuthenticationMode::kDataServerCertificate;
    if (signedByIncluded) return AuthenticationMode::kMediumCertificate;
    return AuthenticationMode::kNone;
}

}  // namespace s63loader
