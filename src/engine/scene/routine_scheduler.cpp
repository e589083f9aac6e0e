#include "engine/scene/routine_scheduler.h"

#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Game and real clocks are sums of float frame times; a wait of exactly n frames must not slip
// one frame on rounding.
constexpr double kTimeSlack = 1e-6;
constexpr double kLookAtIt = -std::numeric_limits<double>::infinity();

}  // namespace

World::RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.root) destroyChain(e.root);
}

Routine::Handle World::RoutineScheduler::leafOf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().wait == WaitKind::Child && h.promise().child)
        h = h.promise().child;
    return h;
}

void World::RoutineScheduler::destroyChain(Routine::Handle root) {
    // Innermost first: a parent's frame does not own its children.
    Routine::Handle child = root.promise().child;
    if (child) destroyChain(child);
    root.destroy();
}

RoutineId World::RoutineScheduler::start(Component& owner, Routine::Handle root) {
    const RoutineId id{++nextId_};
    entries_.push_back(Entry{id, Ref<Component>(owner), root});
    gameWake_.push_back(kLookAtIt);
    step(entries_.size() - 1);
    return id;
}

void World::RoutineScheduler::kill(Entry& entry) {
    entry.stopped = true;
    garbage_ = true;
    if (!entry.running && entry.root) {
        destroyChain(entry.root);
        entry.root = {};
    }
}

void World::RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id) kill(e);
    compact();
}

void World::RoutineScheduler::stopAll(const Component& owner) {
    const HandleId target = owner.handleId();
    for (Entry& e : entries_)
        if (e.owner.id() == target) kill(e);
    compact();
}

std::size_t World::RoutineScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void World::RoutineScheduler::stamp(Routine::Handle leaf) {
    auto& p = leaf.promise();
    if (!p.fresh) return;
    p.fresh = false;
    p.waitStamp = ++stamps_;
    p.waitFrame = time_.frameCount;
    if (p.wait == WaitKind::GameSeconds) p.wakeAt = time_.time + p.duration;
    if (p.wait == WaitKind::RealSeconds) p.wakeAt = time_.unscaledTime + p.duration;
}

bool World::RoutineScheduler::due(Routine::promise_type& p, RoutineStage stage) const {
    switch (stage) {
        case RoutineStage::PhysicsStep:
            return p.wait == WaitKind::PhysicsStep;
        case RoutineStage::EndOfFrame:
            return p.wait == WaitKind::EndOfFrame;
        case RoutineStage::Frame:
            break;
    }
    // Frame waits begun in this frame end in a later one.
    if (p.waitFrame >= time_.frameCount) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time_.time + kTimeSlack >= p.wakeAt;
        case WaitKind::RealSeconds:
            return time_.unscaledTime + kTimeSlack >= p.wakeAt;
        case WaitKind::Condition:
            return !p.condition || p.condition();
        default:
            return false;
    }
}

bool World::RoutineScheduler::sleeping(const Entry& e) const {
    // As due() would find it: a timed wait that has not come round. Timed waits need no count.
    if (e.wait == WaitKind::GameSeconds) return time_.time + kTimeSlack < e.wakeAt;
    if (e.wait == WaitKind::RealSeconds) return time_.unscaledTime + kTimeSlack < e.wakeAt;
    return false;
}

void World::RoutineScheduler::step(std::size_t index) {
    // Entries may grow while the routine runs (it can start others), so reach it by index.
    const Routine::Handle root = entries_[index].root;
    entries_[index].running = true;
    ++depth_;
    Routine::Handle h = leafOf(root);
    for (;;) {
        h.resume();
        if (entries_[index].stopped || !h.done() || h == root) break;
        // A nested routine finished: its parent goes on at once.
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        h = parent;
    }
    --depth_;
    Entry& e = entries_[index];
    e.running = false;
    if (e.stopped || root.done()) {
        e.stopped = true;
        garbage_ = true;
        destroyChain(root);
        e.root = {};
    } else {
        const Routine::Handle leaf = leafOf(root);
        stamp(leaf);
        noteWait(leaf.promise().wait);
        e.wait = leaf.promise().wait;
        e.wakeAt = leaf.promise().wakeAt;
        gameWake_[index] = e.wait == WaitKind::GameSeconds ? e.wakeAt : kLookAtIt;
    }
    compact();
}

