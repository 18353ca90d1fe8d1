// A few threads kept for the life of the process, to spread one heavy
// computation (a season projection) over the machine's cores. The calling
// thread works too, and a second caller while the pool is busy runs its work
// by itself: the work handed in must give the same answer in any order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tp {

class WorkerPool {
  public:
    // `threads` helpers besides the caller; 0 runs everything on the caller.
    explicit WorkerPool(std::size_t threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Runs body(0) .. body(count - 1) and returns when all have run.
    void run(std::size_t count, const std::function<void(std::size_t)>& body);

    // One pool for the process, a helper for every core but the caller's.
    static WorkerPool& shared();

  private:
    void work();
    // Takes and runs bodies of the current round until none is left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex busy_;  // one round at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
    const std::function<void(std::size_t)>* body_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
};

}  // namespace tp
