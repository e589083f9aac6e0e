#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;
class Renderer;

/// What one quality level asks of the engine. The game fills a table of these; the engine applies
/// the world's current level.
struct QualityLevel {
    std::string name;
    bool shadows = true;           // the sun's shadow map
    bool softShadows = true;       // filtered edges (else one comparison a pixel)
    int shadowResolution = 2048;   // texels per side of each cascade
    float shadowDistance = 80.0f;  // metres from the camera
    int shadowCascades = 2;        // 1 or 2
    bool blobShadows = false;      // BlobShadow components draw (the cheap stand-in for shadows)
    float renderScale = 1.0f;      // fraction of the screen's render resolution cameras draw at
    int anisotropy = 1;            // most anisotropic taps any texture gets
    int particleBudget = 1000;     // most live particles a system keeps
    float lodBias = 1.0f;          // multiplies the distances at which detail levels switch
};

/// The table of quality levels and the one in force. The renderer owns one and offers it to the
/// world as a service; each frame `update` applies the world's `quality().level` when it changed:
/// the renderer's shadows and render scale and the device's anisotropy. Blob shadows, particle
/// systems and level-of-detail read `current()`.
class QualitySettings {
  public:
    std::vector<QualityLevel> levels;
    /// Called after a level is applied, for what the game adds (sky, fog, post effects).
    std::function<void(const QualityLevel&)> onApplied;

    /// Applies the world's level when it differs from the applied one; true when it applied.
    bool update(World& world, Renderer& renderer);
    /// The level in force; defaults until a table is applied.
    const QualityLevel& current() const { return current_; }
    int appliedLevel() const { return applied_; }

  private:
    QualityLevel current_;
    int applied_ = -1;
};

}  // namespace engine
