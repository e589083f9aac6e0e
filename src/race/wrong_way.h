#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <vector>

namespace Korvath {

/// Keeps one wall across the track just behind the player, so the course cannot be driven
/// backwards; the blockers are the objects below it.
class WrongWay_Manager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> blockers;  // every object below, depth first
    int currentBlocker = 0;

    /// The player has passed blocker `id`: the one before it becomes the wall, all others open.
    void Select_Trigger(int id);

    void start() override;
};

/// One blocker: a box collider and a mesh. Opponents always pass through; the wall is drawn
/// only when the player is near it.
class WrongWay_Trigger : public engine::Component {
  public:
    int blockerID = 0;
    bool showRenderer = false;   // this blocker is the active wall
    float showDistance = 70.0f;  // metres from the player within which the wall is drawn

    void start() override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    engine::Routine watchPlayer();
    void ignoreOpponents();
};

}  // namespace Korvath
