#pragma once

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// How a scene is made: `prepare` may run on a worker thread and builds plain data (meshes,
/// images) and must not create scene objects, whose handles are main-thread only; `build` runs on
/// the main thread and creates the objects from it. Either may be empty.
struct SceneRecipe {
    std::function<std::shared_ptr<void>(const std::function<void(float)>& progress)> prepare;
    std::function<void(Scene&, std::shared_ptr<void> prepared)> build;
};

/// A background scene load. Progress runs to 0.9 while preparing and holds there until
/// activation is allowed; then the scene is built and replaces the active one.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// Preparation threw; the error was logged and the active scene is unchanged.
    bool failed() const { return failed_; }
    /// What the preparation threw, e.g. "<file>: <field>: <what is wrong>"; empty unless failed.
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;
    /// Runs on the main thread, with the error, when the load fails: the caller takes down what
    /// it put up for the load.
    std::function<void(const std::string& error)> onFailed;
    const std::string& sceneName() const { return name_; }

  private:
    friend class World;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

/// Quality levels by index, with the current one; listeners (the renderer, content) apply it.
struct Quality {
    std::vector<std::string> names;
    int level = 0;
};

/// The screen as the game sees it: the window's pixels and the resolution it renders at.
struct Screen {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    int renderWidth = 1280;  // rendering resolution, apart from the window's
    int renderHeight = 720;
    float dpi = 96.0f;
};

/// Stages of a frame at which the host's systems run, in frame order.
enum class FrameStage {
    PhysicsSimulate,  // inside each physics step, after components' fixedUpdate
    PhysicsContacts,  // inside each physics step, trigger and contact calls
    Input,            // input and pointer events, before updates
    Render,           // cameras by depth
    Ui,               // the UI overlay
    Present,          // after end-of-frame routines
};

/// The running game: the active scene, persistent objects, clocks and the frame loop. One per
/// process in the game; tests make their own.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Quality& quality() { return quality_; }
    Screen& screen() { return screen_; }

    /// Engine services the host provides (preferences, input, HTTP, audio, renderer). Components
    /// reach them here rather than through globals; tests provide their own instances.
    template <typename T>
    void provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    /// The provided service, or null when the host has none (a headless tool, a test).
    template <typename T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    /// Searches the active scene, then the persistent objects.
    template <typename T>
    T* find() const {
        if (T* t = active_->find<T>()) return t;
        return persistent_->find<T>();
    }
    template <typename T>
    std::vector<T*> findAll() const {
        auto out = active_->findAll<T>();
        auto more = persistent_->findAll<T>();
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }
    Object* findWithTag(std::string_view tag) const;

    // Scenes by name.
    void registerScene(std::string name, SceneRecipe recipe);
    bool hasScene(const std::string& name) const;
    /// Replaces the active scene at the end of this frame. When its preparation throws, the
    /// error is logged and reported to the load-failure listeners, and the active scene stays.
    void loadScene(const std::string& name);
    /// Prepares the scene on a worker; see SceneLoad. Returns null for an unknown name.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    /// Blocks until every scene being prepared is ready. A run at a fixed frame time calls it
    /// before each frame, so that a load takes the same number of frames however fast the worker
    /// is; the game itself never waits.
    void finishPreparing();
    /// Hears every scene load that fails, immediate or in the background, with the scene's name
    /// and the error; for telling the player. Listeners live as long as the world.
    void addLoadFailureListener(
        std::function<void(const std::string& scene, const std::string& error)> listener);

    /// Builds objects as one batch: components created inside hear awake only when the batch
    /// ends. Templates are functions that build inside such a batch.
    template <typename F>
    decltype(auto) build(F&& builder) {
        BuildScope scope(*this);
        return builder();
    }

    /// Runs one frame of realDeltaSeconds (capped). The host calls this once per displayed frame.
    void frame(float realDeltaSeconds);
    void addStageHook(FrameStage stage, std::function<void()> hook);

    /// The app was paused (minimised) or resumed: every component hears onApplicationPause.
    void setApplicationPaused(bool paused);
    /// Whether components last heard the pause: the app is in the background or covered.
    bool applicationPaused() const { return appPaused_; }
    /// Another activity covers the game (a full-screen advert), and the game stands still as a
    /// phone's system stops an app it covers. Components hear the pause at once, and from the next
    /// frame until the cover lifts, a frame moves the real clock and runs the host's stages (input
    /// hooks, cameras, UI, present) and removals, but no starts, physics steps, updates, routines,
    /// delayed calls, late updates or scene changes. Game time stands where it stood and carries
    /// on from there. Lifting the cover sends the resume, unless the app is in the background.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Used by Component and Object.
    struct RoutineScheduler;
    RoutineScheduler& routines() { return *routines_; }
    void queueStart(Component& component);
    void componentCreated(Component& component);
    /// Brings the component's place in the lists of frame calls up to date after one of the
    /// things runsThisFrame asks changed.
    void refreshFrameCalls(Component& component);
    bool building() const { return buildDepth_ > 0; }

  private:
    friend class Scene;
    friend class Object;
    friend class Component;
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };
    void runStage(FrameStage stage);
    /// Calls a frame method on every component of the list, in creation order; one switched on or
    /// off by an earlier call is called when it runs by the time the walk reaches it.
    void callComponents(const std::vector<Component*>& list, void (Component::*method)());
    /// awake, then onEnable (and a queued start) when it is enabled on an active object.
    void awaken(Component& component);
    void enable(Component& component);
    void disable(Component& component);
    void queueDestroy(Object& object);
    void queueDestroy(Component& component);
    /// onDisable and onDestroy for the components of these objects (with their descendants) and of
    /// these loose components, then frees them.
    void removeNow(const std::vector<Object*>& objects, const std::vector<Component*>& components);
    void runPendingStarts();
    void gameFrame();
    void suspendedFrame();
    void physicsSteps();
    void removeQueued();
    void switchScene(const std::string& name, std::shared_ptr<void> prepared);
    void pollLoads();
    /// Tells every component when the app's pause, from either cause, changes.
    void notifyPause();

    Time time_;
    Random random_;
    Quality quality_;
    Screen screen_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unordered_map<std::string, SceneRecipe> recipes_;
    std::unordered_map<std::type_index, void*> services_;
    // A deque, so a hook may add another while the hooks run.
    std::deque<std::pair<FrameStage, std::function<void()>>> hooks_;
    std::vector<Component*> order_;  // every live component, in creation order
    std::uint64_t created_ = 0;
    // The components that run this frame and have a body for each frame call, in creation order.
    // Scenes keep most of their components switched off, so the lists hold only those that run.
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
    std::uint64_t listChanges_ = 0;  // counts changes to those lists, so a walk can tell
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startsRunning_;
    std::vector<Ref<Object>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    std::vector<Object*> removingObjects_;
    std::vector<Component*> removingComponents_;
    std::vector<Ref<Component>> batch_;  // created inside the current build, awaiting awake
    int buildDepth_ = 0;
    std::string pendingScene_;
    struct AsyncLoad;
    std::vector<std::unique_ptr<AsyncLoad>> loads_;
    std::vector<std::function<void(const std::string&, const std::string&)>> loadFailureListeners_;
    void loadFailed(const std::string& scene, const std::string& error);
    double physicsAccumulator_ = 0.0;
    bool appPaused_ = false;  // what components last heard
    bool backgrounded_ = false;
    bool suspended_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
