#pragma once

// A medium that carries several S-63 exchange sets, announced in MEDIA.TXT
// at its root: one entry per exchange set, each read through the exchange
// set reader, and for an update medium the base media its STATUS.LST
// requires. Used by one thread at a time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "S63Loader/exchange_set_medium.h"

namespace s63loader {

struct S63_MediaListingEntry {
    bool selected = false;
    std::string mediumCode;
    std::string setCode;  // also the exchange set's folder under the medium root
    double issueDate = kNoDate;
    std::string name;
    std::string description;
    std::string location;  // "%s;%s" of the two codes
    S63_CD exchangeSet;
};

class S63_MediaListing {
public:
    std::string dataServer;
    std::string mediumId;
    double issueDate = kNoDate;
    std::string mediaType;  // "BASE" or "UPDATE"
    int32_t mediumNumber = 0;
    int32_t mediumCount = 0;
    std::string mediumCode;
    std::string title;
    std::string region;
    S63Manager* owner = nullptr;
    std::string rootFolder;
    std::string mediaFilePath;
    bool isRead = false;
    std::vector<S63_MediaListingEntry> entries;
    S63_BaseListing statusBases;

    void Clear();
    // 0 read (isRead set); -1 no owner; -2 no folder; -35 no MEDIA.TXT or
    // nothing usable; -3 an impossible date; else the last exchange set's code.
    int32_t ReadMedia(const std::string& folder, bool quick, bool keepSelection);
    int32_t ReadMediaFile(const std::string& path);
    S63_BaseEntry GetBaseEntry() const;
    // "Base" in any letter case: a base medium.
    bool IsBaseMedium() const;
    // The cells of the medium's product list (INFO/PRODUCTS.TXT below the
    // root folder) that are new, updated or cancelled against the installed
    // contents; false without an owner or a readable product list, or when
    // nothing changed (the counters keep what they reached).
    bool CountChanges(std::map<std::string, S57_VerifyData> installed, int* newCells, int* updatedCells,
                      int* cancelledCells) const;
};

}  // namespace s63loader
