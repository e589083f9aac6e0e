/*
 * Runs whole frames of a small world at two quality levels and checks what the renderer drew and
 * which settings it took. The fixture installs the level table and a submit hook that scans
 * command lists into a shared record; `frame()` picks a level, clears that record, runs one frame
 * and returns the result. The test's steps depend on their order, because live particles and the
 * list of applied levels carry over from one frame to the next.
 */
#include "engine/render/blob_shadow.h"
#include "engine/render/particle_system.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// What a frame recorded: whether shadows and the blob were drawn, and the camera's render size.
struct FrameRecord {
    bool shadows = false;
    bool blob = false;
    ivec2 cameraSize{0};
};

class QualityLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        builtin::registerShaders();
        f.renderer->attach(f.world);
        f.world.screen().width = f.world.screen().renderWidth = 64;
        f.world.screen().height = f.world.screen().renderHeight = 64;
        f.camera->targetTexture = nullptr;  // renders at the screen's size
        f.sun->shadows = LightShadows::Soft;
        f.add("Ground", Mesh::plane(20.0f), vec3(0, -1, 4));
        Object& car = f.scene.createObject("Car");
        car.transform().setPosition(vec3(0, -1, 4));
        blobMaterial = car.addComponent<BlobShadow>().material();
        particles = &f.scene.createObject("Sparks").addComponent<ParticleSystem>();
        // With emission off, particles come only from explicit `emit()` calls, so the test can
        // expect exact counts.
        particles->emitting = false;

        QualityLevel low{
            .name = "Low", .shadows = false, .blobShadows = true, .renderScale = 0.5f, .particleBudget = 20};
        QualityLevel high{.name = "High",
                          .shadowResolution = 256,
                          .shadowDistance = 40.0f,
                          .shadowCascades = 1,
                          .particleBudget = 500};
        f.renderer->quality.levels = {low, high};
        f.renderer->quality.onApplied = [this](const QualityLevel& q) { applied.push_back(q.name); };
        // One frame may submit several lists, so the flags accumulate with `|=` and the size keeps
        // the last matching target.
        f.renderer->onSubmit = [this](const CommandList& list) {
            for (const auto* s : list.all<cmd::BeginSample>())
                record.shadows |= s->label == PropertyId("Shadows");
            for (const auto* d : list.all<cmd::DrawMesh>())
                record.blob |= d->material == blobMaterial;
            // The colour count is tested first, so a target without colour attachments never has
            // its texture dereferenced.
            for (const auto* t : list.all<cmd::SetRenderTarget>())
                if (t->target.colourCount > 0 && t->target.colour[0].texture->name() == "_CameraColorTexture")
                    record.cameraSize = t->target.size();
        };
    }
    FrameRecord frame(int level) {
        f.world.quality().level = level;
        // Must precede the world's frame: the hook only ever sets the flags, so a shadow pass seen
        // at one level would otherwise still show at the next.
        record = {};
        f.world.frame(0.02f);
        return record;
    }

    test::RenderFixture f{nullptr};
    MaterialPtr blobMaterial;
    ParticleSystem* particles = nullptr;
    std::vector<std::string> applied;
    FrameRecord record;
};

TEST_F(QualityLevels, TheWorldsLevelIsAppliedWhenItChanges) {
    FrameRecord low = frame(0);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(low.blob);
    EXPECT_EQ(low.cameraSize, ivec2(32));
    particles->emit(100);
    // 100 are requested but the low budget stops at 20.
    EXPECT_EQ(particles->particleCount(), 20);

    FrameRecord high = frame(1);
    EXPECT_TRUE(high.shadows);
    EXPECT_FALSE(high.blob);
    EXPECT_EQ(high.cameraSize, ivec2(64));
    EXPECT_EQ(f.renderer->shadows.resolution, 256);
    EXPECT_EQ(f.renderer->shadows.distance, 40.0f);
    ASSERT_EQ(f.renderer->shadowCascades().size(), 1u);
    particles->emit(100);
    // The 20 still alive plus 100 new ones make 120, well under the budget of 500.
    EXPECT_EQ(particles->particleCount(), 120);

    // Repeating level 1 must not fire `onApplied` again, so the list below holds each name once.
    frame(1);
    frame(7);  // past the table: the last level, already in force
    EXPECT_EQ(applied, (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(f.renderer->quality.appliedLevel(), 1);
}

}  // namespace
}  // namespace engine
