/*
 * Spreads the indices of one round over the helper threads and the calling thread. A round's body
 * and count are published under mutex_; each thread then claims the next index under that lock and
 * runs the body outside it. Whoever finishes the last index wakes the caller.
 */
#include "lib/worker_pool.hpp"

#include <algorithm>

namespace tp {

WorkerPool::WorkerPool(std::size_t threads) {
    workers_.reserve(threads);
    for (std::size_t k = 0; k < threads; ++k)
        workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

WorkerPool& WorkerPool::shared() {
    // hardware_concurrency may answer 0 when the count is unknown; raising it to 1 first keeps the
    // unsigned subtraction from wrapping.
    static WorkerPool pool(std::max(1u, std::thread::hardware_concurrency()) - 1);
    return pool;
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& body) {
    std::unique_lock busy(busy_, std::try_to_lock);
    if (!busy.owns_lock() || workers_.empty() || count < 2) {
        for (std::size_t i = 0; i < count; ++i)
            body(i);
        return;
    }
    std::unique_lock lock(mutex_);
    body_ = &body;
    count_ = count;
    next_ = 0;
    done_ = 0;
    ++round_;
    wake_.notify_all();
    drain(lock);
    // No index left to claim doesn't mean all are done: a helper may still be inside the body,
    // which belongs to the caller.
    finished_.wait(lock, [&] { return done_ == count_; });
    body_ = nullptr;
}

void WorkerPool::drain(std::unique_lock<std::mutex>& lock) {
    while (next_ < count_) {
        const std::size_t i = next_++;
        const auto* body = body_;
        lock.unlock();
        (*body)(i);
        lock.lock();
        if (++done_ == count_) finished_.notify_all();
    }
}

void WorkerPool::work() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (round_ != seen && next_ < count_); });
        if (stop_) return;
        seen = round_;
        drain(lock);
    }
}

}  // namespace tp
