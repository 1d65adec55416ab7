#include "platform/chartkernel/memory_room.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace chartkernel {
namespace {

// A control group's limit ("max" when there is none, or no such file).
uint64_t GroupLimit() {
    std::ifstream in("/sys/fs/cgroup/memory.max");
    std::string text;
    if (!(in >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    try {
        return std::stoull(text);
    } catch (const std::exception&) {  // out of range: no limit worth the name
        return 0;
    }
}

}  // namespace

uint64_t UsableMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    uint64_t bytes = pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
    if (const uint64_t limit = GroupLimit(); limit != 0 && (bytes == 0 || limit < bytes)) bytes = limit;
    return bytes;
}

uint64_t MemoryRoom(uint64_t least, unsigned sixteenths) {
    static const uint64_t usable = UsableMemory();
    return std::max(least, usable / 16 * sixteenths);
}

}  // namespace chartkernel
