/*
 * Drives one mixer source and stores its settings beside it, so that setters and getters work even
 * when no source could be had. A source number of 0 means silent, and methods test for it before
 * calling OpenAL. Starting, stopping and pausing also keep the context's held list right, which
 * decides what sounds again after a device pause. Switching between flat and spatial play changes
 * both the placement and the buffer.
 */
#include "engine/audio/audio_voice.h"

#include "engine/audio/audio_context.h"
#include "engine/audio/audio_device.h"

#include <AL/alext.h>

#include <utility>

namespace engine {

AudioVoice::AudioVoice(AudioDevice& device) : context_(device.context()) {
    if (!context_) return;
    source_ = context_->createSource();
    if (source_ == 0) return;
    applyAll();
}

// Taking the source number leaves 0 behind, so the moved-from voice is silent and its destructor
// does not delete the source a second time.
AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : context_(std::move(other.context_)),
      source_(std::exchange(other.source_, 0)),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      spatial_(other.spatial_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      position_(other.position_) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this == &other) return *this;
    // The voice's own source must be given back before its number is overwritten, or it would stay
    // taken in the mixer.
    release();
    context_ = std::move(other.context_);
    source_ = std::exchange(other.source_, 0);
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    spatial_ = other.spatial_;
    minDistance_ = other.minDistance_;
    maxDistance_ = other.maxDistance_;
    position_ = other.position_;
    return *this;
}

AudioVoice::~AudioVoice() {
    release();
}

void AudioVoice::release() {
    // Runs before the clip is dropped, because OpenAL refuses to delete a buffer that is still
    // attached to a source.
    if (context_ && source_ != 0) context_->deleteSource(source_);
    source_ = 0;
    context_.reset();
}

void AudioVoice::applyAll() {
    context_->makeCurrent();
    alSourcef(source_, AL_GAIN, volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    applyPlacement();
}

void AudioVoice::applyPlacement() {
    context_->makeCurrent();
    if (spatial_) {
        vec3 p = detail::toOpenAl(position_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source_, AL_POSITION, p.x, p.y, p.z);
        alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
        alSourcef(source_, AL_MAX_DISTANCE, maxDistance_);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
    } else {
        // At the listener with no fading; channels go straight to the speakers.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
}

/// Attaches the clip's buffer for the current mode, keeping the transport where it was.
void AudioVoice::applyBuffer() {
    const detail::ClipData* data = clip_.data().get();
    ALuint buffer = data == nullptr ? 0 : (spatial_ ? data->buffer : data->stereoBuffer);
    ALint current = 0;
    alGetSourcei(source_, AL_BUFFER, &current);
    // Stereo clips share one buffer between both modes, so changing the mode does not interrupt
    // them.
    if (static_cast<ALuint>(current) == buffer) return;
    // State and offset are read before the stop, which resets them. The stop is needed because
    // OpenAL rejects a new buffer on a playing or paused source.
    ALenum was = static_cast<ALenum>(state());
    float offset = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &offset);
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    // setClip() stops the source first and so ends here, with the new clip attached but not
    // started.
    if (was != AL_PLAYING && was != AL_PAUSED) return;
    // Seconds fit both buffers of a mono clip, as they have the same rate and frame count. A
    // paused source is played and paused again to restore its state, and its place in the held
    // list is untouched.
    alSourcef(source_, AL_SEC_OFFSET, offset);
    alSourcePlay(source_);
    if (was == AL_PAUSED) alSourcePause(source_);
}

unsigned int AudioVoice::state() const {
    if (source_ == 0) return AL_STOPPED;
    context_->makeCurrent();
    ALint value = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &value);
    return static_cast<unsigned int>(value);
}

void AudioVoice::setClip(const AudioClip& clip) {
    // Leaving the held list matters here: otherwise the end of a device pause would start the new
    // clip without a play().
    if (source_ != 0) {
        context_->makeCurrent();
        alSourceStop(source_);
        context_->forgetHeld(source_);
    }
    clip_ = clip;
    if (source_ != 0) applyBuffer();
}

