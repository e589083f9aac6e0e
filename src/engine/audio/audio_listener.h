#pragma once

#include "engine/scene/component.h"

namespace engine {

/// The ears of the scene, usually on the camera: each frame it puts the listener of the world's
/// AudioDevice (World::provide) at its object's world pose. Keep one enabled at a time; the last
/// to update wins.
class AudioListener : public Component {
  public:
    /// Master volume 0..1 of everything the world's device plays; 1 when it has none.
    static void setVolume(World& world, float volume);
    static float volume(const World& world);

    void onEnable() override;
    void lateUpdate() override;

  private:
    void place() const;
};

}  // namespace engine
