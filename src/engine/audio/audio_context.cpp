/*
 * Owns the OpenAL context and device, and tracks the sources made in them. pauseAll() moves
 * playing sources into a held list that resumeAll() restarts and empties; voices edit that list
 * while the device is paused. Methods that touch OpenAL objects first make this context current.
 */
#include "engine/audio/audio_context.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine::detail {

AudioContext::AudioContext(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate) {
    // The extension query and the distance and Doppler settings below act on the current context.
    makeCurrent();
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // Sounds fade as minDistance / distance and stop fading at maxDistance; no Doppler shift,
    // since the game sets no velocities and a pitch bend would fight the engine-note pitch.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    sources_.reserve(64);
    held_.reserve(64);
}

AudioContext::~AudioContext() {
    // The context is unbound before it is destroyed, and destroyed before its device, because
    // OpenAL will not close a device that still has contexts.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioContext::makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

ALuint AudioContext::createSource() {
    makeCurrent();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!outOfSourcesWarned_) logWarning("audio: the mixer has no voices left; new sounds stay silent");
        outOfSourcesWarned_ = true;
        return 0;
    }
    sources_.push_back(source);
    return source;
}

void AudioContext::deleteSource(ALuint source) {
    if (source == 0) return;
    makeCurrent();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    // OpenAL may hand out the same source number again, so a stale entry in either list would
    // pause or restart another voice's sound.
    std::erase(sources_, source);
    forgetHeld(source);
}

void AudioContext::pauseAll() {
    if (paused_) return;
    makeCurrent();
    paused_ = true;
    for (ALuint source : sources_) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // Sources already paused by their voice are left out, so resumeAll() does not start them.
        if (state != AL_PLAYING) continue;
        alSourcePause(source);
        held_.push_back(source);
    }
}

void AudioContext::resumeAll() {
    if (!paused_) return;
    makeCurrent();
    paused_ = false;
    for (ALuint source : held_)
        alSourcePlay(source);
    held_.clear();
}

void AudioContext::holdForResume(ALuint source) {
    if (!isHeld(source)) held_.push_back(source);
}

void AudioContext::forgetHeld(ALuint source) {
    std::erase(held_, source);
}

bool AudioContext::isHeld(ALuint source) const {
    return std::find(held_.begin(), held_.end(), source) != held_.end();
}

ClipData::~ClipData() {
    if (!context) return;
    context->makeCurrent();
    // A stereo clip has the same buffer under both names, and it must be deleted only once.
    if (stereoBuffer != buffer) alDeleteBuffers(1, &stereoBuffer);
    alDeleteBuffers(1, &buffer);
}

}  // namespace engine::detail
