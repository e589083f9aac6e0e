// What the player hears: a real car with its sounds, driven flat out, mixed through a loopback
// device one frame's worth of samples at a time.
#include "driving_fixture.h"
#include "sound_test_support.h"

#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/wheel_skidmarks.h"

#include <cmath>
#include <numeric>

namespace content::test {
namespace {

constexpr float kFps = 60.0f;
constexpr int kFrameSamples = engine::AudioDevice::kLoopbackSampleRate / 60;  // 735

class HeardCar {
  public:
    explicit HeardCar(const std::string& car)
        : device(engine::AudioDevice::loopback()), bank(device, sounds::synthesiseSounds(11)) {
        engine::installPhysics(world);
        world.provide(&device);
        addFlatRoad(world);
        model = loadCarModel(assetPath("cars/" + car + ".json"));
        CarSpawn spawn;
        spawn.player = true;
        spawn.visuals = false;
        spawn.sounds = &bank;
        root = &spawnCar(world.activeScene(), model, spawn);
        controller = root->getComponent<Korvath::TrubekController>();
        audio = root->getComponent<Korvath::TrubekAudio>();
    }

    /// One frame of the game and the samples the speakers play meanwhile (left channel).
    void frame(std::vector<float>& heard) {
        world.frame(1.0f / kFps);
        device.render(std::span<float>(block_));
        for (int i = 0; i < kFrameSamples; ++i)
            heard.push_back(block_[static_cast<std::size_t>(2 * i)]);
        peak = std::max(peak, std::max(std::abs(*std::max_element(block_.begin(), block_.end())),
                                       std::abs(*std::min_element(block_.begin(), block_.end()))));
    }

    engine::AudioDevice device;
    sounds::SoundBank bank;
    engine::World world;
    CarModel model;
    engine::Object* root = nullptr;
    Korvath::TrubekController* controller = nullptr;
    Korvath::TrubekAudio* audio = nullptr;
    float peak = 0.0f;

  private:
    std::vector<float> block_ = std::vector<float>(2 * kFrameSamples);
};

float rms(std::span<const float> x) {
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(x.size(), 1))));
}

float correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const float ma = std::accumulate(a.begin(), a.end(), 0.0f) / static_cast<float>(a.size());
    const float mb = std::accumulate(b.begin(), b.end(), 0.0f) / static_cast<float>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return static_cast<float>(ab / std::sqrt(aa * bb));
}

class EngineSound : public ::testing::TestWithParam<std::string> {};

// Windows of 12 frames (0.2 s): the brightness of the mix follows the engine's revs, since the
// pitch scales every frequency of the loop, and the level holds up as the revs climb.
TEST_P(EngineSound, RisesWithTheRevsAndNeverClips) {
    HeardCar car(GetParam());
    // The engine alone: a gear click's broadband tick would brighten the windows it falls in.
    car.audio->gearSource->mute = true;
    std::vector<float> heard, revs, centroids, levels, pitches;
    constexpr int kWindow = 12;
    std::vector<float> window;
    float revSum = 0.0f, pitchSum = 0.0f;
    for (int f = 0; f < static_cast<int>(14.0f * kFps); ++f) {
        car.controller->Move(f < 30 ? 0.0f : 1.0f, 0.0f, false);  // idle for half a second first
        car.frame(window);
        revSum += car.controller->Revs;
        pitchSum += car.audio->engineSource->pitch;
        if ((f + 1) % kWindow != 0) continue;
        revs.push_back(revSum / kWindow);
        pitches.push_back(pitchSum / kWindow);
        centroids.push_back(sounds::testing::spectralCentroid(window));
        levels.push_back(rms(window));
        heard.insert(heard.end(), window.begin(), window.end());
        window.clear();
        revSum = pitchSum = 0.0f;
    }
    sounds::testing::writeWavIfAsked("drive_" + GetParam(), heard, 1);
    ASSERT_GT(car.controller->currentGear, 1) << "the car did not get going";
    const auto lowest = std::min_element(revs.begin(), revs.end()) - revs.begin();
    const auto highest = std::max_element(revs.begin(), revs.end()) - revs.begin();
    const float idleLevel = levels[static_cast<std::size_t>(lowest)];
    const float topLevel = levels[static_cast<std::size_t>(highest)];
    const float brightening =
        centroids[static_cast<std::size_t>(highest)] / centroids[static_cast<std::size_t>(lowest)];
    const float pitchRise =
        pitches[static_cast<std::size_t>(highest)] / pitches[static_cast<std::size_t>(lowest)];
    std::printf(
        "[figures] %s engine: revs %.2f..%.2f, pitch x%.2f, centroid %.0f..%.0f Hz (x%.2f), "
        "rms %.3f idle, %.3f at top revs, peak %.3f, pitch-centroid r=%.2f\n",
        GetParam().c_str(), revs[static_cast<std::size_t>(lowest)], revs[static_cast<std::size_t>(highest)],
        pitchRise, centroids[static_cast<std::size_t>(lowest)], centroids[static_cast<std::size_t>(highest)],
        brightening, idleLevel, topLevel, car.peak, correlation(pitches, centroids));
    EXPECT_GT(revs[static_cast<std::size_t>(highest)] - revs[static_cast<std::size_t>(lowest)], 0.5f);
    EXPECT_GT(correlation(revs, pitches), 0.8f) << "the engine pitch does not follow the revs";
    EXPECT_GT(correlation(pitches, centroids), 0.85f) << "what is heard does not follow the pitch";
    EXPECT_GT(brightening, 0.7f * pitchRise) << "higher revs should sound higher";
    EXPECT_GT(topLevel, 0.8f * idleLevel) << "the engine fades as it revs";
    EXPECT_GT(topLevel, 0.02f) << "the engine is barely audible";
    EXPECT_LE(car.peak, 0.8f) << "the engine leaves too little headroom for the effects";
}

