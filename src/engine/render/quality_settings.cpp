/*
 * Applies the world's wanted quality level to the renderer and device, but only in a frame where
 * the clamped level differs from the applied one.
 */
#include "engine/render/quality_settings.h"

#include "engine/core/log.h"
#include "engine/gpu/device.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

bool QualitySettings::update(World& world, Renderer& renderer) {
    if (levels.empty()) return false;
    // Clamped to the table: with three levels, 7 gives 2 and -4 gives 0.
    int wanted = std::clamp(world.quality().level, 0, static_cast<int>(levels.size()) - 1);
    if (wanted == applied_) return false;
    applied_ = wanted;
    // A copy, so later edits to the table's entry wait until another level has been applied and
    // this one returns.
    current_ = levels[static_cast<std::size_t>(wanted)];
    logInfo("quality level {} ({})", wanted, current_.name);
    renderer.shadows.enabled = current_.shadows;
    renderer.shadows.soft = current_.softShadows;
    renderer.shadows.resolution = current_.shadowResolution;
    renderer.shadows.distance = current_.shadowDistance;
    renderer.shadows.cascades = current_.shadowCascades;
    renderer.renderScale = current_.renderScale;
    if (Device* device = renderer.device()) device->setAnisotropyLimit(current_.anisotropy);
    if (onApplied) onApplied(current_);
    return true;
}

}  // namespace engine
