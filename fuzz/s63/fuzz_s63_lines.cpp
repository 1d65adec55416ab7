// Any bytes as lines of the S-63 import's line readers, the reader chosen by
// the first byte, each line (cut at LF) read on its own: a row of a
// database's contents list, of the outdated list, of "bases.dat", an entry
// of STATUS.LST, a record of PRODUCTS.TXT and the line of a serial file.
//
// What the program writes from a read line it reads again: a row written
// from a record reads back to the same record, and a written line is written
// again unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/exchange_set_records.h"
#include "S63Loader/product_listing.h"
#include "S63Loader/s63_manager.h"
#include "fuzz/files/scratch_file.h"
#include "fuzz/s63/scratch_manager.h"

namespace s63 = s63loader;
using fuzzfiles::Require;
using fuzzs63::Manager;

namespace {

void ContentsLine(const std::string& line) {
    s63::S57_VerifyData row;
    if (row.ReadContentsLine(line) != 0) return;
    const std::string written = row.FormatContentsLine();
    s63::S57_VerifyData back;
    Require(back.ReadContentsLine(written) == 0);
    Require(back.cellName == row.cellName && back.edition == row.edition && back.update == row.update &&
            back.issueDate == row.issueDate && back.updateDate == row.updateDate &&
            back.baseEdition == row.baseEdition && back.baseUpdate == row.baseUpdate);
    Require(back.FormatContentsLine() == written);
}

void OutdatedLine(const std::string& line) {
    s63::S57_OutdatedEntry entry;
    if (entry.ReadLine(line) != 0) return;
    const std::string written = entry.FormatLine();
    s63::S57_OutdatedEntry back;
    Require(back.ReadLine(written) == 0);
    Require(back.Key() == entry.Key() && back.edition == entry.edition && back.update == entry.update &&
            back.seenEdition == entry.seenEdition && back.seenUpdate == entry.seenUpdate);
    Require(back.FormatLine() == written);
}

void BasesLine(const std::string& line) {
    s63::S63_BaseEntry entry;
    if (entry.ParseLine(line) != 0) return;
    entry.GetKey();
    // Only entries the listing keeps are written back to "bases.dat".
    if (!entry.IsValid()) return;
    const std::string written = entry.ToLine();
    s63::S63_BaseEntry back;
    Require(back.ParseLine(written) == 0);
    Require(back.GetKey() == entry.GetKey() && back.issue == entry.issue && back.date == entry.date);
    Require(back.ToLine() == written);
}

void StatusLine(const std::string& line) {
    s63::S63_BaseEntry entry;
    const int32_t r = entry.ParseStatusLine(line);
    Require(r == 0 || r == -2 || r == -3 || r == -58);
    if (r != 0) return;
    Require((entry.kind == "B" || entry.kind == "M") && entry.number >= 1 && entry.producer.size() == 2);
    Require(!entry.issue.empty() && entry.issue.size() <= 10 && entry.issue.find('_') == std::string::npos);
    entry.GetKey();
}

void ProductRecord(const std::string& line) {
    s63::S63_ProductEntry entry;
    if (entry.ParseRecord(line, "GB") != 0) return;
    Require(entry.cellName.find(".000") == std::string::npos && entry.baseIssueDate.size() == 8);
    entry.IsValid();
    entry.IsCancelled();
}

// The serial file is one line ended by VT CR LF.
void SerialLine(const std::string& line) {
    const std::string text = line + "\x0b\x0d\x0a";
    const std::string path =
        fuzzfiles::WriteScratch("SERIAL.ENC", reinterpret_cast<const uint8_t*>(text.data()), text.size()).string();
    s63::S63_CD cd;
    cd.manager = &Manager();
    const int32_t r = cd.ReadSerial(path);
    Require(r <= 0 && cd.serialRead == (r == 0));
    if (r != 0) return;
    Require(cd.formatVersion == "01.00" || cd.formatVersion == "02.00");
    Require(cd.issue.find('_') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    void (*const kReaders[])(const std::string&) = {ContentsLine, OutdatedLine, BasesLine,
                                                   StatusLine,   ProductRecord, SerialLine};
    const auto reader = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    for (size_t start = 0, lines = 0; start <= text.size() && lines < 64; ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        reader(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
