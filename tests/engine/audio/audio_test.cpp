/*
 * Checks clips, voices and the device mixer directly, without a scene. Sine tones go in, a
 * loopback device renders them, and Heard turns the output into rms level, frequency and peak for
 * comparison with values worked out by hand. Time passes for a voice only as listen renders, so
 * the seconds given to successive calls add up to its playback position. The last test does the
 * same calls on a device that could not be opened.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = AudioDevice::kLoopbackSampleRate;

// Full amplitude, so the rms is 1/sqrt(2), about 0.707, times the volume. All channels carry the
// same samples, which lets mono and stereo clips share one expected level.
std::vector<float> sine(float hertz, float seconds, int channels = 1) {
    auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        float v = std::sin(2.0f * kPi * hertz * static_cast<float>(i) / kRate);
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return samples;
}

/// What came out of the speakers, one vector a channel.
struct Heard {
    std::vector<float> left, right;

    /// Root mean square of a channel over [from, to) seconds.
    static float rms(const std::vector<float>& s, float from, float to) {
        // The end is cut to the samples there are, so the default of 1e9 seconds means up to the
        // end.
        auto a = static_cast<std::size_t>(from * kRate),
             b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i)
            sum += double(s[i]) * s[i];
        // An empty window gives 0 instead of dividing by zero.
        return b > a ? static_cast<float>(std::sqrt(sum / double(b - a))) : 0.0f;
    }
    // Skips the first 50 ms by default, so changes the mixer is still easing in do not pull the
    // level down.
    float rmsLeft(float from = 0.05f, float to = 1e9f) const { return rms(left, from, to); }
    float rmsRight(float from = 0.05f, float to = 1e9f) const { return rms(right, from, to); }
    /// Frequency of the left channel from its rising zero crossings.
    float frequency(float from = 0.05f) const {
        // The recording must be longer than the part skipped, or the division below has no valid
        // length. A result is off by up to one crossing: over 0.45 s that is about 2.2 Hz, within
        // the 5 Hz the 441 Hz check allows.
        auto a = static_cast<std::size_t>(from * kRate);
        int crossings = 0;
        for (std::size_t i = a + 1; i < left.size(); ++i)
            crossings += left[i - 1] < 0.0f && left[i] >= 0.0f;
        return static_cast<float>(crossings) * kRate / static_cast<float>(left.size() - a);
    }
    /// Largest magnitude on either channel from the given second on.
    float peak(float from = 0.0f) const {
        // Starts at 0, so an empty range counts as silence. Unlike the rms helpers it skips
        // nothing by default and catches even a single stray sample.
        float p = 0.0f;
        for (std::size_t i = static_cast<std::size_t>(from * kRate); i < left.size(); ++i)
            p = std::max({p, std::abs(left[i]), std::abs(right[i])});
        return p;
    }
};

/// Mixes seconds of output from a loopback device of the given sample format.
Heard listen(AudioDevice& device, float seconds, AudioSampleFormat format = AudioSampleFormat::Float32) {
    auto frames = static_cast<std::size_t>(seconds * kRate);
    Heard heard;
    heard.left.resize(frames);
    heard.right.resize(frames);
    if (format == AudioSampleFormat::Float32) {
        std::vector<float> interleaved(frames * 2);
        device.render(std::span<float>(interleaved));
        for (std::size_t i = 0; i < frames; ++i) {
            heard.left[i] = interleaved[2 * i];
            heard.right[i] = interleaved[2 * i + 1];
        }
    } else {
        // The format must match the one the device was opened with, since the element type of the
        // span selects the render call.
        std::vector<std::int16_t> interleaved(frames * 2);
        device.render(std::span<std::int16_t>(interleaved));
        for (std::size_t i = 0; i < frames; ++i) {
            // Dividing by 32768 maps the lowest 16-bit value to exactly -1 and the highest to just
            // under 1.
            heard.left[i] = interleaved[2 * i] / 32768.0f;
            heard.right[i] = interleaved[2 * i + 1] / 32768.0f;
        }
    }
    return heard;
}

class AudioLoopback : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(device.isSilent()) << "no loopback mixer"; }

    // The voice only starts here; it is heard once listen renders. The caller must keep the
    // returned voice for as long as it should play.
    AudioVoice playing(const AudioClip& clip, float volume = 1.0f) {
        AudioVoice voice(device);
        voice.setClip(clip);
        voice.setVolume(volume);
        voice.play();
        return voice;
    }

    AudioDevice device = AudioDevice::loopback();
    // Declared after device because its initialiser uses it; it is also destroyed first.
    AudioClip tone{device, "tone", sine(441.0f, 1.0f)};
};

TEST(AudioLevel, VolumeHalfGivesHalfTheSineRmsOnBothSpeakers) {
    struct Case {
        AudioSampleFormat format;
        int channels;
    };
    for (Case c : {Case{AudioSampleFormat::Float32, 1}, Case{AudioSampleFormat::Float32, 2},
                   Case{AudioSampleFormat::Int16, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << "channels " << c.channels << " 16-bit " << (c.format == AudioSampleFormat::Int16));
        AudioDevice device = AudioDevice::loopback(c.format);
        ASSERT_FALSE(device.isSilent());
        AudioClip clip(device, "tone", sine(441.0f, 1.0f, c.channels), c.channels);
        AudioVoice voice(device);
        voice.setClip(clip);
        voice.setVolume(0.5f);
        voice.play();
        Heard heard = listen(device, 0.5f, c.format);
        // Half volume on a full sine: 0.5 / 1.414 is about 0.354.
        const float expected = 0.5f / std::sqrt(2.0f);
        EXPECT_NEAR(heard.rmsLeft(), expected, 0.01f);
        EXPECT_NEAR(heard.rmsRight(), expected, 0.01f);
    }
}

TEST_F(AudioLoopback, PitchTwoDoublesTheFrequency) {
    AudioVoice normal = playing(tone);
    EXPECT_NEAR(listen(device, 0.5f).frequency(), 441.0f, 5.0f);
    // Stopped so that its 441 Hz does not mix into the next measurement.
    normal.stop();

    AudioVoice octave = playing(tone);
    octave.setPitch(2.0f);
    EXPECT_NEAR(listen(device, 0.4f).frequency(), 882.0f, 8.0f);
    // Twice the speed: the one-second clip is over after half a second.
    listen(device, 0.2f);
    // 0.4 s and 0.2 s at double speed cover 1.2 s of a one-second clip.
    EXPECT_FALSE(octave.isPlaying());
}

TEST_F(AudioLoopback, ListenerVolumeZeroSilencesEverything) {
    AudioVoice voice = playing(tone);
    device.setVolume(0.0f);
    Heard silent = listen(device, 0.2f);
    // Exactly zero from the first sample, because the volume was set before anything was rendered.
    // The voice itself plays on, so the sound is back once the volume is.
    EXPECT_EQ(silent.peak(), 0.0f);
    EXPECT_TRUE(voice.isPlaying());
    device.setVolume(1.0f);
    EXPECT_GT(listen(device, 0.2f).rmsLeft(), 0.3f);
}

TEST_F(AudioLoopback, PositionalSoundIsPannedInEngineSpace) {
    struct Case {
        const char* name;
        vec3 listener;
        vec3 facing;
        vec3 source;
        int louder;  // -1 left, 0 even, 1 right
    };
    const Case cases[] = {
        {"source to the right", {0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 1},
        {"source to the left", {0, 0, 0}, {0, 0, 1}, {-5, 0, 0}, -1},
        {"source ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 5}, 0},
        {"listener moved past the source", {10, 0, 0}, {0, 0, 1}, {5, 0, 0}, -1},
        // Turned right to face +x, the listener's right is -z.
        {"turned right, source at -z", {0, 0, 0}, {1, 0, 0}, {0, 0, -5}, 1},
        {"turned right, source at +z", {0, 0, 0}, {1, 0, 0}, {0, 0, 5}, -1},
    };
    AudioVoice voice(device);
    voice.setClip(tone);
    // Looping keeps the tone sounding through all six cases, 1.2 s in total.
    voice.setLoop(true);
    voice.setSpatial(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.setListener(c.listener, lookRotation(c.facing));
        voice.setPosition(c.source);
        voice.play();
        Heard heard = listen(device, 0.2f);
        float left = heard.rmsLeft(), right = heard.rmsRight();
        // Silence would pass the even case below, so some sound is required first.
        ASSERT_GT(left + right, 0.01f);
        if (c.louder == 0) {
            EXPECT_NEAR(left, right, 0.01f);
        } else if (c.louder > 0) {
            EXPECT_GT(right, 2.0f * left);
        } else {
            EXPECT_GT(left, 2.0f * right);
        }
    }
}

TEST_F(AudioLoopback, DistanceFadesAsMinOverDistanceUpToMax) {
    AudioVoice voice(device);
    voice.setClip(tone);
    voice.setLoop(true);
    voice.setSpatial(true);
    voice.setMinDistance(2.0f);
    voice.setMaxDistance(8.0f);
    // Adds both speakers, so the result depends on distance and not on how the sound is panned.
    auto levelAt = [&](float z) {
        voice.setPosition({0, 0, z});
        voice.play();
        Heard heard = listen(device, 0.2f);
        return heard.rmsLeft() + heard.rmsRight();
    };
    // With a minimum of 2 m and a maximum of 8 m the gain is 2 / distance: 1 at 2 m, 0.5 at 4 m
    // and 0.25 at 8 m. Nearer than the minimum it stays at 1, and past the maximum it holds at
    // 0.25 instead of falling to silence.
    float near = levelAt(1.0f), atMin = levelAt(2.0f), atFour = levelAt(4.0f), atMax = levelAt(8.0f);
    float beyond = levelAt(16.0f);
    EXPECT_NEAR(near, atMin, 0.01f * atMin);
    EXPECT_NEAR(atFour / atMin, 0.5f, 0.02f);
    EXPECT_NEAR(atMax / atMin, 0.25f, 0.02f);
    EXPECT_NEAR(beyond, atMax, 0.01f * atMin);
}

TEST_F(AudioLoopback, LoopingPlaysPastTheClipLength) {
    AudioClip blip(device, "blip", sine(441.0f, 0.1f));
    EXPECT_NEAR(blip.length(), 0.1f, 1e-4f);
    AudioVoice once = playing(blip);
    AudioVoice looped = playing(blip);
    // Loop and volume are changed after play but before any rendering, so they hold from the first
    // sample. The voice that plays once is muted, which leaves only the looped one in the measured
    // level.
    looped.setLoop(true);
    looped.setVolume(0.5f);
    once.setVolume(0.0f);
    Heard heard = listen(device, 0.35f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // Measures from 0.25 s on, well after a single pass of 0.1 s has ended.
    EXPECT_NEAR(heard.rmsLeft(0.25f), 0.5f / std::sqrt(2.0f), 0.02f);
    // The position wraps at the end of the clip instead of growing with the time played.
    EXPECT_LT(looped.time(), blip.length());
    EXPECT_NEAR(looped.time(), 0.05f, 0.01f);  // 0.35 s into a 0.1 s loop.
}

TEST_F(AudioLoopback, ManyLoudVoicesDoNotClip) {
    std::vector<AudioVoice> voices;
    for (int i = 0; i < 8; ++i)
        voices.push_back(playing(tone));
    // Eight equal tones in phase would sum to a peak of 8. The mix must stay within 1, and the rms
    // check makes sure it does so without going quiet.
    Heard heard = listen(device, 0.5f);
    EXPECT_GT(heard.rmsLeft(), 0.5f);
    EXPECT_LE(heard.peak(), 1.0f);
}

TEST_F(AudioLoopback, DevicePauseHoldsPlayingVoicesOnly) {
    AudioVoice userPaused = playing(tone, 0.5f);
    // Paused before anything is rendered, so its position must still be 0 at the end.
    userPaused.pause();
    AudioVoice running = playing(tone, 0.5f);
    listen(device, 0.1f);

    device.pause();
    AudioVoice startedDuringPause(device);
    startedDuringPause.setClip(tone);
    // The mixer fades a paused voice out over a few milliseconds rather than clicking.
    EXPECT_EQ(listen(device, 0.1f).peak(0.01f), 0.0f);
    EXPECT_TRUE(running.isPlaying());
    EXPECT_FALSE(userPaused.isPlaying());
    // Starting a voice while the device is paused must not let it through. The peak is taken from
    // the first sample this time, as the running voice has already faded out.
    startedDuringPause.setVolume(0.5f);
    startedDuringPause.play();
    EXPECT_EQ(listen(device, 0.1f).peak(), 0.0f);
    // Still at the 0.1 s reached before the pause, although 0.2 s have been rendered since.
    EXPECT_NEAR(running.time(), 0.1f, 0.01f);

    device.resume();
    EXPECT_FALSE(userPaused.isPlaying());
    EXPECT_TRUE(startedDuringPause.isPlaying());
    // Stopped so that only the running voice remains. Its level of 0.354 also shows that the voice
    // paused by hand did not come back with the device.
    startedDuringPause.stop();
    EXPECT_NEAR(listen(device, 0.2f).rmsLeft(0.0f), 0.5f / std::sqrt(2.0f), 0.02f);
    EXPECT_NEAR(userPaused.time(), 0.0f, 1e-6f);
    userPaused.resume();
    EXPECT_TRUE(userPaused.isPlaying());
}

TEST(AudioWithoutDevice, RunsSilentWithExactlyOneWarning) {
    int warnings = 0, errors = 0;
    // The sink refers to local counters, so it is reset below before they go out of scope.
    Log::setSink([&](LogLevel level, std::string_view) {
        warnings += level == LogLevel::Warning;
        errors += level == LogLevel::Error;
    });
    {
        // The inner scope makes the voice, the clip and the device go away while the sink is still
        // counting, so messages from their destructors count too.
        AudioDevice device("No Such Sound Device");
        EXPECT_TRUE(device.isSilent());
        device.setVolume(0.5f);
        device.setListener({1, 2, 3}, quat(1, 0, 0, 0));
        device.pause();
        device.resume();
        AudioClip clip(device, "engine", sine(441.0f, 0.5f));
        EXPECT_EQ(clip.name(), "engine");
        // The length comes from the samples and is known without a mixer.
        EXPECT_NEAR(clip.length(), 0.5f, 1e-4f);
        AudioVoice voice(device);
        voice.setClip(clip);
        voice.setSpatial(true);
        voice.setPosition({1, 0, 0});
        voice.setPitch(2.0f);
        voice.setLoop(true);
        voice.play();
        voice.setTime(0.25f);
        // Playback state stays at rest, with position 0 even after setTime, while a plain setting
        // such as pitch is kept and reads back.
        EXPECT_FALSE(voice.isPlaying());
        EXPECT_EQ(voice.time(), 0.0f);
        EXPECT_EQ(voice.pitch(), 2.0f);
        voice.pause();
        voice.resume();
        voice.stop();
        // Filled with ones, so zeros afterwards prove that render wrote silence and did not just
        // return.
        std::vector<float> out(64, 1.0f);
        device.render(std::span<float>(out));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    }
    Log::setSink({});
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace engine
