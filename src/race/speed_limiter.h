#pragma once

#include "engine/scene/component.h"

#include <string>

namespace Korvath {

/// Caps the speed of the cars inside its zone (before a tight corner); the cap lifts on leaving.
class Speed_Limiter : public engine::Component {
  public:
    std::string PlayerTag = "Player";
    float playerSpeed = 40.0f;  // mph
    std::string RacerTag = "Racer";
    float racerSpeed = 40.0f;  // mph

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace Korvath
