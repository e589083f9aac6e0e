/*
 * Small scene components for culling, shadows, fog, weather, moving props and timed removal, which
 * mostly work alone. Some finish their job in start(), some run each frame, and those that need
 * the player wait in a coroutine for the end of the frame, when spawned cars can be found.
 * NavMover is the one that depends on another: it copies its route from a WaypointSystem, whose
 * list has to be filled by then.
 */
#include "race/scenery.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_environment.h"
#include "engine/scene/animator.h"
#include "engine/scene/nav_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/debug_lines.h"
#include "race/required.h"

#include <algorithm>
#include <cmath>

void ObjectDistanceCulling::start() {
    startRoutine(cull());
}

engine::Routine ObjectDistanceCulling::cull() {
    co_await engine::endOfFrame();
    targetPlayer = scene().findWithTag("Player");
    for (;;) {
        // The player is looked up once, before the loop. Without one, targetObject keeps the state
        // it has.
        if (engine::Object* player = targetPlayer.get()) {
            currentDistance = glm::distance(transform().position(), player->transform().position());
            Korvath::setActiveIfSet(targetObject, currentDistance <= cullDistance);
        }
        co_await engine::seconds(double(updateDelay));
    }
}

namespace {
// Walks depth first, a parent before its children, and renames each object after its place in the
// list: a first child, its own child and then a second child become Way 0, Way 1 and Way 2.
// NavMover travels in this order, so rearranging the hierarchy changes the route.
void collectPath(engine::Transform& parent, std::vector<engine::Ref<engine::Object>>& out) {
    for (engine::Transform* child : parent.children()) {
        child->object().setName("Way " + std::to_string(out.size()));
        out.emplace_back(child->object());
        collectPath(*child, out);
    }
}
}  // namespace

void WaypointSystem::collect() {
    waypoints.clear();
    collectPath(transform(), waypoints);
    // Holds the number of waypoints, one more than the last valid position in the list.
    index = static_cast<int>(waypoints.size());
}

void WaypointSystem::update() {
    if (!Korvath::DebugLines::enabled()) return;
    const engine::Colour green(0.0f, 1.0f, 0.0f), red(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        engine::Object* here = waypoints[i].get();
        if (!here) continue;
        Korvath::DebugLines::sphere(here->transform().position(), 1.0f, green);
        // The last waypoint gets no line, so the route is drawn open rather than as a loop.
        if (i + 1 < waypoints.size() && waypoints[i + 1])
            Korvath::DebugLines::line(here->transform().position(), waypoints[i + 1]->transform().position(),
                                      red);
    }
}

void BrakeZone::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (auto* agent = other.object().getComponent<engine::NavAgent>()) {
        // The speed is stored in the zone itself, which has room for one agent at a time; the exit
        // handler gives it back.
        orginalSpeed = agent->speed;
        agent->speed = targetSpeed;
    }
}

void BrakeZone::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (auto* agent = other.object().getComponent<engine::NavAgent>()) agent->speed = orginalSpeed;
}

