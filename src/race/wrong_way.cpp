/*
 * Moves a single solid wall along a chain of blockers as the player passes them. The manager
 * numbers the objects below it, and each trigger reports its number when the player leaves its
 * box; the manager then opens every blocker and closes the one before. `showRenderer` carries the
 * choice back to the triggers, whose own routines decide whether the mesh is drawn.
 */
#include "race/wrong_way.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <functional>

namespace Korvath {

namespace {

// Adds a parent before its children, so the list follows the order of the hierarchy.
void collectBelow(engine::Transform& parent, std::vector<engine::Ref<engine::Object>>& out) {
    for (engine::Transform* child : parent.children()) {
        out.emplace_back(child->object());
        collectBelow(*child, out);
    }
}

void setRendererOn(engine::Object& blocker, bool on) {
    if (auto* renderer = blocker.getComponent<engine::MeshRenderer>()) renderer->setEnabled(on);
}

}  // namespace

void WrongWay_Manager::start() {
    blockers.clear();
    collectBelow(transform(), blockers);
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        engine::Object& blocker = *blockers[i];
        // The id is the list index, so the blockers must be ordered along the track. An object
        // without a trigger still takes up an index.
        if (auto* trigger = blocker.getComponent<WrongWay_Trigger>())
            trigger->blockerID = static_cast<int>(i);
        setRendererOn(blocker, false);
    }
}

void WrongWay_Manager::Select_Trigger(int id) {
    if (blockers.empty()) return;
    for (auto& ref : blockers) {
        engine::Object* blocker = ref.get();
        if (!blocker) continue;
        // As a trigger the box lets cars through but still reports when they leave it.
        if (auto* box = blocker->getComponent<engine::BoxCollider>()) box->setTrigger(true);
        if (auto* trigger = blocker->getComponent<WrongWay_Trigger>()) trigger->showRenderer = false;
    }
    const int count = static_cast<int>(blockers.size());
    // With five blockers, id 3 closes blocker 2, and id 0 wraps round to close blocker 4.
    const int behind = id > 0 ? id - 1 : count - 1;
    if (engine::Object* wall = blockers[static_cast<std::size_t>(std::min(behind, count - 1))].get()) {
        if (auto* box = wall->getComponent<engine::BoxCollider>()) box->setTrigger(false);
        if (auto* trigger = wall->getComponent<WrongWay_Trigger>()) trigger->showRenderer = true;
    }
    currentBlocker = id;
}

void WrongWay_Trigger::start() {
    startRoutine(watchPlayer());
}

engine::Routine WrongWay_Trigger::watchPlayer() {
    co_await engine::endOfFrame();  // the cars are spawned by then
    ignoreOpponents();
    for (;;) {
        // Looked up on each pass, so a replaced player object is picked up within about a second.
        engine::Object* player = scene().findWithTag("Player");
        const bool near =
            player && glm::distance(transform().position(), player->transform().position()) < showDistance;
        setRendererOn(object(), showRenderer && near);
        co_await engine::seconds(1.0);
    }
}

// Exempts each pair of racer collider and wall once, so racers that appear after this call are not
// covered.
void WrongWay_Trigger::ignoreOpponents() {
    auto* wall = getComponent<engine::BoxCollider>();
    if (!wall) return;
    engine::PhysicsWorld& physics = engine::physicsOf(scene());
    for (engine::Object* racer : scene().findAllWithTag("Racer"))
        for (engine::Collider* collider : racer->getComponentsInChildren<engine::Collider>(true))
            physics.ignoreCollision(*collider, *wall);
}

void WrongWay_Trigger::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (auto* manager = object().getComponentInParent<WrongWay_Manager>()) manager->Select_Trigger(blockerID);
}

}  // namespace Korvath
