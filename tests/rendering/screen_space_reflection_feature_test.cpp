/*
 * Checks what the reflection feature queues, logs and writes to its material, without drawing
 * anything. Most tests build a FeatureFixture, change a setting or the device description, and
 * compare what collect returns as label and event. The device description and the log sink are
 * shared by the whole process, so the fixture restores the first and clears the second when it
 * goes out of scope. The last two tests skip the fixture and work on a settings component
 * directly.
 */
#include "engine/core/log.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/reflections/back_face_depth_pass.h"
#include "rendering/reflections/forward_gbuffer_pass.h"
#include "rendering/reflections/reflection_device.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/screen_space_reflection_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvath {
namespace {

using namespace engine;
using Algorithm = ScreenSpaceReflection::Algorithm;
using Names = std::vector<std::string>;

// The number is the pass event. Two passes share event 450, so their order in the list matters:
// the G-buffer comes ahead of the reflection.
const Names kApproximation{"Render Backface Depth@400", "Render Forward GBuffer@450",
                           "Screen Space Reflection@450"};

/// The reflection feature in a feature renderer, a scene with one global volume whose profile
/// enables reflections, and the log captured.
struct FeatureFixture {
    World world;
    FeatureRenderer renderer;
    ScreenSpaceReflectionOrvel* feature = nullptr;
    Volume* volume = nullptr;
    ScreenSpaceReflection* settings = nullptr;
    std::vector<std::string> log;
    // A copy taken before the test body can touch the device; tests may therefore change it
    // without undoing it.
    ReflectionDevice savedDevice = ReflectionDevice::get();

    FeatureFixture() {
        VolumeManager::global().registerType<ScreenSpaceReflection>();
        feature = &renderer.addFeature<ScreenSpaceReflectionOrvel>();
        feature->material = createReflectionMaterial();
        feature->create();
        volume = &world.activeScene().createObject("Volume").addComponent<Volume>();
        volume->profile = std::make_shared<VolumeProfile>();
        settings = &volume->profile->add<ScreenSpaceReflection>();
        settings->state.overrideWith(ScreenSpaceReflection::State::Enabled);
        // Hooked up last, so lines logged during setup are not counted. The sink captures this, so
        // the fixture must stay where it is and the destructor must unhook it before log is gone.
        Log::setSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~FeatureFixture() {
        Log::setSink({});
        ReflectionDevice::get() = savedDevice;
    }
    /// The passes queued for a camera, as "label@event" in the order they run.
    Names collect(CameraType type = CameraType::Game, AntiAliasing aa = AntiAliasing::None) {
        CameraFrame frame;
        frame.cameraType = type;
        frame.antiAliasing = aa;
        std::vector<RenderPass*> out;
        renderer.collect(frame, out);
        Names names;
        for (const RenderPass* p : out)
            names.push_back(p->profilingLabel.name() + "@" + std::to_string(int(p->renderPassEvent)));
        return names;
    }
    int logged(std::string_view text) const {
        // Whole lines must match, so a longer line that contains the text does not count.
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l == text; }));
    }
};

TEST(ScreenSpaceReflectionFeature, QueuesTheThreePassesOnlyWhileTheSavedOptionLeavesTheComponentActive) {
    FeatureFixture f;
    EXPECT_EQ(f.collect(), kApproximation);
    // The settings menu switches the component off: it no longer blends, state reads Disabled.
    f.settings->active = false;
    EXPECT_TRUE(f.collect().empty());
    f.settings->active = true;
    EXPECT_EQ(f.collect(), kApproximation);
    // The G-buffer needs three targets at once.
    ReflectionDevice::get().maxRenderTargets = 2;
    EXPECT_TRUE(f.collect().empty());
}

