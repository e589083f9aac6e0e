#pragma once

// The game as it ships, on the runtime it runs on, drawn offscreen and driven one frame at a time
// on a manual clock, so that tests play it through its own interface.
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace support {

/// The source tree the tests were built from (shaders, assets).
inline std::filesystem::path sourceDir() {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return root ? root : ".";
}

struct GameBoot {
    std::filesystem::path dataDir;  ///< the player's data folder; the caller owns and removes it
    int width = 640;                ///< screen pixels
    int height = 360;
    bool touch = false;
    double frameSeconds = 1.0 / 30.0;  ///< what the clock moves on each frame
    bool drawing = true;               ///< off: frames run without drawing the scene
    std::string firstScene;            ///< empty: the game's own first scene, the splash
};

class BootedGame {
  public:
    explicit BootedGame(const GameBoot& boot) : frameSeconds_(boot.frameSeconds) {
        platform::LaunchOptions options;
        options.width = boot.width;
        options.height = boot.height;
        options.touch = boot.touch;
        options.dataDir = boot.dataDir;
        options.shadersDir = sourceDir() / "shaders";
        options.assetsDir = sourceDir() / "assets";
        std::string error;
        runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime) {
            ADD_FAILURE() << error;
            return;
        }
        runtime->renderer().drawing = boot.drawing;
        content = std::make_unique<content::GameContent>(runtime->world(), runtime->http());
        runtime->world().loadScene(boot.firstScene.empty() ? content->firstScene() : boot.firstScene);
    }

    bool ready() const { return runtime != nullptr; }
    engine::World& world() { return runtime->world(); }
    engine::UiSystem& ui() { return runtime->ui(); }
    engine::Preferences& prefs() { return *world().service<engine::Preferences>(); }
    std::string scene() { return world().activeScene().name(); }

    void frame() {
        if (beforeFrame) beforeFrame();
        clock.advance(frameSeconds_);
        runtime->engine().runFrame();
        if (afterFrame) afterFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// Frames until `done` holds, at most `maxFrames`; whether it holds.
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    bool visible(const std::string& name) { return ui().findWidget(name).has_value(); }
    std::string text(const std::string& name) {
        auto widget = ui().findWidget(name);
        return widget ? widget->text : "<" + name + " not shown>";
    }
    /// A finger's press and release at the widget's centre, once it shows and nothing covers it.
    void tap(const std::string& name) {
        ASSERT_TRUE(until([&] { return visible(name); }, 120)) << name << " never showed";
        auto widget = ui().findWidget(name);
        ASSERT_TRUE(ui().reachable(*widget)) << name << " is covered";
        const engine::vec2 at = widget->screenRect.centre();
        const engine::PointerSample down{7, at, engine::PointerSample::Phase::Down};
        const engine::PointerSample up{7, at, engine::PointerSample::Phase::Up};
        ui().processPointers(std::span(&down, 1));
        ui().processPointers(std::span(&up, 1));
        frames(3);
    }
    /// From the splash to the garage, which has then settled for a few frames.
    void reachGarage() {
        ASSERT_TRUE(until([&] { return scene() == content::kGarageScene; }, 1200))
            << "the splash never handed over to the garage";
        frames(5);
    }

    /// Run around every frame: before the clock moves, and after the frame has run.
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;

    engine::ManualClock clock;
    std::unique_ptr<app::GameRuntime> runtime;
    std::unique_ptr<content::GameContent> content;

  private:
    double frameSeconds_;
};

}  // namespace support
