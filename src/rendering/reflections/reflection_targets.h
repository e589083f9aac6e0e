#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/texture.h"

namespace Korvath {

/// A persistent target kept while its description holds; replaced when the camera size, format
/// or sampling it needs changes. True when it was (re)allocated.
inline bool ensureTarget(engine::TexturePtr& target, const engine::TextureDesc& desc) {
    if (target && target->desc() == desc) return false;
    target = engine::Texture::create(desc);
    return true;
}

/// A camera-sized description: one sample, clamped, point-filtered, no mips.
inline engine::TextureDesc cameraTargetDesc(const char* name, engine::TextureFormat format, glm::ivec2 size) {
    engine::TextureDesc d;
    d.name = name;
    d.format = format;
    d.width = size.x;
    d.height = size.y;
    d.filter = engine::FilterMode::Point;
    d.wrap = engine::WrapMode::Clamp;
    d.anisotropy = 1;
    return d;
}

/// The size of a reduced target: whole quarters of the camera size times the resolution's count
/// of quarters, so 1366 wide at full resolution traces 1364 pixels.
inline glm::ivec2 reducedSize(glm::ivec2 cameraSize, int quarters) {
    return {std::max(1, (cameraSize.x / 4) * quarters), std::max(1, (cameraSize.y / 4) * quarters)};
}

}  // namespace Korvath
