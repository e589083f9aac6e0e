#include "content/game_scenes.h"

#include "content/screens/garage_scene.h"
#include "content/sounds/sound_bank.h"
#include "content/tracks/driving_scene.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"
#include "platform/launch_options.h"

#include <fmt/format.h>
#include <filesystem>
#include <memory>

namespace content {
namespace {

constexpr std::uint64_t kSoundSeed = 20261230;
constexpr int kLevels = 8;

}  // namespace

std::string registerGameScenes(engine::World& world) {
    // The sounds live as long as the process: every scene's sources share their clips.
    static std::unique_ptr<sounds::SoundBank> bank;
    engine::AudioDevice* device = world.service<engine::AudioDevice>();
    bank = device ? std::make_unique<sounds::SoundBank>(*device, kSoundSeed)
                  : std::make_unique<sounds::SoundBank>();

    const platform::LaunchOptions* launch = world.service<platform::LaunchOptions>();
    const std::string dataDir = launch ? launch->assetsDir.string() : std::string("assets");
    GarageSceneOptions garage;
    garage.dataDir = dataDir;
    garage.sounds = bank.get();
    for (int n = 0; n < kLevels; ++n) {
        garage.levelScenes.push_back(drivingSceneName(n));
        if (!std::filesystem::exists(fmt::format("{}/tracks/level{}.json", dataDir, n))) continue;
        DrivingSceneOptions driving;
        driving.dataDir = dataDir;
        driving.touch = launch && launch->touch;
        driving.sounds = bank.get();
        registerDrivingScene(world, n, driving);
    }
    registerGarageScene(world, garage);
    return world.hasScene("Splash") ? "Splash" : kGarageScene;
}

}  // namespace content
