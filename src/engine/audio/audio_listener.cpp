/*
 * Copies its object's world position and rotation to the world's AudioDevice when enabled and
 * again in each late update, after ordinary updates have moved things. Without a device service it
 * does nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_device.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

void AudioListener::setVolume(World& world, float volume) {
    if (auto* device = world.service<AudioDevice>()) device->setVolume(volume);
}

float AudioListener::volume(const World& world) {
    auto* device = world.service<AudioDevice>();
    return device != nullptr ? device->volume() : 1.0f;
}

void AudioListener::place() const {
    auto* device = world().service<AudioDevice>();
    if (device == nullptr) return;
    vec3 position = transform().position();
    quat rotation = transform().rotation();
    // Skips the mixer calls while the listener stands still.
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
