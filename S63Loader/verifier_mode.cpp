// The kernel's verifier file (full or simple check) and the system's own
// update-sequence check, which runs while the simple verifier is in place.

#include <filesystem>

#include "S63Loader/s63_manager.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kSimpleVerifierLimit = 80000;

bool CopyOver(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool IsComplete(const S57_VerifyData& d) {
    int32_t extension = 0;
    return !d.cellName.empty() && ParseInt(d.fileExtension, &extension) && d.edition >= 0 && d.update >= 0 &&
           d.issueDate != kNoDate;
}

SequenceFields FieldsOf(const S57_VerifyData& d) {
    SequenceFields f;
    f.name = d.cellName;
    f.extension = d.fileExtension;
    f.isdt = DayText(d.issueDate);
    f.uadt = d.updateDate == kNoDate ? std::string() : DayText(d.updateDate);
    f.edition = d.edition;
    f.update = d.update;
    f.baseEdition = d.baseEdition;
    f.baseUpdate = d.baseUpdate;
    return f;
}

}  // namespace

std::string S63Manager::StandardVerifierPath() const {
    if (programs_.verifier.empty()) return {};
    return fs::path(programs_.verifier).parent_path().string() + "/S573Ver.exe.standard";
}

bool S63Manager::IsSimpleVerifierActive() const {
    std::error_code ec;
    if (!FileExists(programs_.verifier)) return false;
    const std::uintmax_t size = fs::file_size(programs_.verifier, ec);
    return !ec && size < kSimpleVerifierLimit;
}

bool S63Manager::HasSimpleVerifier() const { return FileExists(SimpleVerifierPath()); }

bool S63Manager::HasStandardVerifier() const { return FileExists(StandardVerifierPath()); }

bool S63Manager::SetSimpleVerifier(bool on) {
    if (programs_.verifier.empty()) return false;
    if (on ? !HasSimpleVerifier() : !HasStandardVerifier()) return false;
    if (IsSimpleVerifierActive() == on) return true;
    if (on)
        return CopyOver(programs_.verifier, StandardVerifierPath()) &&
               CopyOver(SimpleVerifierPath(), programs_.verifier);
    if (!HasSimpleVerifier() && !CopyOver(programs_.verifier, SimpleVerifierPath())) return false;
    return CopyOver(StandardVerifierPath(), programs_.verifier);
}

int32_t S63Manager::VerifyCellSequence(const S57_VerifyData* present, const S57_VerifyData* next, bool relaxed) {
    if (!next) return -3;
    try {
        if (next->singleRecord && next->fileExtension != "000") {
            if (next->edition == 0) return 2;
            if (present && next->edition == present->edition + 1) return 1;
        }
        if (!IsComplete(*next)) return -4;
        if (!present) return CheckUpdateSequence(SequenceFields{}, FieldsOf(*next), relaxed);
        if (!IsComplete(*present)) return -5;
        return CheckUpdateSequence(FieldsOf(*present), FieldsOf(*next), relaxed);
    } catch (const std::exception&) { return -2; }
}

int32_t CheckUpdateSequence(const SequenceFields& present, const SequenceFields& next, bool relaxed) {
    if (next.extension == "000") {
        if (next.edition == 0 || next.uadt.empty()) return -1002;
        if (!relaxed && next.isdt < next.uadt) return -1002;
        if (!present.name.empty()) {
            if (next.edition < present.edition) return -2003;
            if (next.edition == present.baseEdition && next.update < present.baseUpdate) return -2001;
            if (next.name != present.name) return -1004;
        }
    } else {
        if (present.name.empty()) return -1000;
        if (next.edition < present.edition) return -2003;
        if (next.edition != present.edition) return -1103;
        if (next.update <= present.update) return -2001;
        if (next.update > present.update + 1) return -1001;
        int32_t number = -1;
        if (!ParseInt(next.extension, &number) || number != present.update + 1) return -1000;
        if (!next.uadt.empty()) return -1002;
        if (present.extension == "000" ? next.isdt < present.uadt : next.isdt < present.isdt) return -1002;
        if (next.name != present.name) return -1004;
    }
    const bool same = present.name == next.name && present.extension == next.extension &&
                      present.edition == next.edition && present.update == next.update && present.isdt == next.isdt &&
                      present.uadt == next.uadt;
    return same ? -3000 : 0;
}

const char* VerificationResultText(int32_t result) {
    switch (result) {
        case 0: return "Success";
        case 1: return "INFO: New edition is available";
        case 2: return "This is a cell cancellation update";
        case -3000: return "The data set has been loaded previously";
        case -2003:
        case -2001:
        case -2000: return "A more recent cell has already been loaded";
        case -1103:
            return "[S58-1003] Update edition number is out of sequence. A newer edition of this ENC is available.";
        case -1004: return "[S58-1004] File names of base set and re-issue are different";
        case -1003: return "[S58-1003] Edition number is out of sequence";
        case -1002: return "[S58-1002] Improper usage of file extension, EDTN, UPDN, UADT and/or ISDT";
        case -1001: return "[S58-1001] Update number is out of sequence";
        case -1000: return "[S58-1000] File extension is out of sequence";
        case -5: return "Present cell information missing or incorrect";
        case -4: return "New cell information missing or incorrect";
        case -3: return "Invalid argument";
        case -2: return "An exception occured during S57 verification";
        case -1: return "Undefined verification error";
        default: return "Uknown error";
    }
}

}  // namespace s63loader
