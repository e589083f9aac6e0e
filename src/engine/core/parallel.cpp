/*
 * Cuts a count into contiguous ranges and runs them on short-lived threads, the caller taking the
 * first, then joins them.
 */
#include "engine/core/parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

void parallelFor(int count, int grain, const std::function<void(int begin, int end)>& body) {
    if (count <= 0) return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Dividing rounds down, so a split never leaves a range under grain: 100 items at grain 30
    // give at most 3 ranges, 0..33, 33..66 and 66..100.
    const int ranges = std::clamp(count / std::max(grain, 1), 1, cores);
    if (ranges == 1) {
        body(0, count);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&](int r) {
        // Widened because count * r can overflow int.
        const int begin = static_cast<int>(static_cast<long long>(count) * r / ranges);
        const int end = static_cast<int>(static_cast<long long>(count) * (r + 1) / ranges);
        // An exception escaping a worker thread would end the program; the first one caught is
        // kept.
        try {
            body(begin, end);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(ranges - 1));
    for (int r = 1; r < ranges; ++r)
        workers.emplace_back(run, r);
    run(0);
    for (std::thread& w : workers)
        w.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
