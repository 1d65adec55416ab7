#include "platform/iso8211/ddf_module.h"
#include "platform/iso8211/ddf_numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <syslog.h>

namespace iso8211 {

using detail::appendNumber;
using detail::digitsFor;

namespace {

// A decimal number in a fixed-width leader or directory slot; leading blanks
// are allowed, anything else that is not a digit gives -1.
long long readNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return -1;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int readDigit(char c) { return c >= '1' && c <= '9' ? c - '0' : -1; }

// Bytes some writers leave after the last record.
bool isPadding(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\0' || c == '\r' || c == '\n' || c == 0x1a; });
}

}  // namespace

DDFModule::~DDFModule() { Close(); }

bool DDFModule::fail(const std::string& why, bool quiet) {
    error_ = (path_.empty() ? std::string("ISO 8211") : path_) + ": " + why;
    if (!quiet) syslog(LOG_WARNING, "%s", error_.c_str());
    return false;
}

bool DDFModule::readBytes(long long offset, size_t count, std::string& out) {
    if (count == 0) {
        out.clear();
        return true;
    }
    // Records are read in file order: serve them from a read-ahead window so
    // that a cell of thousands of small records costs a few reads, not a
    // seek and a read each.
    constexpr size_t kWindow = 1 << 20;
    const long long cacheEnd = cacheStart_ + static_cast<long long>(cache_.size());
    if (offset < cacheStart_ || offset + static_cast<long long>(count) > cacheEnd) {
        // No larger than what is left of the file: a small file is read
        // without clearing a whole window first.
        const long long left = std::max(fileSize_ - offset, 0LL);
        const size_t want = std::max(count, std::min(kWindow, static_cast<size_t>(left)));
        cache_.resize(want);
        if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
            cache_.clear();
            return false;
        }
        cache_.resize(std::fread(cache_.data(), 1, want, file_));
        cacheStart_ = offset;
        if (cache_.size() < count) return false;
    }
    const char* from = cache_.data() + (offset - cacheStart_);
    out.assign(from, from + count);
    return true;
}

void DDFModule::startOver(const std::string& name) {
    Close();
    path_ = name;
    error_.clear();
    fieldDefns_.clear();
    current_.reset();
    writing_ = false;
}

bool DDFModule::Open(const std::string& path, bool failQuietly) {
    startOver(path);
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return fail(std::string("cannot be opened: ") + std::strerror(errno), failQuietly);
    return openRead(failQuietly);
}

bool DDFModule::OpenBytes(const char* data, size_t size, const std::string& name, bool failQuietly) {
    startOver(name);
    if (!data || size == 0) return fail("is not an ISO 8211 file (shorter than a leader)", failQuietly);
    file_ = ::fmemopen(const_cast<char*>(data), size, "rb");
    if (!file_) return fail(std::string("cannot be opened: ") + std::strerror(errno), failQuietly);
    return openRead(failQuietly);
}

bool DDFModule::openRead(bool failQuietly) {
    if (fseeko(file_, 0, SEEK_END) != 0 || (fileSize_ = ftello(file_)) < 0) {
        Close();
        return fail("cannot be read", failQuietly);
    }

    std::string leader;
    if (fileSize_ < DDF_LEADER_SIZE || !readBytes(0, DDF_LEADER_SIZE, leader)) {
        Close();
        return fail("is not an ISO 8211 file (shorter than a leader)", failQuietly);
    }
    const bool looksValid = (leader[5] == '1' || leader[5] == '2' || leader[5] == '3') && leader[6] == 'L' &&
                            (leader[8] == '1' || leader[8] == ' ');
    const long long recordLength = readNumber(std::string_view(leader).substr(0, 5));
    const long long fieldControlLength = readNumber(std::string_view(leader).substr(10, 2));
    const long long base = readNumber(std::string_view(leader).substr(12, 5));
    const int sizeLength = readDigit(leader[20]);
    const int sizePos = readDigit(leader[21]);
    const int sizeTag = readDigit(leader[23]);
    if (!looksValid || recordLength < 0 || base < 0 || fieldControlLength < 0 || sizeLength < 0 || sizePos < 0 ||
        sizeTag < 0) {
        Close();
        return fail("is not an ISO 8211 file (bad descriptive leader)", failQuietly);
    }
    if (base <= DDF_LEADER_SIZE || recordLength < base) {
        Close();
        return fail("descriptive record has a bad length or field area start", failQuietly);
    }
    if (recordLength > fileSize_) {
        Close();
        return fail("is truncated: descriptive record of " + std::to_string(recordLength) + " bytes, file of " +
                        std::to_string(fileSize_),
                    failQuietly);
    }

    interchangeLevel_ = leader[5];
    leaderIden_ = leader[6];
    codeExtension_ = leader[7];
    version_ = leader[8];
    appIndicator_ = leader[9];
    fieldControlLength_ = static_cast<int>(fieldControlLength);
    extendedCharSet_ = leader.substr(17, 3);
    sizeFieldLength_ = sizeLength;
    sizeFieldPos_ = sizePos;
    sizeFieldTag_ = sizeTag;

    std::string ddr;
    if (!readBytes(0, static_cast<size_t>(recordLength), ddr)) {
        Close();
        return fail("descriptive record cannot be read", failQuietly);
    }
    std::string why;
    if (!parseDDR(ddr)) {
        const std::string reason = error_;
        Close();
        return fail(reason, failQuietly);
    }
    firstRecordOffset_ = recordLength;
    nextOffset_ = recordLength;
    quiet_ = failQuietly;
    return true;
}

