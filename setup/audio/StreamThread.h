// The background thread that refills streamed sounds: it runs one pass at
// once and then one every period until it is asked to stop.
//
// Stopping waits only as long as the caller allows. A pass that does not
// return (a device call that hangs, as with a removed device) keeps the
// thread alive; it is then left running, never waited for without bound, and
// whatever its pass uses must stay alive for as long as the process does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class StreamThread {
public:
    // `begin` runs once on the new thread before the first pass. running() is
    // false when the thread could not be started.
    StreamThread(std::function<void()> pass, std::chrono::milliseconds period, std::function<void()> begin = {});
    // Asks the thread to stop and, when it has not ended, leaves it running
    // without waiting (see stop()).
    ~StreamThread();
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;

    bool running() const { return thread_.joinable(); }

    // Asks the thread to end after its current pass and waits at most `wait`
    // for it. True once it has ended (or never ran); false while a pass is
    // still going on, in which case the caller may ask again later.
    bool stop(std::chrono::milliseconds wait);

private:
    // Shared with the thread, so that a thread left running never outlives it.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopRequested = false;
        bool ended = false;
    };

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
