/*
 * Opens a speaker or loopback output and wraps it in a shared AudioContext, which clips and voices
 * then use. When opening fails context_ stays null, and the methods check for that before they
 * reach the mixer. The volume and listener pose are also stored here, so they can be read back on
 * a silent device. The constructors push these values to a new context through applyListener().
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_context.h"
#include "engine/core/log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Context attributes: the limiter on where the mixer has one, and no head-related filtering so
/// left and right carry plain panning.
std::vector<ALCint> contextAttributes(ALCdevice* device, int format, int sampleRate) {
    // The list holds key and value pairs and ends with a zero. A speaker device passes format 0
    // and leaves layout and rate to the library; a loopback device must name them, since render()
    // reads frames of exactly that shape.
    std::vector<ALCint> attributes;
    if (format != 0) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             format, ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE});
    }
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE)
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    attributes.push_back(0);
    return attributes;
}

// Takes over the opened device: the AudioContext closes it later, or this function does so when no
// context can be made. A null device is accepted and gives the warning and a null result, so
// callers need not test for it.
std::shared_ptr<detail::AudioContext> makeContext(ALCdevice* device, bool loopback, int format,
                                                  int sampleRate, std::string_view what) {
    if (device == nullptr) {
        logWarning("audio: cannot open {}; the game runs without sound", what);
        return nullptr;
    }
    std::vector<ALCint> attributes = contextAttributes(device, format, sampleRate);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (context == nullptr) {
        logWarning("audio: cannot start the mixer on {}; the game runs without sound", what);
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = sampleRate;
    // A speaker may run at a rate of its own choosing, so the real one is read back. A loopback
    // device mixes at the rate that was asked for.
    if (!loopback) alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::make_shared<detail::AudioContext>(device, context, loopback, rate);
}

}  // namespace

namespace {

/// The sound library and the system's sound layer print their own failures to standard error; the
/// game reports a missing device itself, in one line. Settings the player made in the environment
/// win.
void quietenSoundBackends() {
    // The last argument 0 leaves a variable alone if the environment already has it. Both
    // variables must be set before the device is opened, as the library reads them when it starts
    // up.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::error_code ec;
    // An error from this test also counts as no card, because the overload with an error code
    // returns false instead of throwing.
    if (!std::filesystem::exists("/dev/snd", ec)) {
        // No sound card: only a sound server can play, and asking the card layer only prints noise.
        setenv("ALSOFT_DRIVERS", "pulse,oss", 0);
    }
}

}  // namespace

AudioDevice::AudioDevice(std::string_view deviceName) {
    quietenSoundBackends();
    std::string name(deviceName);
    // A null name asks OpenAL for the system's default device.
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    std::string what =
        name.empty() ? std::string("the default sound device") : fmt::format("sound device '{}'", name);
    context_ = makeContext(device, false, 0, 0, what);
    applyListener();
}

AudioDevice::AudioDevice(Loopback, AudioSampleFormat format, int sampleRate) : format_(format) {
    ALCenum type = format == AudioSampleFormat::Float32 ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
    ALCdevice* device = nullptr;
    // The extension is checked before its functions are called, and the format before a context is
    // made. Either failure leaves device null, which makeContext() turns into a silent device.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device != nullptr &&
            alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, type) != ALC_TRUE) {
            alcCloseDevice(device);
            device = nullptr;
        }
    }
    context_ = makeContext(device, true, type, sampleRate, "a loopback sound device");
    applyListener();
}

AudioDevice AudioDevice::loopback(AudioSampleFormat format, int sampleRate) {
    return AudioDevice(Loopback{}, format, sampleRate);
}

AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;
AudioDevice::~AudioDevice() = default;

int AudioDevice::sampleRate() const {
    return context_ ? context_->sampleRate() : 0;
}

void AudioDevice::setVolume(float volume) {
    // Stored before the context test, so volume() reports the clamped value on a silent device
    // too: 1.5 reads back as 1.
    volume_ = clamp01(volume);
    if (!context_) return;
    context_->makeCurrent();
    alListenerf(AL_GAIN, volume_);
}

void AudioDevice::setListener(vec3 position, quat rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    applyListener();
}

// Sends the whole stored listener state, gain included. OpenAL takes orientation as six floats,
// forward and then up. With no rotation, forward (0, 0, 1) is mirrored to (0, 0, -1), and up stays
// (0, 1, 0).
void AudioDevice::applyListener() {
    if (!context_) return;
    context_->makeCurrent();
    vec3 position = detail::toOpenAl(listenerPosition_);
    vec3 forward = detail::toOpenAl(listenerRotation_ * vec3(0, 0, 1));
    vec3 up = detail::toOpenAl(listenerRotation_ * vec3(0, 1, 0));
    const float orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, volume_);
}

void AudioDevice::pause() {
    paused_ = true;
    if (context_) context_->pauseAll();
}

void AudioDevice::resume() {
    paused_ = false;
    if (context_) context_->resumeAll();
}

// A silent device is refused without a log line, as its warning came when it was opened; the wrong
// kind of device or buffer is logged at each call.
bool AudioDevice::canRender(AudioSampleFormat format) const {
    if (!context_) return false;
    if (!context_->loopback()) {
        logError("audio: render() needs a loopback device");
        return false;
    }
    if (format != format_) {
        logError("audio: render() buffer does not match the loopback device's sample format");
        return false;
    }
    return true;
}

void AudioDevice::render(std::span<float> interleavedStereo) {
    if (!canRender(AudioSampleFormat::Float32)) {
        std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
        return;
    }
    // The mixer counts frames, not values: a span of 1024 floats takes 512 stereo frames.
    alcRenderSamplesSOFT(context_->device(), interleavedStereo.data(),
                         static_cast<ALCsizei>(interleavedStereo.size() / 2));
}

void AudioDevice::render(std::span<std::int16_t> interleavedStereo) {
    if (!canRender(AudioSampleFormat::Int16)) {
        std::fill(interleavedStereo.begin(), interleavedStereo.end(), std::int16_t{0});
        return;
    }
    alcRenderSamplesSOFT(context_->device(), interleavedStereo.data(),
                         static_cast<ALCsizei>(interleavedStereo.size() / 2));
}

}  // namespace engine
