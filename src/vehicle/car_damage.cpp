/*
 * Deforms a car's own mesh copies on impact, and drops breakable scenery when a car enters its
 * trigger. CarDamage::start() swaps each filter's mesh for a private copy and saves its vertices,
 * so it has to run before any dent. A collision is reduced to a point and a force from 0 to 1,
 * which OnMeshForce turns into vertex moves; Repair() writes the saved vertices back.
 * Crack_Trigger works independently of this and handles its own delayed removal.
 */
#include "vehicle/car_damage.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace Korvath {

namespace {

constexpr float kTiny = 0.00001f;

// Gives zero for vectors too short to have a usable direction, where dividing by the length would
// yield huge or non-finite values.
engine::vec3 normalisedOrZero(const engine::vec3& v) {
    const float length = glm::length(v);
    return length < kTiny ? engine::vec3(0.0f) : v / length;
}

/// Spherical interpolation of two directions, lengths blended linearly.
engine::vec3 slerpVector(const engine::vec3& a, const engine::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return glm::mix(a, b, t);
    const engine::vec3 ua = a / la, ub = b / lb;
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    // The sine of a tiny angle is a divisor below, so nearly parallel vectors are blended
    // straight.
    if (angle < 1e-4f) return glm::mix(a, b, t);
    const float s = std::sin(angle);
    const engine::vec3 dir = ua * (std::sin((1.0f - t) * angle) / s) + ub * (std::sin(t * angle) / s);
    return dir * glm::mix(la, lb, t);
}

/// A copy of a shared mesh for one car, so its dents stay on that car.
engine::MeshPtr instanceOf(const engine::Mesh& shared) {
    auto mesh = engine::Mesh::create(shared.name);
    mesh->vertices = shared.vertices;
    mesh->normals = shared.normals;
    mesh->tangents = shared.tangents;
    mesh->uv = shared.uv;
    mesh->uv2 = shared.uv2;
    mesh->colours = shared.colours;
    const int submeshes = shared.submeshCount();
    mesh->setSubmeshCount(submeshes);
    for (int s = 0; s < submeshes; ++s)
        mesh->setTriangles(shared.triangles(s), s);
    mesh->setBounds(shared.bounds());
    // Far out the shared simpler copies stand in; a dent is too small to see there.
    mesh->lods = shared.lods;
    mesh->markDynamic();
    return mesh;
}

}  // namespace

void CarDamage::start() {
    // The working list is filled from MeshList or, if that is empty, from the filters found on the
    // object and its children.
    meshfilters = MeshList;
    if (meshfilters.empty())
        for (engine::MeshFilter* filter : object().getComponentsInChildren<engine::MeshFilter>())
            meshfilters.emplace_back(filter);
    // Computed once here; changing demolutionRange later has no effect unless this is updated too.
    sqrDemRange = demolutionRange * demolutionRange;
    originalMeshData.clear();
    for (auto& ref : meshfilters) {
        engine::MeshFilter* filter = ref.get();
        if (filter && filter->mesh) filter->mesh = instanceOf(*filter->mesh);
        // An empty entry is stored for a missing filter or mesh, because Repair() pairs the two
        // lists by index.
        originalMeshData.push_back(filter && filter->mesh ? filter->mesh->vertices
                                                          : std::vector<engine::vec3>{});
    }
}

void CarDamage::update() {
    const auto* input = world().service<engine::Input>();
    if (input && input->getKeyDown(engine::Key::R)) Repair();
}

void CarDamage::onCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const engine::vec3 v = collision.relativeVelocity;
    const engine::ContactPoint& contact = collision.contacts.front();
    // A contact exactly at the car's position gives a zero direction, and so no force.
    const engine::vec3 towardCar = normalisedOrZero(transform().position() - contact.point);
    // The dot product weakens glancing hits, and the clamp below turns a normal facing away from
    // the car into 0. A level 25 m/s hit straight along the normal gives 25 / 50 = 0.5.
    const float strength =
        glm::length(engine::vec3(v.x, v.y * YforceDamp, v.z)) * glm::dot(contact.normal, towardCar);
    OnMeshForce(contact.point, std::clamp(strength / maxCollisionStrength, 0.0f, 1.0f));
}

