#include "content/game_scenes.h"

#include "content/look/quality_levels.h"
#include "content/screens/garage_scene.h"
#include "content/screens/splash_scene.h"
#include "content/sounds/sound_bank.h"
#include "content/tracks/race_scene.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"
#include "platform/launch_options.h"
#include "platform/services_host.h"
#include "services/info_popup.h"

namespace content {
namespace {

constexpr std::uint64_t kSoundSeed = 20261230;
constexpr int kLevels = 8;

/// A scene whose files cannot be used: the player sees what the log says, the file and the
/// field, in the popup over the screen they stay on; the file is named within the assets folder,
/// which the log gives whole.
void showLoadFailure(const std::string& assets, const std::string& error) {
    std::string shown = error;
    const std::string folder = assets + "/";
    if (shown.starts_with(folder)) shown.erase(0, folder.size());
    if (InfoPopup* popup = InfoPopup::Instance())
        popup->ShowInfo("<color=#FF0000>Loading failed</color>", shown);
}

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
    RaceSceneOptions races;
    races.dataDir = assets;
    races.touch = launch && launch->touch;
    races.sounds = sounds_.get();
    registerRaceScenes(world, races);
    GarageSceneOptions garage;
    garage.dataDir = assets;
    garage.sounds = sounds_.get();
    for (int n = 0; n < kLevels; ++n)
        garage.levelScenes.push_back(raceSceneName(n));
    registerGarageScene(world, garage);

    platform::ServicesHost::Options services;
    if (launch) {
        if (!launch->servicesUrl.empty()) services.servicesUrl = launch->servicesUrl;
        services.remoteConfigFile = launch->assetsDir / "remote_config.json";
        services.dataFolder = launch->dataDir;
    }
    services_ = std::make_unique<platform::ServicesHost>(world, http, services);
    Korvath::SplashSceneOptions splash;
    splash.frontEndScene = world.hasScene("Garage") ? "Garage" : raceSceneName(0);
    Korvath::registerSplashScene(world, splash);
    firstScene_ = Korvath::kSplashSceneName;
    world.addLoadFailureListener(
        [assets](const std::string&, const std::string& error) { showLoadFailure(assets, error); });
}

GameContent::~GameContent() = default;

}  // namespace content
