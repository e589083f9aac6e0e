#pragma once

namespace engine {

class Clock;

/// Holds the frame loop to a target rate. Frames are due on a grid of 1/rate seconds, so a frame
/// that starts a little late does not push every later frame back; a frame that overran by more
/// than a whole period starts the grid again from now instead of racing to catch up.
class FramePacer {
  public:
    /// When the next frame is due, for `targetFrameRate` frames per second, after the frame that
    /// started at `frameStart` and ends at `now`. A rate of 0 or less is uncapped: the next frame
    /// is due at once and the grid is forgotten.
    double nextFrameDue(double frameStart, double now, int targetFrameRate);

    /// Waits on `clock` until the frame after the one that started at `frameStart` is due.
    void wait(Clock& clock, double frameStart, int targetFrameRate);

  private:
    double lastDue_ = 0.0;  // seconds: when the frame now ending was due
    int lastRate_ = 0;      // frames per second the grid was laid for; 0 when there is none
};

}  // namespace engine
