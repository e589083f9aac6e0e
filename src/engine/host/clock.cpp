/*
 * Supplies a real clock that sleeps, then yields in a loop until the deadline, and a manual one
 * that waits by moving its own time.
 */
#include "engine/host/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

double SteadyClock::now() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::waitUntil(double deadline) {
    double sleep = sleepSecondsBefore(now(), deadline, spinSeconds);
    if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    while (now() < deadline)
        std::this_thread::yield();
}

void ManualClock::waitUntil(double deadline) {
    now_ = std::max(now_, deadline);
}

// With 0.016 s left and a 0.002 s margin it gives 0.014; a passed deadline gives 0.
double sleepSecondsBefore(double now, double deadline, double spinSeconds) {
    return std::max(0.0, deadline - now - spinSeconds);
}

}  // namespace engine
