#pragma once

#include "engine/scene/object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

/// One loaded scene: its objects, with indexes by component type and by tag. The world holds the
/// active scene and the persistent objects that outlive scene changes.
class Scene {
  public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }

    /// Creates an empty object at the root (or under parent).
    Object& createObject(std::string name, Transform* parent = nullptr);
    /// Queues an object and its children for removal at the end of the frame.
    void destroy(Object& object);
    /// Queues a component for removal at the end of the frame.
    void destroy(Component& component);
    /// Moves an object to the world's persistent set; it survives scene loads.
    void makePersistent(Object& object);

    /// First component of type T on an active object (disabled components count). Indexed by type.
    template <typename T>
    T* find() const {
        T* found = nullptr;
        visitType(typeid(T), &isA<T>, [&](Component& c) {
            found = dynamic_cast<T*>(&c);
            return false;
        });
        return found;
    }
    /// Every component of type T on active objects, in creation order within each concrete type.
    template <typename T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        visitType(typeid(T), &isA<T>, [&](Component& c) {
            out.push_back(dynamic_cast<T*>(&c));
            return true;
        });
        return out;
    }
    /// First active object with the tag.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// First active object with the name, searched from the roots down.
    Object* findObject(std::string_view name) const;
    const std::vector<Object*>& roots() const { return roots_; }

    /// Per-scene state that a higher layer attaches (the physics world, the render environment).
    template <typename T>
    T& extension() {
        auto& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *std::static_pointer_cast<T>(slot);
    }
    template <typename T>
    T* findExtension() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    friend class Object;
    friend class World;
    friend class Component;
    friend class Transform;
    template <typename T>
    static bool isA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    using TypeTest = bool (*)(const Component&);
    /// Visits the live components on active objects whose concrete type passes `test`, bucket by
    /// bucket, until visit returns false.
    void visitType(std::type_index query, TypeTest test, const std::function<bool(Component&)>& visit) const;
    void indexComponent(Component& component, std::type_index type);
    void unindexComponent(Component& component);
    void retag(Object& object, const std::string& oldTag);
    void untag(Object& object);
    void addRoot(Object& object);
    void removeRoot(Object& object);

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    // Components by concrete type; a lookup by base type checks each bucket's type once.
    struct TypeBucket {
        std::type_index type;
        std::vector<Component*> members;
    };
    std::vector<TypeBucket> buckets_;
    // For each queried type, whether each bucket's concrete type matches it: 0 not yet known.
    mutable std::unordered_map<std::type_index, std::vector<std::int8_t>> matches_;
    std::map<std::string, std::vector<Object*>, std::less<>> tagged_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
};

}  // namespace engine
