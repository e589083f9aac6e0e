#pragma once

#include "engine/scene/world.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

/// Points of the frame at which suspended routines are tested.
enum class RoutineStage {
    Frame,        // after updates: timed waits, next frame, conditions
    PhysicsStep,  // at the end of each physics step
    EndOfFrame,   // after cameras and UI
};

/// Owns every running routine (its coroutine frames, nested ones included) and every delayed
/// call, and resumes them at their stages. Main thread only.
struct World::RoutineScheduler {
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine's frame and runs it at once to its first wait.
    RoutineId start(Component& owner, Routine::Handle root);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    void resume(RoutineStage stage);
    std::size_t running() const;

    void invoke(Component& owner, std::function<void()> call, float delay, float repeat, std::string key);
    /// Cancels the owner's delayed calls with the key, or all of them when key is null.
    void cancelInvokes(const Component& owner, const std::string* key);
    bool isInvoking(const Component& owner, const std::string& key) const;
    void runInvokes();

  private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle root;
        bool running = false;
        bool stopped = false;
        // The wait its innermost routine began when it last stopped, so that a pass over hundreds
        // of sleeping routines need not reach into each one's frame.
        WaitKind wait = WaitKind::None;
        double wakeAt = 0.0;  // game or real seconds, for a timed wait
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::function<void()> call;
        double at = 0.0;  // game seconds
        float repeat = 0.0f;
        std::string key;
        bool cancelled = false;
    };

    static Routine::Handle leafOf(Routine::Handle root);
    static void destroyChain(Routine::Handle root);
    bool due(Routine::promise_type& p, RoutineStage stage) const;
    /// True when the entry's last wait is timed and not yet over; false when unsure.
    bool sleeping(const Entry& e) const;
    void step(std::size_t index);
    void stamp(Routine::Handle leaf);
    void kill(Entry& entry);
    void compact();
    void noteWait(WaitKind wait);

    const Time& time_;
    std::vector<Entry> entries_;
    // Beside each entry, the game time its wait ends at when that wait is on the game clock, and
    // minus infinity otherwise: a pass skips hundreds of sleepers reading only this.
    std::vector<double> gameWake_;
    std::deque<DelayedCall> calls_;  // a deque: a call may add another while it runs
    std::uint64_t nextId_ = 0;
    std::uint64_t stamps_ = 0;
    int depth_ = 0;         // nesting of resumes and call runs; entries are compacted only at zero
    bool garbage_ = false;  // an entry or a call has ended since the last compaction
    // Routines that may be waiting for a physics step or the frame's end (never fewer than wait).
    std::size_t stepWaiters_ = 0, endWaiters_ = 0;
};

}  // namespace engine
