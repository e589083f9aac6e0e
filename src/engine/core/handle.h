#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Identifies a tracked engine object by slot and generation. A slot is reused only with a new
/// generation, so an identifier of something gone never finds its successor.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const HandleId&) const = default;
};

class Trackable;

/// Slot table of every live tracked object. Main thread only.
class HandleTable {
  public:
    static HandleId add(Trackable* target);
    static void remove(HandleId id);
    /// Inline, as every Ref read asks it.
    static Trackable* find(HandleId id) {
        if (id.index >= size_) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

    struct Slot {
        Trackable* target = nullptr;
        std::uint32_t generation = 0;  // slot 0 keeps 0, so a default id finds nothing
    };

  private:
    // The table's slots as add last left them; they only grow.
    static inline constinit const Slot* slots_ = nullptr;
    static inline constinit std::uint32_t size_ = 0;
};

/// Base of everything a Ref may point at. Not copyable: identity is the point.
class Trackable {
  public:
    Trackable() : id_(HandleTable::add(this)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { HandleTable::remove(id_); }
    HandleId handleId() const { return id_; }

  private:
    HandleId id_;
};

/// A generation-checked reference to an engine object. It reads as empty once the target is gone,
/// so holders never dangle.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Trackable*>(target)->handleId() : HandleId{}) {}
    Ref(T& target) : id_(static_cast<const Trackable&>(target).handleId()) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Trackable* t = HandleTable::find(id_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }
    HandleId id() const { return id_; }
    void reset() { id_ = {}; }

  private:
    HandleId id_;
};

}  // namespace engine
