#include "engine/host/frame_pacer.h"

#include "engine/host/clock.h"

namespace engine {

double FramePacer::nextFrameDue(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        lastRate_ = 0;
        return now;
    }
    double period = 1.0 / targetFrameRate;
    // A new or changed rate lays a fresh grid: the old one's spacing means nothing now.
    double due = lastRate_ == targetFrameRate ? lastDue_ + period : now + period;
    if (now - due > period) due = now;
    lastDue_ = due;
    lastRate_ = targetFrameRate;
    return due;
}

void FramePacer::wait(Clock& clock, int targetFrameRate) {
    clock.waitUntil(nextFrameDue(clock.now(), targetFrameRate));
}

}  // namespace engine
