#include "engine/scene/world.h"

#include "engine/core/log.h"
#include "engine/scene/routine_scheduler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace engine {

/// A scene being prepared on a worker thread. The worker writes only the atomics and `prepared`,
/// and the main thread reads `prepared` only after `ready`.
struct World::AsyncLoad {
    std::shared_ptr<SceneLoad> load;
    std::thread worker;
    std::atomic<float> progress{0.0f};  // 0..1 as reported by the recipe
    std::atomic<bool> ready{false};
    std::shared_ptr<void> prepared;
    std::string error;

    ~AsyncLoad() {
        if (worker.joinable()) worker.join();
    }
};

World::World()
    : persistent_(std::make_unique<Scene>(*this, "Persistent")),
      active_(std::make_unique<Scene>(*this, "Untitled")),
      routines_(std::make_unique<RoutineScheduler>(time_)) {}

World::~World() {
    loads_.clear();  // joins the workers
    // Everything hears onDisable and onDestroy, as on a scene change.
    std::vector<Object*> all = active_->roots_;
    all.insert(all.end(), persistent_->roots_.begin(), persistent_->roots_.end());
    removeNow(all, {});
}

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    // The batch is whole: now its components hear awake and onEnable, in creation order.
    std::vector<Ref<Component>> batch;
    batch.swap(world_.batch_);
    for (const Ref<Component>& ref : batch)
        if (Component* c = ref.get(); c && !c->awoken_) world_.awaken(*c);
}

Object* World::findWithTag(std::string_view tag) const {
    if (Object* o = active_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

void World::componentCreated(Component& component) {
    component.sequence_ = ++created_;
    order_.push_back(&component);
    if (building())
        batch_.push_back(Ref<Component>(component));
    else
        awaken(component);
}

void World::refreshFrameCalls(Component& c) {
    const bool runs = c.runsThisFrame();
    if (runs == c.listed_) return;
    c.listed_ = runs;
    ++listChanges_;
    const std::pair<FrameCall, std::vector<Component*>*> lists[] = {
        {kFixedUpdateCall, &fixedUpdates_}, {kUpdateCall, &updates_}, {kLateUpdateCall, &lateUpdates_}};
    for (const auto& [call, list] : lists) {
        if (!(c.frameCalls_ & call)) continue;
        auto at =
            std::lower_bound(list->begin(), list->end(), c.sequence_,
                             [](const Component* other, std::uint64_t s) { return other->sequence_ < s; });
        if (runs)
            list->insert(at, &c);
        else
            list->erase(at);
    }
}

void World::awaken(Component& c) {
    c.awoken_ = true;
    c.awake();
    if (c.isActiveAndEnabled() && !c.enabledCalled_) enable(c);
}

void World::enable(Component& c) {
    c.enabledCalled_ = true;
    c.onEnable();
    queueStart(c);
}

void World::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(c));
}

void World::runPendingStarts() {
    // Starts may create components (a car spawned by a start); those start in this pass too.
    while (!pendingStarts_.empty()) {
        startsRunning_.swap(pendingStarts_);
        for (std::size_t i = 0; i < startsRunning_.size(); ++i) {
            Component* c = startsRunning_[i].get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component not enabled on an active object is queued again when it becomes so.
            if (c->started_ || c->destroyQueued_ || c->object_->destroyQueued_ || !c->isActiveAndEnabled())
                continue;
            c->started_ = true;
            refreshFrameCalls(*c);
            c->start();
        }
        startsRunning_.clear();
    }
}

void World::callComponents(const std::vector<Component*>& list, void (Component::*method)()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        const std::uint64_t sequence = c->sequence_;
        const std::uint64_t changes = listChanges_;
        (c->*method)();
        // The call switched components on or off: go on after this one, wherever it now is.
        if (listChanges_ != changes)
            i = std::upper_bound(
                    list.begin(), list.end(), sequence,
                    [](std::uint64_t s, const Component* other) { return s < other->sequence_; }) -
                list.begin() - 1;
    }
}

void World::addStageHook(FrameStage stage, std::function<void()> hook) {
    hooks_.emplace_back(stage, std::move(hook));
}

void World::runStage(FrameStage stage) {
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == stage) hooks_[i].second();
}

void World::frame(float realDeltaSeconds) {
    const float real =
        std::isfinite(realDeltaSeconds) ? std::clamp(realDeltaSeconds, 0.0f, Time::kMaxDeltaTime) : 0.0f;
    const bool suspended = suspended_;  // a change during the frame counts from the next
    time_.timeScale = std::max(time_.timeScale, 0.0f);
    time_.unscaledDeltaTime = real;
    time_.deltaTime = suspended ? 0.0f : real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    if (suspended)
        suspendedFrame();
    else
        gameFrame();
}

