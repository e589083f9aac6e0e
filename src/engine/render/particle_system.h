#pragma once

#include "engine/core/colour.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

#include <vector>

namespace engine {

enum class ParticleSpace { World, Local };
enum class ParticleBlend { Alpha, Additive };

/// A value over a particle's life (t in 0..1): linear between start and end.
template <typename T>
struct OverLife {
    T start;
    T end;
    T at(float t) const { return start * (1.0f - t) + end * t; }
};

/// CPU-simulated camera-facing billboards: smoke, sparks, nitro flames, rain. Simulates in
/// lateUpdate with the scaled frame time times simulationSpeed; draws through the renderer as a
/// transparent mesh rebuilt each frame it is seen.
///
/// A system no camera has seen for longer than its particles live rests: nothing it shows could
/// still be on screen, so it does no work until a camera sees it again, and then catches up in
/// one step to where it would be had it never stopped.
class ParticleSystem : public RendererComponent {
  public:
    bool emitting = true;
    float rateOverTime = 10.0f;        // particles per second while emitting
    float lifetime = 1.0f;             // seconds
    float lifetimeRandom = 0.0f;       // +- seconds
    float startSpeed = 1.0f;           // metres per second along the emission direction
    float speedRandom = 0.0f;          // +- metres per second
    float spreadAngle = 25.0f;         // cone half angle, degrees, around the object's forward (+z)
    vec3 emitBox{0.0f};                // half size of the spawn box, metres, in the object's space
    OverLife<float> size{0.5f, 0.5f};  // metres
    OverLife<Colour> colour{Colour::white(), Colour(1, 1, 1, 0)};  // linear
    vec3 gravity{0.0f, 0.0f, 0.0f};                                // metres per second squared, world space
    float drag = 0.0f;                                             // per second
    float simulationSpeed = 1.0f;
    ParticleSpace space = ParticleSpace::World;
    ParticleBlend blend = ParticleBlend::Alpha;
    int maxParticles = 1000;
    TexturePtr texture;  // none draws a soft round dot
    /// Metres over which particles fade where they meet opaque geometry; 0 turns it off. Needs the
    /// camera's depth texture (a pass that asks for depth); without it nothing fades.
    float softDistance = 0.0f;

    void emit(int count);
    void clear();
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the simulation by seconds (already scaled by the caller).
    void simulate(float seconds);

    /// Unseen for longer than a particle lives, so not simulated.
    bool resting() const { return unseen_ > longestLife(); }

    void awake() override;
    void lateUpdate() override;
    Bounds worldBounds() const override;

    struct Particle {
        vec3 position;  // world or local by `space`
        vec3 velocity;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Rebuilds the billboard mesh facing a camera; called by the renderer.
    const MeshPtr& buildMesh(const vec3& cameraRight, const vec3& cameraUp);
    const MaterialPtr& drawMaterial();

  private:
    vec3 toWorld(const vec3& p) const;
    float longestLife() const { return lifetime + lifetimeRandom; }
    std::vector<Particle> particles_;
    float emitAccumulator_ = 0.0f;
    float unseen_ = 0.0f;  // simulated seconds since a camera last saw it, up to a rest
    Random random_{1234u};
    MeshPtr mesh_;
    MaterialPtr material_;
};

}  // namespace engine
