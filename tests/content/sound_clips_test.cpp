/*
 * Measures the synthesised clips themselves, with no audio device: level, channels, loop seams,
 * pitch and spectrum. One set is made on first use and shared by the tests, which only read it, so
 * their order does not matter. The measuring is done by the helpers in the testing namespace, and
 * one test turns the seam helper on deliberately damaged loops to prove that it can fail.
 */
#include "content/sounds/effect_sounds.h"
#include "content/sounds/engine_sound.h"
#include "content/sounds/music.h"
#include "content/sounds/sound_bank.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace content::sounds {
namespace {

using testing::channel;
using testing::seamOf;

/// The whole set, made once: every test here reads it.
const SoundSet& sounds() {
    // Made on the first call and kept until the program ends, so pointers into it stay valid and
    // can be compared to tell which clip is which.
    static const SoundSet set = synthesiseSounds(1234);
    return set;
}

std::vector<const Pcm*> allSounds() {
    std::vector<const Pcm*> out;
    forEachSound(sounds(), [&](const Pcm& p) { out.push_back(&p); });
    return out;
}

TEST(SoundClips, EveryClipIsAudibleWithinFullScaleAndNamedOnce) {
    std::map<std::string, int> names;
    for (const Pcm* p : allSounds()) {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(p->sampleRate, kSampleRate);
        EXPECT_GT(p->frames(), 0);
        float peak = peakOf(p->samples);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f);
        // Checked sample by sample because a NaN can slip past a peak: comparisons with it are
        // false, so a running maximum may ignore it.
        for (float v : p->samples)
            ASSERT_TRUE(std::isfinite(v));
        // Counted instead of inserted into a set, so the failure message can name the duplicate.
        // Names also serve as WAV file names, where a repeat would overwrite the earlier clip.
        ++names[p->name];
        testing::writeWavIfAsked(p->name, p->samples, p->channels);
    }
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name;
}

TEST(SoundClips, PositionalSoundsAreMonoAndMusicIsStereo) {
    for (const Pcm* p : allSounds()) {
        bool music = p == &sounds().garageMusic || p == &sounds().raceMusic;
        EXPECT_EQ(p->channels, music ? 2 : 1) << p->name;
    }
}

TEST(SoundClips, LoopsWrapWithoutAStepOrAKink) {
    std::vector<const Pcm*> loops;
    for (const Pcm* p : allSounds())
        if (p->loop) loops.push_back(p);
    // Pins the number of loops, so a clip that loses its loop flag fails here instead of quietly
    // skipping the seam check.
    ASSERT_EQ(loops.size(), static_cast<std::size_t>(kEngineKindCount + 5));
    for (const Pcm* p : loops) {
        for (int c = 0; c < p->channels; ++c) {
            // Stereo samples are interleaved, so neighbours belong to different channels; each
            // channel has to be pulled out before its steps mean anything.
            std::vector<float> x = channel(*p, c);
            testing::Seam seam = seamOf(x);
            EXPECT_TRUE(seam.smooth())
                << p->name << " channel " << c << ": step " << seam.step << " vs " << seam.nearbyStep
                << ", bend " << seam.bend << " vs " << seam.nearbyBend;
        }
    }
}

TEST(SoundClips, SeamCheckCatchesALoopCutShort) {
    // The same loops cut a few milliseconds early must fail the check, or the check shows nothing.
    for (const Pcm* p : {&sounds().engines[2], &sounds().offRoad, &sounds().raceMusic}) {
        std::vector<float> x = channel(*p, 0);
        x.resize(x.size() - 97);
        EXPECT_FALSE(seamOf(x).smooth()) << p->name;
    }
}

TEST(SoundClips, LoopLengthsHoldWholeCycles) {
    EXPECT_EQ(sounds().engines[0].frames(), toFrames(kEngineLoopSeconds));
    for (int k = 0; k < kEngineKindCount; ++k) {
        const EngineCharacter& c = engineCharacter(static_cast<EngineKind>(k));
        // A firing cycle takes two crank turns, hence 120 and not 60: 3000 rpm is 25 cycles a
        // second. The loop must hold a whole number of them, or the wrap would land in mid-cycle.
        float cycles = c.loopRpm() / 120.0f * kEngineLoopSeconds;
        EXPECT_FLOAT_EQ(cycles, std::round(cycles)) << c.name;
        EXPECT_NEAR(c.loopRpm(), c.rpm, 60.0f) << c.name;
    }
    for (const MusicStyle* style : {&garageMusicStyle(), &raceMusicStyle()}) {
        float seconds = musicLoopSeconds(*style);
        EXPECT_GE(seconds, 16.0f);
        EXPECT_LE(seconds, 32.0f);
    }
    EXPECT_EQ(sounds().raceMusic.frames(), toFrames(musicLoopSeconds(raceMusicStyle())));
}

