#pragma once

#include "engine/core/colour.h"
#include "engine/gpu/texture.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

/// A light. Directional lights shine along their object's forward (+z).
class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Colour colour = Colour::white();  // gamma space, as designers pick it
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot
    float spotAngle = 30.0f;  // full cone, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;       // metres along the light
    float shadowNormalBias = 0.4f;  // texels along the normal
    bool useColourTemperature = false;
    float colourTemperature = 6570.0f;  // kelvin
    /// Multiplied on the light. For a directional light it tiles the world: cookieSize metres per
    /// repeat, shifted by cookieOffset metres (the clouds' shadows replace it every frame).
    TexturePtr cookie;
    vec2 cookieSize{10.0f, 10.0f};
    vec2 cookieOffset{0.0f, 0.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    /// Linear colour times intensity (and the temperature's tint).
    vec3 finalColour() const;
    vec3 direction() const;  // world direction the light travels
};

}  // namespace engine
