#pragma once

#include <string>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

struct TrackData;
struct PaintedSky;
struct InstanceList;
namespace sounds {
class SoundBank;
}

/// Layer of scenery props: the main camera draws it only to a shorter distance.
inline constexpr int kSceneryLayer = 9;
/// Layer of the minimap arrows: only the minimap camera draws it.
inline constexpr int kMinimapLayer = 10;
/// Layer of the track's solid ground and walls (road, verges, terrain, barriers): what can stand
/// between the chase camera and the car, so the camera pulls in in front of it. Cars, triggers and
/// props that fly loose stay off it.
inline constexpr int kTrackSolidLayer = 11;

/// Name of the scene object that draws one list of instanced scenery. The hideable tree filler
/// is named apart, so that switching trees off leaves other lists of the same tree standing.
std::string sceneryObjectName(const InstanceList& list);

/// Puts a built track in a scene: road, kerbs, lines, verges, terrain, barriers and gantry with
/// their colliders, water, scenery (instanced statics, spinning parts, breakable props), the sun,
/// fog and the weather of its theme, under the painted sky and the atmosphere of its theme.
/// `sceneName` selects the weather. Without visuals only the colliders and the behaviours are made.
/// The props' sounds come from `sounds`; without a bank they are silent.
void buildTrackScene(engine::Scene& scene, const TrackData& track, const std::string& sceneName, bool visuals,
                     const PaintedSky* sky, const sounds::SoundBank* sounds = nullptr);

}  // namespace content
