#include "engine/host/frame_pacer.h"

#include "engine/host/clock.h"

namespace engine {

double FramePacer::nextFrameDue(double frameStart, double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        lastRate_ = 0;
        return now;
    }
    double period = 1.0 / targetFrameRate;
    // A new or changed rate lays a fresh grid from this frame's start.
    double due = (lastRate_ == targetFrameRate ? lastDue_ : frameStart) + period;
    if (now - due > period) due = now;
    lastDue_ = due;
    lastRate_ = targetFrameRate;
    return due;
}

void FramePacer::wait(Clock& clock, double frameStart, int targetFrameRate) {
    clock.waitUntil(nextFrameDue(frameStart, clock.now(), targetFrameRate));
}

}  // namespace engine
