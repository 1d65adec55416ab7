#pragma once

// Output ports that record what is written, with programmable failures.

#include <mutex>
#include <string>
#include <vector>

#include "sensors/output/output_port.h"

namespace outputtest {

class FakePort : public sensors::output::OutputPort {
public:
    bool open = true;
    bool device = true;
    // Next writes: -2 = write whole, otherwise the result to give (bytes or -1).
    std::vector<long> results;
    std::vector<std::string> writes;
    int dtrChanges = 0;
    bool dtr = false;

    bool IsOpen() const override { return open; }
    bool HasDevice() const override { return device; }
    long WriteLocked(const char* data, std::size_t length) override {
        std::lock_guard<std::mutex> guard(mutex_);
        long result = static_cast<long>(length);
        if (!results.empty()) {
            if (results.front() != -2) result = results.front();
            results.erase(results.begin());
        }
        if (result > 0) writes.emplace_back(data, static_cast<std::size_t>(result));
        return result;
    }
    bool SetDtr(bool on) override {
        dtr = on;
        ++dtrChanges;
        return true;
    }
    // The number of writes, safe while a thread writes.
    std::size_t WriteCount() {
        std::lock_guard<std::mutex> guard(mutex_);
        return writes.size();
    }
    std::string All() const {
        std::string all;
        for (const auto& w : writes) all += w;
        return all;
    }

private:
    std::mutex mutex_;
};

class FakePortTable : public sensors::output::OutputPortTable {
public:
    FakePort ports[sensors::output::kSerialPortCount];
    FakePortTable() {
        for (auto& p : ports) p.open = false;
    }
    sensors::output::OutputPort* Port(int index) override {
        return index >= 0 && index < sensors::output::kSerialPortCount ? &ports[index] : nullptr;
    }
    // Port by 1-based number.
    FakePort& Com(int number) { return ports[number - 1]; }
};

// The sentences of a written text, split after each line end.
inline std::vector<std::string> SplitSentences(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return out;
}

// The sentence without its "*hh\r\n" tail.
inline std::string Body(const std::string& framed) {
    return framed.size() >= 5 ? framed.substr(0, framed.size() - 5) : framed;
}

}  // namespace outputtest
