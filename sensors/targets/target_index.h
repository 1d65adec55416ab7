#pragma once

// Where each target sits in the target table: the slots by key (radar key,
// MMSI or positioned number, the slot's slotInUse), by AIS MMSI (ais.mmsi)
// and the free slots. The table keeps the layout every subsystem reads
// (2001 slots of 2 KiB); this index beside it turns the slot searches of
// every report into a hash probe instead of a walk over up to 2000 slots.
//
// The index mirrors the two fields of every searched slot (0..1999). It
// stays exact only while every change of a slot's key or MMSI goes through
// SetKey / SetMmsi (the target store's insert, free and clear paths do);
// whoever edits the table by other means calls Rebuild afterwards. Keys 0
// and -1 and MMSI 0 are not indexed: 0 is what an unset slot holds, -1 a
// free one. Lookups of those fall back to the caller's walk.

#include <array>
#include <cstdint>
#include <span>

#include "shell/target_types.h"

namespace targets {

class TargetIndex {
public:
    static constexpr int kSlots = 2000;

    // Takes the keys, MMSIs and free slots from the table (its first 2000
    // slots at most).
    void Rebuild(std::span<const shell::Arpa_typ> table);
    // Whether the index was built over this table.
    bool BuiltFor(std::span<const shell::Arpa_typ> table) const {
        return built_ && table.data() == table_ && table.size() == tableSize_;
    }
    int SlotCount() const { return slots_; }

    // A slot's key or MMSI changes: the caller has written or will write the
    // same value into the table.
    void SetKey(int slot, int32_t key);
    void SetMmsi(int slot, uint32_t mmsi);

    static bool Indexed(int32_t key) { return key != 0 && key != -1; }
    static bool IndexedMmsi(uint32_t mmsi) { return mmsi != 0; }

    // The lowest slot with this key (this MMSI) for which accept(slot)
    // holds; -1 when there is none. Only for indexed values.
    template <typename Accept>
    int FirstWithKey(int32_t key, Accept accept) const {
        return First(keys_, static_cast<uint32_t>(key), accept);
    }
    template <typename Accept>
    int FirstWithMmsi(uint32_t mmsi, Accept accept) const {
        return First(mmsis_, mmsi, accept);
    }
    // The lowest free slot (key -1), -1 when the table is full.
    int FirstFree() const;

    // The mirrored key and MMSI of a slot.
    int32_t KeyOf(int slot) const { return key_[static_cast<std::size_t>(slot)]; }
    uint32_t MmsiOf(int slot) const { return mmsi_[static_cast<std::size_t>(slot)]; }
    // Whether every searched slot of the table holds what the index says.
    bool Agrees(std::span<const shell::Arpa_typ> table) const;

private:
    // Open addressing with linear probing; one entry per indexed slot, so a
    // value that several slots share has several entries. At most 2000
    // entries in 4096 buckets.
    static constexpr uint32_t kBuckets = 4096;
    struct Entry {
        uint32_t value = 0;
        int32_t slot = -1;  // -1: empty bucket
    };
    using Map = std::array<Entry, kBuckets>;

    static uint32_t Home(uint32_t value) { return (value * 0x9E3779B1u) >> 20; }
    static void Insert(Map& map, uint32_t value, int slot);
    static void Erase(Map& map, uint32_t value, int slot);

    template <typename Accept>
    static int First(const Map& map, uint32_t value, Accept accept) {
        int best = -1;
        for (uint32_t b = Home(value);; b = (b + 1) & (kBuckets - 1)) {
            const Entry& e = map[b];
            if (e.slot < 0) return best;
            if (e.value == value && (best < 0 || e.slot < best) && accept(e.slot)) best = e.slot;
        }
    }

    void MarkFree(int slot, bool free);

    Map keys_{};
    Map mmsis_{};
    std::array<int32_t, kSlots> key_{};
    std::array<uint32_t, kSlots> mmsi_{};
    std::array<uint64_t, (kSlots + 63) / 64> free_{};
    int slots_ = 0;
    bool built_ = false;
    const shell::Arpa_typ* table_ = nullptr;
    std::size_t tableSize_ = 0;
};

}  // namespace targets
