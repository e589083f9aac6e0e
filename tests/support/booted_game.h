#pragma once

// The game as it ships, on the runtime it runs on, drawn offscreen and driven one frame at a time
// on a manual clock, so that tests play it through its own interface.
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/png_capture.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_system.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace support {

using Pixels = std::vector<std::uint8_t>;

/// Writes a picture read back from the screen (bottom row first) as <name>.png into the folder
/// KORVATH_SHOT_DIR names, for a person to look at; nothing when it is unset.
inline void keepPicture(const std::string& name, engine::ivec2 size, const Pixels& rgba) {
    const char* dir = std::getenv("KORVATH_SHOT_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    engine::writePng(std::filesystem::path(dir) / (name + ".png"), size, rgba, engine::RowOrder::BottomFirst);
}

struct GameBoot {
    std::filesystem::path dataDir;    ///< the player's data folder; empty: a scratch folder of its own
    std::filesystem::path assetsDir;  ///< the cars and tracks; empty: the shipped assets/
    int width = 640;                  ///< screen pixels
    int height = 360;
    bool touch = false;
    bool renderGraph = false;          ///< the frame drawn through the render graph
    double frameSeconds = 1.0 / 30.0;  ///< what the clock moves on each frame; 0: only the frame cap
                                       ///< moves it, to the next frame's due time
    bool drawing = true;               ///< off: frames run without drawing the scene
    bool gameContent = true;           ///< off: the runtime alone, and the test registers the scenes it loads
    std::string firstScene;  ///< empty: the game's own first scene, the splash (none without content)
};

class BootedGame {
    // Made before the runtime and removed after it, once the runtime has saved into it.
    std::optional<engine::ScratchFolder> scratch_;

  public:
    explicit BootedGame(const GameBoot& boot) : frameSeconds_(boot.frameSeconds) {
        if (boot.dataDir.empty()) scratch_.emplace("korvath-game");
        platform::LaunchOptions options;
        options.width = boot.width;
        options.height = boot.height;
        options.touch = boot.touch;
        options.renderGraph = boot.renderGraph;
        options.dataDir = scratch_ ? scratch_->path() : boot.dataDir;
        options.shadersDir = sourceDir() / "shaders";
        options.assetsDir = boot.assetsDir.empty() ? sourceDir() / "assets" : boot.assetsDir;
        std::string error;
        runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime) {
            ADD_FAILURE() << error;
            return;
        }
        runtime->renderer().drawing = boot.drawing;
        std::string first = boot.firstScene;
        if (boot.gameContent) {
            content = std::make_unique<content::GameContent>(runtime->world(), runtime->http());
            if (first.empty()) first = content->firstScene();
        }
        if (!first.empty()) runtime->world().loadScene(first);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    bool ready() const { return runtime != nullptr; }
    engine::World& world() { return runtime->world(); }
    engine::UiSystem& ui() { return runtime->ui(); }
    engine::Preferences& prefs() { return *world().service<engine::Preferences>(); }
    std::string scene() { return world().activeScene().name(); }
    /// The screen's size in pixels.
    engine::ivec2 size() const { return {runtime->options().width, runtime->options().height}; }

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

    /// What the last frame showed, 8-bit RGBA, bottom row first.
    Pixels pixels() { return runtime->device().readScreenRGBA8(); }
    /// Keeps a picture of this screen's size under `name` when KORVATH_SHOT_DIR is set.
    void keep(const std::string& name, const Pixels& rgba) const { keepPicture(name, size(), rgba); }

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
