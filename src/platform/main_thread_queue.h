#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace platform {

/// Completions that the stand-in services deliver later, on the main thread, from a frame of the
/// world: a completion never runs inside the call that asked for it. Tasks may be delayed in
/// real seconds, so they advance while the game's time scale is 0.
class MainThreadQueue {
  public:
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Runs the queue in the world's input stage from now on. The hook holds the queue weakly,
    /// so it is harmless once the queue has gone.
    void attach(engine::World& world);

    void post(std::function<void()> task, double delayRealSeconds = 0.0);
    /// Advances by real seconds and runs what fell due; tasks posted meanwhile wait a frame.
    void step(double realSeconds);
    /// A function run every step, for views that follow the state of a service.
    void addTicker(std::function<void(double realSeconds)> ticker);
    std::size_t pendingCount() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
