#include "engine/render/reflection_cube_filter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each sample's light direction, the view (along +z) mirrored about its half vector.
vec3 lightOf(const vec4& s) {
    return 2.0f * s.z * vec3(s) - vec3(0, 0, 1);
}

TEST(ReflectionCubeFilter, SamplesFollowTheLobeOfTheirRoughness) {
    const float faceSize = 128.0f;
    const int mips = 8;
    float lastSpread = -1.0f, lastLod = -1.0f;
    for (float roughness : {0.05f, 1.0f / 7.0f, 3.0f / 7.0f, 5.0f / 7.0f, 1.0f}) {
        SCOPED_TRACE(roughness);
        std::vector<vec4> samples = ggxFilterSamples(roughness, faceSize, mips);
        ASSERT_FALSE(samples.empty());
        ASSERT_LE(samples.size(), 48u);
        vec3 mean(0.0f);
        float spread = 0.0f, lod = 0.0f;
        for (const vec4& s : samples) {
            EXPECT_NEAR(glm::length(vec3(s)), 1.0f, 1e-5f);
            EXPECT_GT(lightOf(s).z, 0.0f);  // below the horizon would be wasted work
            EXPECT_GE(s.w, 0.0f);
            EXPECT_LE(s.w, float(mips - 1));
            mean += lightOf(s) * lightOf(s).z;
            spread += 1.0f - lightOf(s).z;
            lod += s.w;
        }
        spread /= float(samples.size());
        lod /= float(samples.size());
        // The lobe is round about the normal, and widens and reads blurrier mips with roughness.
        EXPECT_NEAR(mean.x / mean.z, 0.0f, 0.05f);
        EXPECT_NEAR(mean.y / mean.z, 0.0f, 0.05f);
        EXPECT_GT(spread, lastSpread);
        EXPECT_GE(lod, lastLod);
        lastSpread = spread;
        lastLod = lod;
    }
}

}  // namespace
}  // namespace engine
