#pragma once

// The translator's self tests: manual input lines run through a manager of
// their own with the live one's settings, and JSON test scripts whose tests
// are checked with the validation library and the forwarding check. Results
// are text lines, as the test window shows them. The live manager's queues
// and counters are never touched: typed lines must not reach the ECDIS, and
// the test must not take the traffic the ECDIS is waiting for.

#include <string>
#include <vector>

#include "translator/nmea_manager.h"

namespace translator {

class self_test {
public:
    static constexpr const char* kHeader =
        "-TEST-RESULT--VALIDATOR ACTION----------------------------------DESCRIPTION------VALIDITY----TEST DATA----";

    // live: the running translator's manager, read for its settings only.
    explicit self_test(const nmea_manager& live) : live_(live) {}

    // Fills checksum placeholders, runs the lines through the test's manager
    // as input 0, group 60001 with the live rules and options, and lists
    // what reached output 0 and what was rejected.
    void RunManualInput(const std::string& text, std::vector<std::string>& out);
    // Lists what the test's output 0 holds and its rejected entries.
    void ShowResults(std::vector<std::string>& out);
    // The manager the manual input runs through (its reject capture follows
    // the window).
    nmea_manager& Manager() { return manual_; }

    // Runs a script file; the report goes to out.
    void RunScript(const std::string& path, std::vector<std::string>& out);
    int Successful() const { return passed_; }
    int Failed() const { return failed_; }

private:
    // The live settings, as they are now.
    void TakeLiveSettings();

    const nmea_manager& live_;
    nmea_manager manual_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace translator
