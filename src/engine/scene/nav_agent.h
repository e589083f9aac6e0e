#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {

/// Walks its object toward a destination on open ground at a settable speed. The tracks have no
/// obstacles for walkers, so there is no path search: a straight line, turning about the vertical.
class NavAgent : public Component {
  public:
    float speed = 3.5f;             // metres per second
    float stoppingDistance = 0.0f;  // metres

    void setDestination(const vec3& point);
    void stop() { hasDestination_ = false; }
    bool hasDestination() const { return hasDestination_; }
    vec3 destination() const { return destination_; }
    float remainingDistance() const;

    void update() override;

  private:
    vec3 destination_{0.0f};
    bool hasDestination_ = false;
};

}  // namespace engine
