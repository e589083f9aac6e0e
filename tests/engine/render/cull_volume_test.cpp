#include "engine/render/cull_volume.h"

#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

// A camera at the origin looking along +x (its right is +z), 60 degrees high at 16:9, seeing
// from 0.5 to 60 metres.
mat4 viewProjection() {
    const mat4 view = glm::lookAt(vec3(0.0f), vec3(1, 0, 0), vec3(0, 1, 0));
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.5f, 60.0f) * view;
}

bool inClipSpace(const mat4& m, const vec3& p) {
    const vec4 c = m * vec4(p, 1.0f);
    return std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

Bounds cube(const vec3& centre, float halfSize) {
    return {centre - vec3(halfSize), centre + vec3(halfSize)};
}

TEST(CullVolume, FrustumKeepsWhatTheCameraSeesAndDropsWhatLiesWhollyOutside) {
    const CullVolume v = CullVolume::frustum(viewProjection());
    ASSERT_EQ(v.planes().size(), 6u);
    for (const CullPlane& p : v.planes())
        EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f);

    struct Case {
        const char* name;
        vec3 centre;
        float halfSize;
        bool overlaps;
    } cases[] = {
        {"ahead", {20, 0, 0}, 1, true},
        {"behind the camera", {-5, 0, 0}, 1, false},
        {"between the eye and the near plane", {0.2f, 0, 0}, 0.1f, false},
        {"around the eye, through the near plane", {0, 0, 0}, 1, true},
        {"beyond the far plane", {80, 0, 0}, 5, false},
        {"across the far plane", {62, 0, 0}, 5, true},
        {"off to the left", {20, 0, -40}, 2, false},
        {"across the left edge, 20.5 m out at 20 m", {20, 0, -19}, 2, true},
        {"above", {20, 20, 0}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.overlaps(cube(c.centre, c.halfSize)), c.overlaps) << c.name;
}

TEST(CullVolume, FrustumNeverDropsABoxWithAPointInView) {
    const mat4 m = viewProjection();
    const CullVolume v = CullVolume::frustum(m);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(-70.0f, 70.0f), size(0.05f, 8.0f), unit(0.0f, 1.0f);
    int inView = 0, dropped = 0;
    for (int i = 0; i < 4000; ++i) {
        const vec3 lo(where(random), where(random) * 0.5f, where(random));
        const Bounds b{lo, lo + vec3(size(random), size(random), size(random))};
        bool seen = false;
        for (int k = 0; k < 16 && !seen; ++k)
            seen = inClipSpace(m, glm::mix(b.min, b.max, vec3(unit(random), unit(random), unit(random))));
        if (seen) {
            ++inView;
            EXPECT_TRUE(v.overlaps(b)) << "box from " << b.min.x << ", " << b.min.y << ", " << b.min.z;
        } else if (!v.overlaps(b)) {
            ++dropped;
        }
    }
    // Both sides are exercised: boxes in view, and boxes out of it that are dropped.
    EXPECT_GT(inView, 100);
    EXPECT_GT(dropped, 2000);
}

TEST(ShadowReceiverPlanes, KeepCastersWhoseShadowReachesTheViewAndDropTheRest) {
    // The view's far plane stands where the shadows end.
    const CullVolume view = CullVolume::frustum(viewProjection());
    const vec3 behind = glm::normalize(vec3(1, -0.3f, 0));     // a low sun behind the camera
    const vec3 ahead = glm::normalize(vec3(-1, -0.3f, 0));     // a low sun ahead, shining back
    const vec3 leftward = glm::normalize(vec3(0, -0.3f, -1));  // a low sun on the right
    const vec3 overhead(0, -1, 0);
    struct Case {
        const char* name;
        vec3 lightTravel;
        vec3 caster;
        bool casts;
    } cases[] = {
        {"behind the camera, sun behind it", behind, {-10, 2, 0}, true},
        {"behind the camera, sun ahead", ahead, {-10, 2, 0}, false},
        {"beyond the shadows' end, sun ahead", ahead, {75, 2, 0}, true},
        {"beyond the shadows' end, sun behind", behind, {75, 2, 0}, false},
        {"off to the right, sun on the right", leftward, {20, 2, 40}, true},
        {"off to the left, sun on the right", leftward, {20, 2, -40}, false},
        {"high above the view, sun overhead", overhead, {20, 30, 0}, true},
        {"below the view, sun overhead", overhead, {20, -30, 0}, false},
        {"in view", ahead, {20, 0, 0}, true},
    };
    for (const Case& c : cases) {
        CullVolume casters;  // nothing but the receiver planes
        addShadowReceiverPlanes(casters, view, c.lightTravel, 0.0f);
        EXPECT_EQ(casters.overlaps(cube(c.caster, 1.0f)), c.casts) << c.name;
    }
}

TEST(ShadowReceiverPlanes, MarginKeepsCastersWhoseShadowComesThatCloseToTheView) {
    const CullVolume view = CullVolume::frustum(viewProjection());
    const vec3 ahead = glm::normalize(vec3(-1, -0.3f, 0));
    // Five centimetres short of the near plane, with the sun ahead: its shadow falls away from
    // the view, but a filter reaching ten centimetres would see its edge.
    const Bounds caster{vec3(0.3f, -0.1f, -0.1f), vec3(0.45f, 0.1f, 0.1f)};
    CullVolume exact, widened;
    addShadowReceiverPlanes(exact, view, ahead, 0.0f);
    addShadowReceiverPlanes(widened, view, ahead, 0.1f);
    EXPECT_FALSE(exact.overlaps(caster));
    EXPECT_TRUE(widened.overlaps(caster));
}

TEST(ShadowReceiverPlanes, NeverDropACasterWhoseShadowFallsInView) {
    // A box's shadow is every point down the light from it: march from points of random boxes
    // under random suns, and every box whose shadow enters the view must be kept.
    const mat4 m = viewProjection();
    const CullVolume view = CullVolume::frustum(m);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> where(-90.0f, 90.0f), size(0.1f, 6.0f), unit(0.0f, 1.0f),
        across(-1.0f, 1.0f);
    int reaching = 0, dropped = 0;
    for (int i = 0; i < 1500; ++i) {
        const vec3 travel = glm::normalize(vec3(across(random), -0.05f - unit(random), across(random)));
        const vec3 lo(where(random), where(random) * 0.3f + 10.0f, where(random));
        const Bounds b{lo, lo + vec3(size(random), size(random), size(random))};
        CullVolume casters;
        addShadowReceiverPlanes(casters, view, travel, 0.0f);
        bool reaches = false;
        for (int k = 0; k < 8 && !reaches; ++k) {
            const vec3 p = glm::mix(b.min, b.max, vec3(unit(random), unit(random), unit(random)));
            for (float t = 0.0f; t < 400.0f && !reaches; t += 0.25f)
                reaches = inClipSpace(m, p + travel * t);
        }
        if (reaches) {
            ++reaching;
            EXPECT_TRUE(casters.overlaps(b)) << "box from " << b.min.x << ", " << b.min.y << ", " << b.min.z;
        } else if (!casters.overlaps(b)) {
            ++dropped;
        }
    }
    EXPECT_GT(reaching, 100);
    EXPECT_GT(dropped, 300);
}

}  // namespace
}  // namespace engine
