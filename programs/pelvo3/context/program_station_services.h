#pragma once

// The exchange with the other station.

#include <filesystem>
#include <string>

namespace pelvo3 {

// Files sent to the other stations, while the network side runs.
class StationTransfer {
public:
    // Uploads `file` to the second (0) or third (1) station; false when that
    // station has no address.
    virtual bool OpenDataTransfer(const std::filesystem::path& file, int station) = 0;
    // The address of the second (0) or third (1) station; empty when none is set.
    virtual std::string StationAddress(int station) const = 0;

protected:
    virtual ~StationTransfer() = default;
};

}  // namespace pelvo3