bool DDFModule::parseDDR(const std::string& ddr) {
    const long long base = readNumber(std::string_view(ddr).substr(12, 5));
    const int entryWidth = sizeFieldTag_ + sizeFieldLength_ + sizeFieldPos_;
    const long long recordLength = static_cast<long long>(ddr.size());
    for (long long at = DDF_LEADER_SIZE;
         at + entryWidth <= base - 1 && ddr[static_cast<size_t>(at)] != DDF_FIELD_TERMINATOR; at += entryWidth) {
        std::string_view entry = std::string_view(ddr).substr(static_cast<size_t>(at), static_cast<size_t>(entryWidth));
        std::string tag(entry.substr(0, static_cast<size_t>(sizeFieldTag_)));
        const long long length =
            readNumber(entry.substr(static_cast<size_t>(sizeFieldTag_), static_cast<size_t>(sizeFieldLength_)));
        const long long pos = readNumber(entry.substr(static_cast<size_t>(sizeFieldTag_ + sizeFieldLength_)));
        if (length < 0 || pos < 0 || base + pos + length > recordLength) {
            error_ = "field definition " + tag + " lies outside the descriptive record";
            return false;
        }
        auto defn = std::make_unique<DDFFieldDefn>();
        if (!defn->Initialize(tag, ddr.data() + base + pos, static_cast<int>(length), fieldControlLength_, &error_))
            return false;
        // Tags that differ in case alone would be one field to GDAL and two
        // to us; a tag defined twice keeps its first definition, as there.
        if (const DDFFieldDefn* known = FindFieldDefn(tag)) {
            if (known->GetName() != tag) {
                error_ = "field " + tag + " is defined twice (also as " + known->GetName() + ")";
                return false;
            }
            continue;
        }
        fieldDefns_.push_back(std::move(defn));
    }
    if (fieldDefns_.empty()) {
        error_ = "descriptive record defines no fields";
        return false;
    }
    error_.clear();
    return true;
}

