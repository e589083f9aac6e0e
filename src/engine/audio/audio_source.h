#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_voice.h"
#include "engine/scene/component.h"

#include <array>

namespace engine {

/// Plays a clip from its object. The settings below are heard from the next late update, or at
/// once by play(); a 3D source follows its object's world position every frame. The source plays
/// through the AudioDevice the host provides to the world (World::provide); with none it stays
/// silent and tries again on the next play().
///
/// A source with playOnAwake starts each time it becomes enabled on an active object, the first
/// time right after its scene is built. Disabling or destroying it stops it. The app going to the
/// background pauses what it plays and coming back continues it, whether or not the host also
/// pauses the whole device.
class AudioSource : public Component {
  public:
    static constexpr int kMaxOneShots = 4;  ///< Overlapping playOneShot sounds; the oldest is cut.

    AudioClip clip;
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< 1 as recorded, 2 an octave up at twice the speed.
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;   ///< 0 plays flat on both speakers; 1 places it at the object.
    float minDistance = 1.0f;    ///< Metres within which a 3D source is at full level.
    float maxDistance = 500.0f;  ///< Metres beyond which it fades no further.
    bool mute = false;           ///< Silences the source without stopping it.

    /// Starts clip from the beginning.
    void play();
    /// Stops clip and any one-shots.
    void stop();
    void pause();
    void unPause();
    /// True while clip is sounding (also while the device holds it in a pause).
    bool isPlaying() const;
    /// Plays a clip once alongside whatever plays, with this source's settings and volume scaled.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    /// Playback position of clip, seconds.
    float time() const { return voice_.time(); }
    void setTime(float seconds) { voice_.setTime(seconds); }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

  private:
    struct OneShot {
        AudioVoice voice;
        bool made = false;
        float volumeScale = 1.0f;
        bool resumeAfterAppPause = false;
    };
    /// Takes a mixer voice from the world's device the first time one is needed.
    bool makeVoice(AudioVoice& voice, bool& made);
    void apply(AudioVoice& voice, float volumeScale) const;
    void applyAll();

    bool voiced_ = false;  // some voice made: without a device, there is nothing to keep up each frame
    AudioVoice voice_;
    bool voiceMade_ = false;
    std::array<OneShot, kMaxOneShots> oneShots_;
    int nextOneShot_ = 0;
    bool resumeAfterAppPause_ = false;
};

}  // namespace engine
