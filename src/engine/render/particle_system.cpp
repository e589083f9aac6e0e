/*
 * Simulates particles on the CPU and turns them into camera-facing quads. lateUpdate advances the
 * system, simulate moves and retires the living before emit adds the newborn, and buildMesh later
 * writes four vertices per particle into one mesh that is reused between calls. Positions and
 * velocities are kept in the chosen space, world or local, and toWorld converts them for bounds
 * and drawing. When the object has no material of its own, drawMaterial sets up a built-in one.
 */
#include "engine/render/particle_system.h"

#include "engine/render/quality_settings.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void ParticleSystem::awake() {
    particles_.reserve(static_cast<std::size_t>(maxParticles));
    shadowCasting = ShadowCasting::Off;
}

void ParticleSystem::lateUpdate() {
    const float seconds = world().time().deltaTime * simulationSpeed;
    if (isVisible()) {
        // Every particle alive now was born within a lifetime, so that much makes up for a rest.
        simulate(resting() ? longestLife() : seconds);
        unseen_ = 0.0f;
        return;
    }
    // A hidden system goes on simulating and adding up its unseen time until resting() holds, then
    // does no more work until it is seen.
    if (resting()) return;
    unseen_ += seconds;
    simulate(seconds);
}

vec3 ParticleSystem::toWorld(const vec3& p) const {
    return space == ParticleSpace::Local ? transform().transformPoint(p) : p;
}

void ParticleSystem::emit(int count) {
    const Transform& t = transform();
    int cap = maxParticles;
    // A quality level that has been applied can lower the cap but not raise it above maxParticles.
    if (const auto* q = world().service<QualitySettings>(); q && q->appliedLevel() >= 0)
        cap = std::min(cap, q->current().particleBudget);
    // Births beyond the cap are dropped, not postponed.
    for (int i = 0; i < count && particleCount() < cap; ++i) {
        Particle p;
        vec3 local(random_.range(-emitBox.x, emitBox.x), random_.range(-emitBox.y, emitBox.y),
                   random_.range(-emitBox.z, emitBox.z));
        // A direction in the cone around +z, uniform over the cap.
        float cosMax = std::cos(spreadAngle * kDegToRad);
        // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions
        // evenly. A spreadAngle of 60 draws z from 0.5 to 1; the angle is measured from the axis,
        // half the full cone.
        float z = random_.range(cosMax, 1.0f);
        float phi = random_.range(0.0f, 2.0f * kPi);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
        float speed = startSpeed + random_.range(-speedRandom, speedRandom);
        if (space == ParticleSpace::World) {
            p.position = t.transformPoint(local);
            p.velocity = t.transformDirection(dir) * speed;
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        p.age = 0.0f;
        // The floor keeps the lifetime positive when the random part outweighs it; buildMesh
        // divides by it.
        p.lifetime = std::max(0.01f, lifetime + random_.range(-lifetimeRandom, lifetimeRandom));
        particles_.push_back(p);
    }
}

void ParticleSystem::clear() {
    particles_.clear();
    emitAccumulator_ = 0.0f;
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Local particles need gravity turned into the object's space so that it keeps its world
    // direction when the object is rotated.
    vec3 g = space == ParticleSpace::World ? gravity : transform().inverseTransformDirection(gravity);
    // Exponential damping does not depend on the step size: two half steps multiply to the same
    // factor as one whole step.
    float damping = std::exp(-drag * seconds);
    for (auto& p : particles_) {
        p.velocity = (p.velocity + g * seconds) * damping;
        p.position += p.velocity * seconds;
        p.age += seconds;
    }
    // Retiring the dead first makes room under the cap for this step's births.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting && rateOverTime > 0.0f) {
        // Births fall where the accumulator crosses whole numbers during the step; each new particle
        // is aged (and moved) by the time since its birth, so a long frame does not bunch them.
        float before = emitAccumulator_;
        emitAccumulator_ += seconds * rateOverTime;
        int n = static_cast<int>(emitAccumulator_);
        // The fraction carries over, so low rates still emit: at 10 per second, a step of 0.05
        // seconds yields a particle every second step.
        emitAccumulator_ -= float(n);
        std::size_t first = particles_.size();
        emit(n);
        for (std::size_t i = first; i < particles_.size(); ++i) {
            // With 0.5 carried over, a rate of 10 and a step of 0.25 seconds, three are born at
            // 0.05, 0.15 and 0.25, and so end the step aged 0.2, 0.1 and 0.
            float bornAt = (float(i - first + 1) - before) / rateOverTime;  // seconds into the step
            float age = std::clamp(seconds - bornAt, 0.0f, seconds);
            Particle& p = particles_[i];
            p.age = age;
            p.position += p.velocity * age;
        }
        // A step longer than a lifetime also gives birth to particles that are already over by its
        // end.
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
}

Bounds ParticleSystem::worldBounds() const {
    vec3 c = transform().position();
    if (particles_.empty()) return {c, c};
    Bounds b{toWorld(particles_[0].position), toWorld(particles_[0].position)};
    // A full size is ample padding: a quad's corner lies about 0.71 of its size from the centre.
    float pad = std::max(size.start, size.end);
    for (const auto& p : particles_)
        b.encapsulate(toWorld(p.position));
    b.min -= vec3(pad);
    b.max += vec3(pad);
    return b;
}

const MeshPtr& ParticleSystem::buildMesh(const vec3& right, const vec3& up) {
    if (!mesh_) {
        mesh_ = Mesh::create("Particles");
        mesh_->markDynamic();
    }
    Mesh& m = *mesh_;
    std::size_t n = particles_.size();
    m.vertices.resize(n * 4);
    m.uv.resize(n * 4);
    m.colours.resize(n * 4);
    // With no normals stored, gpuMesh fills in its default.
    m.normals.clear();
    std::vector<std::uint32_t> tris;
    tris.reserve(n * 6);
    const vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float half = size.at(t) * 0.5f;
        Colour c = colour.at(t);
        vec3 centre = toWorld(p.position);
        for (std::size_t k = 0; k < 4; ++k) {
            m.vertices[i * 4 + k] = centre + (right * corners[k].x + up * corners[k].y) * half;
            m.uv[i * 4 + k] = corners[k] * 0.5f + 0.5f;
            m.colours[i * 4 + k] = c;
        }
        auto b = static_cast<std::uint32_t>(i * 4);
        tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    m.setTriangles(std::move(tris));
    // The arrays were written directly, and setTriangles only advances the index version.
    m.markChanged();
    return mesh_;
}

const MaterialPtr& ParticleSystem::drawMaterial() {
    // A material assigned by the user is returned untouched: blend, texture and softDistance below
    // affect the built-in one only.
    if (!materials.empty() && materials.front()) return materials.front();
    if (!material_) {
        builtin::registerShaders();
        material_ = Material::create(Shader::find(builtin::kParticles), "Particles");
    }
    // Set again on every call, so changes to the fields show at the next draw.
    material_->setTransparent(blend == ParticleBlend::Additive ? BlendState::premultiplied()
                                                               : BlendState::alpha());
    material_->setKeyword("_ADDITIVE", blend == ParticleBlend::Additive);
    material_->setFloat("_UseTexture", texture ? 1.0f : 0.0f);
    material_->setTexture("_BaseMap", texture);
    material_->setKeyword("_SOFT_PARTICLES", softDistance > 0.0f);
    material_->setFloat("_SoftDistance", softDistance);
    return material_;
}

}  // namespace engine
