/*
 * Tests particle systems in two ways. The simulation tests advance time in fixed steps, through
 * the world or directly, and inspect the live particles. The pixel tests draw a single motionless
 * square on a GL device and compare the middle pixel with a colour worked out in linear light and
 * then display-encoded.
 */
#include "engine/render/particle_system.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;
using test::NeedsDepth;
using test::pixelAt;
using test::RenderFixture;

ParticleSystem& addSystem(Scene& scene, const vec3& position = vec3(0)) {
    Object& o = scene.createObject("Particles");
    o.transform().setPosition(position);
    return o.addComponent<ParticleSystem>();
}

TEST(ParticleSimulation, EmitsAtItsRateScaledBySimulationSpeedAndBurstsUpToTheCap) {
    World world;
    ParticleSystem& ps = addSystem(world.activeScene());
    ps.rateOverTime = 10.0f;
    // Far longer than the test, so no particle dies and the count equals the births.
    ps.lifetime = 100.0f;
    for (int i = 0; i < 10; ++i)
        world.frame(0.1f);
    // Ten steps of 0.1 s at 10 a second give 10. The next second runs at double speed and adds 20.
    // The slack of one allows for a birth falling on either side of a step's end.
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    ps.simulationSpeed = 2.0f;
    for (int i = 0; i < 10; ++i)
        world.frame(0.1f);
    EXPECT_NEAR(ps.particleCount(), 30, 1);

    ps.maxParticles = 50;
    // About 30 are alive, so most of this burst is dropped at the cap of 50.
    ps.emit(100);
    EXPECT_EQ(ps.particleCount(), 50);
    ps.emitting = false;
    ps.clear();
    ps.emit(7);  // a burst emits while not emitting over time
    EXPECT_EQ(ps.particleCount(), 7);
}

TEST(ParticleSimulation, StoppingEmissionKeepsLiveParticlesToTheEndOfTheirLives) {
    World world;
    ParticleSystem& ps = addSystem(world.activeScene());
    ps.rateOverTime = 20.0f;
    ps.lifetime = 1.0f;
    ps.simulate(0.5f);  // births every 0.05 s through the step, aged to its end
    ASSERT_EQ(ps.particleCount(), 10);
    ps.emitting = false;
    ps.simulate(0.4f);  // the oldest is 0.85 s old
    EXPECT_EQ(ps.particleCount(), 10);
    ps.simulate(0.22f);  // the two oldest are past a second, none replaced them
    EXPECT_EQ(ps.particleCount(), 8);
    // The youngest was born at 0.5 s and is now 1.12 s old, so all are past their lifetime.
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSimulation, GravityAcceleratesAndSpeedCarriesAlongTheEmitter) {
    World world;
    ParticleSystem& ps = addSystem(world.activeScene(), vec3(0, 10, 0));
    ps.emitting = false;
    ps.lifetime = 10.0f;
    // No spread, so the whole start speed goes along the emitter's forward direction.
    ps.spreadAngle = 0.0f;
    ps.startSpeed = 2.0f;
    ps.gravity = vec3(0, -10, 0);
    ps.transform().setRotation(lookRotation(vec3(1, 0, 0)));  // emits along +x
    ps.emit(1);
    for (int i = 0; i < 100; ++i)
        ps.simulate(0.01f);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, 2.0f, 1e-3f);
    // Summing steps of 0.01 s can be off by g t dt / 2 = 0.05 after one second, just inside the
    // tolerance.
    EXPECT_NEAR(p.position.y, 10.0f - 5.0f, 0.06f);  // s = g t^2 / 2, to the step's error
}

TEST(ParticleSimulation, AnUnseenSystemRestsAndCatchesUpWhenSeenAgain) {
    World world;
    ParticleSystem& watched = addSystem(world.activeScene());
    ParticleSystem& unseen = addSystem(world.activeScene());
    for (ParticleSystem* ps : {&watched, &unseen}) {
        ps->rateOverTime = 40.0f;
        ps->lifetime = 1.0f;
        ps->lifetimeRandom = 0.5f;
    }
    // Marking falls between beginning and ending the visibility frame. The unseen system gets none
    // of these calls during the long loop.
    const auto see = [](ParticleSystem& ps) {  // as a camera's frame does
        ps.beginVisibilityFrame();
        ps.markSeen();
        ps.endVisibilityFrame();
    };
    int restingCount = 0;
    for (int i = 0; i < 100; ++i) {
        see(watched);
        world.frame(0.05f);
        // Taken about 2 s in and compared at 5 s, so the system must have come to rest before this
        // point.
        if (i == 40) restingCount = unseen.particleCount();
    }
    EXPECT_FALSE(watched.resting());
    EXPECT_TRUE(unseen.resting());
    EXPECT_EQ(unseen.particleCount(), restingCount) << "no work while resting";

    see(watched);
    see(unseen);
    world.frame(0.05f);
    EXPECT_FALSE(unseen.resting());
    // A single frame has to make up for the whole rest. The lifetimes are random, so the two
    // counts are close but not equal.
    EXPECT_NEAR(unseen.particleCount(), watched.particleCount(), 6) << "in its steady state at once";
    for (int i = 0; i < 10; ++i) {
        world.frame(0.05f);
        EXPECT_FALSE(unseen.resting()) << "a camera that saw it last still counts until it looks away";
    }
}

