#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_device.h"
#include "engine/scene/transform.h"

namespace engine {

void AudioListener::setVolume(float volume) {
    if (AudioDevice* device = AudioDevice::current()) device->setVolume(volume);
}

float AudioListener::volume() {
    AudioDevice* device = AudioDevice::current();
    return device != nullptr ? device->volume() : 1.0f;
}

void AudioListener::place() const {
    AudioDevice* device = AudioDevice::current();
    if (device == nullptr) return;
    vec3 position = transform().position();
    quat rotation = transform().rotation();
    if (device->listenerPosition() != position || device->listenerRotation() != rotation)
        device->setListener(position, rotation);
}

void AudioListener::onEnable() {
    place();
}

void AudioListener::lateUpdate() {
    place();
}

}  // namespace engine
