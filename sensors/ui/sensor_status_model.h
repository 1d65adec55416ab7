#pragma once

// The sensor input status window without its widgets: the fifteen rows of
// the first sensor functions (name, source, accepted sentence, description,
// data or no data) and the choice of the primary position sensor.

#include <cstdint>
#include <functional>
#include <string>

#include "sensors/sensor_sources.h"
#include "shell/common/hook_slots.h"

namespace sensors::ui {

constexpr int kStatusRows = 15;

struct SensorStatusRow {
    std::string name;
    std::string source;
    std::string id;
    std::string description;
    std::string status;
    std::string statusHint;  // why a sensor that sends has no data, else empty
};

// Label of a sentence kind in its function's list; empty for a kind the
// list does not have.
std::string SensorKindLabel(int function, int kind, int depthKind);
// " ---", "COM n", "IP n" or the network source identifier.
std::string SensorSourceText(const SensorSource& source);

class SensorStatusModel {
public:
    // All five columns.
    void Fill(const SensorSource* sources, const int32_t* timeouts, int timeoutSlots);
    // Only the status column.
    void UpdateStatus(const int32_t* timeouts, int timeoutSlots);

    const SensorStatusRow& row(int index) const { return rows_[index]; }
    static const char* const kHeader[5];

private:
    void SetStatus(int function, const int32_t* timeouts, int timeoutSlots);

    SensorStatusRow rows_[kStatusRows];
    // The input slot of each function's source, -1 none.
    int slots_[kStatusRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The input slot (0..18) a source's sentences come in on, -1 for none.
int InputSlotOf(const SensorSource& source);

// What the position choice reads and writes of the program's state.
#define PELVO_POSITION_CHOICE_HOOKS(HOOK)                             \
    HOOK(trackVisible, bool()) /* the own-ship past track is shown */ \
    HOOK(clearTrack, void()) /* empties the own-ship track history */

struct PositionChoiceState {
    int32_t* primarySource = nullptr;  // 0 position 1, 1 position 2, 2 dead reckoning
    uint8_t* showBoth = nullptr;       // ship_pos2_show
    uint8_t* swap = nullptr;           // ship_pos_swap
    bool position1Priority = true;
    PELVO_HOOK_MEMBERS(PELVO_POSITION_CHOICE_HOOKS)
};

class PrimaryPositionChoice {
public:
    enum Item { kPosition1 = 0, kPosition2 = 1, kDeadReckoning = 2 };

    explicit PrimaryPositionChoice(PositionChoiceState state) : state_(std::move(state)) {}

    // The selector may be used only while position 1 or 2 is primary and
    // both position sensors deliver.
    bool Enabled(const int32_t* timeouts, int timeoutSlots) const;
    // The selection when the window is shown (may set the swap flag).
    int InitialSelection();
    // The operator chose an item; returns the selection that stands.
    int Choose(int item);
    // "Display both primary and secondary position".
    void SetShowBoth(bool on);

private:
    PositionChoiceState state_;
};

}  // namespace sensors::ui
