/*
 * Checks that a quality level set on the world reaches the renderer, the scene's camera and the
 * registered listeners. Tests write the level, run a frame and then read the results, because a
 * new level is expected to be in force only once a frame has passed. The renderer has no device,
 * so the checks compare settings, not pixels.
 */
#include "content/look/quality_levels.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace content {
namespace {

/// A world with the renderer (no device) and one scene of a camera and a shadowed sun.
struct QualityWorld {
    // Members are destroyed in reverse order, so quality goes before the renderer and the world it
    // was built on.
    engine::World world;
    engine::Renderer renderer{nullptr};
    std::unique_ptr<GameQuality> quality;
    std::vector<const QualityLook*> heard;

    QualityWorld() {
        world.provide(&renderer);
        quality = std::make_unique<GameQuality>(world);
        // The callback captures this, so the fixture must stay where it was built. It keeps only
        // the address of a look, which tests read after the frame, so the looks must outlive the
        // call.
        quality->addListener([this](const QualityLook& look, engine::Scene&) { heard.push_back(&look); });
        world.registerScene("Track", {nullptr, [](engine::Scene& s, std::shared_ptr<void>) {
                                          s.createObject("Camera").addComponent<engine::Camera>();
                                          s.createObject("Sun").addComponent<engine::Light>().shadows =
                                              engine::LightShadows::Soft;
                                      }});
        world.loadScene("Track");
        world.frame(1.0f / 60.0f);
    }
    void at(int level) {
        world.quality().level = level;
        world.frame(1.0f / 60.0f);
    }
    engine::Camera& camera() { return *world.find<engine::Camera>(); }
};

TEST(LookQuality, TheTableNamesFiveLevelsAndTheNewInstallLevelHasSunShadows) {
    QualityWorld w;
    ASSERT_EQ(w.world.quality().names.size(), 5u);
    EXPECT_EQ(w.world.quality().names[0], "Very Low");
    EXPECT_EQ(w.world.quality().names[4], "Ultra");
    const QualityLook& install = qualityLevels()[kNewInstallQualityLevel];
    EXPECT_TRUE(install.shadows);
    EXPECT_FALSE(install.blobShadows);
    EXPECT_FALSE(install.physicallyBasedSky) << "the new install level draws the painted sky";
    EXPECT_FALSE(install.temporalAntiAliasing);
}

TEST(LookQuality, ChangingTheLevelAppliesShadowsAntiAliasingAndTellsListeners) {
    struct Case {
        int level;
        bool shadows;
        engine::AntiAliasing aa;
    };
    QualityWorld w;
    // Each level differs from the one before it, because a repeated level notifies nobody. Level 1
    // returns at the end to show that dropping from 4 turns temporal anti-aliasing off again.
    for (const Case& c :
         {Case{1, true, engine::AntiAliasing::None}, Case{0, false, engine::AntiAliasing::None},
          Case{2, true, engine::AntiAliasing::Taa}, Case{4, true, engine::AntiAliasing::Taa},
          Case{1, true, engine::AntiAliasing::None}}) {
        SCOPED_TRACE(c.level);
        w.heard.clear();
        w.at(c.level);
        EXPECT_EQ(w.quality->appliedLevel(), c.level);
        EXPECT_EQ(w.renderer.shadows.enabled, c.shadows);
        EXPECT_EQ(w.renderer.shadows.resolution,
                  qualityLevels()[static_cast<std::size_t>(c.level)].shadowResolution);
        EXPECT_EQ(w.camera().antiAliasing, c.aa);
        ASSERT_EQ(w.heard.size(), 1u);
        EXPECT_EQ(w.heard[0]->name, w.world.quality().names[static_cast<std::size_t>(c.level)]);
    }
    w.heard.clear();
    w.world.frame(1.0f / 60.0f);
    EXPECT_TRUE(w.heard.empty()) << "an unchanged level is applied again";
}

TEST(LookQuality, TheTemporalQualityRisesWithTheLevelAndStaysWhileItIsOff) {
    using engine::TaaQuality;
    QualityWorld w;
    // Level 1 runs without temporal anti-aliasing, so this hand-set value must survive the first
    // step. Likewise level 0 after 3 must still show VeryHigh, while 2 after 4 brings it down to
    // High.
    w.camera().taaQuality = TaaQuality::VeryLow;
    for (auto [level, quality] : {std::pair{1, TaaQuality::VeryLow}, std::pair{2, TaaQuality::High},
                                  std::pair{3, TaaQuality::VeryHigh}, std::pair{0, TaaQuality::VeryHigh},
                                  std::pair{4, TaaQuality::VeryHigh}, std::pair{2, TaaQuality::High}}) {
        SCOPED_TRACE(level);
        w.at(level);
        EXPECT_EQ(w.camera().taaQuality, quality);
    }
}

TEST(LookQuality, ANewSceneGetsTheLevelInForceAndOutOfRangeLevelsClamp) {
    QualityWorld w;
    w.at(3);
    w.camera().antiAliasing = engine::AntiAliasing::None;
    // The level stays at 3 across the load, so the new camera must get Taa without a level change.
    w.world.loadScene("Track");
    w.world.frame(1.0f / 60.0f);
    w.world.frame(1.0f / 60.0f);
    EXPECT_EQ(w.camera().antiAliasing, engine::AntiAliasing::Taa)
        << "the new scene's camera kept its own setting";
    // Table indices run from 0 to 4, so 9 lands on 4 and -2 on 0.
    w.at(9);
    EXPECT_EQ(w.quality->appliedLevel(), 4);
    w.at(-2);
    EXPECT_EQ(w.quality->appliedLevel(), 0);
}

}  // namespace
}  // namespace content
