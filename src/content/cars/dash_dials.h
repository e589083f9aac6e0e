#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {
class Transform;
}
namespace Korvath {
class TrubekController;
}

namespace content {

/// Turns the needles of the cockpit's two dials: revs on the left, road speed on the right.
/// The needles ease toward their readings as a real gauge's would.
class DashDials : public engine::Component {
  public:
    engine::Ref<Korvath::TrubekController> car;
    engine::Ref<engine::Transform> revNeedle, speedNeedle;
    engine::quat revRest{1, 0, 0, 0}, speedRest{1, 0, 0, 0};  // each needle's frame at a reading of one half
    float fullScaleMph = 160.0f;                              // the speedometer's last mark
    float response = 8.0f;                                    // per second

    void lateUpdate() override;

  private:
    float revs_ = 0.0f, speed_ = 0.0f;  // 0..1 of each dial
};

}  // namespace content
