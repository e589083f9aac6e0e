/*
 * Works out a probe's influence box and whether it is due a capture.
 */
#include "engine/render/reflection_probe.h"

#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

Bounds ReflectionProbe::worldBounds() const {
    vec3 c = transform().position();
    return {c - size * 0.5f, c + size * 0.5f};
}

bool ReflectionProbe::captureDue() const {
    if (customCube) return false;
    // A capture spread over frames goes on while nextFace is above 0, in either mode.
    if (captureRequested_ || nextFace > 0) return true;
    return mode == ReflectionProbeMode::Realtime && framesSinceCapture >= std::max(refreshInterval, 1);
}

}  // namespace engine
