#pragma once

#include "engine/core/handle.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class Transform;
class Scene;
class World;
class Collider;
struct Collision;
class Camera;

/// The per-frame calls a component type has its own body for; the world calls only those, so a
/// scene of thousands of colliders and markers costs nothing per frame.
enum FrameCall : std::uint8_t {
    kFixedUpdateCall = 1,
    kUpdateCall = 2,
    kLateUpdateCall = 4,
};

/// Behaviour attached to a scene object. The engine calls the lifecycle methods below; public
/// fields of a derived class are the designers' settings.
///
/// Order for one component: awake (when its scene or template has been built whole), onEnable,
/// start (before its first frame, once it is enabled on an active object), then every frame
/// fixedUpdate for each physics step, update, lateUpdate; onDisable and onDestroy at the end.
class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* getComponent() const;

    // Routines: run at once to their first wait, then resumed by the world each frame. They end
    // when the object is deactivated or the component destroyed; disabling does not stop them.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Calls a method of this component after a delay in game time (and then every `repeat`
    /// seconds when repeat > 0). Never runs once the component is gone.
    template <typename T>
    void invoke(void (T::*method)(), float delay, float repeat = 0.0f) {
        invokeCall(std::bind(method, static_cast<T*>(this)), delay, repeat, methodKey(method));
    }
    template <typename T>
    void cancelInvoke(void (T::*method)()) {
        cancelInvokeKey(methodKey(method));
    }
    template <typename T>
    bool isInvoking(void (T::*method)()) const {
        return isInvokingKey(methodKey(method));
    }

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    /// A renderer of this object became visible to some camera, or invisible to all.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    /// Components on a camera's object hear just before and just after that camera renders.
    virtual void onPreRender() {}
    virtual void onPostRender() {}
    virtual void onApplicationPause(bool paused) { (void)paused; }

  private:
    friend class Object;
    friend class Scene;
    friend class World;

    template <typename M>
    static std::string methodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void invokeCall(std::function<void()> call, float delay, float repeat, std::string key);
    void cancelInvokeKey(const std::string& key);
    bool isInvokingKey(const std::string& key) const;

    Object* object_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, which the frame calls follow
    std::uint8_t frameCalls_ = kFixedUpdateCall | kUpdateCall | kLateUpdateCall;  // FrameCall bits
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // onEnable delivered without a matching onDisable
    bool destroyQueued_ = false;  // removed at the end of this frame; hears no more frame calls
    bool removing_ = false;       // being freed now: no longer found or called
    bool listed_ = false;         // in the world's lists of frame calls, as it runs this frame

    /// Hears frame calls (updates, routines, delayed calls): started, enabled, on an active object
    /// and not queued for removal.
    bool runsThisFrame() const;
};

/// The FrameCall bits of the methods that T (or a base between it and Component) overrides. A
/// method that cannot be named from here (overridden privately) counts as overridden, which is
/// always safe.
template <typename T>
constexpr std::uint8_t frameCallsOf() {
    using Method = void (Component::*)();
    std::uint8_t calls = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), Method>; })
        calls |= kFixedUpdateCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Method>; }) calls |= kUpdateCall;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), Method>; })
        calls |= kLateUpdateCall;
    return calls;
}

}  // namespace engine
