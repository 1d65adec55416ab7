// Any bytes as a translator test script (JSON): the script runs against a
// manager as the test window runs it and reports, whatever the script
// holds; members of the wrong type, absurd numbers and long texts give a
// report line, never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "translator/nmea_manager.h"
#include "translator/self_test.h"

using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const auto script = fuzzfiles::WriteScratch("script.json", data, size);
    // One manager for the run, as the program has one: the results of each
    // input are drained by the report.
    static translator::nmea_manager* manager = [] {
        auto* m = new translator::nmea_manager();
        m->SetOwnIdentifier("EI0001");
        m->StartRejectCapture();
        return m;
    }();
    translator::self_test test(*manager);
    std::vector<std::string> report;
    test.RunScript(script.string(), report);
    Require(report.size() >= 2);
    Require(test.Successful() >= 0 && test.Failed() >= 0);
    // The manual input takes any text as well.
    report.clear();
    test.RunManualInput(std::string(reinterpret_cast<const char*>(data), size), report);
    return 0;
}
