#pragma once

namespace engine {

/// The host's only source of real time, in seconds on a monotonic scale. Injected so that a
/// playtest can run at a fixed frame time as fast as it can, and tests can pace without waiting.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() = 0;
    /// Returns once now() has reached `deadline`; at once when it already has.
    virtual void waitUntil(double deadline) = 0;
};

/// The machine's monotonic clock. Waits sleep for most of the interval and spin the rest, since a
/// sleep may overshoot by a scheduler tick and a frame cap should hold its rate.
class SteadyClock final : public Clock {
  public:
    /// Seconds before a deadline at which sleeping stops and spinning starts.
    double spinSeconds = 0.002;

    double now() override;
    void waitUntil(double deadline) override;
};

/// A clock that moves only when told: advance() steps it, and waiting jumps straight to the
/// deadline, so a capped frame loop on it runs at exactly its cap without taking real time.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0.0) : now_(start) {}

    double now() override { return now_; }
    void waitUntil(double deadline) override;
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_;
};

/// How long a sleep-then-spin wait should sleep: the time to the deadline less the spin margin,
/// or nothing when the deadline is closer than that.
double sleepSecondsBefore(double now, double deadline, double spinSeconds);

}  // namespace engine
