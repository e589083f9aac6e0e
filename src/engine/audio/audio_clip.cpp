/*
 * Turns float PCM into mixer buffers that copies of a clip share. The constructor checks the
 * sample layout, fills a ClipData, uploads it if the device has a context, and only then publishes
 * it as const data. The getters read that data and answer zero or an empty name when there is
 * none.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_context.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

#include <AL/alext.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

/// Uploads interleaved float samples, as floats where the mixer takes them and as 16-bit
/// otherwise. Returns 0 on failure.
ALuint upload(const detail::AudioContext& context, std::span<const float> samples, int channels,
              int sampleRate) {
    // Clears any older error, so that the checks below see only the failures of these calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (context.floatBuffers()) {
        ALenum format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), sampleRate);
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 1.0 and
        // then 32767, and 0.5 becomes 16383.5, rounded to 16384.
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

std::vector<float> duplicateChannel(std::span<const float> mono) {
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return stereo;
}

}  // namespace

AudioClip::AudioClip(AudioDevice& device, std::string name, std::span<const float> samples, int channels,
                     int sampleRate) {
    // A rejected clip keeps data_ null, so empty() is true. Five samples in two channels fail the
    // remainder test, and a rate above zero keeps length() from dividing by zero.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples.size() % static_cast<std::size_t>(channels)) {
        logError("audio: clip '{}' has {} samples in {} channels at {} Hz; it stays empty", name,
                 samples.size(), channels, sampleRate);
        return;
    }
    auto data = std::make_shared<detail::ClipData>();
    data->name = std::move(name);
    data->channels = channels;
    data->sampleRate = sampleRate;
    // 88200 interleaved values in 2 channels are 44100 frames, one second at 44100 Hz.
    data->frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    if (device.context() && !samples.empty()) {
        const detail::AudioContext& context = *device.context();
        context.makeCurrent();
        data->buffer = upload(context, samples, channels, sampleRate);
        // Stereo clips use one buffer under both names, which the destructor of ClipData checks
        // for. The temporary vector lives until upload() returns, and by then OpenAL has copied
        // it.
        data->stereoBuffer =
            channels == 2 ? data->buffer : upload(context, duplicateChannel(samples), 2, sampleRate);
        if (data->buffer == 0 || data->stereoBuffer == 0)
            logError("audio: the mixer refused the samples of clip '{}'", data->name);
        // This reference keeps the context alive until the clip's buffers are deleted.
        data->context = device.context();
    }
    data_ = std::move(data);
}

const std::string& AudioClip::name() const {
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

int AudioClip::channels() const {
    return data_ ? data_->channels : 0;
}

int AudioClip::sampleRate() const {
    return data_ ? data_->sampleRate : 0;
}

int AudioClip::frames() const {
    return data_ ? data_->frames : 0;
}

float AudioClip::length() const {
    return data_ ? static_cast<float>(data_->frames) / static_cast<float>(data_->sampleRate) : 0.0f;
}

}  // namespace engine