DDFRecord* DDFModule::ReadRecord() {
    if (!file_ || writing_) {
        if (!file_) fail("no file is open", true);
        return nullptr;
    }
    if (readFailed_) return nullptr;
    auto broken = [&](const std::string& why) -> DDFRecord* {
        readFailed_ = true;
        fail("record at offset " + std::to_string(nextOffset_) + " " + why, quiet_);
        return nullptr;
    };

    const long long remaining = fileSize_ - nextOffset_;
    if (remaining <= 0) return nullptr;
    std::string leader;
    if (remaining < DDF_LEADER_SIZE) {
        if (!readBytes(nextOffset_, static_cast<size_t>(remaining), leader)) return broken("cannot be read");
        if (isPadding(leader)) {
            nextOffset_ = fileSize_;
            return nullptr;
        }
        return broken("is truncated (" + std::to_string(remaining) + " bytes, no whole leader)");
    }
    if (!readBytes(nextOffset_, DDF_LEADER_SIZE, leader)) return broken("cannot be read");
    if (isPadding(leader) && remaining < 512) {
        std::string rest;
        if (readBytes(nextOffset_, static_cast<size_t>(remaining), rest) && isPadding(rest)) {
            nextOffset_ = fileSize_;
            return nullptr;
        }
    }

    long long recordLength = readNumber(std::string_view(leader).substr(0, 5));
    const long long base = readNumber(std::string_view(leader).substr(12, 5));
    const int sizeLength = readDigit(leader[20]);
    const int sizePos = readDigit(leader[21]);
    const int sizeTag = readDigit(leader[23]);
    if ((leader[6] != 'D' && leader[6] != 'R' && leader[6] != ' ') || recordLength < 0 || base < 0 || sizeLength < 0 ||
        sizePos < 0 || sizeTag < 0)
        return broken("has a bad leader");
    const int entryWidth = sizeTag + sizeLength + sizePos;
    if (base <= DDF_LEADER_SIZE || base > remaining) return broken("is truncated or has a bad field area start");

    std::string& record = recordBuffer_;
    if (recordLength == 0) {
        // Longer than five digits can say: the directory gives the size.
        std::string head;
        if (!readBytes(nextOffset_, static_cast<size_t>(base), head)) return broken("cannot be read");
        long long end = 0;
        for (long long at = DDF_LEADER_SIZE; at + entryWidth <= base - 1; at += entryWidth) {
            if (head[static_cast<size_t>(at)] == DDF_FIELD_TERMINATOR) break;
            std::string_view entry(head.data() + at, static_cast<size_t>(entryWidth));
            const long long length =
                readNumber(entry.substr(static_cast<size_t>(sizeTag), static_cast<size_t>(sizeLength)));
            const long long pos = readNumber(entry.substr(static_cast<size_t>(sizeTag + sizeLength)));
            if (length < 0 || pos < 0) return broken("has a bad directory entry");
            end = std::max(end, pos + length);
        }
        recordLength = base + end;
    }
    if (recordLength < base) return broken("has a bad length");
    if (recordLength > remaining)
        return broken("is truncated (" + std::to_string(recordLength) + " bytes announced, " +
                      std::to_string(remaining) + " left in the file)");
    if (!readBytes(nextOffset_, static_cast<size_t>(recordLength), record)) return broken("cannot be read");

    if (!current_) current_ = std::make_unique<DDFRecord>(this);
    // The record's fields are refilled in place: reading thousands of
    // records then costs no allocation per field.
    auto& fields = current_->fields_;
    size_t used = 0;
    for (long long at = DDF_LEADER_SIZE; at + entryWidth <= base - 1; at += entryWidth) {
        if (record[static_cast<size_t>(at)] == DDF_FIELD_TERMINATOR) break;
        std::string_view entry(record.data() + at, static_cast<size_t>(entryWidth));
        const std::string tag(entry.substr(0, static_cast<size_t>(sizeTag)));
        const long long length =
            readNumber(entry.substr(static_cast<size_t>(sizeTag), static_cast<size_t>(sizeLength)));
        const long long pos = readNumber(entry.substr(static_cast<size_t>(sizeTag + sizeLength)));
        if (length < 0 || pos < 0 || base + pos + length > recordLength)
            return broken("has field " + tag + " outside the record");
        const DDFFieldDefn* defn = FindFieldDefn(tag);
        if (!defn) return broken("has field " + tag + ", which the file does not define");
        const char* data = record.data() + base + pos;
        if (used < fields.size()) {
            fields[used]->defn_ = defn;
            fields[used]->data_.assign(data, static_cast<size_t>(length));
        } else {
            fields.push_back(std::make_unique<DDFField>(defn, std::string(data, static_cast<size_t>(length))));
        }
        ++used;
    }
    fields.resize(used);
    if (current_->fields_.empty()) return broken("has no fields");
    nextOffset_ += recordLength;
    return current_.get();
}

bool DDFModule::Rewind() {
    if (!file_ || writing_) return false;
    nextOffset_ = firstRecordOffset_;
    readFailed_ = false;
    error_.clear();
    return true;
}

void DDFModule::Initialize(char interchangeLevel, char leaderIden, char codeExtensionIndicator, char versionNumber,
                           char appIndicator, std::string_view extendedCharSet, int sizeFieldLength, int sizeFieldPos,
                           int sizeFieldTag) {
    interchangeLevel_ = interchangeLevel;
    leaderIden_ = leaderIden;
    codeExtension_ = codeExtensionIndicator;
    version_ = versionNumber;
    appIndicator_ = appIndicator;
    extendedCharSet_ = std::string(extendedCharSet.substr(0, 3));
    extendedCharSet_.resize(3, ' ');
    sizeFieldLength_ = std::clamp(sizeFieldLength, 1, 9);
    sizeFieldPos_ = std::clamp(sizeFieldPos, 1, 9);
    sizeFieldTag_ = std::clamp(sizeFieldTag, 1, 9);
    fieldControlLength_ = 9;
}