TEST(SoundClips, EnginesOfTheSixCarsDifferInSpectrum) {
    std::vector<float> centroid;
    for (int k = 0; k < kEngineKindCount; ++k) {
        centroid.push_back(testing::spectralCentroid(sounds().engines[static_cast<std::size_t>(k)].samples));
        std::printf("%-10s centroid %6.0f Hz, firing %5.1f Hz\n",
                    std::string(engineCharacter(static_cast<EngineKind>(k)).name).c_str(), centroid.back(),
                    engineCharacter(static_cast<EngineKind>(k)).firingHz());
    }
    // Each pair must lie more than 8% of the lower centroid apart. With 500 Hz and 535 Hz the gap
    // of 35 falls short of the 40 needed, so those two would count as too alike.
    for (int a = 0; a < kEngineKindCount; ++a)
        for (int b = a + 1; b < kEngineKindCount; ++b)
            EXPECT_GT(std::abs(centroid[a] - centroid[b]), 0.08f * std::min(centroid[a], centroid[b]))
                << engineCharacter(static_cast<EngineKind>(a)).name << " vs "
                << engineCharacter(static_cast<EngineKind>(b)).name;
    auto at = [&](EngineKind k) { return centroid[static_cast<std::size_t>(k)]; };
    EXPECT_EQ(*std::min_element(centroid.begin(), centroid.end()), at(EngineKind::Muscle));
    EXPECT_EQ(*std::max_element(centroid.begin(), centroid.end()), at(EngineKind::Hypercar));
}

TEST(SoundClips, EngineRepeatsEveryFiringCycle) {
    // An engine at steady revs repeats each two crank turns; the synthesis must keep that, or the
    // voice's pitch would not map to revs.
    for (int k = 0; k < kEngineKindCount; ++k) {
        const EngineCharacter& c = engineCharacter(static_cast<EngineKind>(k));
        const std::vector<float>& x = sounds().engines[static_cast<std::size_t>(k)].samples;
        // Samples in one firing cycle, rounded to the nearest. At a rate of 48000 and 3000 rpm,
        // for example, that is 1920.
        auto period = static_cast<std::size_t>(std::lround(kSampleRate * 120.0f / c.loopRpm()));
        double same = 0.0, energy = 0.0;
        for (std::size_t i = 0; i + period < x.size(); ++i) {
            same += double(x[i]) * x[i + period];
            energy += double(x[i]) * x[i];
        }
        // The ratio is near 1 for a signal that repeats exactly after one period and near 0 for
        // plain noise.
        EXPECT_GT(same / energy, 0.4) << c.name;  // noise and the turbo whistle are not tied to the firings
    }
}

TEST(SoundClips, BeepsSoundAtTheirPitch) {
    // The tolerance is 1% of the wanted pitch, so it scales with the beep.
    EXPECT_NEAR(testing::peakFrequency(sounds().countdownBeep.samples), kCountdownBeepHz,
                0.01f * kCountdownBeepHz);
    EXPECT_NEAR(testing::peakFrequency(sounds().goBeep.samples), kGoBeepHz, 0.01f * kGoBeepHz);
    EXPECT_GT(sounds().goBeep.seconds(), sounds().countdownBeep.seconds());
}

TEST(SoundClips, OneShotsStartAndEndAtRest) {
    for (const Pcm* p : allSounds()) {
        // Loops are left out: they need not pass through silence, only join end to start. A
        // one-shot that began or stopped away from zero would click.
        if (p->loop) continue;
        EXPECT_LT(std::abs(p->samples.front()), 1e-3f) << p->name;
        EXPECT_LT(std::abs(p->samples.back()), 1e-3f) << p->name;
    }
}

TEST(SoundClips, ImpactVariantsDiffer) {
    const auto& impacts = sounds().impacts;
    // Compares whole sample vectors, so this catches variants that are identical, not ones that
    // merely sound alike.
    for (std::size_t a = 0; a < impacts.size(); ++a)
        for (std::size_t b = a + 1; b < impacts.size(); ++b)
            EXPECT_NE(impacts[a].samples, impacts[b].samples);
}

}  // namespace
}  // namespace content::sounds
