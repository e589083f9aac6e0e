/*
 * Feeds hand-made samples of profile, weight and priority into a stack and checks the blended
 * parameters, with no scene or manager involved. An update starts from the defaults, then lays the
 * samples over them from low to high priority, touching only parameters whose override flag is
 * set. Components fetched from the stack are references to its own state, so they show the result
 * of the latest update. The last test checks separately how a local volume's shape and distance
 * become such a weight.
 */
#include "engine/render/volume_stack.h"
#include "engine/render/volume_bounds.h"
#include "engine/render/volume_profile.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Mode { A, B, C };

// Each parameter gets *this and so joins the component's parameter list in declaration order. A
// test expects eight entries with strength first and mode last, so adding or moving a member here
// means changing that test too.
class TestSettings : public VolumeComponentOf<TestSettings> {
  public:
    FloatParameter strength{*this, 1.0f};
    ClampedFloatParameter amount{*this, 0.5f, 0.0f, 1.0f};
    IntParameter count{*this, 0};
    // Same value type as count, but it takes the new value whole where count blends and rounds.
    SwitchedIntParameter index{*this, 0};
    BoolParameter enabled{*this, false};
    ColourParameter tint{*this, Colour::white()};
    Vector3Parameter offset{*this, vec3(0.0f)};
    EnumParameter<Mode> mode{*this, Mode::A};
};

class OtherSettings : public VolumeComponentOf<OtherSettings> {
  public:
    FloatParameter value{*this, 3.0f};
};

// Samples hold the profile as a raw pointer, so the caller must keep the returned pointer alive
// until the update is done.
std::shared_ptr<VolumeProfile> profileWithStrength(float strength) {
    auto p = std::make_shared<VolumeProfile>();
    p->add<TestSettings>().strength.overrideWith(strength);
    return p;
}

TEST(VolumeStack, DefaultsWithoutVolumesAndParametersInDeclarationOrder) {
    VolumeStack stack;
    TestSettings& s = stack.get<TestSettings>();
    stack.update({});
    EXPECT_EQ(s.strength.value, 1.0f);
    EXPECT_FALSE(s.strength.overrideState);
    ASSERT_EQ(s.parameters().size(), 8u);
    EXPECT_EQ(s.parameters()[0], &s.strength);
    EXPECT_EQ(s.parameters()[7], &s.mode);
    // A second get returns the same object; other tests rely on this when they hold a reference
    // across updates.
    EXPECT_EQ(&stack.get<TestSettings>(), &s);
}

