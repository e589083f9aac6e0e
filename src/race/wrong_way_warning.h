#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace Korvath {

/// Shows `warning` while the player's car has been moving away from its next checkpoint for a
/// moment: driving the course backwards, the wall behind the grid or the last checkpoint ahead.
class WrongWay_Warning : public engine::Component {
  public:
    engine::Ref<engine::Object> warning;
    float minSpeed = 2.0f;      // m/s away from the next checkpoint that counts as backwards
    float holdSeconds = 0.75f;  // seconds of backwards driving before the warning shows

    void start() override;
    void update() override;

  private:
    float backwardsFor_ = 0.0f;  // seconds
};

}  // namespace Korvath
