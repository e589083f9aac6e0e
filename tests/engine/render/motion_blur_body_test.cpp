#include "engine/render/motion_blur_body.h"

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

vec3 previousOf(const MotionBlurBody::Motion& m, vec3 world) {
    return vec3(m.previousLocalToWorld * (m.worldToLocal * vec4(world, 1.0f)));
}

TEST(MotionBlurBody, GivesTheMotionSinceTheFrameDrawnBefore) {
    World world;
    Object& car = world.activeScene().createObject("Car");
    auto& body = car.addComponent<MotionBlurBody>();

    // Seen for the first time: no motion yet, whatever the frame's number.
    car.transform().setPosition({10, 0, 0});
    EXPECT_LT(glm::distance(previousOf(body.motion(5), vec3(10, 0.5f, 0)), vec3(10, 0.5f, 0)), 1e-4f);

    // One frame on, 2 m further: a point on the car was 2 m back. A second camera in the same
    // frame gets the same answer.
    car.transform().setPosition({12, 0, 0});
    for (int camera = 0; camera < 2; ++camera)
        EXPECT_LT(glm::distance(previousOf(body.motion(6), vec3(12, 0.5f, 0)), vec3(10, 0.5f, 0)), 1e-4f);

    // Frames went by undrawn (paused, loading): the old pose is too old to blur by.
    car.transform().setPosition({30, 0, 0});
    EXPECT_LT(glm::distance(previousOf(body.motion(9), vec3(30, 0.5f, 0)), vec3(30, 0.5f, 0)), 1e-4f);
}

TEST(MotionBlurBody, IsListedWhileEnabled) {
    World world;
    Scene& scene = world.activeScene();
    Object& car = scene.createObject("Car");
    auto& body = car.addComponent<MotionBlurBody>();
    auto& list = scene.extension<MotionBlurBodies>().bodies;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().get(), &body);
    body.setEnabled(false);
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace engine
