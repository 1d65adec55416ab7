#pragma once

// The data server's product list of an S-63 medium (INFO/PRODUCTS.TXT): one
// record per cell with its edition, update, issue dates, where its base
// cell lies on the media and, for a cancelled cell, the cells replacing it.
// A short-lived object of the operation that reads it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "S63Loader/exchange_set_records.h"

namespace s63loader {

struct S63_ProductEntry {
    std::string dataServer;  // given by the reader's caller
    std::string cellName;    // field 1 without ".000"
    int32_t edition = 0;
    int32_t updateNumber = 0;
    std::string baseIssueDate;    // CCYYMMDD
    std::string updateIssueDate;  // as written
    std::string baseCellLocation;
    std::vector<std::string> replacedBy;

    // 0, or -59 for a record that breaks the layout.
    int32_t ParseRecord(const std::string& line, const std::string& server);
    std::string GetKey() const { return dataServer + cellName; }
    bool IsValid() const;
    bool IsCancelled() const { return edition == 0 && !replacedBy.empty(); }
};

class S63_ProductListing {
public:
    std::map<std::string, S63_ProductEntry> products;
    bool contentFull = false;
    double listDate = kNoDate;

    // Adds the file's records: 0 all read; -2 no path; -59 no such file, a
    // header line broken, or (the last) record that failed (the others are
    // kept); -3 an impossible date in the header.
    int32_t ReadProductsFile(const std::string& path, const std::string& dataServer);
    // A copy of the entry, or an empty one.
    S63_ProductEntry Lookup(const std::string& key) const;
};

}  // namespace s63loader
