/*
 * Keeps a scene's objects together with the structures that find them: the root list, the tag
 * lists and buckets of components by concrete type. Creating an object enters it in the first two,
 * and a move to the persistent scene takes a whole tree out of one scene's structures and into
 * another's. Searches read these structures and pass over objects inactive in the hierarchy.
 * Destruction is only queued with the world here.
 */
#include "engine/scene/scene.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

Scene::Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& object = *objects_.back();
    tagged_[object.tag_].push_back(&object);
    addRoot(object);
    // The object must already be a root, since setParent takes it off that list. If the parent is
    // refused for being in another scene, the object stays a root.
    if (parent) object.transform_.setParent(parent, false);
    return object;
}

void Scene::destroy(Object& object) {
    world_->queueDestroy(object);
}

void Scene::destroy(Component& component) {
    world_->queueDestroy(component);
}

void Scene::makePersistent(Object& object) {
    Object* root = &object;
    if (object.transform_.parent()) {
        logWarning("'{}' is not a root object; its root '{}' is kept across loads instead", object.name(),
                   object.transform_.root().object().name());
        root = &object.transform_.root().object();
    }
    Scene& target = world_->persistentScene();
    if (&root->scene() == &target) return;
    Scene& source = root->scene();

    std::vector<Object*> moving;
    root->forEachInHierarchy(true, [&](const Object& o) {
        moving.push_back(const_cast<Object*>(&o));
        return true;
    });
    for (Object* o : moving) {
        // The search relies on the whole tree sharing one scene, which setParent ensures by
        // refusing parents from elsewhere. Only the owning pointer moves, so the object's address,
        // and every raw pointer to it, stays valid.
        auto it = std::find_if(source.objects_.begin(), source.objects_.end(),
                               [&](const std::unique_ptr<Object>& p) { return p.get() == o; });
        target.objects_.push_back(std::move(*it));
        source.objects_.erase(it);
        source.untag(*o);
        for (const auto& c : o->components_)
            source.unindexComponent(*c);
        o->scene_ = &target;
        o->persistent_ = true;
        target.tagged_[o->tag_].push_back(o);
        for (const auto& c : o->components_)
            target.indexComponent(*c, typeid(*c));
    }
    // Descendants are not in the root list, so the top object alone changes lists.
    source.removeRoot(*root);
    target.addRoot(*root);
}

void Scene::visitType(std::type_index query, TypeTest test,
                      const std::function<bool(Component&)>& visit) const {
    std::vector<std::int8_t>& known = matches_[query];
    // Answers are stored by bucket position. With five buckets known and two added since, the list
    // grows to seven and the last two are tested when first met with members. The visitor must not
    // add or remove components, as the loops hold references into the buckets.
    known.resize(buckets_.size(), 0);
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        const TypeBucket& bucket = buckets_[i];
        if (bucket.members.empty()) continue;
        // Every member of a bucket has the same concrete type, so one test answers for all.
        if (known[i] == 0) known[i] = test(*bucket.members.front()) ? 1 : -1;
        if (known[i] < 0) continue;
        for (Component* c : bucket.members)
            if (c->object().activeInHierarchy() && !visit(*c)) return;
    }
}

void Scene::indexComponent(Component& component, std::type_index type) {
    for (TypeBucket& bucket : buckets_)
        if (bucket.type == type) {
            bucket.members.push_back(&component);
            return;
        }
    buckets_.push_back(TypeBucket{type, {&component}});
}

// Reads the type from the component itself, so it must run before destruction reaches the base
// class. An emptied bucket stays in place because matches_ refers to buckets by position.
void Scene::unindexComponent(Component& component) {
    const std::type_index type(typeid(component));
    for (TypeBucket& bucket : buckets_)
        if (bucket.type == type) {
            std::erase(bucket.members, &component);
            return;
        }
}

Object* Scene::findWithTag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (Object* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

Object* Scene::findObject(std::string_view name) const {
    Object* found = nullptr;
    for (Object* root : roots_) {
        root->forEachInHierarchy(false, [&](const Object& o) {
            if (o.name() == name) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

// Expects tag_ to hold the new tag already. The object joins the end of its new list, so it comes
// after earlier holders in tag searches.
void Scene::retag(Object& object, const std::string& oldTag) {
    auto it = tagged_.find(oldTag);
    if (it != tagged_.end()) std::erase(it->second, &object);
    tagged_[object.tag_].push_back(&object);
}

void Scene::untag(Object& object) {
    auto it = tagged_.find(object.tag_);
    if (it != tagged_.end()) std::erase(it->second, &object);
}

void Scene::addRoot(Object& object) {
    roots_.push_back(&object);
}

void Scene::removeRoot(Object& object) {
    // From the newest: an object made and then given a parent is the last root.
    const auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    // A reverse iterator's base is one past its element, hence the step: for the last root, base()
    // is end() and next(it).base() is that root.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

}  // namespace engine
