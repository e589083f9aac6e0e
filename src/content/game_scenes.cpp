#include "content/game_scenes.h"

#include "content/look/quality_levels.h"
#include "content/screens/garage_scene.h"
#include "content/screens/splash_scene.h"
#include "content/sounds/sound_bank.h"
#include "content/tracks/driving_scene.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"
#include "platform/launch_options.h"
#include "platform/services_host.h"

#include <fmt/format.h>
#include <filesystem>

namespace content {
namespace {

constexpr std::uint64_t kSoundSeed = 20261230;
constexpr int kLevels = 8;

}  // namespace

GameContent::GameContent(engine::World& world, engine::HttpClient& http) {
    // The device's detected or saved level replaces this once the services start.
    quality_ = std::make_unique<GameQuality>(world);
    world.quality().level = kNewInstallQualityLevel;
    engine::AudioDevice* device = world.service<engine::AudioDevice>();
    sounds_ = device ? std::make_unique<sounds::SoundBank>(*device, kSoundSeed)
                     : std::make_unique<sounds::SoundBank>();
    world.provide(sounds_.get());

    const platform::LaunchOptions* launch = world.service<platform::LaunchOptions>();
    const std::string assets = launch ? launch->assetsDir.string() : std::string("assets");
    GarageSceneOptions garage;
    garage.dataDir = assets;
    garage.sounds = sounds_.get();
    for (int n = 0; n < kLevels; ++n) {
        garage.levelScenes.push_back(drivingSceneName(n));
        if (!std::filesystem::exists(fmt::format("{}/tracks/level{}.json", assets, n))) continue;
        DrivingSceneOptions driving;
        driving.dataDir = assets;
        driving.touch = launch && launch->touch;
        driving.sounds = sounds_.get();
        registerDrivingScene(world, n, driving);
    }
    registerGarageScene(world, garage);

    platform::ServicesHost::Options services;
    if (launch) {
        if (!launch->servicesUrl.empty()) services.servicesUrl = launch->servicesUrl;
        services.remoteConfigFile = launch->assetsDir / "remote_config.json";
        services.dataFolder = launch->dataDir;
    }
    services_ = std::make_unique<platform::ServicesHost>(world, http, services);
    Korvath::SplashSceneOptions splash;
    splash.frontEndScene = world.hasScene("Garage") ? "Garage" : drivingSceneName(0);
    Korvath::registerSplashScene(world, splash);
    firstScene_ = Korvath::kSplashSceneName;
}

GameContent::~GameContent() = default;

}  // namespace content
