#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;

/// A scene object: a name, a tag, a layer (0..31), a transform and its components.
class Object : public Trackable {
  public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation reaches the components of this object and its children: onEnable/onDisable,
    /// pending starts, and deactivation ends their routines.
    void setActive(bool active);

    /// Adds a component. Inside a build (scene or template) it hears awake when the build ends;
    /// otherwise at once.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), std::type_index(typeid(T)), frameCallsOf<T>());
        return ref;
    }
    /// The first component that is a T. Answers are remembered until the object's components
    /// change, as per-frame code asks the same few objects the same questions.
    template <typename T>
    T* getComponent() const {
        const void* key = &kLookupKey<T>;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({key, found});
        return found;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; with includeInactive false only
    /// active objects are searched.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Kept alive across scene loads (the service singletons).
    bool persistent() const { return persistent_; }

  private:
    friend class Scene;
    friend class World;
    friend class Component;
    friend class Transform;
    /// Delivers onEnable (and queues starts) or onDisable (and ends routines) to this object and
    /// every descendant that is active by itself, after this object's activeInHierarchy changed.
    void propagateActivation(bool active);
    /// Brings the kept activeInHierarchy of this object and its descendants up to date after its
    /// own flag or its parent changed.
    void refreshActiveInHierarchy();
    /// Tells the world which of this object's components run after their object changed.
    void refreshFrameCalls();
    void attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t frameCalls);
    void forEachInHierarchy(bool includeInactive, const std::function<bool(const Object&)>& visit) const;

    /// One address per type, to tell remembered lookups apart without asking for type info.
    template <typename T>
    static constexpr char kLookupKey = 0;
    struct Lookup {
        const void* key;
        void* found;  // the T*, or null
    };
    void componentsChanged() { lookups_.clear(); }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept, as every component's frame call asks for it
    bool persistent_ = false;
    bool destroyQueued_ = false;  // this object or an ancestor is removed at the end of the frame
    bool removing_ = false;       // collected for freeing in the current removal
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;  // getComponent answers for the components as they are
};

template <typename T>
T* Object::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    forEachInHierarchy(includeInactive, [&](const Object& o) {
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachInHierarchy(includeInactive, [&](const Object& o) {
        for (T* t : o.getComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* Object::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