TEST(VolumeStack, OnlyOverriddenParametersBlendAndResetEachUpdate) {
    VolumeStack stack;
    auto profile = std::make_shared<VolumeProfile>();
    TestSettings& src = profile->add<TestSettings>();
    src.strength.value = 9.0f;  // not overridden: ignored
    src.offset.overrideWith(vec3(2.0f, 4.0f, 6.0f));

    // Half weight moves offset from its default (0, 0, 0) halfway to (2, 4, 6), which is (1, 2,
    // 3).
    std::vector<VolumeSample> samples{{profile.get(), 0.5f, 0.0f}};
    stack.update(samples);
    TestSettings& s = stack.get<TestSettings>();
    EXPECT_EQ(s.strength.value, 1.0f);
    EXPECT_FALSE(s.strength.overrideState);
    EXPECT_EQ(s.offset.value, vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(s.offset.overrideState);

    // With no samples nothing may linger from the last update: both the value and the override
    // flag go back.
    stack.update({});
    EXPECT_EQ(s.offset.value, vec3(0.0f));
    EXPECT_FALSE(s.offset.overrideState);
}

TEST(VolumeStack, PriorityOrdersLayersAndEqualPrioritiesKeepGivenOrder) {
    auto low = profileWithStrength(10.0f), high = profileWithStrength(20.0f),
         last = profileWithStrength(30.0f);
    VolumeStack stack;
    // Given out of order: the high-priority volume still lands last, on top.
    std::vector<VolumeSample> samples{{high.get(), 1.0f, 5.0f}, {low.get(), 1.0f, 1.0f}};
    stack.update(samples);
    EXPECT_EQ(stack.get<TestSettings>().strength.value, 20.0f);

    // Half-weight top layer blends over the full lower one: 10 + (20 - 10) * 0.5.
    samples = {{high.get(), 0.5f, 5.0f}, {low.get(), 1.0f, 1.0f}};
    stack.update(samples);
    EXPECT_FLOAT_EQ(stack.get<TestSettings>().strength.value, 15.0f);

    // Equal priorities must keep their given order, so the sample listed later lands on top and 30
    // wins over 10. An unstable sort could break this.
    samples = {{low.get(), 1.0f, 2.0f}, {last.get(), 1.0f, 2.0f}};
    stack.update(samples);
    EXPECT_EQ(stack.get<TestSettings>().strength.value, 30.0f);
}

TEST(VolumeStack, ZeroWeightAndInactiveComponentsDoNothing) {
    auto profile = profileWithStrength(7.0f);
    VolumeStack stack;
    std::vector<VolumeSample> samples{{profile.get(), 0.0f, 0.0f}};
    stack.update(samples);
    EXPECT_FALSE(stack.get<TestSettings>().strength.overrideState);

    // The weight is now full, so only the inactive flag can keep strength at its default 1 instead
    // of 7.
    profile->get<TestSettings>()->active = false;
    samples = {{profile.get(), 1.0f, 0.0f}};
    stack.update(samples);
    EXPECT_EQ(stack.get<TestSettings>().strength.value, 1.0f);
}

TEST(VolumeStack, SwitchedParametersJumpInterpolatedOnesBlend) {
    auto profile = std::make_shared<VolumeProfile>();
    TestSettings& src = profile->add<TestSettings>();
    src.count.overrideWith(10);
    src.index.overrideWith(10);
    src.enabled.overrideWith(true);
    src.mode.overrideWith(Mode::C);
    src.tint.overrideWith(Colour(0, 0, 0, 0));
    src.amount.overrideWith(1.0f);

    VolumeStack stack;
    // At weight 0.25 the interpolated values move a quarter of the way: count 0 + 10 * 0.25 = 2.5,
    // tint 1 - 0.25 = 0.75, amount 0.5 + 0.5 * 0.25 = 0.625. The switched int, the bool and the
    // enum take the override whole at any weight above zero.
    std::vector<VolumeSample> samples{{profile.get(), 0.25f, 0.0f}};
    stack.update(samples);
    const TestSettings& s = stack.get<TestSettings>();
    EXPECT_EQ(s.count.value, 3);  // 2.5 rounds away from zero
    EXPECT_EQ(s.index.value, 10);
    EXPECT_TRUE(s.enabled.value);
    EXPECT_EQ(s.mode.value, Mode::C);
    EXPECT_FLOAT_EQ(s.tint.value.r, 0.75f);
    EXPECT_FLOAT_EQ(s.tint.value.a, 0.75f);
    EXPECT_FLOAT_EQ(s.amount.value, 0.625f);
}

TEST(VolumeStack, ClampedParameterClampsSetValues) {
    TestSettings s;
    // Both ways of setting a value must respect the 0 to 1 range given at declaration: 4 becomes 1
    // and -1 becomes 0.
    s.amount.overrideWith(4.0f);
    EXPECT_EQ(s.amount.value, 1.0f);
    s.amount.set(-1.0f);
    EXPECT_EQ(s.amount.value, 0.0f);
}

TEST(VolumeStack, TypesFirstSeenInAProfileJoinTheStack) {
    auto profile = std::make_shared<VolumeProfile>();
    profile->add<OtherSettings>().value.overrideWith(8.0f);
    VolumeStack stack;
    std::vector<VolumeSample> samples{{profile.get(), 1.0f, 0.0f}};
    stack.update(samples);
    // Counted before the get below, since get can itself add a type to the stack; the 1 therefore
    // comes from the update alone.
    EXPECT_EQ(stack.typeCount(), 1u);
    EXPECT_EQ(stack.get<OtherSettings>().value.value, 8.0f);
}

TEST(VolumeStack, HashFollowsValueAndOverrideState) {
    TestSettings a, b;
    EXPECT_EQ(a.hash(), b.hash());
    // Only the flag differs here, the values being equal, so the flag must feed the hash by
    // itself.
    b.strength.overrideState = true;
    EXPECT_NE(a.hash(), b.hash());
    a.strength.overrideState = true;
    a.strength.value = 2.0f;
    EXPECT_NE(a.hash(), b.hash());
    b.strength.value = 2.0f;
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(VolumeInfluence, LocalShapesFadeOverTheBlendDistance) {
    struct Case {
        VolumeShape shape;
        mat4 placement;
        vec3 point;
        float blendDistance;
        float expected;
    };
    const mat4 moved = glm::translate(mat4(1.0f), vec3(10, 0, 0));
    // Scale is applied first, then the move, so the shape grows around x = 10.
    const mat4 scaled = glm::scale(moved, vec3(4.0f));
    const Case cases[] = {
        {VolumeShape::Box, mat4(1.0f), vec3(0.2f, 0.4f, -0.3f), 0.0f, 1.0f},  // inside
        {VolumeShape::Box, mat4(1.0f), vec3(1.5f, 0, 0), 0.0f, 0.0f},         // outside, no blend
        {VolumeShape::Box, mat4(1.0f), vec3(1.5f, 0, 0), 2.0f, 0.5f},         // 1 m out of 2
        {VolumeShape::Box, mat4(1.0f), vec3(3.5f, 0, 0), 2.0f, 0.0f},         // beyond the blend
        {VolumeShape::Box, moved, vec3(11.5f, 0, 0), 2.0f, 0.5f},             // follows the object
        {VolumeShape::Box, scaled, vec3(13.0f, 0, 0), 2.0f, 0.5f},            // half size 2 m, 1 m out
        {VolumeShape::Sphere, moved, vec3(10, 0.5f, 0), 0.0f, 1.0f},          // on the surface
        {VolumeShape::Sphere, moved, vec3(10, 1.5f, 0), 4.0f, 0.75f},         // 1 m out of 4
        {VolumeShape::Sphere, scaled, vec3(10, 0, 3.0f), 4.0f, 0.75f},        // radius 2 m
    };
    for (const Case& c : cases) {
        VolumeBounds bounds;
        bounds.shape = c.shape;
        // Default bounds reach 0.5 from the centre. The distance is measured in world units after
        // placement: the scaled box ends at x = 12, so x = 13 is 1 m out and weighs 1 - 1 / 2 =
        // 0.5. A zero blend distance gives 1 inside or on the surface and 0 outside.
        float w = volumeBlendFactor(volumeDistance(bounds, c.placement, c.point), c.blendDistance);
        EXPECT_NEAR(w, c.expected, 1e-5f) << "point " << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

}  // namespace
}  // namespace engine