DDFFieldDefn* DDFModule::AddField(std::unique_ptr<DDFFieldDefn> defn) {
    if (!defn || FindFieldDefn(defn->GetName())) return nullptr;
    fieldDefns_.push_back(std::move(defn));
    return fieldDefns_.back().get();
}

bool DDFModule::Create(const std::string& path) {
    if (file_) Close();
    path_ = path;
    error_.clear();
    quiet_ = false;
    if (fieldDefns_.empty()) return fail("no field definitions to write");

    std::vector<std::string> entries;
    long long area = 0;
    long long longest = 0;
    for (const auto& defn : fieldDefns_) {
        if (static_cast<int>(defn->GetName().size()) != sizeFieldTag_)
            return fail("field tag " + defn->GetName() + " does not have " + std::to_string(sizeFieldTag_) +
                        " characters");
        entries.push_back(defn->GenerateDDREntry());
        area += static_cast<long long>(entries.back().size());
        longest = std::max<long long>(longest, static_cast<long long>(entries.back().size()));
    }
    const int sizeLength = std::max(sizeFieldLength_, digitsFor(longest));
    const int sizePos = std::max(sizeFieldPos_, digitsFor(area));
    const long long base =
        DDF_LEADER_SIZE + static_cast<long long>(entries.size()) * (sizeFieldTag_ + sizeLength + sizePos) + 1;
    const long long total = base + area;
    if (total > 99999 || sizeLength > 9 || sizePos > 9) return fail("descriptive record too large");

    std::string ddr;
    appendNumber(ddr, total, 5);
    ddr += interchangeLevel_;
    ddr += leaderIden_;
    ddr += codeExtension_;
    ddr += version_;
    ddr += appIndicator_;
    ddr += "09";
    appendNumber(ddr, base, 5);
    ddr += extendedCharSet_;
    ddr += static_cast<char>('0' + sizeLength);
    ddr += static_cast<char>('0' + sizePos);
    ddr += '0';
    ddr += static_cast<char>('0' + sizeFieldTag_);
    long long pos = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        ddr += fieldDefns_[i]->GetName();
        appendNumber(ddr, static_cast<long long>(entries[i].size()), sizeLength);
        appendNumber(ddr, pos, sizePos);
        pos += static_cast<long long>(entries[i].size());
    }
    ddr += DDF_FIELD_TERMINATOR;
    for (const auto& e : entries) ddr += e;

    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return fail(std::string("cannot be created: ") + std::strerror(errno));
    writing_ = true;
    if (std::fwrite(ddr.data(), 1, ddr.size(), file_) != ddr.size()) {
        Close();
        return fail("descriptive record cannot be written");
    }
    return true;
}

bool DDFModule::WriteRecord(const DDFRecord& record) {
    if (!file_ || !writing_) return fail("no file is open for writing");
    if (record.GetModule() != this) return fail("record belongs to another file");
    std::string bytes;
    std::string why;
    if (!record.Encode(bytes, &why)) return fail(why);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail("record cannot be written");
    return true;
}

bool DDFModule::Close() {
    bool ok = true;
    cache_.clear();
    cacheStart_ = 0;
    if (file_) {
        if (writing_ && std::fflush(file_) != 0) ok = false;
        if (std::fclose(file_) != 0) ok = false;
        file_ = nullptr;
        if (!ok) fail("cannot be written completely");
    }
    writing_ = false;
    readFailed_ = false;
    return ok;
}

const DDFFieldDefn* DDFModule::GetField(int i) const {
    if (i < 0 || i >= GetFieldCount()) return nullptr;
    return fieldDefns_[static_cast<size_t>(i)].get();
}

const DDFFieldDefn* DDFModule::FindFieldDefn(std::string_view tag) const {
    // The exact spelling first, then any case.
    for (const auto& defn : fieldDefns_)
        if (defn->GetName() == tag) return defn.get();
    for (const auto& defn : fieldDefns_)
        if (SameName(defn->GetName(), tag)) return defn.get();
    return nullptr;
}

}  // namespace iso8211
