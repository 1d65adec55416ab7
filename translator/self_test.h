#pragma once

// The translator's self tests: manual input lines run through the live
// manager, and JSON test scripts whose tests are checked with the validation
// library and the forwarding check. Results are text lines, as the test
// window shows them.

#include <string>
#include <vector>

namespace translator {

class nmea_manager;

class self_test {
public:
    static constexpr const char* kHeader =
        "-TEST-RESULT--VALIDATOR ACTION----------------------------------DESCRIPTION------VALIDITY----TEST DATA----";

    explicit self_test(nmea_manager& manager) : manager_(manager) {}

    // Fills checksum placeholders, runs the lines through the manager as
    // input 0, group 60001, and lists what reached output 0 and what was
    // rejected.
    void RunManualInput(const std::string& text, std::vector<std::string>& out);
    // Lists what output 0 holds and the rejected entries.
    void ShowResults(std::vector<std::string>& out);

    // Runs a script file; the report goes to out.
    void RunScript(const std::string& path, std::vector<std::string>& out);
    int Successful() const { return passed_; }
    int Failed() const { return failed_; }

private:
    nmea_manager& manager_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace translator
