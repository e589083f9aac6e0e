#pragma once

#include "content/look/sky_painter.h"
#include "content/look/sky_preset.h"
#include "engine/gpu/material.h"

#include <memory>

namespace engine {
class Light;
class Scene;
}  // namespace engine

namespace content {

/// Texels a side of each face of a painted skybox.
inline constexpr int kSkyFaceSize = 256;

/// A sky painted once for the process: the cube image and the ambient light taken from it.
struct PaintedSky {
    SkyPreset preset;
    SkyImage image;
    engine::SphericalHarmonicsL2 ambient;
};

/// Paints the preset, or returns the painting made earlier for the same name. Safe to call from a
/// scene's preparation on the loading worker; the first call for a sky takes a few tenths of a
/// second.
std::shared_ptr<const PaintedSky> paintedSky(const SkyPreset& preset);

/// Lights a scene with a painted sky: the skybox (which the renderer captures for reflections),
/// the ambient probe, the fog in the horizon's colour and, when given, the sun light's direction,
/// colour and intensity. Main thread.
void applySky(engine::Scene& scene, const PaintedSky& sky, engine::Light* sun = nullptr);

/// A new skybox material of a painted sky, with its own cube texture.
engine::MaterialPtr skyboxMaterial(const PaintedSky& sky);

}  // namespace content
