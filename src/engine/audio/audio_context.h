#pragma once

// Internal to the audio module: the OpenAL objects shared by a device, its clips and its voices.
// Nothing outside src/engine/audio includes this, so OpenAL stays out of the public headers.

#include "engine/core/maths.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

/// One OpenAL device and context. Clips and voices hold it by shared pointer, so whatever order
/// the game drops them in, buffers and sources are deleted before their context.
class AudioContext {
  public:
    AudioContext(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate);
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    /// OpenAL calls act on the current context; several devices may be alive (tests).
    void makeCurrent() const;

    ALCdevice* device() const { return device_; }
    bool loopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    bool floatBuffers() const { return floatBuffers_; }

    /// Creates a source; 0 when the mixer has none left (warned once).
    ALuint createSource();
    void deleteSource(ALuint source);

    /// Pause of the whole device: playing sources are paused and remembered, resume restarts
    /// exactly those. A voice started or stopped meanwhile joins or leaves the list.
    void pauseAll();
    void resumeAll();
    bool paused() const { return paused_; }
    void holdForResume(ALuint source);
    void forgetHeld(ALuint source);
    bool isHeld(ALuint source) const;

  private:
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int sampleRate_;
    bool floatBuffers_ = false;
    bool paused_ = false;
    bool outOfSourcesWarned_ = false;
    std::vector<ALuint> sources_;
    std::vector<ALuint> held_;
};

/// A clip's immutable samples on the mixer. Mono clips also keep a two-channel copy: 2D voices
/// play that straight to both speakers at full level, where the mono buffer would be panned to
/// the centre and lose about 4.5 dB.
struct ClipData {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    int frames = 0;
    std::shared_ptr<AudioContext> context;
    ALuint buffer = 0;
    ALuint stereoBuffer = 0;  ///< Same as buffer for stereo clips.

    ClipData() = default;
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;
    ~ClipData();
};

/// Engine space is left-handed (+z forward); OpenAL's is right-handed with the listener looking
/// down -z. Mirroring z maps one onto the other and keeps +x to the right.
inline vec3 toOpenAl(vec3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace engine::detail
