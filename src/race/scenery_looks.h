#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

// Scenery behaviours that change how the track looks rather than what it does: flares that
// face the player, fog left out of one camera, material tints and scrolling textures.

namespace Korvath {

/// Keeps a flare turned toward the player's car while it is on screen.
class Flare_LookAt : public engine::Component {
  public:
    float updateInterval = 1.0f;  // seconds
    engine::Ref<engine::Transform> target;
    /// True while no camera sees the object; false while one does or before any change came.
    bool isVisible = false;

    void start() override;
    void onBecameVisible() override { isVisible = false; }
    void onBecameInvisible() override { isVisible = true; }

  private:
    engine::Routine face();
    void turnToTarget();
};

/// Leaves the scene's fog out of the camera on this object; other cameras keep it.
class DisableFog : public engine::Component {
  public:
    bool doWeHaveFogInScene = false;  // the scene's fog switch when this started

    void start() override;
    void onPreRender() override;
    void onPostRender() override;
};

/// Sets one colour property of shared materials, so every object that uses them changes.
class Imposter_Exposure : public engine::Component {
  public:
    engine::Colour color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string propertyName = "_BaseColor";
    std::vector<engine::MaterialPtr> materials;
    bool apply = false;  // set to apply `color` once more

    void Apply_Imposter_Exposure(const engine::Colour& tint);

    void start() override;
    void update() override;
};

/// Scrolls the main texture of this object's shared material with game time.
class UV_Panner : public engine::Component {
  public:
    float horizontalScrollSpeed = 0.25f;  // texture widths per second
    float verticalScrollSpeed = 0.25f;    // texture heights per second
    bool scroll = true;

    /// Stops or restarts the scroll; a restart jumps to the offset of the current time.
    void DoActivateTrigger() { scroll = !scroll; }

    void fixedUpdate() override;
};

}  // namespace Korvath
