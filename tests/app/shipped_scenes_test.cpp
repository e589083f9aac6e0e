// The scenes the game ships, built as the game builds them and run for a moment, and what a
// player meets in them.
#include "content/game_scenes.h"
#include "content/tracks/race_scene.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_system.h"
#include "platform/launch_options.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The game's content on a world with a loopback sound device, so that the sounds are made.
struct ShippedGame {
    ShippedGame()
        : device(engine::AudioDevice::loopback()),
          http(std::make_unique<engine::CurlTransport>()),
          prefs(folder.path()),
          ui(world) {
        engine::Log::setQuiet(true);
        world.screen() = {.width = 1280, .height = 720, .renderWidth = 1280, .renderHeight = 720};
        launch.assetsDir = support::sourceDir() / "assets";
        launch.dataDir = folder.path();
        world.provide(&device);
        world.provide(&http);
        world.provide(&prefs);
        world.provide(&launch);
        content = std::make_unique<content::GameContent>(world, http);
    }
    ~ShippedGame() { engine::Log::setQuiet(false); }

    /// Loads a scene and runs its first frames, so that every component has started.
    engine::Scene& load(const std::string& name) {
        world.loadScene(name);
        for (int i = 0; i < 3; ++i)
            world.frame(1.0f / 30.0f);
        EXPECT_EQ(world.activeScene().name(), name);
        return world.activeScene();
    }

    /// Every component of type T in the scene, on inactive objects too.
    template <typename T>
    static std::vector<T*> everywhere(const engine::Scene& scene) {
        std::vector<T*> out;
        for (engine::Object* root : scene.roots())
            for (T* c : root->getComponentsInChildren<T>(true))
                out.push_back(c);
        return out;
    }

    static std::vector<std::string> raceScenes() {
        std::vector<std::string> names;
        for (int level = 0; level < content::kLevelCount; ++level)
            names.push_back(content::raceSceneName(level));
        return names;
    }

    engine::ScratchFolder folder{"korvath-shipped"};
    engine::AudioDevice device;
    engine::World world;
    engine::HttpClient http;
    engine::Preferences prefs;
    engine::UiSystem ui;
    platform::LaunchOptions launch;
    std::unique_ptr<content::GameContent> content;
};

std::string pathOf(const engine::Object& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

// Every source in the splash, the garage and every race has its clip once the scene runs: the
// countdown beeps, a knocked prop clatters, each car sounds.
TEST(ShippedScenes, EverySoundSourceHasAClip) {
    ShippedGame game;
    std::vector<std::string> scenes = {"Splash", "Garage"};
    for (const std::string& race : ShippedGame::raceScenes())
        scenes.push_back(race);
    for (const std::string& name : scenes) {
        engine::Scene& scene = game.load(name);
        int sources = 0;
        for (engine::AudioSource* source : ShippedGame::everywhere<engine::AudioSource>(scene)) {
            ++sources;
            EXPECT_FALSE(source->clip.empty()) << name << ": " << pathOf(source->object()) << " has no clip";
        }
        if (name != "Splash") {
            EXPECT_GT(sources, 0) << name;
        }
    }
}

}  // namespace
