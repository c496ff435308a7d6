/*
 * Runs a pass on its own thread once per period until stopped. The stop flag, the ended flag, the
 * mutex and the condition variable live in a shared_ptr, so a detached thread keeps them alive.
 * stop sets the flag, wakes the thread and waits for ended before joining.
 */
#include "StreamThread.h"

#include <system_error>
#include <utility>

StreamThread::StreamThread(std::function<void()> pass, std::chrono::milliseconds period, std::function<void()> begin)
    : shared_(std::make_shared<Shared>())
{
    auto body = [shared = shared_, pass = std::move(pass), period, begin = std::move(begin)] {
        if (begin)
            begin();
        std::unique_lock<std::mutex> hold(shared->mutex);
        while (!shared->stopRequested) {
            // The mutex is released for the pass, so stop can set the flag without waiting for the
            // pass to finish.
            hold.unlock();
            pass();
            hold.lock();
            shared->changed.wait_for(hold, period, [&] { return shared->stopRequested; });
        }
        shared->ended = true;
        shared->changed.notify_all();
    };
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        // No thread: running() says so.
    }
}

StreamThread::~StreamThread()
{
    if (!stop(std::chrono::milliseconds(0)))
        thread_.detach();
}

bool StreamThread::stop(std::chrono::milliseconds wait)
{
    if (!thread_.joinable())
        return true;
    std::unique_lock<std::mutex> hold(shared_->mutex);
    shared_->stopRequested = true;
    shared_->changed.notify_all();
    if (!shared_->changed.wait_for(hold, wait, [&] { return shared_->ended; }))
        return false;
    hold.unlock();
    thread_.join(); // only the return from its body is left
    return true;
}
