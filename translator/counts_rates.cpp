#include "translator/counts_rates.h"

#include <cstdio>

namespace translator {

void counts_rates::Update(uint32_t ignored, uint32_t forwarded) {
    auto add = [](std::deque<uint32_t>& h, uint32_t now, uint32_t before) {
        if (now < before) return;
        h.push_back(now - before);
        if (h.size() > kHistory) h.pop_front();
    };
    if (havePrevious_) {
        add(ignored_, ignored, previousIgnored_);
        add(forwarded_, forwarded, previousForwarded_);
    }
    previousIgnored_ = ignored;
    previousForwarded_ = forwarded;
    havePrevious_ = true;
}

void counts_rates::Reset() {
    havePrevious_ = false;
    ignored_.clear();
    forwarded_.clear();
}

std::string counts_rates::Text(const std::deque<uint32_t>& h) {
    if (h.empty()) return "";
    double sum = 0;
    for (uint32_t v : h) sum += v;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", sum / static_cast<double>(h.size()));
    return text;
}

}  // namespace translator
