#include "S63Loader/product_listing.h"

#include <stdexcept>

#include "S63Loader/exchange_set_files.h"
#include "S63Loader/media_listing.h"
#include "S63Loader/line_fields.h"
#include "S63Loader/s63_manager.h"

namespace s63loader {

namespace {

constexpr int32_t kProductsInvalid = -59;
constexpr size_t kShortestProductRecord = 65;

int ProductNumberOr(const std::string& text, int fallback) {
    int32_t value = 0;
    return ParseInt(text, &value) ? value : fallback;
}

// ":DATE CCYYMMDD hh:mm"; false when a part breaks its limits, an
// exception for a day the calendar does not have.
bool ReadProductsDateLine(const std::string& line, double* date) {
    if (line.size() < 20 || line.compare(0, 6, ":DATE ") != 0) return false;
    const int year = ProductNumberOr(line.substr(6, 4), 0), month = ProductNumberOr(line.substr(10, 2), 0),
              day = ProductNumberOr(line.substr(12, 2), 0), hour = ProductNumberOr(line.substr(15, 2), 0),
              minute = ProductNumberOr(line.substr(18, 2), 0);
    if (year == 0 || month == 0 || day == 0 || month > 12 || day > 31 || hour > 23 || minute > 59) return false;
    double value = 0;
    if (!DateFromDay(year, month, day, &value)) throw std::invalid_argument("no such day");
    *date = value + (hour * 60 + minute) / 1440.0;
    return true;
}

// The calendar day of a CCYYMMDD text, 0 for any other length; an
// exception for a day the calendar does not have.
double ProductDay(const std::string& text) {
    if (text.size() != 8) return 0.0;
    double date = 0;
    if (!DateFromDay(ProductNumberOr(text.substr(0, 4), 0), ProductNumberOr(text.substr(4, 2), 0), ProductNumberOr(text.substr(6, 2), 0),
                     &date))
        throw std::invalid_argument("no such day");
    return date;
}

}  // namespace

bool S63_ProductEntry::IsValid() const {
    return TrimText(dataServer).size() == 2 && !cellName.empty() && edition >= 0 && updateNumber >= 0;
}

int32_t S63_ProductEntry::ParseRecord(const std::string& line, const std::string& server) {
    if (line.size() < kShortestProductRecord) return kProductsInvalid;
    dataServer = server;
    LineFields fields(line);
    std::string field;
    if (!fields.Next(",", &field) || field.size() < 5) return kProductsInvalid;
    for (size_t at; (at = field.find(".000")) != std::string::npos;) field.erase(at, 4);
    cellName = field;
    if (!fields.Next(",", &field) || field.size() != 8) return kProductsInvalid;
    baseIssueDate = field;
    if (!fields.Next(",", &field)) return kProductsInvalid;
    edition = ProductNumberOr(field, -1);
    if (edition < 0 && edition != -2) return kProductsInvalid;
    if (!fields.Next(",", &field)) return kProductsInvalid;
    updateIssueDate = field;
    if (!fields.Next(",", &field)) return kProductsInvalid;
    updateNumber = ProductNumberOr(field, 0);
    // Fields 6 to 34 (the ten pairs among them) must be there; not kept.
    for (int i = 6; i <= 34; ++i)
        if (!fields.Next(",", &field)) return kProductsInvalid;
    if (!fields.Next(",", &field)) return kProductsInvalid;
    baseCellLocation = field;
    replacedBy.clear();
    while (fields.Next(",;", &field))
        if (!field.empty()) replacedBy.push_back(field);
    return 0;
}

int32_t S63_ProductListing::ReadProductsFile(const std::string& path, const std::string& dataServer) {
    if (path.empty()) return -2;
    try {
        std::vector<std::string> lines;
        if (!FileExists(path) || !ReadLines(path, &lines) || lines.size() < 4) return kProductsInvalid;
        double date = kNoDate;
        if (!ReadProductsDateLine(lines[0], &date)) return kProductsInvalid;
        listDate = date;
        if (lines[1].size() < 10 || lines[1].compare(0, 9, ":VERSION ") != 0) return kProductsInvalid;
        const int version = ProductNumberOr(lines[1].substr(9), -1);
        if (version != 1 && version != 2) return kProductsInvalid;
        if (lines[2] != ":CONTENT FULL" && lines[2] != ":CONTENT PARTIAL") return kProductsInvalid;
        contentFull = lines[2] == ":CONTENT FULL";
        if (lines[3] != ":ENC" && lines[3] != ":ECS") return kProductsInvalid;
        int32_t result = 0;
        for (size_t i = 4; i < lines.size(); ++i) {
            if (lines[i] == ":ENC" || lines[i] == ":ECS") continue;
            S63_ProductEntry entry;
            if (const int32_t r = entry.ParseRecord(lines[i], dataServer); r != 0) {
                result = r;
                continue;
            }
            products[entry.GetKey()] = std::move(entry);
        }
        return result;
    } catch (const std::exception&) { return -3; }
}

S63_ProductEntry S63_ProductListing::Lookup(const std::string& key) const {
    const auto it = products.find(key);
    return it == products.end() ? S63_ProductEntry() : it->second;
}

bool S63_MediaListing::CountChanges(std::map<std::string, S57_VerifyData> installed, int* newCells, int* updatedCells,
                                    int* cancelledCells) const {
    if (!owner || !newCells || !updatedCells || !cancelledCells) return false;
    *newCells = *updatedCells = *cancelledCells = 0;
    try {
        S63_ProductListing listing;
        if (listing.ReadProductsFile(rootFolder + "/INFO/PRODUCTS.TXT", dataServer) != 0) return false;
        for (const auto& [key, product] : listing.products) {
            if (!product.IsValid()) continue;
            const auto found = installed.find(product.cellName);
            if (found == installed.end() && !product.IsCancelled()) {
                ++*newCells;
            } else if (product.IsCancelled()) {
                ++*cancelledCells;
            } else {
                const S57_VerifyData& have = found->second;
                const double baseDay = ProductDay(product.baseIssueDate);
                const double updateDay = ProductDay(product.updateIssueDate);
                if (have.issueDate < baseDay || have.updateDate < updateDay || have.edition < product.edition ||
                    (have.edition == product.edition && have.update < product.updateNumber))
                    ++*updatedCells;
            }
        }
        return *newCells > 0 || *updatedCells > 0 || *cancelledCells > 0;
    } catch (const std::exception&) { return false; }
}

}  // namespace s63loader