TEST(ScreenSpaceReflectionFeature, ReflectionEventFollowsAlgorithmAccumulationAndCamera) {
    struct Case {
        Algorithm algorithm;
        float accumulation;
        CameraType camera;
        AntiAliasing aa;
        int event;
    };
    // Approximation runs at 450. PBRAccumulation moves later: 550 with a factor of 0, 599 once it
    // accumulates, and 600 when the camera uses TAA or is the scene view, even with FXAA set.
    const Case cases[] = {
        {Algorithm::Approximation, 0.75f, CameraType::Game, AntiAliasing::Fxaa, 450},
        {Algorithm::PBRAccumulation, 0.0f, CameraType::Game, AntiAliasing::Fxaa, 550},
        {Algorithm::PBRAccumulation, 0.75f, CameraType::Game, AntiAliasing::Fxaa, 599},
        {Algorithm::PBRAccumulation, 0.75f, CameraType::Game, AntiAliasing::Taa, 600},
        {Algorithm::PBRAccumulation, 0.75f, CameraType::SceneView, AntiAliasing::Fxaa, 600},
    };
    FeatureFixture f;
    for (const Case& c : cases) {
        f.settings->algorithm.overrideWith(c.algorithm);
        f.settings->accumFactor.overrideWith(c.accumulation);
        Names names = f.collect(c.camera, c.aa);
        // ASSERT rather than EXPECT, as back on an empty list is undefined.
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names.back(), "Screen Space Reflection@" + std::to_string(c.event)) << c.accumulation;
        const auto& pass = *f.feature->screenSpaceReflectionPass;
        EXPECT_TRUE(pass.requirements.depth);
        // Motion vectors follow the algorithm alone: the case with a factor of 0 still asks for
        // them.
        EXPECT_EQ(pass.requirements.motionVectors, c.algorithm == Algorithm::PBRAccumulation);
    }
}

TEST(ScreenSpaceReflectionFeature, GBufferPassOnlyForForwardRenderersOrGlDevices) {
    FeatureFixture f;
    ReflectionDevice& device = ReflectionDevice::get();
    // Both fields are set explicitly: deferred together with not GL drops the G-buffer pass, and
    // either GL or ForwardPlus brings it back.
    device.renderingMode = RenderingMode::Deferred;
    device.isGl = false;
    EXPECT_EQ(f.collect(), (Names{"Render Backface Depth@400", "Screen Space Reflection@450"}));
    device.isGl = true;
    EXPECT_EQ(f.collect(), kApproximation);
    device.isGl = false;
    device.renderingMode = RenderingMode::ForwardPlus;
    EXPECT_EQ(f.collect(), kApproximation);
}

TEST(ScreenSpaceReflectionFeature,
     PreviewCamerasAndTheDebugOverlayHoldReflectionsBackWithOneNoticePerStretch) {
    const std::string notice =
        "Screen Space Reflection Orvel: Disable effect to avoid affecting rendering debugging.";
    FeatureFixture f;
    EXPECT_TRUE(f.collect(CameraType::Preview).empty());
    EXPECT_EQ(f.logged(notice), 0);

    ReflectionDevice::get().debugInterfaceOpen = true;
    EXPECT_TRUE(f.collect().empty());
    EXPECT_TRUE(f.collect().empty());
    EXPECT_EQ(f.logged(notice), 1);
    ReflectionDevice::get().debugInterfaceOpen = false;
    // With the overlay closed the passes return, and the next opening is a new stretch that logs
    // again.
    EXPECT_EQ(f.collect(), kApproximation);
    ReflectionDevice::get().debugInterfaceOpen = true;
    EXPECT_TRUE(f.collect().empty());
    EXPECT_EQ(f.logged(notice), 2);
    // This flag lets reflections through while the overlay is still open.
    f.feature->renderingDebugger = true;
    EXPECT_EQ(f.collect(), kApproximation);
}

TEST(ScreenSpaceReflectionFeature, MaterialFaultsAreLoggedAndQueueNothing) {
    FeatureFixture f;
    f.feature->material = nullptr;
    EXPECT_TRUE(f.collect().empty());
    EXPECT_TRUE(f.collect().empty());
    // Unlike the overlay notice, this line is logged on each collect.
    EXPECT_EQ(f.logged("Screen Space Reflection Orvel: Post-processing material is empty."), 2);

    // A material of another shader: the setter refuses it, creation reports it and makes nothing.
    ScreenSpaceReflectionOrvel other;
    MaterialPtr wrong = Material::create(Shader::define({"Not Reflections", {}}));
    other.setSSRMaterial(wrong);
    EXPECT_EQ(other.SSRMaterial(), nullptr);
    // Assigning the field goes round the setter's check, so create has to catch the wrong shader
    // itself.
    other.material = wrong;
    other.create();
    EXPECT_EQ(other.screenSpaceReflectionPass, nullptr);
    EXPECT_EQ(f.logged("Screen Space Reflection Orvel: Material shader should be "
                       "Hidden/Lighting/ScreenSpaceReflection."),
              1);
    // other still holds the wrong material here, so the check below fails unless the setter
    // replaces it.
    other.setSSRMaterial(f.feature->screenSpaceReflectionPass->ssrMaterial);
    EXPECT_NE(other.SSRMaterial(), wrong);
}

