#include "sensors/targets/target_index.h"

#include <algorithm>
#include <bit>

namespace targets {

void TargetIndex::Rebuild(std::span<const shell::Arpa_typ> table) {
    keys_.fill(Entry{});
    mmsis_.fill(Entry{});
    free_.fill(0);
    slots_ = static_cast<int>(std::min<std::size_t>(table.size(), kSlots));
    for (int i = 0; i < slots_; ++i) {
        const shell::Arpa_typ& t = table[static_cast<std::size_t>(i)];
        key_[static_cast<std::size_t>(i)] = t.slotInUse;
        mmsi_[static_cast<std::size_t>(i)] = t.ais.mmsi;
        if (Indexed(t.slotInUse)) Insert(keys_, static_cast<uint32_t>(t.slotInUse), i);
        if (IndexedMmsi(t.ais.mmsi)) Insert(mmsis_, t.ais.mmsi, i);
        MarkFree(i, t.slotInUse == -1);
    }
    built_ = true;
    table_ = table.data();
    tableSize_ = table.size();
}

void TargetIndex::SetKey(int slot, int32_t key) {
    if (slot < 0 || slot >= slots_) return;
    int32_t& old = key_[static_cast<std::size_t>(slot)];
    if (old == key) return;
    if (Indexed(old)) Erase(keys_, static_cast<uint32_t>(old), slot);
    if (Indexed(key)) Insert(keys_, static_cast<uint32_t>(key), slot);
    old = key;
    MarkFree(slot, key == -1);
}

void TargetIndex::SetMmsi(int slot, uint32_t mmsi) {
    if (slot < 0 || slot >= slots_) return;
    uint32_t& old = mmsi_[static_cast<std::size_t>(slot)];
    if (old == mmsi) return;
    if (IndexedMmsi(old)) Erase(mmsis_, old, slot);
    if (IndexedMmsi(mmsi)) Insert(mmsis_, mmsi, slot);
    old = mmsi;
}

int TargetIndex::FirstFree() const {
    for (std::size_t w = 0; w < free_.size(); ++w)
        if (free_[w] != 0) return static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(free_[w])));
    return -1;
}

bool TargetIndex::Agrees(std::span<const shell::Arpa_typ> table) const {
    if (!BuiltFor(table)) return false;
    int keyed = 0, withMmsi = 0;
    for (int i = 0; i < slots_; ++i) {
        const shell::Arpa_typ& t = table[static_cast<std::size_t>(i)];
        const int32_t key = KeyOf(i);
        const uint32_t mmsi = MmsiOf(i);
        if (key != t.slotInUse || mmsi != t.ais.mmsi) return false;
        if (((free_[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1) != (key == -1 ? 1u : 0u)) return false;
        // Each indexed value is reachable from its home bucket.
        const auto self = [i](int slot) { return slot == i; };
        if (Indexed(key) && (++keyed, FirstWithKey(key, self) != i)) return false;
        if (IndexedMmsi(mmsi) && (++withMmsi, FirstWithMmsi(mmsi, self) != i)) return false;
    }
    // ...and the maps hold nothing else.
    const auto entries = [](const Map& map) {
        return static_cast<int>(std::count_if(map.begin(), map.end(), [](const Entry& e) { return e.slot >= 0; }));
    };
    return entries(keys_) == keyed && entries(mmsis_) == withMmsi;
}

void TargetIndex::Insert(Map& map, uint32_t value, int slot) {
    uint32_t b = Home(value);
    while (map[b].slot >= 0) b = (b + 1) & (kBuckets - 1);
    map[b] = Entry{value, slot};
}

// Removal with backward shift, so no probe chain is ever cut short.
void TargetIndex::Erase(Map& map, uint32_t value, int slot) {
    uint32_t hole = Home(value);
    while (map[hole].slot >= 0 && !(map[hole].value == value && map[hole].slot == slot))
        hole = (hole + 1) & (kBuckets - 1);
    if (map[hole].slot < 0) return;
    for (uint32_t next = (hole + 1) & (kBuckets - 1); map[next].slot >= 0; next = (next + 1) & (kBuckets - 1)) {
        // An entry may move back into the hole when its home does not lie
        // cyclically between the hole and its bucket.
        const uint32_t home = Home(map[next].value);
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (between) continue;
        map[hole] = map[next];
        hole = next;
    }
    map[hole] = Entry{};
}

void TargetIndex::MarkFree(int slot, bool free) {
    const uint64_t bit = uint64_t{1} << (slot % 64);
    uint64_t& word = free_[static_cast<std::size_t>(slot / 64)];
    word = free ? (word | bit) : (word & ~bit);
}

}  // namespace targets
