#pragma once

// The SDK's builds in the background: the listeners that collect a job's
// progress and messages (each under its own lock) and carry the stop
// request to the builder, and the SENC worker that runs one job at a time
// on its own thread. The worker is owned by its install manager and joined
// by it, so nothing ever polls a worker that has gone.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/chartsdk/senc_builder.h"

namespace chartinstall {

class SENCBuilderManager;

// The text of a builder stage ("Unknown stage" for a code without one).
std::u16string SencStageText(int32_t stage);

// A build's sink: each change of stage adds its text as a status message;
// the counters follow every report, except which source of how many, which
// the job sets before each source.
class SENCBuilderEventsListener : public chartsdk::SencBuildEvents {
public:
    bool OnProgress(const chartsdk::SencProgress& progress) override;
    void OnMessage(const chartsdk::SencMessage& message) override;
    void SetSourceIndex(int32_t index, int32_t count);

    chartsdk::SencProgress Progress() const;
    // Moves the collected messages out.
    std::vector<chartsdk::SencMessage> TakeMessages();
    void Cancel();
    bool Cancelled() const;

private:
    mutable std::mutex lock_;
    chartsdk::SencProgress progress_;
    std::vector<chartsdk::SencMessage> messages_;
    bool cancel_ = false;
};

// The sink of a validation: one "Verifying..." line per step it reaches,
// the progress as source 1 of 1, stage 4, that step of as many.
class SENCValidationEventsListener : public chartsdk::SencBuildEvents {
public:
    bool OnProgress(const chartsdk::SencProgress& progress) override;
    void OnMessage(const chartsdk::SencMessage& message) override;

    chartsdk::SencProgress Progress() const;
    std::vector<chartsdk::SencMessage> TakeMessages();
    void Cancel();

private:
    mutable std::mutex lock_;
    chartsdk::SencProgress progress_;
    std::vector<chartsdk::SencMessage> messages_;
    bool cancel_ = false;
};

// One job: 1 build from sources (NavStick or not) into `database`, 2
// compile installed `database` again from its cells, 3 bring `database` up
// to date from the SDK's ENC storage, 4 install a SENC database folder
// (these report to `listener`), 5 validate a database
// folder (reports to `validation`; with `validateInstalled` the installed
// database of the same name as the folder's is checked instead).
struct SencJob {
    int kind = 0;
    std::vector<std::string> sources;
    std::string database;
    bool fromNavStick = false;
    bool validateInstalled = false;
    std::shared_ptr<SENCBuilderEventsListener> listener;
    std::shared_ptr<SENCValidationEventsListener> validation;
};

class TProcessSENCThread {
public:
    // Runs the jobs through the program's SENC builder manager; without one
    // every job ends with 0x80000007.
    explicit TProcessSENCThread(std::shared_ptr<const SENCBuilderManager> builder);
    ~TProcessSENCThread();  // stops waiting, lets a running job finish, joins
    TProcessSENCThread(const TProcessSENCThread&) = delete;
    TProcessSENCThread& operator=(const TProcessSENCThread&) = delete;

    // Hands a job over; false while one runs.
    bool SetJob(SencJob job);
    bool IsDone() const;
    int32_t GetResult() const;

private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable poke_;
    SencJob job_;
    bool pending_ = false;
    bool running_ = false;
    bool done_ = true;
    bool terminate_ = false;
    int32_t result_ = 0;
    std::shared_ptr<const SENCBuilderManager> builder_;
    std::thread thread_;
};

}  // namespace chartinstall
