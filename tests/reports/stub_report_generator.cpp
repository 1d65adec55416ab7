// A report generator that does what the file "stub.txt" in its current
// folder says, to drive the report managers' failure paths:
//   pages N        writes N page files and ends with 0
//   sleep MS       sleeps, then ends with 0
//   errorfile TEXT writes TEXT as the error file's first line, ends with 0
//   emptyerror     writes an empty error file
//   exit N         ends with N
//   crash          aborts
// Every run appends its arguments to "stub_args.txt".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const std::string folder = name == "OrdReportCharts" ? "Charts" : "Route";
    {
        std::ofstream args("stub_args.txt", std::ios::app);
        for (int i = 1; i < argc; ++i) args << (i > 1 ? " " : "") << argv[i];
        args << "\n";
    }
    std::ifstream control("stub.txt");
    std::string what, rest;
    control >> what;
    std::getline(control, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (what == "pages") {
        const int n = std::atoi(rest.c_str());
        const auto pages = std::filesystem::path("Temp") / folder / "Screen";
        std::filesystem::create_directories(pages);
        for (int i = 1; i <= n; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "page%04d.svg", i);
            std::ofstream(pages / file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"14\"/>";
        }
    } else if (what == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest.c_str())));
    } else if (what == "errorfile") {
        std::ofstream(name + "_error.txt") << rest << "\r\nsecond line\r\n";
    } else if (what == "emptyerror") {
        std::ofstream(name + "_error.txt");
    } else if (what == "exit") {
        return std::atoi(rest.c_str());
    } else if (what == "crash") {
        std::abort();
    }
    return 0;
}
