#pragma once

// The ENC import of the program: the import manager over the stores in
// S63SYS (with the certificates of S63SYS/CERT) and the S-57 importer over
// the chart kernel, made at start-up. The first start imports the demo
// exchange set through them, the way the chart loader loads S-57 media.

#include <filesystem>
#include <memory>
#include <string>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"

class ProgramEncImport {
public:
    ProgramEncImport();
    ~ProgramEncImport();
    ProgramEncImport(const ProgramEncImport&) = delete;
    ProgramEncImport& operator=(const ProgramEncImport&) = delete;

    // Creates and starts the manager and the importer; problems go to
    // `problems` (the program goes on without the import).
    void Start(const std::filesystem::path& programFolder, std::string* problems);
    // Imports a folder of plain S-57 cells into a chart database: queue,
    // work folder per cell, kernel import, finalization. False with the
    // reason when no cell could be imported.
    bool ImportS57Set(const std::filesystem::path& folder, const std::string& database, std::string* why);

    s63loader::S63Manager* Manager() const { return manager_.get(); }
    s63loader::S57Importer& Importer() { return importer_; }

private:
    std::unique_ptr<s63loader::S63Manager> manager_;
    s63loader::S57Importer importer_;
};
