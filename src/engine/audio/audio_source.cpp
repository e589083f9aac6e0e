/*
 * Keeps one voice for the main clip and a small ring of voices for one-shots, made when first
 * played. The public settings are plain fields, so lateUpdate() compares them with what the voices
 * hold and sends on the differences. play() does the same before it starts the sound.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

// Without a device nothing is marked, so the next play tries again. Once made, a voice is kept
// even if it got no mixer source.
bool AudioSource::makeVoice(AudioVoice& voice, bool& made) {
    if (made) return true;
    AudioDevice* device = world().service<AudioDevice>();
    if (device == nullptr) return false;
    voice = AudioVoice(*device);
    made = true;
    voiced_ = true;
    return true;
}

void AudioSource::apply(AudioVoice& voice, float volumeScale) const {
    // Each setter is a mixer call; skip the unchanged ones since this runs every frame.
    float level = mute ? 0.0f : clamp01(volume) * volumeScale;
    // The voice stores a clamped volume, so the comparison clamps too. With volume 0.8 and scale 2
    // the level is 1.6; compared unclamped with the stored 1.0, it would be sent again every
    // frame.
    if (voice.volume() != clamp01(level)) voice.setVolume(level);
    if (voice.pitch() != pitch) voice.setPitch(pitch);
    bool spatial = spatialBlend >= 0.5f;
    if (voice.spatial() != spatial) voice.setSpatial(spatial);
    if (voice.minDistance() != minDistance) voice.setMinDistance(minDistance);
    if (voice.maxDistance() != maxDistance) voice.setMaxDistance(maxDistance);
    if (spatial) {
        vec3 position = transform().position();
        if (voice.position() != position) voice.setPosition(position);
    }
}

void AudioSource::applyAll() {
    if (!voiced_) return;
    if (voiceMade_) {
        // Clips are compared by shared data, so assigning a copy of the same clip does not
        // interrupt it.
        if (voice_.clip().data() != clip.data()) voice_.setClip(clip);
        if (voice_.loop() != loop) voice_.setLoop(loop);
        apply(voice_, 1.0f);
    }
    for (OneShot& shot : oneShots_)
        if (shot.made && shot.voice.isPlaying()) apply(shot.voice, shot.volumeScale);
}

void AudioSource::play() {
    if (!makeVoice(voice_, voiceMade_)) return;
    applyAll();
    voice_.play();
}

void AudioSource::stop() {
    voice_.stop();
    for (OneShot& shot : oneShots_)
        shot.voice.stop();
    resumeAfterAppPause_ = false;
}

void AudioSource::pause() {
    voice_.pause();
}

void AudioSource::unPause() {
    voice_.resume();
}

bool AudioSource::isPlaying() const {
    return voice_.isPlaying();
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    OneShot& shot = oneShots_[static_cast<std::size_t>(nextOneShot_)];
    if (!makeVoice(shot.voice, shot.made)) return;
    // The slots are used in turn: with four of them, the fifth sound takes slot 0 again, and
    // setClip() cuts off what still played there.
    nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
    shot.volumeScale = volumeScale;
    shot.voice.setClip(oneShot);
    shot.voice.setLoop(false);
    apply(shot.voice, volumeScale);
    shot.voice.play();
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::lateUpdate() {
    applyAll();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::onApplicationPause(bool paused) {
    if (paused) {
        // Only what was playing is marked, so a clip the game paused itself stays paused on
        // return. isPlaying() also counts voices held by a device pause, so a playing voice is
        // marked even if the device was paused first.
        resumeAfterAppPause_ = voice_.isPlaying();
        voice_.pause();
        for (OneShot& shot : oneShots_) {
            shot.resumeAfterAppPause = shot.voice.isPlaying();
            shot.voice.pause();
        }
        return;
    }
    if (resumeAfterAppPause_) voice_.resume();
    resumeAfterAppPause_ = false;
    for (OneShot& shot : oneShots_) {
        if (shot.resumeAfterAppPause) shot.voice.resume();
        shot.resumeAfterAppPause = false;
    }
}

}  // namespace engine
