#pragma once

#include "engine/scene/component.h"

namespace engine {

/// The ears of the scene, usually on the camera: each frame it puts the current device's
/// listener at its object's world pose. Keep one enabled at a time; the last to update wins.
class AudioListener : public Component {
  public:
    /// Master volume 0..1 of everything heard, on AudioDevice::current(); 1 with no device.
    static void setVolume(float volume);
    static float volume();

    void onEnable() override;
    void lateUpdate() override;

  private:
    void place() const;
};

}  // namespace engine
