#pragma once

#include "engine/core/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

/// The one live instance of a service component. The first copy to wake takes the slot and
/// keeps its object across scene loads; a later copy removes its own object. The slot reads as
/// empty once its component is gone, so a new world can make a new one.
template <typename T>
class ServiceSingleton {
  public:
    static T* get() { return slot_.get(); }

    /// Returns false when another copy holds the slot, after queueing this one's object for removal.
    static bool claim(T& candidate) {
        if (T* held = slot_.get(); held && held != &candidate) {
            candidate.scene().destroy(candidate.object());
            return false;
        }
        slot_ = candidate;
        candidate.scene().makePersistent(candidate.object());
        return true;
    }

  private:
    static inline engine::Ref<T> slot_;
};
