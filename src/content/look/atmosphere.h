#pragma once

#include "content/geometry/track_theme.h"
#include "engine/render/spherical_harmonics.h"
#include "rendering/clouds/volumetric_clouds.h"

#include <string>

namespace engine {
class FeatureRenderer;
class Scene;
class ShaderGlobals;
class Volume;
}  // namespace engine
namespace Korvath {
class PhysicallyBasedSkyOrvel;
class ScreenSpaceReflectionOrvel;
class VolumetricCloudsOrvel;
}  // namespace Korvath

namespace content {

struct QualityLook;

/// The three atmosphere features in a renderer's feature list: the physically based sky, the
/// volumetric clouds and the screen-space reflections. They are installed once, in that order and
/// before the post effects, and the quality level switches each on and off.
struct AtmosphereFeatures {
    Korvath::PhysicallyBasedSkyOrvel* sky = nullptr;
    Korvath::VolumetricCloudsOrvel* clouds = nullptr;
    Korvath::ScreenSpaceReflectionOrvel* reflections = nullptr;

    /// Adds the three, switched off, at the end of `features` (call it before adding the post
    /// effects), gives the sky the clouds' material and the clouds the renderer's shader globals,
    /// and registers their settings with the volume manager.
    static AtmosphereFeatures install(engine::FeatureRenderer& features, engine::ShaderGlobals& globals);
    /// The installed set; all null when `install` was not called on the list.
    static AtmosphereFeatures find(const engine::FeatureRenderer& features);
    bool installed() const { return sky && clouds && reflections; }
};

/// What one scene's sky, weather and fog are for the atmosphere features.
struct AtmosphereSettings {
    TrackEnvironment environment;
    /// The atmosphere volume carries the screen-space reflection settings; off where another volume
    /// of the scene already does (the garage's post volume, which the player's switch turns).
    bool reflections = true;
    /// Whether the clouds darken the ground where the quality level casts their shadows; the
    /// showroom keeps its turntable evenly lit.
    bool cloudShadows = true;
    /// The share of the sky-lit ambient that reaches the scene, 0..1: a room lets in only what its
    /// doors and skylights see, and its own lamps light it.
    float skyLightShare = 1.0f;
};

/// A track's atmosphere, from its theme.
AtmosphereSettings atmosphereFor(const TrackTheme& theme);
/// The garage's: a clear afternoon over the showroom, its reflections left to the showroom's
/// post volume.
AtmosphereSettings garageAtmosphere();
/// The cloud preset for a theme's weather and cloud cover (0..1).
Korvath::VolumetricClouds::CloudPresets cloudPresetFor(const std::string& weather, float cloudCover);

/// Stops of exposure that make up for the air a low sun shines through. The physically based sky
/// dims and reddens the sun, and the sky and ambient light it gives, as the real one does at that
/// elevation (degrees), and a camera would open up for it. At most two, so a sunset still reads as
/// one; the painted sky's levels are lit as the theme says and take none.
float lowSunStops(float sunElevation);

/// Stops of exposure under a thick cloud layer, which hides the sun and dims the sky; at most one.
float cloudLayerStops(Korvath::VolumetricClouds::CloudPresets preset);

/// The scene's ambient intensity under the physically based sky. Its probe follows the sky model
/// lit by the scene's sun, whose radiance is far below what the drawn sky shows (the model scatters
/// once, and the sun it is handed is the light's, not the sky's celestial disc); the painted sky's
/// probe holds the light the theme was made for. The intensity gives the sky's probe, seen by a
/// surface facing up, the brightness of the painted one at its own intensity, so shaded ground is
/// as readable as under the painted sky, in the sky's own colours.
float skyLitAmbientIntensity(const TrackEnvironment& environment, const engine::vec3& sunColour,
                             const engine::SphericalHarmonicsL2& painted, float paintedIntensity);

/// Gives a scene its atmosphere: a global volume of sky, fog, clouds and reflection settings taken
/// from `settings`, which the quality level switches with the features. Call it once when
/// building the scene, after its sun light is in the render environment. Main thread.
void addAtmosphere(engine::Scene& scene, const AtmosphereSettings& settings);
/// Whether `addAtmosphere` was called for the scene.
bool hasAtmosphere(engine::Scene& scene);
/// The scene's atmosphere volume (on an object the quality level activates); null without one.
engine::Volume* atmosphereVolume(engine::Scene& scene);

/// Applies a quality level to the features and to the scene's atmosphere: which features run, at
/// what size and table quality, the volume's switches, and the painted sky, built-in fog and sun of
/// the lower levels when the physically based sky is off. A scene without an atmosphere draws its
/// own sky, with the features off. `features` may be null (no renderer).
void applyAtmosphere(const QualityLook& look, engine::Scene& scene, engine::FeatureRenderer* features);

}  // namespace content