namespace Korvath {

void CameraCulling::start() {
    auto* camera = getComponent<engine::Camera>();
    // Each layer starts at the default distance and the four pairs then override it. An ID outside
    // 0 to 31 is ignored, and when two pairs name the same layer the later one wins.
    LayerIndex.assign(32, defaultDistance);
    const std::pair<int, float> layers[] = {{LayerID1, LayerDistance1},
                                            {LayerID2, LayerDistance2},
                                            {LayerID3, LayerDistance3},
                                            {LayerID4, LayerDistance4}};
    for (auto [id, distance] : layers)
        if (id >= 0 && id < 32) LayerIndex[static_cast<std::size_t>(id)] = distance;
    if (!camera) return;
    camera->farClip = defaultDistance;
    std::copy(LayerIndex.begin(), LayerIndex.end(), camera->layerCullDistances.begin());
}

void DisableShadow::start() {
    startRoutine(switchOff());
}

engine::Routine DisableShadow::switchOff() {
    co_await engine::endOfFrame();
    if (auto* light = getComponent<engine::Light>()) light->shadows = engine::LightShadows::None;
}

void Flare_LookAt::start() {
    startRoutine(face());
}

// The flag reads inverted: it is true while the flare is off screen.
void Flare_LookAt::onBecameVisible() {
    isVisible = false;
}

void Flare_LookAt::onBecameInvisible() {
    isVisible = true;
}

engine::Routine Flare_LookAt::face() {
    co_await engine::endOfFrame();
    target = scene().findWithTag("Player");
    // Turns once whatever the flag says, so the flare faces the player before any visibility
    // callback has come.
    turnToTarget();
    for (;;) {
        if (!isVisible) turnToTarget();
        co_await engine::seconds(double(updateInterval));
    }
}

void Flare_LookAt::turnToTarget() {
    if (engine::Object* player = target.get()) {
        const engine::vec3 to = player->transform().position() - transform().position();
        // Normalising a vector of no length would give NaN, so a player at the flare's own
        // position leaves the rotation unchanged.
        if (glm::length(to) > 1e-4f) transform().setRotation(engine::lookRotation(glm::normalize(to)));
    }
}

// Fog belongs to the whole scene, so it is cleared just before rendering and put back just after.
// The value put back is the one read here, which means fog switched on or off later in the race
// returns to this state after the next render.
void DisableFog::start() {
    doWeHaveFogInScene = scene().extension<engine::RenderEnvironment>().fog;
}

void DisableFog::onPreRender() {
    scene().extension<engine::RenderEnvironment>().fog = false;
}

void DisableFog::onPostRender() {
    scene().extension<engine::RenderEnvironment>().fog = doWeHaveFogInScene;
}

void Imposter_Exposure::Apply_Imposter_Exposure(engine::Colour tint) {
    const engine::PropertyId property(propertyName);
    for (const engine::MaterialPtr& material : materials)
        if (material) material->setColour(property, tint);
}

void Imposter_Exposure::start() {
    Apply_Imposter_Exposure(color);
}

void Imposter_Exposure::update() {
    // A one-shot switch: setting apply sends the current colour to the materials on the next
    // update and then clears itself, which spares them a write each frame.
    if (!apply) return;
    Apply_Imposter_Exposure(color);
    apply = false;
}

void UV_Panner::fixedUpdate() {
    if (!scroll) return;
    auto* renderer = getComponent<engine::RendererComponent>();
    engine::Material* material = renderer ? renderer->material().get() : nullptr;
    if (!material) return;
    static const engine::PropertyId kScaleOffset("_BaseMap_ST");
    // A repeating texture looks the same one whole repeat on, so the offset is kept in 0..1 in
    // double precision: it stays smooth after hours, where a float product would step.
    const double t = world().time().fixedTime;
    // At 0.25 repeats per second, 10 s gives 2.5 and an offset of 0.5. A negative speed gives
    // -0.5, which looks the same on a repeating texture.
    const float u = static_cast<float>(std::fmod(t * double(horizontalScrollSpeed), 1.0));
    const float v = static_cast<float>(std::fmod(t * double(verticalScrollSpeed), 1.0));
    const engine::vec4 st = material->getVector(kScaleOffset, engine::vec4(1, 1, 0, 0));
    // The tiling in x and y is written back as read, so only the offset moves.
    material->setVector(kScaleOffset, engine::vec4(st.x, st.y, u, v));
}

void UV_Panner::DoActivateTrigger() {
    scroll = !scroll;
}

void Rotator::start() {
    target = object();
}

void Rotator::update() {
    if (engine::Object* t = target.get()) t->transform().rotate(dir * (speed * world().time().deltaTime));
}

void Simple_Rotator::update() {
    // A zero axis cannot be normalised, so it stands for no rotation.
    if (glm::length(angle) < 1e-6f) return;
    // Only the direction of angle counts: (0, 2, 0) turns no faster than (0, 1, 0), both at speed
    // degrees per second.
    const engine::quat turn =
        glm::angleAxis(speed * world().time().deltaTime * engine::kDegToRad, glm::normalize(angle));
    transform().setLocalRotation(transform().localRotation() * turn);
}

void NavMover::ActivateMover() {
    isActive = true;
    if (WaypointSystem* system = path.get()) points = system->waypoints;
    if (auto* animator = getComponent<engine::Animator>()) animator->setBool("Run", true);
    // Advances before the first move, so from a destPoint of 0 the mover heads for point 1.
    GotoNextPoint();
}

void NavMover::GotoNextPoint() {
    if (points.empty()) return;
    // Wrapping to 0 marks the end of the route: with four points, reaching point 3 gives (3 + 1) %
    // 4 = 0 and the object is destroyed instead of going round again. A route of one point ends on
    // the first call.
    destPoint = (destPoint + 1) % static_cast<int>(points.size());
    if (destPoint == 0) {
        isActive = false;
        scene().destroy(object());
    }
}

void NavMover::update() {
    if (!isActive || points.empty()) return;
    engine::Object* dest = points[static_cast<std::size_t>(destPoint)].get();
    if (!dest) return;
    if (glm::distance(transform().position(), dest->transform().position()) < remainingDistance) {
        GotoNextPoint();
        // The call above may have ended the route and destroyed this object, so the frame's
        // movement stops here.
        if (!isActive) return;
        dest = points[static_cast<std::size_t>(destPoint)].get();
        if (!dest) return;
    }
    const engine::vec3 here = transform().position();
    const engine::vec3 goal = dest->transform().position();
    const engine::vec3 toGoal = goal - here;
    const float step = speed * world().time().deltaTime;
    const float distance = glm::length(toGoal);
    // Lands exactly on the goal when the step would reach it, which also avoids dividing by a zero
    // distance. Otherwise a step of 0.5 at distance 2 covers a quarter of the way.
    transform().setPosition(distance <= step ? goal : here + toGoal * (step / distance));
    // Height is left out of the facing, so the mover stays level on slopes; straight above or
    // below the goal it keeps its rotation.
    const engine::vec3 flat(goal.x - here.x, 0.0f, goal.z - here.z);
    if (glm::length(flat) > 1e-5f) transform().setRotation(engine::lookRotation(glm::normalize(flat)));
}

void ParticleBooster::start() {
    startRoutine(boost());
}

engine::Routine ParticleBooster::boost() {
    auto* particles = getComponent<engine::ParticleSystem>();
    if (!particles) co_return;
    originalSpeed = particles->simulationSpeed;
    // The boost stands for kBoostSpeed x kBoostSeconds of the effect's time, but a system is in
    // its steady state once its longest-lived particle has been replaced, so only that much is
    // simulated, in bounded steps, before the first frame draws it.
    const float wanted = kBoostSpeed * kBoostSeconds;
    const float steady = particles->lifetime + particles->lifetimeRandom + kWarmStep;
    const float warm = std::min({wanted, steady, kWarmStep * kMaxWarmSteps});
    // Rounds up, then shares the time evenly, so no step is longer than kWarmStep: if that were
    // 0.1, a warm time of 0.25 would run as three steps of about 0.083.
    const int steps = std::max(1, static_cast<int>(std::ceil(warm / kWarmStep)));
    for (int i = 0; i < steps; ++i)
        particles->simulate(warm / float(steps));
    co_await engine::seconds(double(kBoostSeconds));
    particles->simulationSpeed = originalSpeed;
}

void TimedObjectDetroyer::start() {
    startRoutine(removeLater());
}

engine::Routine TimedObjectDetroyer::removeLater() {
    co_await engine::seconds(double(destroyTime));
    scene().destroy(object());
}

// Both effects begin switched off, so a scene in neither list has no weather. Rain is checked
// after snow, so a scene named in both lists gets rain.
void WeatherSelect::start() {
    setActiveIfSet(snowParticle, false);
    setActiveIfSet(rainParticle, false);
    const std::string& name = scene().name();
    for (const std::string& level : snowLevels)
        if (level == name) {
            setActiveIfSet(snowParticle, true);
            setActiveIfSet(rainParticle, false);
        }
    for (const std::string& level : rainLevels)
        if (level == name) {
            setActiveIfSet(snowParticle, false);
            setActiveIfSet(rainParticle, true);
        }
}

}  // namespace Korvath
