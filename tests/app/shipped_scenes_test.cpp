// The scenes the game ships, built as the game builds them and run for a moment, and what a
// player meets in them: every sound source has something to play, and every scenery behaviour
// stands on some track.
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
#include "race/scenery.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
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

// Each behaviour of the track scenery stands on at least one track.
TEST(ShippedScenes, EverySceneryBehaviourIsOnSomeTrack) {
    using Count = std::function<std::size_t(const engine::Scene&)>;
    const auto count = []<typename T>(const T*) -> Count {
        return [](const engine::Scene& s) { return ShippedGame::everywhere<T>(s).size(); };
    };
    const std::map<std::string, Count> behaviours = {
        {"ObjectDistanceCulling", count(static_cast<ObjectDistanceCulling*>(nullptr))},
        {"WaypointSystem", count(static_cast<WaypointSystem*>(nullptr))},
        {"BrakeZone", count(static_cast<BrakeZone*>(nullptr))},
        {"CameraCulling", count(static_cast<Korvath::CameraCulling*>(nullptr))},
        {"DisableShadow", count(static_cast<Korvath::DisableShadow*>(nullptr))},
        {"Flare_LookAt", count(static_cast<Korvath::Flare_LookAt*>(nullptr))},
        {"DisableFog", count(static_cast<Korvath::DisableFog*>(nullptr))},
        {"Imposter_Exposure", count(static_cast<Korvath::Imposter_Exposure*>(nullptr))},
        {"UV_Panner", count(static_cast<Korvath::UV_Panner*>(nullptr))},
        {"Rotator", count(static_cast<Korvath::Rotator*>(nullptr))},
        {"Simple_Rotator", count(static_cast<Korvath::Simple_Rotator*>(nullptr))},
        {"NavMover", count(static_cast<Korvath::NavMover*>(nullptr))},
        {"ParticleBooster", count(static_cast<Korvath::ParticleBooster*>(nullptr))},
        {"TimedObjectDetroyer", count(static_cast<Korvath::TimedObjectDetroyer*>(nullptr))},
        {"WeatherSelect", count(static_cast<Korvath::WeatherSelect*>(nullptr))},
    };
    ShippedGame game;
    std::map<std::string, std::size_t> found;
    for (const std::string& name : ShippedGame::raceScenes()) {
        // Counted on the first frame, before a timed removal or a walk's end takes an object away.
        game.world.loadScene(name);
        game.world.frame(1.0f / 30.0f);
        for (const auto& [behaviour, counter] : behaviours)
            found[behaviour] += counter(game.world.activeScene());
    }
    for (const auto& [behaviour, counter] : behaviours)
        EXPECT_GT(found[behaviour], 0u) << behaviour << " is on no track";
}

// The walker on the harbour quay is set going by the scene itself: a few seconds in he is on his
// way along his path.
TEST(ShippedScenes, TheWalkerSetsOffAlongHisPath) {
    ShippedGame game;
    game.world.loadScene(content::raceSceneName(4));
    game.world.frame(1.0f / 30.0f);
    auto movers = ShippedGame::everywhere<Korvath::NavMover>(game.world.activeScene());
    ASSERT_EQ(movers.size(), 1u);
    engine::Ref<Korvath::NavMover> mover(movers.front());
    const engine::vec3 from = mover->transform().position();
    for (int i = 0; i < 30 * 5; ++i)
        game.world.frame(1.0f / 30.0f);
    ASSERT_TRUE(mover);
    EXPECT_TRUE(mover->isActive);
    EXPECT_NEAR(glm::distance(mover->transform().position(), from), 5.0f * mover->speed, 1.0f);
}

}  // namespace
