/*
 * Keeps an object's activity in the hierarchy up to date, tells its components when it changes,
 * and attaches new ones. setActive works in two passes: refreshActiveInHierarchy settles the flags
 * of the whole subtree, then propagateActivation delivers the callbacks, so the first callback
 * already finds every descendant's flag up to date. The header's searches through children run on
 * the depth-first walk.
 */
#include "engine/scene/object.h"

#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    // The old tag is passed along because tag_ already holds the new one.
    scene_->retag(*this, old);
}

void Object::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = activeSelf_ && (!parent || parent->object().activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // then no descendant's changes either
    activeInHierarchy_ = active;
    refreshFrameCalls();
    for (Transform* child : transform_.children())
        child->object().refreshActiveInHierarchy();
}

void Object::refreshFrameCalls() {
    World& world = scene_->world();
    for (const auto& c : components_)
        world.refreshFrameCalls(*c);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    refreshActiveInHierarchy();
    // Under an inactive parent the object's own flag can change while its state in the hierarchy
    // does not, and then no callback is due.
    if (was != activeInHierarchy_) propagateActivation(activeInHierarchy_);
}

void Object::propagateActivation(bool active) {
    World& world = scene_->world();
    // By index: a callback may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (active) {
            // enabledCalled_ prevents a second onEnable when an earlier callback in this pass has
            // already enabled the component.
            if (c.awoken_ && c.enabled_ && !c.enabledCalled_) world.enable(c);
        } else {
            world.disable(c);
            // Done for disabled components too, since disabling alone leaves their routines
            // running.
            world.routines().stopAll(c);
        }
    }
    for (std::size_t i = 0; i < transform_.children().size(); ++i) {
        Object& child = transform_.children()[i]->object();
        // A child switched off by itself was inactive before and still is, so its whole subtree is
        // skipped.
        if (child.activeSelf_) child.propagateActivation(active);
    }
}

void Object::attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t frameCalls) {
    Component& c = *component;
    c.object_ = this;
    c.frameCalls_ = frameCalls;
    components_.push_back(std::move(component));
    // Remembered lookups include null answers, which the new component could make wrong.
    componentsChanged();
    scene_->indexComponent(c, type);
    scene_->world().componentCreated(c);
}

namespace {

bool walk(const Object& o, bool includeInactive, const std::function<bool(const Object&)>& visit) {
    // True here skips the inactive subtree but lets the search go on to its siblings; false means
    // visit asked to stop, and it ends every level above.
    if (!includeInactive && !o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    for (const Transform* child : o.transform().children())
        if (!walk(child->object(), includeInactive, visit)) return false;
    return true;
}

}  // namespace

void Object::forEachInHierarchy(bool includeInactive, const std::function<bool(const Object&)>& visit) const {
    walk(*this, includeInactive, visit);
}

}  // namespace engine
