#include "engine/render/reflection_probe.h"

#include "engine/scene/object.h"

namespace engine {

Bounds ReflectionProbe::worldBounds() const {
    vec3 c = transform().position();
    return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace engine
