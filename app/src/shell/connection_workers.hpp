// The workers behind the bridge's requests. A request that finds no idle
// worker starts one, so it is answered at once however many others are
// under way. Calls go before any other request waiting, and only calls may
// take the last few workers: other requests never hold more than their cap.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tp {

// Workers answering requests whose heads have come, up to this many at once,
// and a few more kept for calls: readers that take a file slowly each hold
// a worker while it is written, and may hold every one of the others.
inline constexpr std::size_t kMaxWorkers = 512;
inline constexpr std::size_t kCallWorkers = 32;

class ConnectionWorkers {
  public:
    // A cap below the bridge's own is for tests, which cannot hold hundreds
    // of workers; the reserve for calls is always the bridge's.
    explicit ConnectionWorkers(std::size_t max_others = kMaxWorkers) : max_others_(max_others) {}
    ~ConnectionWorkers() { shutdown(); }
    ConnectionWorkers(const ConnectionWorkers&) = delete;
    ConnectionWorkers& operator=(const ConnectionWorkers&) = delete;

    // False once shut down: the job is not run.
    bool enqueue(std::function<void()> fn, bool call) {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        (call ? calls_ : others_).push_back(std::move(fn));
        // Jobs that may be taken now beyond the idle workers each need a new
        // one.
        const bool start =
            call ? calls_.size() > idle_ : others_.size() > idle_ && busy_others_ < max_others_;
        if (start && threads_.size() < max_others_ + kCallWorkers) {
            try {
                threads_.emplace_back([this] { work(); });
                return true;
            } catch (const std::system_error&) {
                // Out of threads: the job waits for one of those running.
            }
        }
        wake_.notify_one();
        return true;
    }

    void shutdown() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

  private:
    bool takeable() const {
        return !calls_.empty() || (!others_.empty() && busy_others_ < max_others_);
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return takeable() || stopping_; });
            --idle_;
            if (!takeable()) return;
            const bool call = !calls_.empty();
            auto& jobs = call ? calls_ : others_;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            if (!call) ++busy_others_;
            lock.unlock();
            job();
            lock.lock();
            if (!call) --busy_others_;
        }
    }

    const std::size_t max_others_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> calls_;
    std::deque<std::function<void()>> others_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    std::size_t busy_others_ = 0;
    bool stopping_ = false;
};

}  // namespace tp