void World::gameFrame() {
    runPendingStarts();
    physicsSteps();
    runStage(FrameStage::Input);
    callComponents(updates_, &Component::update);
    routines_->resume(RoutineStage::Frame);
    routines_->runInvokes();
    callComponents(lateUpdates_, &Component::lateUpdate);
    runStage(FrameStage::Render);
    runStage(FrameStage::Ui);
    routines_->resume(RoutineStage::EndOfFrame);
    removeQueued();
    if (!pendingScene_.empty()) {
        const std::string name = std::exchange(pendingScene_, {});
        const SceneRecipe& recipe = recipes_.at(name);
        // Prepared whole before the active scene goes, so a file that cannot be used leaves the
        // player where they were.
        std::shared_ptr<void> prepared;
        std::string error;
        try {
            if (recipe.prepare) prepared = recipe.prepare([](float) {});
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (error.empty()) {
            switchScene(name, std::move(prepared));
        } else {
            loadFailed(name, error);
        }
    }
    pollLoads();
    runStage(FrameStage::Present);
}

void World::suspendedFrame() {
    // What the covering activity needs: its services and pointers, its drawing over the standing
    // game, and the removal of its views.
    runStage(FrameStage::Input);
    runStage(FrameStage::Render);
    runStage(FrameStage::Ui);
    removeQueued();
    runStage(FrameStage::Present);
}

void World::physicsSteps() {
    const float frameDelta = time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    if (step <= 0.0f) return;
    physicsAccumulator_ += frameDelta;
    // The slack absorbs float rounding so that frames of exactly one step give one step each.
    while (physicsAccumulator_ + 1e-7 >= step) {
        physicsAccumulator_ -= step;
        time_.fixedTime += step;
        time_.deltaTime = step;
        time_.inFixedStep = true;
        callComponents(fixedUpdates_, &Component::fixedUpdate);
        runStage(FrameStage::PhysicsSimulate);
        runStage(FrameStage::PhysicsContacts);
        routines_->resume(RoutineStage::PhysicsStep);
        time_.inFixedStep = false;
    }
    time_.deltaTime = frameDelta;
}

void World::queueDestroy(Object& object) {
    if (object.destroyQueued_) return;
    object.forEachInHierarchy(true, [](const Object& o) {
        auto& doomed = const_cast<Object&>(o);
        doomed.destroyQueued_ = true;
        doomed.refreshFrameCalls();
        return true;
    });
    doomedObjects_.push_back(Ref<Object>(object));
}

void World::queueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    refreshFrameCalls(component);
    doomedComponents_.push_back(Ref<Component>(component));
}

void World::removeQueued() {
    // onDestroy may destroy more; those go in the next round of this same removal.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        std::vector<Object*> objects;
        std::vector<Component*> components;
        for (const Ref<Object>& ref : doomedObjects_)
            if (Object* o = ref.get()) objects.push_back(o);
        for (const Ref<Component>& ref : doomedComponents_)
            if (Component* c = ref.get()) components.push_back(c);
        doomedObjects_.clear();
        doomedComponents_.clear();
        removeNow(objects, components);
    }
}

void World::removeNow(const std::vector<Object*>& objects, const std::vector<Component*>& components) {
    // Collect: each object with its descendants, parents first, then the loose components.
    removingObjects_.clear();
    removingComponents_.clear();
    std::vector<Object*> tops;
    for (Object* top : objects) {
        if (top->removing_) continue;
        tops.push_back(top);
        top->forEachInHierarchy(true, [&](const Object& o) {
            auto& object = const_cast<Object&>(o);
            if (object.removing_) return true;
            object.removing_ = true;
            object.destroyQueued_ = true;
            removingObjects_.push_back(&object);
            for (const auto& c : object.components_)
                if (!c->removing_) {
                    c->removing_ = true;
                    removingComponents_.push_back(c.get());
                }
            return true;
        });
    }
    for (Component* c : components)
        if (!c->removing_) {
            c->removing_ = true;
            removingComponents_.push_back(c);
        }

    // Callbacks: every onDisable, then every onDestroy. They may add to the lists' sources but
    // not to what is being removed now.
    const std::vector<Component*> doomed = removingComponents_;
    const std::vector<Object*> doomedObjects = removingObjects_;
    for (Component* c : doomed)
        disable(*c);
    for (Component* c : doomed)
        if (c->awoken_) c->onDestroy();
    for (Component* c : doomed) {
        routines_->stopAll(*c);
        routines_->cancelInvokes(*c, nullptr);
        c->object_->scene_->unindexComponent(*c);
    }
    const auto gone = [](const Component* c) { return c->removing_; };
    for (auto* list : {&order_, &fixedUpdates_, &updates_, &lateUpdates_})
        std::erase_if(*list, gone);
    ++listChanges_;

    // Free: loose components from their surviving objects, then whole objects.
    for (Component* c : doomed) {
        Object& owner = *c->object_;
        if (owner.removing_) continue;
        std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        owner.componentsChanged();
    }
    for (Object* top : tops) {
        Transform& t = top->transform_;
        if (Transform* parent = t.parent(); parent && !parent->object().removing_)
            std::erase(parent->children_, &t);
        else if (!parent)
            top->scene_->removeRoot(*top);
    }
    for (Object* o : doomedObjects)
        o->scene_->untag(*o);
    auto removing = [](const std::unique_ptr<Object>& o) { return o->removing_; };
    std::erase_if(active_->objects_, removing);
    std::erase_if(persistent_->objects_, removing);
}

