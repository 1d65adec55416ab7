#pragma once

// The charts-in-use report to the voyage data recorder's screen sender: a
// 9-byte header (length, operator activity, UTC date and time, clock
// milliseconds) and the text of the cells the main chart view uses. The
// report is posted to the sender and never waits on it: a slow or hung
// sender cannot stall the main cycle.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/common/hook_slots.h"

namespace bridge {

struct ChartInUse {
    std::string name;
    int edition = 0;
    double editionDate = 0;  // date-time
    int update = 0;
    double updateDate = 0;
};

struct VdrClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int milliseconds = 0;  // of the computer clock
};

std::string ChartsInUseText(const std::vector<ChartInUse>& cells);
// The whole message: header, text and its terminating zero.
std::vector<uint8_t> ChartsInUseMessage(const std::vector<ChartInUse>& cells, int operatorIdleSeconds,
                                        const VdrClock& utc);

inline constexpr uint32_t kVdrCopyDataTag = 377;

class VDRDataCollector : public shell::HookOwner {
public:
    // Posts a message to the sender found by FindSender; false when there is
    // none or the post failed. Never blocks.
    PELVO_HOOK_SLOT(post, bool(const std::vector<uint8_t>&));
    // True when the screen sender ("TMainWin", "Ordan Screen Sender") is there.
    PELVO_HOOK_SLOT(findSender, bool());
    PELVO_HOOK_SLOT(cellsInUse, std::vector<ChartInUse>());
    PELVO_HOOK_SLOT(operatorIdleSeconds, int());
    PELVO_HOOK_SLOT(utc, VdrClock());

    void FindSender();
    bool SendChartsInUse();
    bool senderKnown = false;
    uint64_t sent = 0, failed = 0;
};

}  // namespace bridge
