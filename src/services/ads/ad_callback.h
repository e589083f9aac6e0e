#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <functional>
#include <utility>

/// A callback handed to the advert service. Bound to a component, it runs only while that
/// component lives: one stored by a controller after its scene has gone is dropped, never called.
class AdCallback {
  public:
    AdCallback() = default;
    template <typename T>
    AdCallback(T& owner, void (T::*method)())
        : owner_(static_cast<engine::Component&>(owner)),
          owned_(true),
          run_([&owner, method] { (owner.*method)(); }) {}

    /// A callback that belongs to no component (a process-wide service, a test).
    static AdCallback unowned(std::function<void()> run) {
        AdCallback c;
        c.run_ = std::move(run);
        return c;
    }

    /// Given at all.
    explicit operator bool() const { return static_cast<bool>(run_); }
    /// Given and its owner, if it has one, still alive.
    bool live() const { return run_ && (!owned_ || owner_); }
    /// Runs it when live; returns whether it ran. Exceptions pass to the caller's guard.
    bool operator()() const {
        if (!live()) return false;
        run_();
        return true;
    }

  private:
    engine::Ref<engine::Component> owner_;
    bool owned_ = false;
    std::function<void()> run_;
};
