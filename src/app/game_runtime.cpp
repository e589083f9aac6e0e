/*
 * Builds the objects the game runs on and ties them together in a fixed order. open makes the
 * display first, then preferences, HTTP and sound, and hands over to wire, which creates the GPU
 * device, renderer, engine and interface and offers them to the world as raw pointers. The runtime
 * keeps ownership of them all, so the world's users must not outlive it. openWindowOrExit puts the
 * command line in front of open, and run passes control to the engine's loop.
 */
#include "app/game_runtime.h"

#include "app/command_line.h"

#include "content/look/atmosphere.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/gpu/context_info.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/offscreen_context.h"
#include "engine/host/startup_error.h"
#include "engine/host/system_info.h"
#include "engine/host/window.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_world.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/renderer.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "frontend/keys/keys.h"

#include <cstdlib>

namespace app {
namespace {

/// The key table's types: a value of another type, or any text, is one the game cannot use.
bool savedValueKindFits(std::string_view key, engine::ValueKind kind) {
    using Korvath::Keys::KeyType;
    const auto type = Korvath::Keys::typeOf(key);
    // Only a clear mismatch is refused: a float saved under an integer key, or an integer under a
    // float key. A key whose type is neither accepts both kinds of number.
    switch (kind) {
        case engine::ValueKind::Int:
            return type != KeyType::Float;
        case engine::ValueKind::Float:
            return type != KeyType::Int;
        case engine::ValueKind::Text:
            return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<GameRuntime> GameRuntime::open(const platform::LaunchOptions& options, engine::Clock& clock,
                                               Surface surface, std::string& error,
                                               std::unique_ptr<engine::HttpTransport> transport) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<GameRuntime> runtime(new GameRuntime());
    // openSurface and wire read options_ and not the parameter, so the copy has to come before
    // both.
    runtime->options_ = options;
    // The display first: without one the player gets its one line and nothing else.
    if (!runtime->openSurface(surface, error)) return nullptr;
    runtime->preferences_ =
        std::make_unique<engine::Preferences>(options.dataDir, "prefs.json", savedValueKindFits);
    if (!transport) transport = std::make_unique<engine::CurlTransport>();
    runtime->http_ = std::make_unique<engine::HttpClient>(std::move(transport));
    runtime->audio_ = std::make_unique<engine::AudioDevice>();
    runtime->wire(clock);
    return runtime;
}

std::unique_ptr<GameRuntime> GameRuntime::openWindowOrExit(int argc, char** argv, engine::Clock& clock) {
    int exitCode = 0;
    auto options = parseCommandLine(argc, argv, exitCode);
    // Help and a bad option both give no options; exitCode tells them apart, 0 for help and 2 for
    // an error.
    if (!options) std::exit(exitCode);
    resolveFolders(*options, argv[0]);
    std::string error;
    auto runtime = open(*options, clock, Surface::Window, error);
    if (!runtime) engine::exitWithStartupError(error);
    return runtime;
}

GameRuntime::~GameRuntime() {
    // Shutdown comes first, while the services that the engine and the world point to still exist.
    // Both pointers are tested because open also destroys a runtime whose display failed, before
    // either was set.
    if (engine_) engine_->shutdown();
    // The members are destroyed after this body, so the context is made current here for those
    // that release GPU objects.
    if (context_) context_->makeCurrent();
}

engine::World& GameRuntime::world() {
    return engine_->world();
}

bool GameRuntime::openSurface(Surface surface, std::string& error) {
    if (surface == Surface::Window) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        windowOptions.fullscreen = options_.fullscreen;
        auto opened = engine::Window::open(windowOptions);
        if (!opened.window) {
            error = opened.error;
            return false;
        }
        window_ = std::move(opened.window);
        // context_ does not own anything: it points to the window or to the offscreen context,
        // whichever was made, so later code need not know which.
        context_ = window_.get();
    } else {
        offscreen_ = engine::OffscreenContext::create({options_.width, options_.height}, &error);
        if (!offscreen_) return false;
        context_ = offscreen_.get();
    }
    // wire creates the device and queries the context straight after this, and both need a current
    // context.
    context_->makeCurrent();
    return true;
}

void GameRuntime::wire(engine::Clock& clock) {
    device_ = std::make_unique<engine::Device>(engine::ShaderSources(options_.shadersDir));
    device_->setScreenSize(context_->drawableSize());
    const engine::GpuContextInfo gpu = engine::queryContextInfo();
    systemInfo_ = std::make_unique<engine::SystemInfo>(engine::querySystemInfo(&gpu, options_.dataDir));
    renderer_ = std::make_unique<engine::Renderer>(device_.get());
    features_ = std::make_unique<engine::FeatureRenderer>();
    features_->useRenderGraph = options_.renderGraph;
    // Sky, clouds and reflections draw before the post effects; the quality level switches them.
    content::AtmosphereFeatures::install(*features_, renderer_->globals());
    post_ = &features_->addFeature<engine::PostProcessFeature>();
    renderer_->addPassSource(*features_);
    renderer_->setPostProcessor(post_);

    engine_ =
        std::make_unique<engine::Engine>(clock, engine::EngineServices{preferences_.get(), http_.get()});
    engine::World& w = engine_->world();
    if (window_) {
        engine_->attachWindow(*window_);
    } else {
        engine_->attachContext(*offscreen_);
    }
    // The raw pointer is good for the engine's whole life, because audio_ is declared before
    // engine_ and so is destroyed after it.
    engine_->addPauseListener(
        [audio = audio_.get()](bool paused) { paused ? audio->pause() : audio->resume(); });
    engine_->input().setMouseIsFinger(options_.touch);

    engine::installPhysics(w);
    renderer_->attach(w);
    ui_ = std::make_unique<engine::UiSystem>(w);
    ui_->attach(&engine_->input());
    uiRenderer_ = std::make_unique<engine::UiRenderer>(*renderer_);
    uiRenderer_->attach(w, *ui_);
    // Reads the drawable size again in each frame's Present stage, so a resized window reaches the
    // device without an event of its own.
    w.addStageHook(engine::FrameStage::Present, [this] { device_->setScreenSize(context_->drawableSize()); });

    // The world gets the runtime's own copy, as the caller's options may be gone by the time a
    // component asks for them.
    w.provide(&options_);
    w.provide(audio_.get());
    w.provide(device_.get());
    w.provide(systemInfo_.get());
    w.provide(renderer_.get());
    w.provide(features_.get());
    w.provide(ui_.get());
    // Declared last and so destroyed first: it detaches its callback from the preferences while
    // they still exist.
    saveFailureNotice_ = std::make_unique<SaveFailureNotice>(*preferences_, w);
}

void GameRuntime::run() {
    engine_->run();
}

}  // namespace app
