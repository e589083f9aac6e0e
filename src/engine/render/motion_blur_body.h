#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {

class Scene;

/// A rigid box that moves on its own, such as a car. Camera motion blur reprojects every pixel as
/// if the world stood still, which smears a car the camera follows although it hardly moves on
/// screen; pixels inside one of these boxes are reprojected with the box's own motion instead, so
/// the followed car stays sharp while the road under it streaks.
class MotionBlurBody : public Component {
  public:
    /// The box, in metres in this object's space.
    Bounds localBounds;

    /// The matrices the blur needs for the frame the renderer numbers `frameIndex`: world to this
    /// object's space now, and this object's space to the world at the frame drawn before. Calls
    /// for the same frame (several cameras) give the same answer.
    struct Motion {
        mat4 worldToLocal{1.0f};
        mat4 previousLocalToWorld{1.0f};
    };
    Motion motion(long frameIndex);

    void onEnable() override;
    void onDisable() override;

  private:
    mat4 previous_{1.0f}, current_{1.0f};
    long frame_ = -1;  ///< the frame `current_` belongs to; -1 for none yet
};

/// The scene's enabled motion blur bodies, kept by the bodies themselves.
struct MotionBlurBodies {
    explicit MotionBlurBodies(Scene&) {}
    std::vector<Ref<MotionBlurBody>> bodies;
};

}  // namespace engine
