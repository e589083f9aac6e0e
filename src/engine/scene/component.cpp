/*
 * Ties a component to its object, scene and world: the accessors follow the object pointer, and
 * routines and delayed calls go to the world's scheduler with this component as their owner. That
 * pointer is null until Object::attach sets it, so a derived constructor can't use them yet.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

Scene& Component::scene() const {
    return object_->scene();
}

World& Component::world() const {
    return object_->scene().world();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    world().refreshFrameCalls(*this);
    // On an inactive object only the flag changes here; Object::propagateActivation reads it when
    // the object becomes active.
    if (!awoken_ || !object_->activeInHierarchy()) return;
    if (value)
        world().enable(*this);
    else
        world().disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

bool Component::runsThisFrame() const {
    return started_ && enabled_ && !destroyQueued_ && !object_->destroyQueued_ &&
           object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    if (!object_->activeInHierarchy()) {
        logError("routine not started: object '{}' is inactive", object_->name());
        // After release() no Routine owns the coroutine any more, so this early return has to
        // destroy it.
        handle.destroy();
        return {};
    }
    return world().routines().start(*this, handle);
}

void Component::stopRoutine(RoutineId id) {
    // An empty id, which startRoutine gives when nothing was started, is ignored.
    if (id) world().routines().stop(id);
}

void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

void Component::invokeCall(std::function<void()> call, float delay, float repeat, std::string key) {
    world().routines().invoke(*this, std::move(call), delay, repeat, std::move(key));
}

// The key is the raw bytes of a method pointer, so it may contain zero bytes and has to be
// compared at its full length.
void Component::cancelInvokeKey(const std::string& key) {
    world().routines().cancelInvokes(*this, &key);
}

bool Component::isInvokingKey(const std::string& key) const {
    return world().routines().isInvoking(*this, key);
}

}  // namespace engine
