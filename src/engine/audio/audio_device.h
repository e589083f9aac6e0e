#pragma once

#include "engine/core/maths.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

namespace detail {
class AudioContext;
}

enum class AudioSampleFormat : std::uint8_t { Float32, Int16 };

/// The sound output: one mixer with a listener. Clips and voices are made against a device.
///
/// When no sound device can be opened the device is silent: it logs one warning when opened, and
/// from then on it, its clips and its voices accept every call and do nothing, so the game runs
/// the same without sound.
///
/// Mixing does not clip: the output passes through the mixer's limiter, which leaves peaks up to
/// full scale untouched and compresses anything louder, and all gains are capped at 1.
class AudioDevice {
  public:
    static constexpr int kLoopbackSampleRate = 44100;

    /// Opens the named output device, or the system's default one when the name is empty.
    explicit AudioDevice(std::string_view deviceName = {});
    /// A device that mixes into memory instead of a speaker: stereo frames at sampleRate pulled
    /// by render(). Tests listen through this.
    static AudioDevice loopback(AudioSampleFormat format = AudioSampleFormat::Float32,
                                int sampleRate = kLoopbackSampleRate);

    AudioDevice(AudioDevice&&) noexcept;
    AudioDevice& operator=(AudioDevice&&) noexcept;
    ~AudioDevice();

    bool isSilent() const { return context_ == nullptr; }
    /// Output rate in Hz; 0 when silent.
    int sampleRate() const;

    /// Master volume 0..1 over everything the listener hears.
    void setVolume(float volume);
    float volume() const { return volume_; }

    /// Where the listener stands and faces, in engine space (+x right, +y up, +z forward).
    void setListener(vec3 position, quat rotation);
    vec3 listenerPosition() const { return listenerPosition_; }
    quat listenerRotation() const { return listenerRotation_; }

    /// Pauses every playing voice (the app went to the background); resume continues exactly
    /// those. A voice played while paused starts on resume.
    void pause();
    void resume();

    /// Loopback only: mixes interleaved stereo frames (two values a frame) into the buffer. A
    /// silent device, or a buffer of the other sample format, gets zeros.
    void render(std::span<float> interleavedStereo);
    void render(std::span<std::int16_t> interleavedStereo);

    /// Shared mixer state for clips and voices; null when silent.
    const std::shared_ptr<detail::AudioContext>& context() const { return context_; }

  private:
    struct Loopback {};
    AudioDevice(Loopback, AudioSampleFormat format, int sampleRate);
    bool canRender(AudioSampleFormat format) const;
    void applyListener();

    std::shared_ptr<detail::AudioContext> context_;
    AudioSampleFormat format_ = AudioSampleFormat::Float32;
    float volume_ = 1.0f;
    vec3 listenerPosition_{0.0f};
    quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool paused_ = false;
};

}  // namespace engine
