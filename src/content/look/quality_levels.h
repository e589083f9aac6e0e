#pragma once

#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace content {

/// What one quality level of the game draws. Level 0 is the plain look (skybox, built-in fog,
/// blob shadows); level 1, where a new install starts, adds sun shadows; level 2 the physically
/// based sky, height fog, a sky-lit cube, quarter-size clouds and temporal anti-aliasing at high;
/// level 3 half-size clouds, cloud shadows, screen-space reflections and the anti-aliasing at very
/// high (as the settings applier sets it); level 4 the high tables, micro
/// erosion and the best shadows and reflections. The engine's part (name, shadows, blob shadows)
/// is the engine's own quality table entry, which the renderer applies.
struct QualityLook : engine::QualityLevel {
    bool physicallyBasedSky = false;
    bool skyHighTables = false;  // the sky's precomputed tables at full size
    bool heightFog = false;
    bool skyLitReflections = false;  // the sky feature's environment cube lights reflections
    int cloudDownsample = 0;         // volumetric clouds at 1/n size; 0 leaves them off
    bool cloudShadows = false;
    bool screenSpaceReflections = false;
    bool temporalAntiAliasing = false;
    engine::TaaQuality temporalQuality = engine::TaaQuality::High;  // while temporalAntiAliasing
    bool microErosion = false;
    bool bestReflections = false;  // reflections traced at full size and high quality
};

inline constexpr int kQualityLevelCount = 5;
/// The level a new install starts at.
inline constexpr int kNewInstallQualityLevel = 1;
const std::array<QualityLook, kQualityLevelCount>& qualityLevels();

/// The game's quality levels, applied. Made once with the world (which it must not outlive): it
/// names the levels in `World::quality()`, fills the renderer's quality table (which applies the
/// shadows and blob shadows), offers itself as a service, and before every frame's updates
/// applies the world's level when it, or the active scene, changed: the renderer's table, the
/// cameras' anti-aliasing, the atmosphere features and the scene's atmosphere volume, then every
/// listener.
class GameQuality {
  public:
    explicit GameQuality(engine::World& world);
    GameQuality(const GameQuality&) = delete;
    GameQuality& operator=(const GameQuality&) = delete;

    using Listener = std::function<void(const QualityLook& look, engine::Scene& scene)>;
    /// Hears the level in force at every change and for every new scene.
    void addListener(Listener listener);
    /// The level applied last (the world's level clamped to the table).
    int appliedLevel() const { return applied_; }
    const QualityLook& current() const;
    /// Applies the world's level to the active scene if either changed since; true when it did.
    bool update();

  private:
    void apply(const QualityLook& look, engine::Scene& scene);
    engine::World& world_;
    std::vector<Listener> listeners_;
    int applied_ = -1;
};

}  // namespace content
