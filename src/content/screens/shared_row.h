#pragma once

#include "engine/scene/component.h"

namespace content {

/// Lays the active children of its object out in one centred row: one child alone takes the full
/// width, several share it. Buttons that the game shows in turns, and at times together, keep one
/// place on the card without covering each other. Sizes are canvas units.
class SharedRow : public engine::Component {
  public:
    float width = 400.0f;
    float spacing = 16.0f;

    void lateUpdate() override;
};

}  // namespace content
