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

}  // namespace
}  // namespace engine
