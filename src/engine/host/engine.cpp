/*
 * Runs the app frame by frame and connects the platform to the world. Pumped events come back
 * through the private AppEvents callbacks, so a pause, quit or resize is applied before that
 * frame's world step. The world and the loop share plain pointers to the services, and the
 * destructor still flushes preferences, so the services must outlive the engine.
 */
#include "engine/host/engine.h"

#include "engine/core/log.h"
#include "engine/host/clock.h"
#include "engine/host/window.h"
#include "engine/net/http_client.h"
#include "engine/storage/preferences.h"

namespace engine {

Engine::Engine(Clock& clock, EngineServices services)
    : clock_(clock), services_(services), events_(input_, *this), lastFrameStart_(clock.now()) {
    world_.provide(&input_);
    if (services_.preferences) world_.provide(services_.preferences);
    if (services_.http) world_.provide(services_.http);
}

Engine::~Engine() {
    shutdown();
}

void Engine::attachContext(GraphicsContext& context) {
    context_ = &context;
    followWindowSize();
}

void Engine::attachWindow(Window& window) {
    // Set before attachContext(), whose size check also reads the full-screen state from the
    // window.
    window_ = &window;
    events_.setWindow(&window);
    world_.screen().dpi = window.dpi();
    attachContext(window);
}

void Engine::addPauseListener(std::function<void(bool paused)> listener) {
    pauseListeners_.push_back(std::move(listener));
}

void Engine::runFrame() {
    float realDt = measureFrame();
    input_.beginFrame(realDt);
    events_.pump();
    if (eventSource_) eventSource_();
    followWindowSize();
    tickServices(realDt);
    world_.frame(realDt);
    present();
    pacer_.wait(clock_, lastFrameStart_, world_.time().targetFrameRate);
}

void Engine::run() {
    while (!world_.quitRequested())
        runFrame();
    shutdown();
}

// run() ends with this and the destructor calls it again, so whatever is done here must bear
// repeating.
void Engine::shutdown() {
    savePreferences();
}

void Engine::savePreferences() {
    if (services_.preferences && !services_.preferences->flush())
        logWarning("engine: saved settings could not be written to {}",
                   services_.preferences->filePath().string());
}

float Engine::measureFrame() {
    double now = clock_.now();
    // Subtracted as doubles and only then narrowed: at 100000 s neighbouring floats lie about
    // 0.008 s apart, half a frame at 60 Hz. The first frame counts from construction.
    auto realDt = static_cast<float>(now - lastFrameStart_);
    lastFrameStart_ = now;
    return realDt;
}

void Engine::followWindowSize() {
    if (!context_) return;
    ivec2 size = context_->drawableSize();
    Screen& screen = world_.screen();
    if (window_) screen.fullScreen = window_->fullscreen();
    // An empty size keeps the last usable one. If screen and render size are both 1280 x 720 and
    // the window becomes 1920 x 1080, both follow; a render size of 640 x 360 would stay.
    if (size.x <= 0 || size.y <= 0 || (size.x == screen.width && size.y == screen.height)) return;
    // A render resolution set apart from the window's stays; one that followed it goes on following.
    if (screen.renderWidth == screen.width && screen.renderHeight == screen.height) {
        screen.renderWidth = size.x;
        screen.renderHeight = size.y;
    }
    screen.width = size.x;
    screen.height = size.y;
}

void Engine::tickServices(float realDt) {
    if (services_.preferences) services_.preferences->update(realDt);
    if (services_.http) services_.http->poll();
}

void Engine::present() {
    if (context_) context_->swap();
}

void Engine::onApplicationPause(bool paused) {
    world_.setApplicationPaused(paused);
    // The system may end a backgrounded app without another word.
    if (paused) savePreferences();
    for (auto& listener : pauseListeners_)
        listener(paused);
}

void Engine::onQuitRequested() {
    world_.quit();
}

void Engine::onResized(ivec2 /*drawablePixels*/) {
    followWindowSize();
}

}  // namespace engine
