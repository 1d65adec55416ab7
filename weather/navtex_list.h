#pragma once

// What the NAVTEX window shows of the program's NAVTEX ring: the list by
// mode and filters (newest first), the caption with the count of new
// messages, selecting and opening a message, keeping, operator notes, the
// pages of a print-out and the receiver masks as text. The ring, the
// filters and the mode are the program's; this class only marks messages
// (listed, read, kept, notes) and says when the store must be written.
//
// Threads: main thread only (the window and the main window's timer).

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shell/navtex_types.h"

namespace weather {

// The program-wide list settings: one flag per letter A to Z, and the mode
// (both false: new messages only).
struct NavtexFilters {
    std::array<uint8_t, 26> area{};
    std::array<uint8_t, 26> type{};
    bool show66h = false;
    bool showAll = false;
};

struct NavtexRow {
    int32_t slot = -1;
    std::string code, time, frequency, type, message;
};

// The column texts.
std::string NavtexTypeName(char type);
std::string NavtexFrequencyText(uint8_t frequencyCode);
// The letters of the type list, in its order: A to H, J to L, V to Z.
const std::string& NavtexTypeLetters();

class NavtexList {
public:
    static constexpr int kSlots = 300;
    static constexpr int kKeepLimit = 280;

    NavtexList(std::span<shell::navtexmsgtyp> ring, const int32_t& newest, NavtexFilters& filters);

    // Rebuilds the rows. shipNow: the ship's present time; clockNow: the
    // computer's (the 66-hour rule); zoneSteps: the ship's time zone in
    // signed 10-minute steps. Marks messages listed, and read when older
    // than a day.
    void Refresh(double shipNow, double clockNow, int zoneSteps);
    const std::vector<NavtexRow>& rows() const { return rows_; }
    NavtexFilters& filters() { return filters_; }
    std::string Caption() const;
    int keptCount() const { return keptCount_; }
    int newCount() const { return newCount_; }

    // A row chosen (the grid's select-cell): true when it selected another
    // message; *opened when that opened it for the first time.
    bool Select(int row, bool filterChanging, bool* opened);
    int32_t selectedMessage() const { return selectedMessage_; }
    int selectedRow() const { return selectedRow_; }
    void ClearSelection();
    const shell::navtexmsgtyp* Message(int32_t slot) const;
    // Keep or un-keep the message of a row; false for a row without one.
    bool ToggleKeep(int row);
    // Whether "Keep" serves for the message: always to un-keep, to keep
    // only below the limit.
    bool KeepEnabled(int32_t slot) const;
    // Appends an operator note to the selected message; stamp is the present
    // date and time as text. False without note or selection.
    bool AddNote(const std::string& note, const std::string& stamp);
    // The chart position of a message (chart units), false for none.
    bool ChartPosition(int32_t slot, int32_t* lon, int32_t* lat) const;

    // Something in the ring changed since the store was last written.
    bool messagesChanged = false;

private:
    std::span<shell::navtexmsgtyp> ring_;
    const int32_t& newest_;
    NavtexFilters& filters_;
    std::vector<NavtexRow> rows_;
    int keptCount_ = 0;
    int newCount_ = 0;
    int32_t selectedMessage_ = -1;
    int selectedRow_ = -1;
};

// The lines of a message as printed, 67 to a page; no page for a text that
// is blank.
std::vector<std::vector<std::string>> NavtexPrintPages(const std::string& text);
// The receiver masks as the mask text shows them; "" without masks.
std::string NavtexMaskReport(const shell::NavtexMaskMap& masks);

}  // namespace weather
