#include "content/game_scenes.h"

#include "content/sounds/sound_bank.h"
#include "content/tracks/driving_scene.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"
#include "platform/launch_options.h"

namespace content {
namespace {

constexpr std::uint64_t kSoundSeed = 20261230;

}  // namespace

GameContent::GameContent(engine::World& world) {
    engine::AudioDevice* device = world.service<engine::AudioDevice>();
    sounds_ = device ? std::make_unique<sounds::SoundBank>(*device, kSoundSeed)
                     : std::make_unique<sounds::SoundBank>();
    world.provide(sounds_.get());

    const platform::LaunchOptions* launch = world.service<platform::LaunchOptions>();
    DrivingSceneOptions driving;
    if (launch) {
        driving.dataDir = launch->assetsDir.string();
        driving.touch = launch->touch;
    }
    driving.sounds = sounds_.get();
    registerDrivingScene(world, 0, driving);
    firstScene_ = drivingSceneName(0);
}

GameContent::~GameContent() = default;

}  // namespace content
