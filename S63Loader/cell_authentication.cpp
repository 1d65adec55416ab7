// A cell's signature file against a certificate key, and the data-set
// identification of a cell file.

#include <algorithm>
#include <filesystem>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/iso8211_fields.h"
#include "platform/iso8211/iso8211.h"

namespace s63loader {

namespace {

// The key checks of a store certificate, in their order, with the codes of
// the scheme administrator's key and of any other.
int32_t CheckStoreKey(const S63_PublicKey& key) {
    const bool iho = key.name == "IHO";
    if (key.expired) return iho ? -48 : -47;
    if (key.keyTextUnreadable) return iho ? -51 : -22;
    if (!key.IsComplete()) return iho ? -25 : -23;
    if (!key.keyTextMatches) return iho ? -24 : -21;
    if (!key.trusted) return iho ? -42 : -43;
    return 0;
}

int32_t VerifyWithKey(S63_Cell* cell, const S63_PublicKey& key) {
    cell->signatureChecked = false;
    cell->signatureVerified = false;
    if (cell->fileName.empty() || !FileExists(cell->filePath)) return -30;
    if (cell->edition < 0) return -32;
    if (cell->update < 0) return -33;
    cell->signatureChecked = true;
    if (!FileExists(cell->signaturePath)) return -27;

    // Lines 9-16 hold the data server's key, lines 5-8 the certificate
    // holder's signature of it, lines 1-4 the data server's signature of
    // the cell.
    S63_PublicKey serverKey;
    S63_Signature keySignature, cellSignature;
    FileDigest keyDigest, cellDigest;
    if (serverKey.ReadKeyText(cell->signaturePath, 8) != 0 ||
        keySignature.ReadSignatureFile(cell->signaturePath, 4) != 0 ||
        cellSignature.ReadSignatureFile(cell->signaturePath, 0) != 0 ||
        CalcFileSha1(&keyDigest, cell->signaturePath, 8) != 0)
        return -26;
    if (CalcFileSha1(&cellDigest, cell->filePath, 0) != 0) return -30;
    const int32_t keyResult = keySignature.Verify(&key, &keyDigest);
    if (keyResult == -29) return -24;
    if (keyResult != 0) return keyResult;
    if (const int32_t cellResult = cellSignature.Verify(&serverKey, &cellDigest); cellResult != 0) return cellResult;
    cell->signatureVerified = true;
    return 0;
}

std::string ExtensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    return ext;
}

// A DSID date: set when the eight characters name a day, 1.0 for an
// impossible day, untouched otherwise.
void ReadDsidDate(const std::string& text, double* date) {
    if (text.size() != 8) return;
    int32_t year = 9999, month = 13, day = 32;
    if (!ParseInt(text.substr(0, 4), &year)) year = 9999;
    if (!ParseInt(text.substr(4, 2), &month)) month = 13;
    if (!ParseInt(text.substr(6, 2), &day)) day = 32;
    if (year == 0 || year == 9999 || month < 1 || month > 12 || day < 1 || day > 31) return;
    if (!DateFromDay(year, month, day, date)) *date = kNoDate;
}

bool IsSupportFileName(const std::string& value) {
    if (value.size() < 4 || value[value.size() - 4] != '.') return false;
    const std::string ext = UpperText(value.substr(value.size() - 4));
    return ext == ".TXT" || ext == ".TIF" || ext == ".HTM";
}

}  // namespace

int32_t S63_Cell::VerifySignature(const S63_PublicKey* key) {
    if (!key) return -23;
    if (const int32_t r = CheckStoreKey(*key); r != 0) return r;
    try {
        return VerifyWithKey(this, *key);
    } catch (const std::exception&) { return -3; }
}

int32_t S63_Cell::VerifySignatureWithMediumKey(const S63_PublicKey* key) {
    if (!key) return -23;
    if (key->expired) return -47;
    if (!key->IsComplete()) return -23;
    try {
        return VerifyWithKey(this, *key);
    } catch (const std::exception&) { return -3; }
}

int32_t S63_CD::ReadCellHeader(const std::string& path, S57_VerifyData* header, std::vector<std::string>* names) {
    if (path.empty() || !FileExists(path) || !header) return -2;
    try {
        iso8211::DDFModule module;
        if (!module.Open(path)) return -39;
        header->fileExtension = ExtensionOf(path);
        const std::string fileName = std::filesystem::path(path).filename().string();
        header->cellName = fileName.substr(
            0, fileName.size() - header->fileExtension.size() - (header->fileExtension.empty() ? 0 : 1));
        int records = 0;
        int32_t result = 0;
        while (iso8211::DDFRecord* record = module.ReadRecord()) {
            ++records;
            result = ForEachSubfield(*record, {"DSID", names ? "ATTF" : "DSID"}, [&](const SubfieldValue& v) {
                if (v.type != iso8211::DDFString) return;
                if (v.field == "DSID") {
                    if (v.name == "ISDT") ReadDsidDate(v.text, &header->issueDate);
                    if (v.name == "UADT") ReadDsidDate(v.text, &header->updateDate);
                    if ((v.name == "EDTN" || v.name == "UPDN") && !v.text.empty()) {
                        int32_t& target = v.name == "EDTN" ? header->edition : header->update;
                        if (!ParseInt(v.text, &target)) target = -1;
                    }
                } else if (v.field == "ATTF" && v.name == "ATVL" && IsSupportFileName(v.text)) {
                    if (std::find(names->begin(), names->end(), v.text) == names->end()) names->push_back(v.text);
                }
            });
            if (result < 0) break;
        }
        if (result >= 0 && module.HasError()) result = -39;
        module.Close();
        if (result >= 0) {
            contentRead = true;
            if (records == 1) header->singleRecord = true;
        }
        return result;
    } catch (const std::exception&) { return -3; }
}

}  // namespace s63loader
