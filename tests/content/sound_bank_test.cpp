#include "content/sounds/sound_bank.h"
#include "sound_test_support.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_voice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace content::sounds {
namespace {

bool sameSamples(const SoundSet& a, const SoundSet& b) {
    bool same = true;
    zipTables(a, b,
              [&](const Pcm& x, const Pcm& y) { same = same && x.name == y.name && x.samples == y.samples; });
    return same;
}

TEST(SoundBank, SynthesisIsAPureFunctionOfTheSeed) {
    std::future<SoundSet> onWorker = synthesiseSoundsAsync(99);
    SoundSet here = synthesiseSounds(99);
    SoundSet other = synthesiseSounds(100);
    EXPECT_TRUE(sameSamples(here, onWorker.get()));
    EXPECT_FALSE(sameSamples(here, other));
    // The beeps are pure tones and do not depend on the seed; the noisy sounds do.
    EXPECT_EQ(here.goBeep.samples, other.goBeep.samples);
    EXPECT_NE(here.engines[0].samples, other.engines[0].samples);
}

TEST(SoundBank, HandsOutEveryClipByRoleAndByName) {
    engine::AudioDevice device = engine::AudioDevice::loopback();
    SoundSet set = synthesiseSounds(5);
    SoundBank bank(device, set);
    int count = 0;
    zipTables(bank.clips(), set, [&](const engine::AudioClip& clip, const Pcm& pcm) {
        ++count;
        EXPECT_EQ(clip.name(), pcm.name);
        EXPECT_EQ(clip.frames(), pcm.frames());
        EXPECT_EQ(clip.channels(), pcm.channels);
        EXPECT_EQ(bank.find(pcm.name), &clip);
    });
    EXPECT_EQ(count, kEngineKindCount + kImpactVariants + 10);
    EXPECT_EQ(bank.engine(EngineKind::Rally).name(), "engine_rally");
    EXPECT_EQ(&bank.impact(kImpactVariants + 1), &bank.impact(1));
    EXPECT_EQ(&bank.impact(-1), &bank.impact(kImpactVariants - 1));
    EXPECT_EQ(bank.find("no_such_sound"), nullptr);
    EXPECT_EQ(engineKindNamed("gt"), EngineKind::Gt);
    EXPECT_EQ(engineKindNamed("tractor"), std::nullopt);
}

/// Mixes `seconds` of the engine through a loopback device while the revs climb, in 10 ms
/// blocks, as a car's voice would be driven frame by frame.
struct RevRun {
    std::vector<float> left;  // what the left speaker heard
    std::vector<float> interleaved;
};

RevRun revEngine(engine::AudioDevice& device, const engine::AudioClip& clip, float seconds) {
    engine::AudioVoice voice(device);
    voice.setClip(clip);
    voice.setLoop(true);
    voice.play();
    constexpr int kBlock = kSampleRate / 100;
    const int blocks = static_cast<int>(seconds * 100.0f);
    RevRun run;
    std::vector<float> block(2 * kBlock);
    for (int b = 0; b < blocks; ++b) {
        float revs = static_cast<float>(b) / static_cast<float>(blocks - 1);  // 0..1
        voice.setPitch(0.8f + 1.2f * revs);
        // The engine grows louder with revs, as the car drives its level.
        voice.setVolume(0.4f + 0.6f * revs);
        device.render(std::span<float>(block));
        run.interleaved.insert(run.interleaved.end(), block.begin(), block.end());
        for (int i = 0; i < kBlock; ++i)
            run.left.push_back(block[static_cast<std::size_t>(2 * i)]);
    }
    return run;
}

TEST(SoundBank, RevvingEngineThroughTheMixerRisesInLevelAndPitchWithoutClipping) {
    engine::AudioDevice device = engine::AudioDevice::loopback();
    if (device.isSilent()) GTEST_SKIP() << "no loopback mixer";
    SoundBank bank(device, synthesiseSounds(11));
    for (EngineKind kind : {EngineKind::Muscle, EngineKind::Hypercar}) {
        SCOPED_TRACE(std::string(engineCharacter(kind).name));
        RevRun run = revEngine(device, bank.engine(kind), 3.0f);
        testing::writeWavIfAsked("rev_" + std::string(engineCharacter(kind).name), run.interleaved, 2);

        float peak = 0.0f;
        for (float v : run.interleaved)
            peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 1.0f);

        // RMS of six half-second windows: rising, and never a gap where the loop wraps.
        std::vector<float> rms;
        const std::size_t window = kSampleRate / 2;
        for (std::size_t w = 0; w + window <= run.left.size(); w += window) {
            double sum = 0.0;
            for (std::size_t i = w; i < w + window; ++i)
                sum += double(run.left[i]) * run.left[i];
            rms.push_back(static_cast<float>(std::sqrt(sum / window)));
        }
        ASSERT_EQ(rms.size(), 6u);
        EXPECT_GT(rms.front(), 0.05f);
        for (std::size_t i = 1; i < rms.size(); ++i)
            EXPECT_GT(rms[i], rms[i - 1]) << "window " << i;

        // Pitch 0.8 to 2.0 moves the whole spectrum up about 2.3 times between the first and the
        // last fifth of a second.
        const std::size_t probe = 8192;
        std::span<const float> heard(run.left);
        float low = testing::spectralCentroid(heard.subspan(0, probe));
        float high = testing::spectralCentroid(heard.subspan(heard.size() - probe, probe));
        EXPECT_GT(high / low, 1.8f);
        EXPECT_LT(high / low, 2.9f);
    }
}

}  // namespace
}  // namespace content::sounds