void World::setApplicationPaused(bool paused) {
    backgrounded_ = paused;
    notifyPause();
}

void World::setSuspended(bool suspended) {
    suspended_ = suspended;
    notifyPause();
}

void World::notifyPause() {
    const bool paused = backgrounded_ || suspended_;
    if (paused == appPaused_) return;
    appPaused_ = paused;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->awoken_ && !c->removing_) c->onApplicationPause(paused);
    }
}

// ---- Scenes by name -------------------------------------------------------------------------

void World::registerScene(std::string name, SceneRecipe recipe) {
    recipes_[std::move(name)] = std::move(recipe);
}

bool World::hasScene(const std::string& name) const {
    return recipes_.contains(name);
}

void World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logError("cannot load unknown scene '{}'", name);
        return;
    }
    pendingScene_ = name;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(const std::string& name) {
    if (!hasScene(name)) {
        logError("cannot load unknown scene '{}'", name);
        return nullptr;
    }
    auto async = std::make_unique<AsyncLoad>();
    async->load = std::make_shared<SceneLoad>();
    async->load->name_ = name;
    auto prepare = recipes_.at(name).prepare;
    if (!prepare) {
        async->ready = true;
    } else {
        AsyncLoad* target = async.get();
        async->worker = std::thread([target, prepare] {
            try {
                target->prepared =
                    prepare([target](float p) { target->progress.store(std::clamp(p, 0.0f, 1.0f)); });
            } catch (const std::exception& e) {
                target->error = e.what();
            } catch (...) {
                target->error = "unknown exception";
            }
            target->ready.store(true, std::memory_order_release);
        });
    }
    std::shared_ptr<SceneLoad> load = async->load;
    loads_.push_back(std::move(async));
    return load;
}

void World::addLoadFailureListener(
    std::function<void(const std::string& scene, const std::string& error)> listener) {
    loadFailureListeners_.push_back(std::move(listener));
}

void World::loadFailed(const std::string& scene, const std::string& error) {
    // Listeners first: one that stops the run by throwing leaves its own line as the only one.
    for (const auto& listener : loadFailureListeners_)
        listener(scene, error);
    logError("loading scene '{}' failed: {}", scene, error);
}

void World::finishPreparing() {
    // The worker's last act is to set `ready`, so a joined worker is a ready load.
    for (const auto& a : loads_)
        if (a->worker.joinable()) a->worker.join();
}

void World::pollLoads() {
    // Preparing maps to 0..0.9; a prepared scene holds at 0.9 until it may activate.
    for (const auto& a : loads_)
        a->load->progress_ = a->ready.load(std::memory_order_acquire) ? 0.9f : 0.9f * a->progress.load();
    if (loads_.empty()) return;
    // Loads activate in the order they were asked for, one a frame.
    AsyncLoad& front = *loads_.front();
    if (!front.ready.load(std::memory_order_acquire)) return;
    if (!front.error.empty()) {
        std::shared_ptr<SceneLoad> load = front.load;
        load->failed_ = true;
        load->error_ = front.error;
        loads_.erase(loads_.begin());
        loadFailed(load->name_, load->error_);
        if (load->onFailed) load->onFailed(load->error_);
        return;
    }
    if (!front.load->allowSceneActivation) return;
    if (front.worker.joinable()) front.worker.join();
    std::shared_ptr<SceneLoad> load = front.load;
    std::shared_ptr<void> prepared = std::move(front.prepared);
    loads_.erase(loads_.begin());
    switchScene(load->name_, std::move(prepared));
    load->progress_ = 1.0f;
    load->done_ = true;
}

void World::switchScene(const std::string& name, std::shared_ptr<void> prepared) {
    // Every non-persistent object goes, with its onDisable and onDestroy; then the new scene is
    // built in one batch.
    removeNow(std::vector<Object*>(active_->roots_), {});
    active_ = std::make_unique<Scene>(*this, name);
    const SceneRecipe& recipe = recipes_.at(name);
    if (!recipe.build) return;
    BuildScope scope(*this);
    recipe.build(*active_, std::move(prepared));
}

}  // namespace engine
