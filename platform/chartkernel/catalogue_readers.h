#pragma once

// Read-only connections to a chart database's catalogue, one to each read
// under way: the loads of the band workers and of a pass's readers read
// stored forms and the mariner's updates side by side, none under the
// database's lock (the catalogue's write-ahead log lets readers go beside
// each other and beside the connection that writes). Each read is one
// consistent look at the file; whoever reads beside a change finds out
// whether it was in time by the database's own stamps.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"
#include "platform/chartkernel/manual_updates.h"

namespace chartkernel {

class CatalogueReaders {
public:
    CatalogueReaders();
    ~CatalogueReaders();
    CatalogueReaders(const CatalogueReaders&) = delete;
    CatalogueReaders& operator=(const CatalogueReaders&) = delete;

    // Reads of this catalogue file from now on (empty: none).
    void Open(const std::string& file);
    // Waits for the reads under way and closes every connection: the
    // writing connection may then close alone (and leave the log).
    void Close();

    // The cell's stored form (when `form` is given) and its manual updates
    // (`listed`: whether they could be read; an unreadable list leaves the
    // cell as imported). KERNEL_E_NOTOPEN when no connection can be opened:
    // the caller reads another way.
    HRESULT Read(const GUID& id, std::vector<uint8_t>* form, std::vector<ManualUpdateRecord>* updates, bool* listed,
                 std::string* error);

    // Connections kept between reads at most; more are closed after theirs.
    static constexpr size_t kKept = 16;

private:
    struct Reader;
    std::unique_ptr<Reader> take(uint64_t* generation);
    void giveBack(std::unique_ptr<Reader> reader, uint64_t generation);

    std::mutex mu_;  // guards everything below; taken after the database's lock, never before
    std::condition_variable idle_;
    std::string file_;
    uint64_t generation_ = 0;  // a new one each Open and Close: a reader of another is not kept
    size_t busy_ = 0;          // connections out for a read
    std::vector<std::unique_ptr<Reader>> kept_;
};

}  // namespace chartkernel
