#pragma once

#include "engine/gpu/material.h"

namespace Korvath {

/// Defines "Hidden/Sky/VolumetricClouds" (idempotent). Passes: 0 trace, 1 composite, 2 copy,
/// 3 temporal blend, 4 shadow, 5 shadow blur, 6 scene-depth write, 7 reserved, 8 cube face.
void registerCloudShaders();

/// A clouds material as the game's content sets it up: the shader with its generated noises.
engine::MaterialPtr createVolumetricCloudsMaterial();

}  // namespace Korvath
