#pragma once

// The translator's windows on an engine whose capture the test scripts: the
// datagrams it hands out and the losses it reports.

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "net450/capture_thread.h"
#include "support/temp_dir.h"
#include "translator/translator_engine.h"
#include "translator/ui/main_window.h"

namespace trtest {

class ScriptedCapture : public net450::CaptureInput {
public:
    void Start(const std::string&, const std::string&, net450::CaptureMode, const std::string&) override {}
    void StopCapture() override {}
    // Each waiting datagram's bytes as the UDP payload for the first group.
    bool ReadPacket(net450::CapturedDatagram* out, uint32_t& dropped) override {
        if (waiting.empty()) return false;
        const std::vector<uint8_t> d = waiting.front();
        waiting.pop_front();
        *out = net450::CapturedDatagram{};
        std::copy(d.begin(), d.end(), out->frame);
        out->length = out->payloadLength = static_cast<uint32_t>(d.size());
        out->destinationPort = 60001;
        dropped = 0;
        return true;
    }
    void DeliverReport() override {}
    Losses LossTotals() const override { return losses; }

    std::deque<std::vector<uint8_t>> waiting;
    Losses losses;
};

struct ScriptedTranslator {
    ScriptedTranslator() : engine(dir.path(), Owned(capture)), main(engine) { main.windowsShuttingDown = true; }
    ~ScriptedTranslator() { main.close(); }

    testsupport::TempDir dir;
    ScriptedCapture* capture = nullptr;
    translator::translator_engine engine;
    translator::ui::TMainWin main;

private:
    static std::unique_ptr<net450::CaptureInput> Owned(ScriptedCapture*& seen) {
        auto owned = std::make_unique<ScriptedCapture>();
        seen = owned.get();
        return owned;
    }
};

}  // namespace trtest