void AudioVoice::setVolume(float volume) {
    volume_ = clamp01(volume);
    if (source_ == 0) return;
    context_->makeCurrent();
    alSourcef(source_, AL_GAIN, volume_);
}

void AudioVoice::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (source_ == 0) return;
    context_->makeCurrent();
    alSourcef(source_, AL_PITCH, pitch_);
}

void AudioVoice::setLoop(bool loop) {
    loop_ = loop;
    if (source_ == 0) return;
    context_->makeCurrent();
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioVoice::setSpatial(bool spatial) {
    if (spatial == spatial_) return;
    spatial_ = spatial;
    if (source_ == 0) return;
    // Placement changes first, then the buffer: the mono one for spatial play, the two-channel one
    // for flat play.
    applyPlacement();
    applyBuffer();
}

void AudioVoice::setMinDistance(float metres) {
    // Keeps the reference distance above zero and the maximum no smaller than the minimum: a
    // minimum of 600 with a maximum of 500 makes both 600.
    minDistance_ = std::max(metres, 0.001f);
    maxDistance_ = std::max(maxDistance_, minDistance_);
    if (source_ != 0 && spatial_) applyPlacement();
}

void AudioVoice::setMaxDistance(float metres) {
    maxDistance_ = std::max(metres, minDistance_);
    if (source_ != 0 && spatial_) applyPlacement();
}

void AudioVoice::setPosition(vec3 position) {
    position_ = position;
    if (source_ == 0 || !spatial_) return;
    context_->makeCurrent();
    vec3 p = detail::toOpenAl(position_);
    alSource3f(source_, AL_POSITION, p.x, p.y, p.z);
}

void AudioVoice::play() {
    if (source_ == 0 || clip_.empty()) return;
    context_->makeCurrent();
    ALenum now = static_cast<ALenum>(state());
    // OpenAL would continue a paused source from where it stood; stopping it makes play() start
    // from the beginning, also when a device pause delays the start.
    if (now == AL_PLAYING || now == AL_PAUSED) alSourceStop(source_);
    if (context_->paused()) {
        context_->holdForResume(source_);
        return;
    }
    alSourcePlay(source_);
}

void AudioVoice::stop() {
    if (source_ == 0) return;
    context_->makeCurrent();
    alSourceStop(source_);
    context_->forgetHeld(source_);
}

void AudioVoice::pause() {
    if (source_ == 0) return;
    context_->makeCurrent();
    // Without this the end of a device pause would restart a voice that was paused in the
    // meantime.
    context_->forgetHeld(source_);
    if (state() == AL_PLAYING) alSourcePause(source_);
}

void AudioVoice::resume() {
    // A held source will be restarted by the device itself, and playing it here would sound during
    // the device pause. A stopped voice is ignored, so resume() never starts a clip afresh.
    if (source_ == 0 || state() != AL_PAUSED || context_->isHeld(source_)) return;
    if (context_->paused()) {
        context_->holdForResume(source_);
        return;
    }
    alSourcePlay(source_);
}

bool AudioVoice::isPlaying() const {
    if (source_ == 0) return false;
    // A voice played during a device pause is not yet playing for OpenAL, but it is held and so
    // counts as playing.
    return state() == AL_PLAYING || context_->isHeld(source_);
}

float AudioVoice::time() const {
    if (source_ == 0) return 0.0f;
    context_->makeCurrent();
    float seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioVoice::setTime(float seconds) {
    if (source_ == 0 || clip_.empty()) return;
    context_->makeCurrent();
    // Limits the offset to the clip, since OpenAL rejects values outside it. On a source that is
    // not playing, the offset is applied at the next start.
    alSourcef(source_, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, clip_.length()));
}

}  // namespace engine