void World::RoutineScheduler::noteWait(WaitKind wait) {
    if (wait == WaitKind::PhysicsStep) ++stepWaiters_;
    if (wait == WaitKind::EndOfFrame) ++endWaiters_;
}

void World::RoutineScheduler::resume(RoutineStage stage) {
    // A pass for physics steps or the frame's end is skipped while no routine waits for it; every
    // pass counts the waits again (step() counts those that begin during it).
    if (stage == RoutineStage::PhysicsStep && stepWaiters_ == 0) return;
    if (stage == RoutineStage::EndOfFrame && endWaiters_ == 0) return;
    stepWaiters_ = endWaiters_ = 0;
    // Only waits that began before this pass may end in it.
    const std::uint64_t limit = stamps_;
    const double awake = time_.time + kTimeSlack;
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (gameWake_[i] > awake) continue;  // asleep, as sleeping() below would find it
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (e.running) {  // its wait is not known yet: keep both passes
            ++stepWaiters_;
            ++endWaiters_;
            continue;
        }
        // A sleeper is passed over, in every stage, before its owner is looked up: removing a
        // component stops its routines, so one whose owner is gone is met when it would wake.
        if (sleeping(e)) continue;
        const Component* owner = e.owner.get();
        if (!owner) {
            kill(e);
            continue;
        }
        auto& p = leafOf(e.root).promise();
        if (owner->destroyQueued_ || owner->object().destroyQueued_ || p.waitStamp > limit ||
            !due(p, stage)) {
            noteWait(p.wait);
            continue;
        }
        p.wait = WaitKind::None;
        p.condition = nullptr;
        step(i);
    }
    --depth_;
    compact();
}

void World::RoutineScheduler::compact() {
    if (depth_ != 0 || !garbage_) return;
    garbage_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.stopped && !e.running && !e.root) continue;
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            gameWake_[kept] = gameWake_[i];
        }
        ++kept;
    }
    entries_.resize(kept);
    gameWake_.resize(kept);
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

void World::RoutineScheduler::invoke(Component& owner, std::function<void()> call, float delay, float repeat,
                                     std::string key) {
    calls_.push_back(DelayedCall{Ref<Component>(owner), std::move(call), time_.time + std::max(delay, 0.0f),
                                 std::max(repeat, 0.0f), std::move(key)});
}

void World::RoutineScheduler::cancelInvokes(const Component& owner, const std::string* key) {
    const HandleId target = owner.handleId();
    for (DelayedCall& c : calls_)
        if (c.owner.id() == target && (!key || c.key == *key)) {
            c.cancelled = true;
            garbage_ = true;
        }
    compact();
}

bool World::RoutineScheduler::isInvoking(const Component& owner, const std::string& key) const {
    const HandleId target = owner.handleId();
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner.id() == target && c.key == key;
    });
}

void World::RoutineScheduler::runInvokes() {
    ++depth_;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& c = calls_[i];
        if (c.cancelled) continue;
        const Component* owner = c.owner.get();
        if (!owner) {
            c.cancelled = true;
            garbage_ = true;
            continue;
        }
        if (owner->destroyQueued_ || owner->object().destroyQueued_) continue;
        if (time_.time + kTimeSlack < c.at) continue;
        // At most once a frame, even when a repeat is shorter than the frame.
        if (c.repeat > 0.0f)
            c.at += c.repeat;
        else
            c.cancelled = garbage_ = true;  // a call made once is done
        c.call();
    }
    --depth_;
    compact();
}

}  // namespace engine
