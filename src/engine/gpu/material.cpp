/*
 * Starts a material from its shader's default values and resolves its colours and queue, falling
 * back where nothing is set.
 */
#include "engine/gpu/material.h"

namespace engine {

Material::Material(ShaderPtr shader, std::string materialName)
    : name(std::move(materialName)), shader_(std::move(shader)) {
    if (shader_) properties_ = shader_->desc().defaults;
}

Colour Material::getColour(PropertyId id, const Colour& fallback) const {
    const PropertyValue* v = properties_.find(id);
    if (!v) return fallback;
    // The stored type is not checked: a float of 0.5 reads as (0.5, 0, 0, 0).
    return {v->vector.r, v->vector.g, v->vector.b, v->vector.a};
}

int Material::renderQueue() const {
    // Zero is a valid override; only negative values fall through to the shader.
    if (renderQueueOverride >= 0) return renderQueueOverride;
    return shader_ ? shader_->renderQueue() : kQueueGeometry;
}

void Material::setTransparent(const BlendState& blend) {
    renderQueueOverride = kQueueTransparent;
    stateOverride.overrideBlend = true;
    stateOverride.blend = blend;
    stateOverride.overrideDepthWrite = true;
    stateOverride.depthWrite = false;
}

}  // namespace engine
