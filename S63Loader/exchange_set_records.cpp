#include "S63Loader/exchange_set_records.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "S63Loader/exchange_set_files.h"
#include "platform/win/file_replace.h"
#include "platform/win/ole_date.h"
#include "shell/common/str_tok.h"

namespace s63loader {

namespace {

// The fields of a line split at the delimiter, empty fields kept.
std::vector<std::string> SplitFields(const std::string& line, const char* delimiters) {
    std::vector<std::string> fields;
    std::string text = line;
    shell::common::CStrTok tok;
    tok.keepEmpty = true;
    for (char* field = tok.First(text.data(), delimiters); field; field = tok.Next(delimiters))
        fields.emplace_back(field);
    return fields;
}

// A whole number of the text, or 0 when it is not one (the parts of a date).
int DatePart(const std::string& text) {
    int32_t value = 0;
    return ParseInt(text, &value) ? value : 0;
}

enum class DayResult { kOk, kRejected, kImpossible };

// An eight-character "yyyymmdd" field whose parts pass the range tests.
DayResult ReadDayField(const std::string& field, double* date) {
    if (field.size() != 8) return DayResult::kRejected;
    const int year = DatePart(field.substr(0, 4)), month = DatePart(field.substr(4, 2)),
              day = DatePart(field.substr(6, 2));
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) return DayResult::kRejected;
    return DateFromDay(year, month, day, date) ? DayResult::kOk : DayResult::kImpossible;
}

int32_t IntOrMinusOne(const std::string& text) {
    int32_t value = -1;
    return ParseInt(text, &value) ? value : -1;
}

}  // namespace

bool DateFromDay(int year, int month, int day, double* date) {
    return win::EncodeDateTime(year, month, day, 0, 0, 0, 0, date);
}

std::string DayText(double date) {
    win::SystemTime time;
    if (!win::DecodeDateTime(date, &time)) return "18991231";
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.year, time.month, time.day);
    return text;
}

std::string TrimText(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(start, end - start);
}