TEST(ScreenSpaceReflectionFeature, CreatingAgainKeepsThePassesAndRefreshesResolutionAndMipmaps) {
    FeatureFixture f;
    auto* pass = f.feature->screenSpaceReflectionPass.get();
    f.feature->setDownSampling(ScreenSpaceReflectionOrvel::Resolution::Half);
    f.feature->setColorMipmapsMode(ScreenSpaceReflectionOrvel::MipmapsMode::None);
    // Recreating updates the existing pass rather than building another, so pointers to it remain
    // usable.
    f.renderer.recreateFeatures();
    EXPECT_EQ(f.feature->screenSpaceReflectionPass.get(), pass);
    EXPECT_EQ(pass->resolution, ScreenSpaceReflectionOrvel::Resolution::Half);
    EXPECT_EQ(pass->mipmapsMode, ScreenSpaceReflectionOrvel::MipmapsMode::None);
}

TEST(ScreenSpaceReflectionProperties, QualityPresetsAndTheSmoothnessRamp) {
    using Quality = ScreenSpaceReflection::Quality;
    struct Case {
        Quality quality;
        int customSteps;
        float stepSize, multiplier;
        int maxStep;
    };
    // The three presets ignore the component's step count: Low turns 100 into 16. Custom uses it,
    // so 128 stays 128.
    const Case cases[] = {{Quality::Low, 100, 0.4f, 1.33f, 16},
                          {Quality::Medium, 100, 0.3f, 1.33f, 32},
                          {Quality::High, 100, 0.2f, 1.33f, 64},
                          {Quality::Custom, 128, 0.2f, 1.1f, 128}};
    const ReflectionIds& ids = ReflectionIds::get();
    for (const Case& c : cases) {
        ScreenSpaceReflection v;
        // Written without the override flag, as applyProperties is handed the component itself and
        // reads its values.
        v.quality.value = c.quality;
        v.maxStep.set(c.customSteps);
        v.minSmoothness.set(0.5f);
        v.fadeSmoothness.set(0.5f);
        Material m(Shader::find(ScreenSpaceReflectionOrvel::ssrShaderName));
        ScreenSpaceReflectionOrvel::ScreenSpaceReflectionPass::applyProperties(
            m, v, ScreenSpaceReflectionOrvel::Resolution::ThreeQuarters);
        EXPECT_FLOAT_EQ(m.getFloat(ids.stepSize), c.stepSize);
        EXPECT_FLOAT_EQ(m.getFloat(ids.stepSizeMultiplier), c.multiplier);
        EXPECT_EQ(m.getInt(ids.maxStep), c.maxStep);
        // Minimum and fade are both 0.5, so the upper end is raised to 0.51 to give the ramp some
        // width.
        EXPECT_FLOAT_EQ(m.getFloat(ids.fadeSmoothness), 0.51f);
        EXPECT_FLOAT_EQ(m.getFloat(ids.downSample), 0.75f);
    }
}

TEST(ScreenSpaceReflectionSettings, DefaultsRangesAndOverrideFlagsOfANewComponent) {
    ScreenSpaceReflection v;
    // ASSERT, because the loop indexes 11 entries. The flags are listed by position, so adding or
    // moving a parameter means updating them.
    ASSERT_EQ(v.parameters().size(), 11u);
    const bool overridden[] = {true, true, true, true, true, true, false, true, false, false, false};
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(v.parameters()[i]->overrideState, overridden[i]) << i;
    EXPECT_FALSE(v.isActive());
    v.Intensity.set(9.0f);
    v.maxStep.set(200);
    // set clamps here too: 9 becomes 7 and 200 becomes 128.
    EXPECT_FLOAT_EQ(v.Intensity.value, 7.0f);
    EXPECT_EQ(v.maxStep.value, 128);
    EXPECT_FALSE(v.isTileCompatible());
}

}  // namespace
}  // namespace Korvath
