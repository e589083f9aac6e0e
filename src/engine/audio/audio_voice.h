#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/maths.h"

#include <memory>

namespace engine {

class AudioDevice;
namespace detail {
class AudioContext;
}

/// One playing sound on a device's mixer: a clip with volume, pitch and place. Creating one
/// takes a mixer source; its setters and transport calls allocate nothing, so a voice can be
/// driven every frame. A voice of a silent device keeps its settings and plays nothing.
///
/// A 2D voice plays at full level on both speakers whatever the listener does. A 3D voice sits
/// at position in engine space and is panned and faded: full level within minDistance, then
/// minDistance / distance, no quieter beyond maxDistance. Only mono clips are placed; a stereo
/// clip on a 3D voice plays as 2D.
class AudioVoice {
  public:
    /// Pitch range the mixer accepts; pitch also scales playback speed.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    /// A voice with no mixer source: plays nothing.
    AudioVoice() = default;
    explicit AudioVoice(AudioDevice& device);
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    ~AudioVoice();

    /// Stops the voice and gives it the clip; play() starts it.
    void setClip(const AudioClip& clip);
    const AudioClip& clip() const { return clip_; }

    void setVolume(float volume);  ///< 0..1
    float volume() const { return volume_; }
    void setPitch(float pitch);  ///< kMinPitch..kMaxPitch; 2 is an octave up at twice the speed.
    float pitch() const { return pitch_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setSpatial(bool spatial);  ///< false: 2D, true: 3D at position.
    bool spatial() const { return spatial_; }
    void setMinDistance(float metres);
    float minDistance() const { return minDistance_; }
    void setMaxDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void setPosition(vec3 position);  ///< Engine space, metres; heard only when spatial.
    vec3 position() const { return position_; }

    /// Starts the clip from the beginning, or from the time set while stopped. While the device
    /// is paused the voice waits and starts on resume.
    void play();
    void stop();
    /// Holds the voice where it is; resume() continues from there.
    void pause();
    void resume();
    /// True while sounding, and while held by a device pause.
    bool isPlaying() const;
    /// Playback position within the clip in seconds, at the clip's own rate.
    float time() const;
    void setTime(float seconds);

  private:
    void applyAll();
    void applyPlacement();
    void applyBuffer();
    unsigned int state() const;
    void release();

    std::shared_ptr<detail::AudioContext> context_;
    unsigned int source_ = 0;
    AudioClip clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool spatial_ = false;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    vec3 position_{0.0f};
};

}  // namespace engine
