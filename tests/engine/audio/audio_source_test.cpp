/*
 * Plays AudioSource components in a World and judges them by the samples a loopback device
 * renders, as well as by what isPlaying reports. The fixture hands its device to the world before
 * a test adds sources. A test then builds its scene, runs world.frame so that component settings
 * and transforms reach the mixer, and calls listen for the level on each speaker. Playback moves
 * on as listen renders, so the calls to it are part of each test's timeline.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = AudioDevice::kLoopbackSampleRate;
constexpr float kFrame = 1.0f / 50.0f;

AudioClip tone(AudioDevice& device, float hertz = 440.0f, float seconds = 1.0f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(2.0f * kPi * hertz * static_cast<float>(i) / kRate);
    return AudioClip(device, "tone", samples);
}

/// Levels heard on the two speakers over a tenth of a second, after letting the mixer settle:
/// it applies changes a few milliseconds late and fades a stopped voice out.
struct Heard {
    float left = 0.0f, right = 0.0f;
    // Takes the louder speaker, so a value near zero means that both are quiet, and a source
    // panned to one side still counts as heard.
    float both() const { return std::max(left, right); }
};

Heard listen(AudioDevice& device) {
    // Buffers are interleaved stereo, two floats a frame. The first 40 ms are thrown away and the
    // next 100 ms measured, so one call moves playback on by 140 ms. The measured part holds 44
    // whole cycles of a 440 Hz tone, which keeps the rms steady whatever the phase.
    std::vector<float> settle(static_cast<std::size_t>(kRate / 25) * 2);
    device.render(std::span<float>(settle));
    std::vector<float> out(static_cast<std::size_t>(kRate / 10) * 2);
    device.render(std::span<float>(out));
    double l = 0.0, r = 0.0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        l += double(out[i]) * out[i];
        r += double(out[i + 1]) * out[i + 1];
    }
    auto n = static_cast<double>(out.size() / 2);
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
}

/// A world whose host has provided a loopback device.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (device.isSilent()) GTEST_SKIP() << "no loopback mixer";
        world.provide(&device);
        clip = tone(device);
    }
    // Sets the fields after the component is added, so a call inside world.build relies on
    // playback waiting until the build is done; otherwise clip and playOnAwake would come too
    // late.
    AudioSource& addSource(const std::string& name, bool playOnAwake, bool loop = true) {
        AudioSource& s = world.activeScene().createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = playOnAwake;
        return s;
    }

    // Members are destroyed in reverse order, so the clip and the world with its sources go before
    // the device they use.
    AudioDevice device = AudioDevice::loopback();
    World world;
    AudioClip clip;
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnceTheSceneIsBuilt) {
    AudioSource* eager = nullptr;
    AudioSource* waiting = nullptr;
    world.build([&] {
        eager = &addSource("Engine", true);
        waiting = &addSource("Horn", false);
        EXPECT_FALSE(eager->isPlaying()) << "nothing plays before the build is whole";
    });
    EXPECT_TRUE(eager->isPlaying());
    EXPECT_FALSE(waiting->isPlaying());
    world.frame(kFrame);
    EXPECT_GT(listen(device).both(), 0.2f);

    waiting->play();
    eager->stop();
    // play and stop show in isPlaying at once, with no frame in between.
    EXPECT_TRUE(waiting->isPlaying());
    EXPECT_FALSE(eager->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingOrDisablingStopsTheSound) {
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
    world.build([&] {
        a = &addSource("A", true);
        b = &addSource("B", true);
    });
    // The two ways of stopping are checked together: B reports it at once, while A's object is
    // destroyed and its pointer must not be used again, so A is judged by the silence alone.
    b->setEnabled(false);
    EXPECT_FALSE(b->isPlaying());
    world.activeScene().destroy(a->object());
    world.frame(kFrame);
    EXPECT_LT(listen(device).both(), 1e-4f);

    b->setEnabled(true);  // playOnAwake plays again on each enable
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioSourceTest, AppPausePausesAndResumeContinuesWithOrWithoutADevicePause) {
    // The host may also pause the whole device, before or after the world hears it.
    enum class Host { Silent, PausesDeviceFirst, PausesDeviceAfter };
    for (Host host : {Host::Silent, Host::PausesDeviceFirst, Host::PausesDeviceAfter}) {
        SCOPED_TRACE(static_cast<int>(host));
        // Each pass has its own world but shares the fixture's device, so a pass must leave the
        // device resumed or the next one would start silent.
        World w;
        w.provide(&device);
        AudioSource* s = nullptr;
        w.build([&] {
            s = &w.activeScene().createObject("S").addComponent<AudioSource>();
            s->clip = clip;
            s->loop = true;
        });
        // Has a clip but is never started, so resuming must tell a source that was playing from
        // one that merely could.
        AudioSource& stopped = w.activeScene().createObject("Stopped").addComponent<AudioSource>();
        stopped.playOnAwake = false;
        stopped.clip = clip;
        w.frame(kFrame);
        listen(device);

        if (host == Host::PausesDeviceFirst) device.pause();
        w.setApplicationPaused(true);
        if (host == Host::PausesDeviceAfter) device.pause();
        EXPECT_LT(listen(device).both(), 1e-4f);

        if (host == Host::PausesDeviceFirst) device.resume();
        w.setApplicationPaused(false);
        if (host == Host::PausesDeviceAfter) device.resume();
        // Checked after both resumes, whichever order they came in: the pause must leave the
        // source playing rather than stopped.
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FALSE(stopped.isPlaying()) << "a source that was not playing stays quiet";
        EXPECT_GT(listen(device).both(), 0.2f);
    }
}

TEST_F(AudioSourceTest, SpatialSourceFollowsItsObjectAndTheListenerItsOwn) {
    AudioSource* source = nullptr;
    Object* ears = nullptr;
    world.build([&] {
        source = &addSource("Car", true);
        // A blend of 1 makes the source fully positional; without it the two speakers would not
        // differ.
        source->spatialBlend = 1.0f;
        source->minDistance = 1.0f;
        source->object().transform().setPosition({4.0f, 0.0f, 0.0f});
        ears = &world.activeScene().createObject("Camera");
        ears->addComponent<AudioListener>();
    });
    world.frame(kFrame);
    Heard right = listen(device);
    EXPECT_GT(right.right, 2.0f * right.left) << "a source 4 m to the right is heard on the right";

    source->object().transform().setPosition({-4.0f, 0.0f, 0.0f});
    world.frame(kFrame);
    Heard left = listen(device);
    EXPECT_GT(left.left, 2.0f * left.right);

    // Turning the listener round puts the source on its other side.
    ears->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    // The source is still at x = -4. With the listener turned by 180 degrees about y, that side is
    // now its right.
    world.frame(kFrame);
    Heard turned = listen(device);
    EXPECT_GT(turned.right, 2.0f * turned.left);

    // Farther away is quieter.
    source->object().transform().setPosition({16.0f, 0.0f, 0.0f});
    // The distance grows from 4 m to 16 m, so with a minimum distance of 1 m the level should drop
    // to about a quarter; the limit of a half leaves room for panning. The source also changes
    // sides, which does not matter because both takes the louder speaker.
    world.frame(kFrame);
    EXPECT_LT(listen(device).both(), 0.5f * turned.both());
}

TEST_F(AudioSourceTest, SettingsChangedInAFrameAreHeardAfterIt) {
    AudioSource* s = nullptr;
    world.build([&] { s = &addSource("S", true); });
    world.frame(kFrame);
    float full = listen(device).both();

    s->volume = 0.25f;
    world.frame(kFrame);
    // With a full level of about 0.35 this expects 0.088, give or take 0.018.
    EXPECT_NEAR(listen(device).both(), 0.25f * full, 0.05f * full);

    s->mute = true;
    world.frame(kFrame);
    EXPECT_LT(listen(device).both(), 1e-4f);
    EXPECT_TRUE(s->isPlaying()) << "mute silences without stopping";
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainClip) {
    AudioSource* s = nullptr;
    world.build([&] { s = &addSource("Gear", false, false); });
    // Asks for two more than the limit, so running out of one-shot slots is covered too.
    for (int i = 0; i < AudioSource::kMaxOneShots + 2; ++i)
        s->playOneShot(clip, 0.5f);
    EXPECT_FALSE(s->isPlaying());
    world.frame(kFrame);
    // One shot at half volume has an rms of about 0.18, so passing 0.2 takes at least two sounding
    // together.
    EXPECT_GT(listen(device).both(), 0.2f);
    // stop also ends the one-shots, though isPlaying was already false, and needs no frame to be
    // heard.
    s->stop();
    EXPECT_LT(listen(device).both(), 1e-4f);
}

TEST(AudioSourceWithoutDevice, StaysSilentUntilTheHostProvidesOne) {
    AudioDevice device = AudioDevice::loopback();
    if (device.isSilent()) GTEST_SKIP() << "no loopback mixer";
    World world;
    AudioSource* s = nullptr;
    world.build([&] {
        s = &world.activeScene().createObject("S").addComponent<AudioSource>();
        s->clip = tone(device);
        s->loop = true;
    });
    world.frame(kFrame);
    // playOnAwake is left at its default, which is enough to start a source when there is a
    // device. Without one nothing starts, and the listener volume reads as 1.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioListener::volume(world), 1.0f);

    world.provide(&device);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // The listener volume is a setting of the world's device, so it reads the same from either
    // side.
    AudioListener::setVolume(world, 0.3f);
    EXPECT_FLOAT_EQ(device.volume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(world), 0.3f);
}

}  // namespace
}  // namespace engine
