#pragma once

// What both report generator programs do around their own layout: read the
// command from the argument vector ("screen" with three colours, "print",
// "pdf" with the target file), draw the pages on the device it asks for,
// and on failure leave the reason as the first line of the error file in
// the program folder (the current folder) with exit code 1.
//
// "screen" writes one SVG file per page, "page%04d.svg" from page 1, into
// Temp/<kind>/Screen. "print" goes to the default printer, or into the PDF
// file that ORDREPORT_PRINT_FILE names (a PDF printer).

#include <filesystem>
#include <functional>
#include <string>

#include "reports/generators/report_document.h"

namespace reports::generators {

struct GeneratorCommand {
    enum Kind { Screen, Print, Pdf } kind = Screen;
    ReportColours colours;
    std::string pdfPath;
};

bool ParseGeneratorCommand(int argc, char** argv, GeneratorCommand& command, std::string& error);

bool WriteScreenPages(const ReportDocument& document, const ReportColours& colours,
                      const std::filesystem::path& pageFolder, std::string& error);
bool WritePdf(const ReportDocument& document, const std::filesystem::path& file, std::string& error);
bool PrintReport(const ReportDocument& document, std::string& error);

// The whole program: `folder` is "Route" or "Charts"; `build` reads the
// input files of Temp/<folder> into the document.
int GeneratorMain(int argc, char** argv, const char* programName, const char* folder,
                  const std::function<bool(const std::filesystem::path& inputFolder, ReportDocument& document,
                                           std::string& error)>& build);

}  // namespace reports::generators
