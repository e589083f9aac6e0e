#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {
class WheelCollider;
}

namespace Korvath {

class Skidmarks_Manager;
class TrubekAudio;

/// On each wheel: while the race runs and the tyre slides sideways on a surface tagged "Road",
/// lays a trail into the scene's skid marks and switches the car's skid sound and smoke.
class WheelSkidmarks : public engine::Component {
  public:
    int wheelID = 0;              // index in the car's Wheel_Colliders
    float startSlipValue = 0.4f;  // m/s of sideways slip above which the tyre marks
    engine::Ref<Skidmarks_Manager> skidmarksMananger;
    int lastSkidmark = -1;
    engine::Ref<engine::WheelCollider> wheel_col;
    bool inRoad = false;
    engine::Ref<engine::Object> carRigid;
    engine::Ref<TrubekAudio> carAudio;

    void Play_Skid_Sound();
    void Stop_Skid_Sound();

    void start() override;
    void fixedUpdate() override;

  private:
    void markStep();
};

}  // namespace Korvath
