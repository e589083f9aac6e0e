#include "engine/render/motion_blur_body.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

MotionBlurBody::Motion MotionBlurBody::motion(long frameIndex) {
    const mat4 now = transform().localToWorld();
    if (frameIndex != frame_) {
        // A body seen for the first time, or after frames it was not drawn in, has no motion yet.
        previous_ = frame_ >= 0 && frameIndex == frame_ + 1 ? current_ : now;
        current_ = now;
        frame_ = frameIndex;
    }
    return {glm::inverse(now), previous_};
}

void MotionBlurBody::onEnable() {
    auto& list = object().scene().extension<MotionBlurBodies>().bodies;
    if (std::find(list.begin(), list.end(), Ref<MotionBlurBody>(this)) == list.end()) list.emplace_back(this);
}

void MotionBlurBody::onDisable() {
    auto& list = object().scene().extension<MotionBlurBodies>().bodies;
    std::erase(list, Ref<MotionBlurBody>(this));
    frame_ = -1;
}

}  // namespace engine
