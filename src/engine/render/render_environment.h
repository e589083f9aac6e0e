#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"
#include "engine/render/spherical_harmonics.h"

namespace engine {

class Scene;
class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class DefaultReflectionMode { Skybox, Custom };

/// The scene's lighting settings, held as a scene extension: `scene.extension<RenderEnvironment>()`.
class RenderEnvironment {
  public:
    explicit RenderEnvironment(Scene& scene) : scene_(&scene) {}

    MaterialPtr skybox;  // drawn behind everything; none leaves the clear colour
    Ref<Light> sun;      // the scene's sun; the main light when no other directional light wins
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Colour fogColour{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;       // per metre, exponential modes
    float fogStartDistance = 0.0f;  // metres, linear mode
    float fogEndDistance = 300.0f;
    /// Ambient light as irradiance spherical harmonics; by default a dim grey.
    SphericalHarmonicsL2 ambientProbe = defaultAmbient();
    float ambientIntensity = 1.0f;
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    TexturePtr customReflection;  // a cube with mips, used in Custom mode
    float reflectionIntensity = 1.0f;

    /// The reflection cube the lit shaders sample when no probe is nearer: the custom cube in
    /// Custom mode, else the renderer's capture of the skybox.
    TexturePtr defaultReflection() const {
        return defaultReflectionMode == DefaultReflectionMode::Custom ? customReflection : skyboxReflection;
    }
    /// Written by the renderer when the skybox changes.
    TexturePtr skyboxReflection;
    const MaterialPtr& capturedSkybox() const { return capturedSkybox_; }
    void markSkyboxCaptured(const MaterialPtr& material) { capturedSkybox_ = material; }
    Scene& scene() const { return *scene_; }

    static SphericalHarmonicsL2 defaultAmbient();

  private:
    Scene* scene_;
    MaterialPtr capturedSkybox_;
};

}  // namespace engine
