#include "sensors/targets/ais_assembler.h"

#include <cstring>

#include "nmea/field_checks.h"
#include "sensors/targets/sentence_fields.h"

using nmea::NotSixBit;

namespace targets {

namespace {

bool OneDigit(std::string_view f, int low, int high, int& value) {
    if (f.size() != 1 || f[0] < '0' || f[0] > '9') return false;
    value = f[0] - '0';
    return value >= low && value <= high;
}

}  // namespace

bool ParseAisFragment(std::string_view sentence, AisFragment& out) {
    SentenceFields f;
    if (!SplitValidated(sentence, 12, 90, 6, f) || f.address.size() != 6) return false;
    AisFragment a;
    if (!OneDigit(f[0], 1, 9, a.count) || !OneDigit(f[1], 1, a.count, a.number)) return false;
    if (!f[2].empty() && !OneDigit(f[2], 0, 9, a.sequenceId)) return false;
    if (f[3].size() > 1) return false;
    if (f[3].size() == 1) {
        a.channel = f[3][0];
        if (a.channel != 'A' && a.channel != 'B' && a.channel != '1' && a.channel != '2') return false;
    }
    a.payload = f[4];
    if (a.payload.empty() || a.payload.size() > std::size_t(kAisMaxPayload) || NotSixBit(a.payload, a.payload.size()))
        return false;
    if (!OneDigit(f[5], 0, 5, a.fillBits)) return false;
    // Only the last part of a message may carry fill bits.
    if (a.number < a.count && a.fillBits != 0) return false;
    out = a;
    return true;
}

void AisAssembler::Clear() {
    for (Pending& p : pending) p = Pending{};
}

AisAssembler::Pending* AisAssembler::Find(const AisFragment& fragment) {
    for (Pending& p : pending) {
        if (p.used && p.sequenceId == fragment.sequenceId && p.channel == fragment.channel &&
            p.stream == fragment.stream)
            return &p;
    }
    return nullptr;
}

void AisAssembler::Drop(Pending& p) {
    droppedParts += static_cast<uint64_t>(p.received);
    p.used = false;
    p.received = 0;
    p.length = 0;
}

AisAssembler::Pending& AisAssembler::Take() {
    Pending* oldest = &pending[0];
    for (Pending& p : pending) {
        if (!p.used) return p;
        if (p.started < oldest->started) oldest = &p;
    }
    Drop(*oldest);
    return *oldest;
}

AisAssembler::Result AisAssembler::Add(const AisFragment& fragment, std::string_view& payload, int& fillBits) {
    ++clock;
    if (fragment.count == 1) {
        const std::size_t n = fragment.payload.size();
        std::memcpy(single, fragment.payload.data(), n);
        single[n] = '\0';
        payload = std::string_view(single, n);
        fillBits = fragment.fillBits;
        return Result::Complete;
    }

    Pending* p = Find(fragment);
    if (fragment.number == 1) {
        if (p)
            Drop(*p);
        else
            p = &Take();
        p->used = true;
        p->sequenceId = fragment.sequenceId;
        p->channel = fragment.channel;
        p->stream = fragment.stream;
        p->count = fragment.count;
        p->received = 0;
        p->length = 0;
        p->started = clock;
    } else if (!p || p->count != fragment.count || fragment.number != p->received + 1) {
        // A part without its predecessors: whatever was collected under this
        // id and channel cannot be completed any more.
        if (p) Drop(*p);
        ++droppedParts;
        return Result::Dropped;
    }

    const std::size_t n = fragment.payload.size();
    if (static_cast<std::size_t>(p->length) + n > std::size_t(kAisMaxPayload)) {
        Drop(*p);
        ++droppedParts;
        ++overlong;
        return Result::Dropped;
    }
    std::memcpy(p->text + p->length, fragment.payload.data(), n);
    p->length += static_cast<int>(n);
    p->text[p->length] = '\0';
    ++p->received;
    if (p->received < p->count) return Result::Pending;

    // Complete: hand the text over in the single buffer and free the entry.
    std::memcpy(single, p->text, static_cast<std::size_t>(p->length) + 1);
    payload = std::string_view(single, static_cast<std::size_t>(p->length));
    fillBits = fragment.fillBits;
    p->used = false;
    p->received = 0;
    p->length = 0;
    return Result::Complete;
}

}  // namespace targets
