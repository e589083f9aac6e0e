#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"

#include <array>
#include <string>

namespace content {

/// One sky of the game: what the painter draws into the skybox and what the scene's sun, fog and
/// grading take from it. Colours are linear HDR radiance; the tone mapper sees about 1 as a bright
/// sky, and a white surface facing a sun of intensity pi reflects about 1.
struct SkyPreset {
    std::string name;
    float sunElevation = 30.0f;  // degrees above the horizon
    float sunAzimuth = 150.0f;   // degrees, 0 toward +z, 90 toward +x
    engine::vec3 zenith{0.05f, 0.14f, 0.42f};
    engine::vec3 horizon{0.50f, 0.62f, 0.78f};
    engine::vec3 ground{0.10f, 0.10f, 0.09f};  // below the horizon, where reflections look down
    float gradientPower = 0.45f;               // lower: the zenith colour reaches further down
    engine::vec3 haze{0.62f, 0.68f, 0.74f};    // the horizon band; the fog takes the same colour
    float hazeHeight = 0.08f;                  // sine of the elevation the band fades over
    engine::vec3 sunColour{1.0f, 0.93f, 0.82f};
    float sunIntensity = 3.2f;                      // the scene light's intensity
    float sunDisc = 40.0f;                          // radiance of the disc, times sunColour
    float sunRadius = 1.2f;                         // degrees
    float glow = 0.6f;                              // the wide halo around the sun
    float glowTightness = 10.0f;                    // exponent of the halo's falloff
    engine::vec3 horizonGlow{0.0f, 0.0f, 0.0f};     // warm light along the horizon toward the sun
    float cloudCover = 0.3f;                        // 0 clear .. 1 overcast
    float cloudSoftness = 0.18f;                    // width of the edges in noise units
    float cloudScale = 1.0f;                        // size of the shapes, larger: bigger clouds
    engine::vec3 cloudLit{1.0f, 0.97f, 0.92f};      // sun side
    engine::vec3 cloudShadow{0.45f, 0.52f, 0.64f};  // away from the sun
    float cloudOpacity = 0.95f;
    engine::vec3 fogColour{0.62f, 0.68f, 0.74f};  // gamma-free linear colour of the built-in fog
    float fogDensity = 0.0018f;                   // per metre, exponential squared
    float ambient = 1.0f;                         // scales the light taken from the sky
    float exposure = 0.0f;                        // stops of post exposure
    std::uint32_t seed = 1;
};

/// The sky of each level's track, in level order, then the garage's.
inline constexpr int kLevelSkyCount = 8;
const std::array<SkyPreset, kLevelSkyCount>& levelSkies();
const SkyPreset& skyForLevel(int level);
const SkyPreset& garageSky();

/// Unit direction toward the preset's sun.
engine::vec3 sunDirection(const SkyPreset& sky);

}  // namespace content
