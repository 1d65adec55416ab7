#pragma once

// One exchange-set medium (a CD, a folder, a stick) as the import knows it:
// where its files are, what its serial file says, its layout, its cells and
// support files, and how far its data can be trusted.
//
// A record is used by one thread at a time (no lock). ReadMedium starts
// with Clear, so a failed read leaves what it found before the failure.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "S63Loader/dsa_keys.h"
#include "S63Loader/exchange_set_records.h"

namespace s63loader {

class S63Manager;

// Which key verified the cells of a medium, the best first.
enum class AuthenticationMode {
    kSchemeAdministrator,    // the first trusted certificate, the IHO's
    kDataServerCertificate,  // another trusted certificate (trustedIndex)
    kMediumCertificate,      // the certificate the medium carries itself
    kNone,
};

// The answer to the question whether cells signed with the medium's own
// certificate are to be loaded; it holds for one reading of the medium.
enum class SelfSignedAnswer { kNotAsked, kYes, kNo };

class S63_CD {
public:
    S63Manager* manager = nullptr;  // not owned

    std::string mediumPath;
    std::string ihoCertificatePath;
    std::string dataServerCertificatePath;
    std::string serialPath;
    std::string cataloguePath;
    std::string readmePath;
    std::string statusListPath;
    std::string catalogueFolder;  // ends in '/'
    bool razavaLayout = false;
    bool aioContent = false;
    std::string overviewPicturePath;
    bool nautiskLayout = false;
    bool chartCoLayout = false;
    bool gnsLayout = false;
    bool chartWorldLayout = false;
    std::string aioFolder;
    std::string dataServerCode;
    std::string issue;
    double serialDate = kNoDate;
    std::string exchangeSetType;  // "BASE" or "UPDATE"
    std::string formatVersion;
    std::string serialRemainder;
    int32_t mediumNumber = 0;
    int32_t mediaCount = 0;
    bool plainS57 = false;
    bool serialRead = false;
    bool isS63ExchangeSet = false;
    bool contentRead = false;
    bool analysed = false;
    bool accepted = false;  // the read succeeded; a listing may clear it
    int32_t authenticityScore = 0;
    bool dataServerCertificateProvided = false;
    bool dataServerCertificateTrusted = false;
    bool ihoCertificateTrusted = false;
    bool knownDataServer = false;
    bool signedByIho = false;
    bool signedByTrusted = false;
    bool signedByIncluded = false;
    bool signaturesMissing = false;
    int32_t trustedIndex = 0;
    bool hierarchicalLayout = false;
    bool noReferenceFollowing = false;  // the cells' text and picture references are not followed
    SelfSignedAnswer selfSignedAnswer = SelfSignedAnswer::kNotAsked;
    int32_t baseCellCount = 0;
    int32_t plainBaseCount = 0;
    int32_t plainCellCount = 0;
    int32_t skippedCount = 0;     // cell files the import passed over
    int32_t deselectedCount = 0;  // of them, taken out by the mariner
    S63_PublicKey dataServerKey;  // of the medium's own data-server certificate
    std::map<std::string, S63_Cell> cells;
    std::vector<S63_SupportFile> supportFiles;
    S63_BaseListing statusList;

    void Clear();

    // Analyses the folder: 0; -1 no manager; -2 no folder; -35 no valid
    // chart data; the codes of ReadSerial and ReadCatalogue; -3 exception.
    int32_t ReadMedium(const std::string& folder, bool allowPlainS57, bool acceptAio, bool headerOnly);
    // SERIAL.ENC or SERIAL.AIO: 0; -2 missing; -36 invalid; -37 unsupported
    // version; -3 impossible date.
    int32_t ReadSerial(const std::string& path);
    // CATALOG.031: 0; -1 no manager; -2 missing; -39 invalid; -37
    // unsupported comment version; -3 impossible date.
    int32_t ReadCatalogue(const std::string& path);
    // The DSID of a cell file into `header`, and the names of the text and
    // picture files its features refer to when `names` is given: 0; -2 no
    // file or no header; -39 invalid; -3 exception.
    int32_t ReadCellHeader(const std::string& path, S57_VerifyData* header, std::vector<std::string>* names);

    std::string GetDataServerName() const;
    std::string GetConfidenceText() const;
    void ListAuthenticityReasons(std::vector<std::string>* lines) const;
    S63_BaseEntry GetBaseEntry() const;
    AuthenticationMode Authentication() const;

    // Cell files with extension 000, and the rest.
    int32_t UpdateCount() const { return static_cast<int32_t>(cells.size()) - baseCellCount; }
    bool IsUpdateMedium() const { return UpperText(exchangeSetType) == "UPDATE"; }

private:
    void ScanFolder(const std::string& folder, bool acceptAio);
    void ReadVendorLayout();
    int32_t ReadFolderWithoutCatalogue(const std::string& scanFolder);
    // A loose cell of a folder picked above an exchange set, that the set's
    // catalogue places there (outside its ENC_ROOT), takes the warnings the
    // catalogue gives it: the same as where the set is picked at its own
    // folder.
    void TakeWarningsOfSetsBelow(const std::string& folder);
    void Analyse();
};

}  // namespace s63loader