// One big square particle 3 m in front of the camera, over a solid background.
class ParticlePixels : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    Device& device() { return *GlTestContext::get().device; }
    // No emission, no speed and a long life make the particle look the same in each render, so a
    // test may change one setting and render again.
    ParticleSystem& spawn(RenderFixture& f, ParticleBlend blend, const Colour& colour, float z = 3.0f) {
        f.camera->postProcessing = false;  // plain encoded colours
        ParticleSystem& ps = addSystem(f.scene, vec3(0, 0, z));
        ps.emitting = false;
        ps.startSpeed = 0.0f;
        ps.lifetime = 100.0f;
        ps.size = {3.0f, 3.0f};
        // The same colour twice leaves no variation, and the white texture below does not tint it.
        ps.colour = {colour, colour};
        ps.blend = blend;
        ps.texture = Texture::solid(vec4(1));
        ps.emit(1);
        return ps;
    }
    // The target is 64 pixels wide, so (32, 32) is its middle, which the square covers.
    glm::ivec4 centre(RenderFixture& f) { return pixelAt(device().readPixelsRGBA8(*f.target), 64, 32, 32); }
};

TEST_F(ParticlePixels, AdditiveSparksBrightenAndAlphaSmokeBlends) {
    RenderFixture f(&device());
    f.camera->backgroundColour = Colour(0.2f, 0.2f, 0.2f, 1);
    spawn(f, ParticleBlend::Additive, Colour(0.6f, 0.3f, 0.0f, 1));
    f.render();
    glm::ivec4 spark = centre(f);
    // The background (0.2 display-encoded, 0.033 linear) plus 0.6 and 0.3, display-encoded.
    EXPECT_NEAR(spark.r, 208, 3);
    EXPECT_NEAR(spark.g, 156, 3);
    EXPECT_NEAR(spark.b, 51, 3);  // the background alone

    RenderFixture g(&device());
    g.camera->backgroundColour = Colour(1, 1, 1, 1);
    spawn(g, ParticleBlend::Alpha, Colour(0, 0, 0.5f, 0.5f));
    g.render();
    glm::ivec4 smoke = centre(g);
    // Half of white is 0.5 linear, which encodes to 188. Blue gets 0.5 + 0.5 * 0.5 = 0.75, which
    // encodes to 225.
    EXPECT_NEAR(smoke.r, 188, 3);  // half of white
    EXPECT_NEAR(smoke.b, 225, 3);  // half of white plus a quarter of blue
}

TEST_F(ParticlePixels, SoftParticlesFadeWhereTheyMeetGeometryWhenDepthIsAvailable) {
    RenderFixture f(&device());
    NeedsDepth depth;
    // Asks the renderer for a depth texture, which the soft fade needs to find the wall.
    f.renderer->addPassSource(depth);
    auto black = Material::create(Shader::find(builtin::kUnlit));
    // Black, so the wall adds no light and the pixel shows the particle alone.
    black->setColour(ShaderIds::get().baseColour, Colour(0, 0, 0, 1));
    f.add("Wall", Mesh::cube(10.0f), vec3(0, 0, 8.2f), black);  // its face at 3.2 m
    ParticleSystem& ps = spawn(f, ParticleBlend::Additive, Colour(1, 1, 1, 1));
    f.render();
    // Soft distance is still at its default here, and the particle shows at full strength close to
    // the wall.
    int hard = centre(f).r;
    ps.softDistance = 1.0f;  // 0.2 m from the wall: a fifth of the light
    f.render();
    int soft = centre(f).r;
    EXPECT_EQ(hard, 255);
    EXPECT_NEAR(soft, 124, 8);  // 0.2 linear, display-encoded

    // Without a depth texture nothing fades.
    f.renderer->removePassSource(depth);
    // The soft distance is still 1, so the missing depth alone accounts for the full brightness.
    f.render();
    EXPECT_EQ(centre(f).r, 255);
}

}  // namespace
}  // namespace engine