// Everything the car can sound at once: engine flat out, both skids, the launch skid, nitro,
// an impact, a gear click and a backfire. The mix stays below full scale and is not squashed
// against it.
TEST_P(EngineSound, EveryCarSourceAtOnceDoesNotClip) {
    HeardCar car(GetParam());
    std::vector<float> heard;
    for (int f = 0; f < 240; ++f) {
        car.controller->Move(1.0f, 0.0f, false);
        car.frame(heard);
    }
    // Sliding along the edge of the road: the nose over the grass (the controller starts the
    // off-road rumble itself) while the tyres still squeal, held on with the skid-mark wheels off.
    Korvath::TrubekAudio& a = *car.audio;
    car.world.activeScene().findObject("Road")->setTag("Ground");
    for (auto& w : car.controller->Wheel_Colliders)
        w->getComponent<Korvath::WheelSkidmarks>()->setEnabled(false);
    a.asphaltSkidSource->play();
    a.startSkidSource->play();
    a.collisionSource->play();
    a.Play_ChangeGear_Sound();
    a.Play_Flame_Sound();
    car.root->getComponent<Korvath::Nitro_Feature>()->nitroSource->play();
    car.controller->nitro_Mode = true;  // revs and pitch to the top
    heard.clear();
    car.peak = 0.0f;
    for (int f = 0; f < 120; ++f) {
        car.controller->Move(1.0f, 0.0f, false);
        if (f % 30 == 0) {
            a.Play_Flame_Sound();
            a.Play_ChangeGear_Sound();
        }
        car.frame(heard);
    }
    sounds::testing::writeWavIfAsked("everything_" + GetParam(), heard, 1);
    const auto pinned =
        std::count_if(heard.begin(), heard.end(), [](float v) { return std::abs(v) > 0.98f; });
    const float pinnedShare = static_cast<float>(pinned) / static_cast<float>(heard.size());
    std::printf("[figures] %s all sources: peak %.3f, rms %.3f, %.2f %% of samples above 0.98\n",
                GetParam().c_str(), car.peak, rms(heard), 100.0f * pinnedShare);
    EXPECT_TRUE(a.asphaltSkidSource->isPlaying());
    EXPECT_TRUE(a.grassSkidSource->isPlaying());
    // Every source at once may touch the mixer's limiter on a coinciding transient; its ceiling
    // is full scale give or take a float's rounding, and it must stay a rare touch.
    EXPECT_LE(car.peak, 1.0f + 1e-6f);
    EXPECT_LT(pinnedShare, 0.001f) << "the mix is driven into the limiter";
    EXPECT_GT(rms(heard), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cars, EngineSound, ::testing::ValuesIn(carFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace content::test
