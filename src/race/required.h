#pragma once

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Korvath {

/// The target of a reference a component cannot work without, or null after logging an error
/// that names the object and the field. Callers skip the call that needed it.
template <typename T>
T* required(const engine::Component& owner, const engine::Ref<T>& ref, const char* field) {
    T* target = ref.get();
    if (!target) engine::logError("{}: required reference '{}' is not set", owner.object().name(), field);
    return target;
}

/// Shows or hides an object when the reference is set; an unset optional object is skipped.
inline void setActiveIfSet(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

}  // namespace Korvath
