// The DR log's entries of any values the sensors and the chart may give:
// positions anywhere in chart units, times out of the calendar, NaN and
// infinite courses and speeds, long and odd texts of the lines of position.
// Every entry is written whole, ends with its checksum line and an empty
// line, and its day's file is removed after it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge/dr_log.h"
#include "fuzz/files/scratch_file.h"

using fuzzfiles::Require;

namespace {

// Takes values off the front of the input, zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <class T>
    T Take() {
        T v{};
        const size_t n = std::min(sizeof v, size_ - at_);
        std::memcpy(&v, data_ + at_, n);
        at_ += n;
        return v;
    }
    std::string Text() {
        const size_t n = std::min<size_t>(Take<uint8_t>(), size_ - at_);
        std::string t(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return t;
    }
    GeoPoint Point() {
        const int32_t lon = Take<int32_t>();
        return GeoPoint{lon, Take<int32_t>()};
    }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static const std::filesystem::path folder = fuzzfiles::ScratchFolder() / "Log";
    Bytes in(data, size);
    bridge::DrLog log(folder);
    const double now = in.Take<double>();
    const int event = in.Take<uint8_t>() % 6;
    const GeoPoint position = in.Point();
    const float cog = in.Take<float>(), sog = in.Take<float>();
    std::vector<bridge::DrLogLop> lops(in.Take<uint8_t>() % 8);
    for (bridge::DrLogLop& l : lops) l = {in.Text(), in.Point(), in.Text(), in.Text()};
    std::optional<GeoPoint> gps;
    if (in.Take<uint8_t>() & 1) gps = in.Point();
    std::vector<bridge::DrLog::EpBearing> used(in.Take<uint8_t>() % 5);
    for (auto& u : used) u = {in.Point(), in.Take<double>(), in.Take<double>()};
    const double t = in.Take<double>();

    const std::filesystem::path file = log.FileFor(now);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    const bool written = event == 5 ? log.WriteEp(t, position, now, cog, sog, used)
                                    : log.WriteEvent(event, position, now, cog, sog, lops, gps);
    if (written) {
        std::ifstream back(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
        Require(text.size() >= 3 && text.compare(text.size() - 2, 2, "\n\n") == 0);
    }
    std::filesystem::remove(file, ec);
    return 0;
}