std::string UpperText(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool ParseInt(const std::string& text, int32_t* value) {
    const std::string t = TrimText(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (*end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
    std::string bytes;
    if (!win::ReadFileBytes(path, &bytes)) return false;
    lines->clear();
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines->push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines->push_back(line);
    return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return win::ReplaceFileContents(path, bytes);
}

// ---- contents list -------------------------------------------------------

int32_t S57_VerifyData::ReadContentsLine(const std::string& line) {
    if (line.size() < 20) return -2;
    const std::vector<std::string> f = SplitFields(line, ";");
    if (f.size() < 7 || f[0].empty()) return -64;
    cellName = f[0];
    fileExtension = "000";
    agencyCode = 0;
    edition = IntOrMinusOne(f[1]);
    if (edition < 0) return -64;
    update = IntOrMinusOne(f[2]);
    if (update < 0) return -64;
    for (int i = 0; i < 2; ++i) {
        double date = kNoDate;
        const DayResult r = ReadDayField(f[3 + static_cast<size_t>(i)], &date);
        if (r == DayResult::kRejected) return -64;
        if (r == DayResult::kImpossible) return -3;
        (i == 0 ? issueDate : updateDate) = date;
    }
    baseEdition = IntOrMinusOne(f[5]);
    if (baseEdition < 0) return -64;
    baseUpdate = IntOrMinusOne(f[6]);
    if (baseUpdate < 0) return -64;
    return 0;
}

std::string S57_VerifyData::FormatContentsLine() const {
    if (cellName.empty()) return {};
    return cellName + ";" + std::to_string(edition) + ";" + std::to_string(update) + ";" + DayText(issueDate) + ";" +
           DayText(updateDate) + ";" + std::to_string(baseEdition) + ";" + std::to_string(baseUpdate) + ";";
}

// ---- outdated list -------------------------------------------------------

int32_t S57_OutdatedEntry::ReadLine(const std::string& line) {
    if (line.size() < 10) return -2;
    const std::vector<std::string> f = SplitFields(line, ";");
    if (f.size() < 6 || f[0].empty() || f[1].empty()) return -65;
    databaseName = f[0];
    cellName = f[1];
    int32_t* numbers[] = {&edition, &update, &seenEdition, &seenUpdate};
    for (size_t i = 0; i < 4; ++i) {
        *numbers[i] = IntOrMinusOne(f[2 + i]);
        if (*numbers[i] < 0) return -65;
    }
    return 0;
}

std::string S57_OutdatedEntry::FormatLine() const {
    if (databaseName.empty() || cellName.empty()) return {};
    return databaseName + ";" + cellName + ";" + std::to_string(edition) + ";" + std::to_string(update) + ";" +
           std::to_string(seenEdition) + ";" + std::to_string(seenUpdate) + ";";
}

std::string S63_Cell::CellName() const {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// ---- base media ----------------------------------------------------------

bool S63_BaseEntry::IsValid() const {
    return TrimText(producer).size() == 2 && TrimText(issue).size() > 6 && number > 0 && (kind == "B" || kind == "M");
}

std::string S63_BaseEntry::GetKey() const {
    if (producer.size() < 2 || kind.size() != 1 || number < 0 || number > 99) return "??B00";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return producer.substr(0, 2) + kind + digits;
}

std::string S63_BaseEntry::ToLine() const {
    return producer + "," + issue + "," + DayText(date) + "," + kind + "," + std::to_string(number);
}

int32_t S63_BaseEntry::ParseLine(const std::string& line) {
    if (line.size() < 23) return -2;
    const std::vector<std::string> f = SplitFields(line, ",");
    if (f.size() < 5 || f[0].size() != 2 || f[1].empty() || f[1].size() > 10) return -57;
    producer = f[0];
    issue = f[1];
    const DayResult r = ReadDayField(f[2], &date);
    if (r == DayResult::kRejected) return -57;
    if (r == DayResult::kImpossible) return -3;
    if (f[3] != "B" && f[3] != "M") return -57;
    kind = f[3];
    int32_t value = -1;
    if (!ParseInt(f[4], &value) || value == -1) return -57;
    number = value;
    description.clear();
    return 0;
}

int32_t S63_BaseEntry::ParseStatusLine(const std::string& line) {
    if (line.size() < 25) return -2;
    // Each field is copied at once: the next step puts the cut character back.
    std::string text = line;
    shell::common::CStrTok tok;
    tok.keepEmpty = true;
    auto take = [](const char* field, std::string* out) {
        if (field) *out = field;
        return field != nullptr;
    };
    std::string kindNumber, producerField, issueField, descriptionField, dateField;
    if (!take(tok.First(text.data(), ","), &kindNumber) || !take(tok.Next(","), &producerField) ||
        !take(tok.Next(","), &issueField) || !take(tok.Next(",'"), &descriptionField))
        return -58;
    if ((descriptionField.empty() || descriptionField == ",") && !take(tok.Next("'"), &descriptionField)) return -58;
    if (!take(tok.Next(",'"), &dateField)) return -58;
    if ((dateField.empty() || dateField == ",") && !take(tok.Next(","), &dateField)) return -58;

    const std::string kn = TrimText(kindNumber);
    int32_t value = 0;
    if (kn.size() < 2 || (kn[0] != 'B' && kn[0] != 'M') || !ParseInt(kn.substr(1), &value) || value < 1) return -58;
    const std::string producerText = TrimText(producerField), issueText = TrimText(issueField);
    if (producerText.size() != 2 || issueText.empty() || issueText.size() > 10) return -58;
    double day = 0;
    const DayResult r = ReadDayField(TrimText(dateField), &day);
    if (r == DayResult::kRejected) return -58;
    if (r == DayResult::kImpossible) return -3;
    kind = std::string(1, kn[0]);
    number = value;
    producer = producerText;
    issue = issueText;
    for (char& c : issue)
        if (c == '_') c = '-';
    description = TrimText(descriptionField);
    date = day;
    return 0;
}

bool IsStatusListHeader(const std::string& line) {
    const std::string t = TrimText(line);
    if (t.size() < 30) return false;
    return TrimText(t.substr(0, 2)).size() == 2 && TrimText(t.substr(2, 10)).size() > 6 &&
           UpperText(TrimText(t.substr(12, 10))).find("UPDATE") != std::string::npos;
}

int32_t S63_BaseListing::LoadFromFile(const std::string& path) {
    if (!FileExists(path)) return -2;
    Clear();
    std::vector<std::string> lines;
    if (!ReadLines(path, &lines)) return -57;
    for (const std::string& line : lines) {
        S63_BaseEntry entry;
        if (const int32_t r = entry.ParseLine(line); r != 0) return r;
        entries[entry.GetKey()] = entry;
    }
    return 0;
}

int32_t S63_BaseListing::SaveToFile(const std::string& path) const {
    std::vector<std::string> lines;
    for (const auto& [key, entry] : entries) lines.push_back(entry.ToLine());
    return WriteLines(path, lines) ? 0 : -12;
}

int32_t S63_BaseListing::ReadStatusList(const std::string& path) {
    if (path.empty()) return -2;
    if (!FileExists(path)) return 4;
    try {
        Clear();
        std::vector<std::string> lines;
        if (!ReadLines(path, &lines) || lines.empty() || !IsStatusListHeader(lines[0])) return -58;
        for (size_t i = 1; i < lines.size(); ++i) {
            S63_BaseEntry entry;
            const int32_t r = entry.ParseStatusLine(lines[i]);
            if (r == -3) return -3;
            if (r != 0) return -58;
            entries[entry.GetKey()] = entry;
        }
        if (entries.empty()) return -58;
        statusListRead = true;
        return 0;
    } catch (const std::exception&) { return -3; }
}

S63_BaseEntry S63_BaseListing::GetEntry(const std::string& key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? S63_BaseEntry{} : it->second;
}

bool S63_BaseListing::StoreEntry(const S63_BaseEntry& entry) {
    if (!entry.IsValid()) return false;
    entries[entry.GetKey()] = entry;
    return true;
}

int S63_BaseListing::CountEntries(const std::string& producer) const {
    int count = 0;
    for (const auto& [key, entry] : entries)
        if (entry.producer == producer) ++count;
    return count;
}

bool S63_BaseListing::RemoveProducer(const std::string& producer) {
    return std::erase_if(entries, [&](const auto& item) { return item.second.producer == producer; }) > 0;
}

bool S63_BaseListing::CheckUpdateCompatibility(const S63_BaseListing& required,
                                               std::vector<std::string>* missing) const {
    if (missing) missing->clear();
    if (!required.statusListRead || required.entries.empty()) return true;
    bool complete = true;
    for (const auto& [key, need] : required.entries) {
        const auto it = entries.find(key);
        const bool satisfied = it != entries.end() && (it->second.date >= need.date || it->second.issue == need.issue);
        if (!satisfied) {
            complete = false;
            if (missing) missing->push_back(need.description);
        }
    }
    return complete;
}

}  // namespace s63loader
