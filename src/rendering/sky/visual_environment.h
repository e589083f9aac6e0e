#pragma once

#include "engine/gpu/material.h"
#include "engine/render/volume_component.h"

namespace Korvath {

using engine::mat3;
using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;

/// Which sky the scene uses, how it lights the scene and where the planet is. Sky and fog passes
/// read the planet from here; lengths are kilometres in the parameters, metres from the getters.
class VisualEnvironment : public engine::VolumeComponentOf<VisualEnvironment> {
  public:
    enum class SkyType { PhysicallyBased = 4, Custom = 5 };
    enum class SkyAmbientMode { Static = 0, Dynamic = 1 };
    enum class RenderingSpace { Camera = 0, World = 1 };
    enum class PlanetMode { Automatic = 0, Manual = 1 };

    using SkyAmbientModeParameter = engine::EnumParameter<SkyAmbientMode>;
    using RenderingSpaceParameter = engine::EnumParameter<RenderingSpace>;
    using PlanetModeParameter = engine::EnumParameter<PlanetMode>;

    /// 4 physically based, 5 custom material; anything else leaves the scene's own skybox.
    engine::SwitchedIntParameter skyType{*this, 0};
    SkyAmbientModeParameter skyAmbientMode{*this, SkyAmbientMode::Dynamic};
    engine::ClampedFloatParameter planetRadius{*this, 6378.1f, 0.0f};  ///< km
    RenderingSpaceParameter renderingSpace{*this, RenderingSpace::World};
    PlanetModeParameter centerMode{*this, PlanetMode::Automatic};
    engine::Vector3Parameter planetCenter{*this, vec3(0.0f, -6378.1f, 0.0f)};  ///< km, Manual only
    engine::ObjectParameter<engine::MaterialPtr> customSkyMaterial{*this, nullptr};

    bool IsActive() const { return active; }
    /// Metres.
    float GetPlanetRadius() const { return planetRadius.value * 1000.0f; }
    /// Planet centre in world space (xyz, metres) and radius (w, metres).
    vec4 GetPlanetCenterRadius(const vec3& cameraPositionWS) const;
};

}  // namespace Korvath
