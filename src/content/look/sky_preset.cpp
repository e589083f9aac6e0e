/*
 * Supplies the sky data for the levels and the garage, and turns a preset's sun angles into a
 * direction. Each builder overrides only some fields, so the rest keep the values SkyPreset starts
 * with. The accessors build the presets on first use and hand out references to those lasting
 * copies. The painter and the scene lighting both read these values, so one edit can change the
 * picture, the ambient light and the fog together.
 */
#include "content/look/sky_preset.h"

#include <algorithm>

namespace content {

using engine::vec3;

namespace {

SkyPreset clearMorning() {
    SkyPreset s;
    // The name is also the key of the painted sky cache, so it must differ from every other
    // preset's.
    s.name = "Clear Morning";
    s.sunElevation = 22.0f;
    s.sunAzimuth = 120.0f;
    s.zenith = {0.045f, 0.13f, 0.42f};
    s.horizon = {0.42f, 0.56f, 0.74f};
    s.haze = {0.66f, 0.68f, 0.70f};
    s.horizonGlow = {0.35f, 0.22f, 0.10f};
    s.sunColour = {1.0f, 0.90f, 0.76f};
    // The painter cuts its noise at 1 - cover, here 0.74. Zero noise maps to 0.5, so only peaks
    // above about 0.28 reach the middle of a cloud's edge.
    s.cloudCover = 0.26f;
    s.cloudLit = {1.05f, 0.98f, 0.90f};
    s.cloudShadow = {0.42f, 0.50f, 0.66f};
    // Used for the scene's fog, while haze is painted into the sky. They are set separately, so
    // tune them together to let distant ground meet the horizon.
    s.fogColour = {0.58f, 0.64f, 0.72f};
    s.seed = 11;
    return s;
}

SkyPreset noonCloudy() {
    SkyPreset s;
    s.name = "Noon Cloudy";
    s.sunElevation = 62.0f;
    s.sunAzimuth = 200.0f;
    s.zenith = {0.05f, 0.17f, 0.50f};
    s.horizon = {0.50f, 0.66f, 0.84f};
    s.haze = {0.70f, 0.76f, 0.82f};
    s.sunColour = {1.0f, 0.97f, 0.92f};
    s.sunIntensity = 3.4f;
    s.cloudCover = 0.55f;
    // The painter divides 0.9 by this, so 1.3 samples the noise at about 0.69 and gives larger
    // clouds.
    s.cloudScale = 1.3f;
    // Values above 1 are kept, since the cube texture stores half floats.
    s.cloudLit = {1.15f, 1.13f, 1.10f};
    s.cloudShadow = {0.48f, 0.55f, 0.66f};
    s.fogColour = {0.64f, 0.72f, 0.80f};
    s.seed = 23;
    return s;
}

SkyPreset lateAfternoon() {
    SkyPreset s;
    s.name = "Late Afternoon";
    s.sunElevation = 16.0f;
    s.sunAzimuth = 240.0f;
    s.zenith = {0.04f, 0.11f, 0.36f};
    s.horizon = {0.62f, 0.56f, 0.50f};
    s.haze = {0.78f, 0.62f, 0.46f};
    // Added by the fourth power of closeness to the sun's azimuth: full toward it, about 0.06 at
    // right angles and nothing opposite.
    s.horizonGlow = {0.60f, 0.34f, 0.12f};
    s.sunColour = {1.0f, 0.80f, 0.56f};
    s.sunIntensity = 3.0f;
    s.cloudCover = 0.2f;
    s.cloudLit = {1.15f, 0.88f, 0.62f};
    s.cloudShadow = {0.46f, 0.42f, 0.52f};
    s.fogColour = {0.72f, 0.58f, 0.44f};
    s.fogDensity = 0.0016f;
    s.seed = 37;
    return s;
}

SkyPreset lowMist() {
    SkyPreset s;
    s.name = "Low Mist";
    s.sunElevation = 28.0f;
    s.sunAzimuth = 160.0f;
    s.zenith = {0.16f, 0.22f, 0.34f};
    s.horizon = {0.52f, 0.58f, 0.62f};
    s.haze = {0.62f, 0.66f, 0.68f};
    // The haze blend is 0.75 at the horizon and falls to about 0.28 where the direction's height
    // is 0.2.
    s.hazeHeight = 0.2f;
    s.sunColour = {0.95f, 0.93f, 0.88f};
    s.sunIntensity = 2.2f;
    s.sunDisc = 10.0f;
    s.glow = 0.9f;
    s.glowTightness = 5.0f;
    s.cloudCover = 0.62f;
    // With the cut at 0.38, the edge runs from 0.08 to 0.68, so zero noise already gives a density
    // of about 0.78.
    s.cloudSoftness = 0.3f;
    s.cloudLit = {0.86f, 0.88f, 0.88f};
    s.cloudShadow = {0.46f, 0.50f, 0.54f};
    s.fogColour = {0.56f, 0.60f, 0.62f};
    s.fogDensity = 0.0042f;
    s.ambient = 1.2f;
    s.seed = 41;
    return s;
}

SkyPreset rainStorm() {
    SkyPreset s;
    s.name = "Rain Storm";
    s.sunElevation = 35.0f;
    s.sunAzimuth = 100.0f;
    s.zenith = {0.07f, 0.08f, 0.11f};
    s.horizon = {0.22f, 0.25f, 0.29f};
    s.ground = {0.05f, 0.05f, 0.055f};
    s.haze = {0.26f, 0.28f, 0.31f};
    s.hazeHeight = 0.14f;
    s.sunColour = {0.80f, 0.85f, 0.95f};
    s.sunIntensity = 1.1f;
    s.sunDisc = 2.0f;
    s.glow = 0.25f;
    s.glowTightness = 4.0f;
    s.cloudCover = 0.9f;
    // The edge ends at 0.1 + 0.35 = 0.45, below the 0.5 of zero noise, so most of the layer is
    // solid and dims the sun's disc.
    s.cloudSoftness = 0.35f;
    s.cloudScale = 1.6f;
    s.cloudLit = {0.36f, 0.38f, 0.42f};
    s.cloudShadow = {0.11f, 0.12f, 0.14f};
    s.fogColour = {0.24f, 0.26f, 0.29f};
    s.fogDensity = 0.0035f;
    // Scales the ambient probe's intensity only; the painted picture keeps its dark values.
    s.ambient = 1.6f;
    s.exposure = 0.6f;
    s.seed = 53;
    return s;
}

SkyPreset snowOvercast() {
    SkyPreset s;
    s.name = "Snow Overcast";
    s.sunElevation = 30.0f;
    s.sunAzimuth = 170.0f;
    s.zenith = {0.30f, 0.34f, 0.40f};
    s.horizon = {0.66f, 0.70f, 0.75f};
    // The lower half of the cube counts in the ambient probe too, so this bright ground lights
    // objects from below.
    s.ground = {0.30f, 0.31f, 0.33f};
    s.haze = {0.74f, 0.77f, 0.80f};
    s.hazeHeight = 0.16f;
    s.sunColour = {0.92f, 0.94f, 1.0f};
    s.sunIntensity = 1.6f;
    s.sunDisc = 4.0f;
    s.glow = 0.5f;
    s.glowTightness = 3.0f;
    s.cloudCover = 0.82f;
    s.cloudSoftness = 0.4f;
    s.cloudScale = 1.4f;
    s.cloudLit = {0.86f, 0.88f, 0.92f};
    s.cloudShadow = {0.50f, 0.53f, 0.58f};
    s.fogColour = {0.70f, 0.73f, 0.77f};
    s.fogDensity = 0.003f;
    s.ambient = 1.3f;
    s.seed = 67;
    return s;
}

SkyPreset sunset() {
    SkyPreset s;
    s.name = "Sunset";
    s.sunElevation = 4.0f;
    s.sunAzimuth = 255.0f;
    s.zenith = {0.05f, 0.07f, 0.22f};
    s.horizon = {0.70f, 0.38f, 0.24f};
    // A power below 1 leaves the horizon colour sooner: at height 0.1 the zenith's share is about
    // 0.28, against 0.1 for a power of 1.
    s.gradientPower = 0.55f;
    s.ground = {0.06f, 0.05f, 0.06f};
    s.haze = {0.85f, 0.46f, 0.26f};
    s.horizonGlow = {1.6f, 0.55f, 0.16f};
    s.sunColour = {1.0f, 0.56f, 0.28f};
    s.sunIntensity = 2.6f;
    s.sunDisc = 30.0f;
    s.glow = 1.3f;
    s.glowTightness = 6.0f;
    s.cloudCover = 0.34f;
    s.cloudLit = {1.5f, 0.64f, 0.36f};
    s.cloudShadow = {0.30f, 0.20f, 0.32f};
    s.fogColour = {0.62f, 0.40f, 0.32f};
    s.fogDensity = 0.0016f;
    s.seed = 71;
    return s;
}

SkyPreset warmEvening() {
    SkyPreset s;
    s.name = "Warm Evening";
    s.sunElevation = 9.0f;
    s.sunAzimuth = 285.0f;
    s.zenith = {0.05f, 0.10f, 0.30f};
    s.horizon = {0.66f, 0.50f, 0.38f};
    s.haze = {0.80f, 0.58f, 0.40f};
    s.horizonGlow = {0.9f, 0.42f, 0.14f};
    s.sunColour = {1.0f, 0.70f, 0.42f};
    s.sunIntensity = 2.8f;
    s.glow = 0.9f;
    s.glowTightness = 7.0f;
    s.cloudCover = 0.24f;
    s.cloudLit = {1.3f, 0.82f, 0.52f};
    s.cloudShadow = {0.40f, 0.32f, 0.40f};
    s.fogColour = {0.70f, 0.54f, 0.42f};
    s.fogDensity = 0.0015f;
    s.seed = 83;
    return s;
}

SkyPreset garage() {
    // A soft, even studio sky: a bright high band that reads as light boxes in the paint.
    SkyPreset s;
    s.name = "Garage";
    s.sunElevation = 55.0f;
    s.sunAzimuth = 210.0f;
    s.zenith = {0.10f, 0.11f, 0.13f};
    s.horizon = {0.30f, 0.32f, 0.36f};
    s.ground = {0.03f, 0.03f, 0.035f};
    s.haze = {0.40f, 0.42f, 0.46f};
    s.sunColour = {1.0f, 0.97f, 0.94f};
    s.sunIntensity = 2.4f;
    s.sunDisc = 6.0f;
    // In degrees, so the disc is 16 degrees across and shows as a broad light in reflections.
    s.sunRadius = 8.0f;
    s.glow = 0.5f;
    s.glowTightness = 3.0f;
    // Zero cover makes the painter skip the cloud layer, so the seed has no effect here.
    s.cloudCover = 0.0f;
    s.fogColour = {0.10f, 0.11f, 0.12f};
    s.fogDensity = 0.0f;
    s.ambient = 1.2f;
    s.seed = 97;
    return s;
}

}  // namespace

// The position in the array is the level number, so reordering changes which sky a level gets. If
// the count grows without a new initialiser, the code still compiles and the extra slot holds a
// default preset.
const std::array<SkyPreset, kLevelSkyCount>& levelSkies() {
    static const std::array<SkyPreset, kLevelSkyCount> skies{clearMorning(), noonCloudy(), lateAfternoon(),
                                                             lowMist(),      rainStorm(),  snowOvercast(),
                                                             sunset(),       warmEvening()};
    return skies;
}

// Out-of-range levels are clamped: a negative one gets Clear Morning and one past the end gets the
// last sky.
const SkyPreset& skyForLevel(int level) {
    return levelSkies()[static_cast<std::size_t>(std::clamp(level, 0, kLevelSkyCount - 1))];
}

const SkyPreset& garageSky() {
    static const SkyPreset sky = garage();
    return sky;
}

// Gives a unit vector toward the sun, with azimuth running from +Z toward +X. Elevation 62 and
// azimuth 200 give about (-0.16, 0.88, -0.44).
vec3 sunDirection(const SkyPreset& sky) {
    const float e = sky.sunElevation * engine::kDegToRad, a = sky.sunAzimuth * engine::kDegToRad;
    return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

}  // namespace content
