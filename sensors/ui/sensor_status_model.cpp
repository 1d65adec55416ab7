#include "sensors/ui/sensor_status_model.h"

#include <cstdio>

#include "sensors/sentence_dispatch.h"
#include "sensors/ui/sensor_status_texts.h"

namespace sensors::ui {

const char* const SensorStatusModel::kHeader[5] = {"sensor", "source", "id", "description", "status"};

namespace {

const char* const kFunctionNames[kStatusRows] = {
    "Position 1",    "Position 2", "COG/SOG 1",  "COG/SOG 2", "Heading 1", "Heading 2", "Speed Log", "Rd. targets 1",
    "Rd. targets 2", "Rd. curs.1", "Rd. curs.2", "AiS",       "Depth",     "Rel. wind", "Route"};

const char* const kKindTexts[24] = {"GNS",  "GGA", "GLL",  "RMC",  "VDO", "2000", "VTG", "RMC",
                                    "OSD",  "VDO", "2000", "HDT",  "OSD", "VHW",  "VDO", "THS",
                                    "2000", "DPT", "DBT",  "2000", "VHW", "OSD",  "VBW", "2000"};

std::string KindFromList(int kind, int first, int last, int offset) {
    if (kind < first || kind > last) return "";
    return kKindTexts[kind + offset];
}

bool HasData(int function, const int32_t* timeouts, int slotCount) {
    return timeouts != nullptr && function < slotCount && timeouts[function] >= 1;
}

}  // namespace

std::string SensorKindLabel(int function, int kind, int depthKind) {
    switch (function) {
        case kFnPosition1:
        case kFnPosition2: return KindFromList(kind, 0, 5, 0);
        case kFnCogSog1:
        case kFnCogSog2: return KindFromList(kind, 10, 14, -4);
        case kFnHeading1:
        case kFnHeading2: return KindFromList(kind, 20, 25, -9);
        case kFnSpeedLog: return KindFromList(kind, 40, 43, -20);
        case kFnRadarTargets1:
        case kFnRadarTargets2: return kind == 50 ? "TTD" : "TTM";
        case kFnRadarCursor1:
        case kFnRadarCursor2: return "RSD";
        case kFnAis: return "AIxx";
        case kFnDepth: return KindFromList(kind, 30, 32, -13);
        case kFnWind: return depthKind == 32 ? "2000" : "MWV";
        case kFnRouteInput: return "RTE";
        default: return "";
    }
}

std::string SensorSourceText(const SensorSource& source) {
    char text[16];
    if (source.port >= 1 && source.port <= 12) {
        std::snprintf(text, sizeof text, "COM %d", source.port);
        return text;
    }
    if (source.port >= 13 && source.port <= 18) {
        std::snprintf(text, sizeof text, "IP %d", source.port - 12);
        return text;
    }
    if (source.port == kNetworkPortNumber) return FieldText(source.sfi);
    return " ---";
}

int InputSlotOf(const SensorSource& source) {
    if (source.port >= 1 && source.port <= 18) return source.port - 1;
    if (source.port == kNetworkPortNumber) return kNetworkSlot;
    return -1;
}

void SensorStatusModel::SetStatus(int function, const int32_t* timeouts, int slotCount) {
    SensorStatusRow& row = rows_[function];
    row.statusHint.clear();
    if (HasData(function, timeouts, slotCount)) {
        row.status = "data";
        return;
    }
    row.status = "no data";
    // A compass's HDG on the heading's input is no true heading: say so
    // rather than leave the mariner to think nothing arrives.
    if ((function == kFnHeading1 || function == kFnHeading2) && MagneticHeadingArriving(slots_[function])) {
        row.status = "HDG only";
        row.statusHint = "A magnetic heading (HDG) arrives: the own ship takes a true heading (HDT, THS, OSD or VHW)";
    }
}

void SensorStatusModel::Fill(const SensorSource* sources, const int32_t* timeouts, int slotCount) {
    const int depthKind = sources[kFnDepth].kind;
    for (int i = 0; i < kStatusRows; ++i) {
        SensorStatusRow& row = rows_[i];
        row.name = kFunctionNames[i];
        row.source = SensorSourceText(sources[i]);
        row.id = SensorKindLabel(i, sources[i].kind, depthKind);
        row.description = FieldText(sources[i].description);
        slots_[i] = InputSlotOf(sources[i]);
        SetStatus(i, timeouts, slotCount);
    }
}

void SensorStatusModel::UpdateStatus(const int32_t* timeouts, int slotCount) {
    for (int i = 0; i < kStatusRows; ++i) SetStatus(i, timeouts, slotCount);
}

bool PrimaryPositionChoice::Enabled(const int32_t* timeouts, int slotCount) const {
    if (state_.primarySource == nullptr || timeouts == nullptr || slotCount < 2) return false;
    return *state_.primarySource < 2 && timeouts[kFnPosition1] >= 0 && timeouts[kFnPosition2] >= 0;
}

int PrimaryPositionChoice::InitialSelection() {
    const int primary = state_.primarySource ? *state_.primarySource : 0;
    if (primary >= 0 && primary <= 2) return primary;
    const int selection = state_.position1Priority ? kPosition1 : kPosition2;
    if (state_.swap) *state_.swap = selection == kPosition2 ? 1 : 0;
    return selection;
}

int PrimaryPositionChoice::Choose(int item) {
    int selection = item;
    if (item == kPosition1 || item == kPosition2) {
        if (state_.primarySource) *state_.primarySource = item;
    } else {
        // Dead reckoning is never chosen here.
        selection = state_.primarySource ? *state_.primarySource : kPosition1;
    }
    if (state_.swap) *state_.swap = selection == kPosition2 ? 1 : 0;
    return selection;
}

void PrimaryPositionChoice::SetShowBoth(bool on) {
    if (state_.showBoth) *state_.showBoth = on ? 1 : 0;
    if (state_.trackVisible && state_.trackVisible() && state_.clearTrack) state_.clearTrack();
}

}  // namespace sensors::ui