// The force is clamped again because callers other than the collision handler can pass a value of
// their own.
void CarDamage::OnMeshForce(const engine::vec3& originPos, float force) {
    force = std::clamp(force, 0.0f, 1.0f);
    const engine::vec3 carPosition = transform().position();
    const engine::vec3 carScale = transform().localScale();
    const engine::quat toCarLocal = glm::inverse(transform().rotation());
    for (auto& ref : meshfilters) {
        engine::MeshFilter* filter = ref.get();
        if (!filter || !filter->mesh) continue;
        engine::Mesh& mesh = *filter->mesh;
        const engine::vec3 meshPosition = filter->transform().position();
        const engine::quat meshRotation = filter->transform().rotation();
        // Vertices are edited in a reused buffer and copied back only if one moved, so meshes out
        // of reach aren't marked as changed.
        scratch_.assign(mesh.vertices.begin(), mesh.vertices.end());
        bool moved = false;
        for (engine::vec3& vertex : scratch_) {
            const engine::vec3 w = meshPosition + meshRotation * (vertex * carScale);
            const engine::vec3 a = w - originPos;
            const float s = glm::dot(a, a);
            // Written as a negated test so that a NaN distance is skipped too. With a range of 0
            // no vertex passes, so the division below never has a zero divisor.
            if (!(s < sqrDemRange)) continue;
            // Falls off with the squared distance: at 0.25 m of a 0.5 m range it is 1 - 0.0625 /
            // 0.25 = 0.75. With force 0.5 and maxMoveDelta 1 that vertex moves 0.375.
            const float falloff = 1.0f - std::clamp(s / sqrDemRange, 0.0f, 1.0f);
            // The y part is left at 0, so the pull toward the car's centre is purely horizontal.
            const engine::vec3 b(carPosition.x - w.x, 0.0f, carPosition.z - w.z);
            const engine::vec3 direction = normalisedOrZero(slerpVector(a, b, impactDirManipulator));
            vertex += toCarLocal * (direction * (force * falloff * maxMoveDelta));
            moved = true;
        }
        if (!moved) continue;
        mesh.vertices.assign(scratch_.begin(), scratch_.end());
        mesh.recalculateBounds();
        mesh.markChanged();
    }
}

void CarDamage::Repair() {
    // Both sizes are checked because the lists are public and could differ in length; before
    // start() there is nothing saved and the loop does nothing.
    for (std::size_t i = 0; i < meshfilters.size() && i < originalMeshData.size(); ++i) {
        engine::MeshFilter* filter = meshfilters[i].get();
        if (!filter || !filter->mesh) continue;
        filter->mesh->vertices = originalMeshData[i];
        filter->mesh->recalculateNormals();
        filter->mesh->recalculateBounds();
        filter->mesh->markChanged();
    }
}

void Crack_Trigger::onTriggerEnter(engine::Collider& other) {
    const engine::Object& car = other.object();
    if (!car.compareTag(playerTag) && !car.compareTag(racerTag)) return;
    // Pieces that already have a body are passed over, so a second car entering doesn't add
    // another.
    for (auto& piece : crackRigids)
        if (engine::Object* p = piece.get(); p && !p->getComponent<engine::RigidBody>())
            p->addComponent<engine::RigidBody>();
    // Latches on the first car, so the sound and the removal timer start once however many cars
    // follow.
    if (startDestroy) return;
    startDestroy = true;
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
    invoke(&Crack_Trigger::removeSelf, destroyDelay);
}

void Crack_Trigger::removeSelf() {
    scene().destroy(object());
}

}  // namespace Korvath
