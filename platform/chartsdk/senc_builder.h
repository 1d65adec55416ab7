#pragma once

// The SDK's SENC builder: S-57 cells (ENC or AIO) of one or more sources
// compiled into a SENC geodatabase workspace below the geodatabase root,
// stage by stage with progress and messages to the caller's events, which
// can stop the build at any progress report. A build works in a staging
// folder and replaces the database only when it completed, so a stopped or
// failed build leaves the installed database as it was.
//
// A workspace: <root>/<name>/cells/<cell files> and "senc.cat", whose lines
// are "SENC 1" and then "<cell>;<edition>;<update>" per dataset, and the
// geodatabase catalogue "root.cat" the overlay reads (senc_geodatabase.h);
// the text and picture files beside the cells go into "cells" with them.

#include <cstdint>
#include <string>
#include <vector>

namespace chartsdk {

struct SencProgress {
    int32_t source = 0;  // 1 for the first source
    int32_t sources = 0;
    int32_t stage = 0;
    int32_t step = 0;  // 1-based within the stage
    int32_t steps = 1;
    int32_t percent = 0;
};

// kind: 1 builder result, 2 converter output, 3 make-SENC output, 4 stage text.
struct SencMessage {
    int32_t kind = 4;
    int32_t code = 0;
    bool error = false;
    std::u16string text;
};

class SencBuildEvents {
public:
    virtual ~SencBuildEvents() = default;
    // False asks the builder to stop.
    virtual bool OnProgress(const SencProgress& progress) = 0;
    virtual void OnMessage(const SencMessage& message) = 0;
};

struct SencDataset {
    std::string name;
    int32_t edition = 0;
    int32_t update = 0;
};

inline constexpr int32_t kSencStopped = 6;                                        // "Process was stopped"
inline constexpr int32_t kSencNotFound = static_cast<int32_t>(0x80000011u);       // no cells in the sources
inline constexpr int32_t kSencWrongFormat = static_cast<int32_t>(0x80000018u);    // a database that is not one
inline constexpr int32_t kSencWriteFailed = static_cast<int32_t>(0x80000016u);
inline constexpr int32_t kSencWrongArgument = static_cast<int32_t>(0x80000004u);

// Builds or updates workspace `name` from the cell files of the sources:
// 0; kSencStopped; kSencNotFound; kSencWriteFailed; kSencWrongArgument.
int32_t BuildSencDatabase(const std::vector<std::string>& sources, const std::string& name, SencBuildEvents* events);
// Compiles installed workspace `name` again from the cells it keeps: its
// geodatabase catalogue is written anew in a staging copy that replaces it
// when complete (0; kSencNotFound no such database; kSencStopped;
// kSencWriteFailed).
int32_t ProcessSencDatabase(const std::string& name, SencBuildEvents* events);
// Installs (replaces) workspace `name` from a ready SENC database folder.
int32_t InstallSencDatabase(const std::string& folder, const std::string& name, SencBuildEvents* events);
// Checks a database folder: its catalogue and that every listed cell is there.
int32_t ValidateSencDatabase(const std::string& folder, SencBuildEvents* events);
bool ReadSencCatalogue(const std::string& folder, std::vector<SencDataset>* datasets);

}  // namespace chartsdk
