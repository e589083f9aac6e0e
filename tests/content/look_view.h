#pragma once

// The game's renderer on an offscreen context, for pictures of the content's scenes: the same
// renderer, features and post effects the game wires, without a window or sound.

#include "driving_fixture.h"

#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"

#include "engine/gpu/device.h"
#include "engine/host/offscreen_context.h"
#include "engine/host/png_capture.h"
#include "engine/physics/physics_world.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "race/race_manager.h"
#include "race/start_cutscene.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace content::test {

class LookView {
  public:
    explicit LookView(engine::ivec2 size = {1280, 720}) : size_(size) {
        std::string error;
        context_ = engine::OffscreenContext::create(size, &error);
        if (!context_) {
            ADD_FAILURE() << "no offscreen GL ES context: " << error;
            return;
        }
        context_->makeCurrent();
        engine::ShaderSources sources(support::sourceDir() / "shaders");
        device = std::make_unique<engine::Device>(std::move(sources));
        device->setScreenSize(size);
        renderer = std::make_unique<engine::Renderer>(device.get());
        features = std::make_unique<engine::FeatureRenderer>();
        auto& post = features->addFeature<engine::PostProcessFeature>();
        renderer->addPassSource(*features);
        renderer->setPostProcessor(&post);
        world = std::make_unique<engine::World>();
        world->screen().width = world->screen().renderWidth = size.x;
        world->screen().height = world->screen().renderHeight = size.y;
        engine::installPhysics(*world);
        renderer->attach(*world);
        world->provide(device.get());
        world->provide(renderer.get());
        world->provide(features.get());
        quality = std::make_unique<GameQuality>(*world);
        world->quality().level = kNewInstallQualityLevel;
    }
    ~LookView() {
        world.reset();
        if (context_) context_->makeCurrent();
    }
    LookView(const LookView&) = delete;
    LookView& operator=(const LookView&) = delete;

    bool ready() const { return device != nullptr; }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->frame(dt);
    }
    /// Loads a level's race from the source tree's assets, skips its fly-by and starts it: the
    /// chase camera behind the car on the grid, the countdown running.
    void startRace(int level, RaceSceneOptions options = {}) {
        options.dataDir = (support::sourceDir() / "assets").string();
        registerRaceScene(*world, level, options);
        world->loadScene(raceSceneName(level));
        for (int i = 0; i < 120; ++i) {
            frames(1);
            auto* race = world->find<Korvath::Race_Manager>();
            if (!race) continue;
            if (race->canStart) {
                race->StartRace_Button();
                return;
            }
            if (auto* flyBy = world->find<Korvath::Start_Cutscene>()) flyBy->Skip_Cutscene();
        }
        ADD_FAILURE() << "the race of level " << level << " did not come to its start";
    }
    /// The last frame's pixels, bottom row first.
    std::vector<std::uint8_t> picture() { return device->readScreenRGBA8(); }
    /// Writes the last frame to $KORVATH_SHOT_DIR/<name>.png when that is set.
    void shoot(const std::string& name) {
        const char* dir = std::getenv("KORVATH_SHOT_DIR");
        if (!dir) return;
        engine::writePng(std::string(dir) + "/" + name + ".png", size_, picture(),
                         engine::RowOrder::BottomFirst);
    }
    /// Median wall time of a drawn frame in milliseconds, with the GPU finished each frame.
    double medianFrameMs(int n) {
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world->frame(1.0f / 60.0f);
            (void)device->readScreenRGBA8();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    engine::ivec2 size() const { return size_; }

    std::unique_ptr<engine::Device> device;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::FeatureRenderer> features;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<GameQuality> quality;

  private:
    engine::ivec2 size_;
    std::unique_ptr<engine::OffscreenContext> context_;
};

}  // namespace content::test
