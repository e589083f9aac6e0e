/*
 * Tests how graphics, sound and display settings travel from the settings panel to the scene. The
 * panel's handlers read a control, save its value and have the change applied; the applier also
 * applies the saved values when the scene opens. The fixture writes preferences in its constructor
 * and creates the scene in open, so a test may change keys or add objects in between. Checks then
 * look at the cameras, volume profile, probe, fog and music as well as at the saved keys.
 */
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/post_settings.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_environment.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "frontend/keys/keys.h"
#include "frontend/load_settings.h"
#include "frontend/settings_menu.h"
#include "frontend_fixture.h"
#include "rendering/reflections/screen_space_reflection.h"

namespace {

using frontend_test::FrontendWorld;
namespace Keys = Korvath::Keys;

/// A scene with what the applier works on (music, probe, two cameras, a post volume, trees) and
/// the settings panel's controls, on the first-run values.
struct Settings : FrontendWorld {
    Korvath::Load_Settings* applier = nullptr;
    Korvath::SettingsMenu* menu = nullptr;
    Korvath::FPSCounter* counter = nullptr;
    engine::AudioSource* music = nullptr;
    engine::ReflectionProbe* probe = nullptr;
    std::vector<engine::Camera*> cameras;
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
    engine::MaterialPtr sky = engine::Material::create(nullptr, "Sky");
    engine::Object *tree = nullptr, *fpsPanel = nullptr;
    engine::Dropdown *quality = nullptr, *blur = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::UiText* musicInfo = nullptr;
    engine::Toggle* fpsToggle = nullptr;

    // The profile starts with motion blur and reflections inactive although their saved switches
    // are 1, so finding them active after open proves the applier wrote them. No depth of field
    // key is saved, which covers the case of an absent key.
    Settings() {
        prefs.setInt(Keys::QualityLevel, 1);
        prefs.setFloat(Keys::Music, 0.7f);
        prefs.setInt(Keys::MotionBlur, 1);
        prefs.setInt(Keys::Ssr, 1);
        prefs.setInt(Keys::ShowFps, 0);
        prefs.setInt(Keys::ShowPositionUI, 1);
        profile->add<engine::MotionBlur>(true).active = false;
        profile->add<engine::DepthOfField>(true);
        profile->add<Korvath::ScreenSpaceReflection>(true).active = false;
    }

    engine::Dropdown& dropdown(int options) {
        auto& d = scene().createObject("Dropdown").addComponent<engine::Dropdown>();
        // The labels are just the index as text; the tests depend on the number of options and the
        // selected value.
        for (int i = 0; i < options; ++i)
            d.options.push_back({std::to_string(i), nullptr});
        return d;
    }

    void open(bool withSky = true) {
        build([&] {
            engine::Object& o = scene().createObject("Garage");
            music = &o.addComponent<engine::AudioSource>();
            probe = &scene().createObject("Probe").addComponent<engine::ReflectionProbe>();
            // The scene's own 1.6 differs from the low setting of 0.5, so the probe shows which of
            // the two was applied.
            probe->intensity = 1.6f;
            for (int i = 0; i < 2; ++i)
                cameras.push_back(&scene().createObject("Camera").addComponent<engine::Camera>());
            scene().createObject("Volume").addComponent<engine::Volume>().profile = profile;
            tree = &scene().createObject("Tree");
            applier = &o.addComponent<Korvath::Load_Settings>();
            applier->music = *music;
            // Without a sky the field stays empty, which is the case one test asks for.
            if (withSky) applier->skyBox = sky;
            applier->reflectionIntensityLow = 0.5f;
            applier->trees = {*tree};

            menu = &scene().createObject("Settings").addComponent<Korvath::SettingsMenu>();
            quality = &dropdown(5);
            blur = &dropdown(3);
            menu->QualityLevel = *quality;
            menu->MotionBlur = *blur;
            menu->SSR = dropdown(2);
            musicSlider = &scene().createObject("Music").addComponent<engine::Slider>();
            musicInfo = &scene().createObject("Music Info").addComponent<engine::UiText>();
            menu->musicVolume = *musicSlider;
            menu->musicVolumeInfo = *musicInfo;
            fpsToggle = &scene().createObject("FPS Toggle").addComponent<engine::Toggle>();
            menu->fpsCounter = *fpsToggle;
            fpsPanel = &scene().createObject("FPS Panel");
            counter = &scene().createObject("Counter").addComponent<Korvath::FPSCounter>();
            counter->panel = *fpsPanel;
            counter->text = scene().createObject("FPS Text").addComponent<engine::UiText>();
            return 0;
        });
        // Runs one frame so the saved settings and the panel's controls are in place before a test
        // looks at them.
        frames(1);
    }
    engine::RenderEnvironment& env() { return scene().extension<engine::RenderEnvironment>(); }
    // The row counts as shown when the dropdown's own object is active, whatever value is
    // selected.
    bool ssrRowShown() const { return menu->SSR->object().activeSelf(); }
};

TEST(Settings, AFreshInstallLooksAsTheFirstRunValuesSay) {
    Settings s;
    s.open();
    EXPECT_EQ(s.world.quality().level, 1);
    EXPECT_TRUE(s.env().fog);
    EXPECT_EQ(s.env().skybox, s.sky);
    // Level 1 is a low level: fog on, the probe at its low intensity and no anti-aliasing.
    EXPECT_FLOAT_EQ(s.probe->intensity, 0.5f);
    for (auto* c : s.cameras)
        EXPECT_EQ(c->antiAliasing, engine::AntiAliasing::None);
    EXPECT_TRUE(s.profile->get<engine::MotionBlur>()->active);
    EXPECT_TRUE(s.profile->get<Korvath::ScreenSpaceReflection>()->active);
    EXPECT_FALSE(s.profile->get<engine::DepthOfField>()->active);  // absent key reads 0: off
    EXPECT_FALSE(s.tree->activeSelf());                            // trees off on a new install
    EXPECT_FLOAT_EQ(s.music->volume, 0.7f);
    EXPECT_FALSE(s.fpsPanel->activeSelf());
    EXPECT_FALSE(s.counter->enabled());
    EXPECT_EQ(s.musicInfo->text, "0.7");
    // The effect is on but its row is hidden, because the row follows the quality level and not
    // the saved switch.
    EXPECT_FALSE(s.ssrRowShown());
}

TEST(Settings, QualityChangesApplyAtOnceOnEveryCamera) {
    Settings s;
    s.open();
    // The value is set without notifying, so nothing happens until the test calls the handler,
    // which then reads the control.
    s.quality->setValueWithoutNotify(2);
    s.menu->Select_QualityLevel();
    EXPECT_EQ(s.prefs.getInt(Keys::QualityLevel), 2);
    EXPECT_FALSE(s.env().fog);
    EXPECT_FLOAT_EQ(s.probe->intensity, 1.6f);  // back to the scene's own intensity
    for (auto* c : s.cameras)
        EXPECT_EQ(c->antiAliasing, engine::AntiAliasing::Taa);
    EXPECT_FALSE(s.ssrRowShown());  // shown from index 3
    s.quality->setValueWithoutNotify(3);
    s.menu->Select_QualityLevel();
    EXPECT_TRUE(s.ssrRowShown());
    // Going back down must undo the higher levels' work: anti-aliasing off and fog on again.
    s.quality->setValueWithoutNotify(0);
    s.menu->Select_QualityLevel();
    EXPECT_EQ(s.cameras[0]->antiAliasing, engine::AntiAliasing::None);
    EXPECT_TRUE(s.env().fog);
}

TEST(Settings, TheTemporalQualityFollowsTheLevelAndOutlivesASwitchOff) {
    // The level to apply and the state each camera must have afterwards. The steps run in sequence
    // on the same cameras, so an expected quality may come from an earlier step.
    struct Step {
        int level;
        engine::AntiAliasing mode;
        engine::TaaQuality quality;
    };
    using engine::AntiAliasing;
    using engine::TaaQuality;
    Settings s;
    s.open();
    // No level in the table sets VeryLow, so still finding it after step 1 shows that a level
    // without anti-aliasing leaves the quality alone.
    for (auto* c : s.cameras)
        c->taaQuality = TaaQuality::VeryLow;
    // Level 2 gives High, levels 3 and 4 VeryHigh. Level 0 turns the mode off but keeps the
    // VeryHigh of level 3, and level 7 keeps everything level 4 set.
    for (const Step& step :
         {Step{1, AntiAliasing::None, TaaQuality::VeryLow}, Step{2, AntiAliasing::Taa, TaaQuality::High},
          Step{3, AntiAliasing::Taa, TaaQuality::VeryHigh},
          Step{0, AntiAliasing::None, TaaQuality::VeryHigh},  // kept for a switch back
          Step{2, AntiAliasing::Taa, TaaQuality::High}, Step{4, AntiAliasing::Taa, TaaQuality::VeryHigh},
          Step{7, AntiAliasing::Taa, TaaQuality::VeryHigh}}) {  // out of range: unchanged
        // Adds the level to any failure in the camera loop, where the line alone would not tell
        // which step failed.
        SCOPED_TRACE(step.level);
        s.prefs.setInt(Keys::QualityLevel, step.level);
        s.applier->Set_QualityLevel(step.level);
        for (auto* c : s.cameras) {
            EXPECT_EQ(c->antiAliasing, step.mode);
            EXPECT_EQ(c->taaQuality, step.quality);
        }
    }
}

TEST(Settings, WithoutASkyboxOnlyTheEngineLevelChanges) {
    Settings s;
    s.open(false);
    // The saved level 1 would have brought fog and a probe intensity of 0.5 when the scene opened.
    // Fog is still off and the probe still at 1.6, so neither opening nor this call touched them;
    // level 3 reaches just the engine's own quality.
    s.applier->Set_QualityLevel(3);
    EXPECT_EQ(s.world.quality().level, 3);
    EXPECT_FALSE(s.env().fog);
    EXPECT_FLOAT_EQ(s.probe->intensity, 1.6f);
    EXPECT_EQ(s.cameras[0]->antiAliasing, engine::AntiAliasing::None);
}

TEST(Settings, EffectSwitchesFollowTheStoredOption) {
    Settings s;
    s.prefs.setInt(Keys::MotionBlur, 2);  // a third option: the profile's own value stays
    s.open();
    EXPECT_FALSE(s.profile->get<engine::MotionBlur>()->active);
    s.blur->setValueWithoutNotify(1);
    s.menu->Set_MotionBlur();
    EXPECT_TRUE(s.profile->get<engine::MotionBlur>()->active);
    s.blur->setValueWithoutNotify(0);
    s.menu->Set_MotionBlur();
    EXPECT_FALSE(s.profile->get<engine::MotionBlur>()->active);
    // Option 2 is saved like the others but switches nothing, so the effect stays as option 0 left
    // it.
    s.blur->setValueWithoutNotify(2);
    s.menu->Set_MotionBlur();
    EXPECT_EQ(s.prefs.getInt(Keys::MotionBlur), 2);
    EXPECT_FALSE(s.profile->get<engine::MotionBlur>()->active);
}

// A race keeps the reflections' switch on its atmosphere volume, which comes first and which the
// low quality levels hide, and the other effects on a post volume of its own.
TEST(Settings, EachEffectIsSwitchedOnTheFirstVolumeThatHoldsIt) {
    Settings s;
    s.prefs.setInt(Keys::Ssr, 0);
    // The reflections are moved to a second profile, leaving the atmosphere volume as their one
    // holder; a switch made on the post volume alone would miss them.
    auto atmosphere = std::make_shared<engine::VolumeProfile>();
    atmosphere->add<Korvath::ScreenSpaceReflection>(true);
    s.profile->remove<Korvath::ScreenSpaceReflection>();
    // Built before open so that this volume comes first in the scene. Its object is inactive, so
    // the search for an effect must also look at hidden objects.
    s.build([&] {
        engine::Object& o = s.scene().createObject("Atmosphere Volume");
        o.addComponent<engine::Volume>().profile = atmosphere;
        o.setActive(false);
        return 0;
    });
    s.open();
    EXPECT_FALSE(atmosphere->get<Korvath::ScreenSpaceReflection>()->active);
    // Motion blur is found on the later volume, so each effect needs its own search; stopping at
    // the first volume for all of them would lose it.
    EXPECT_TRUE(s.profile->get<engine::MotionBlur>()->active);
    s.applier->Set_SSR(true);
    EXPECT_TRUE(atmosphere->get<Korvath::ScreenSpaceReflection>()->active);
}

TEST(Settings, MusicAndTheFrameCounterChangeAtOnce) {
    Settings s;
    s.open();
    // Moving the slider alone does nothing; the handler passes 0.25 to the audio source and writes
    // the same number as text.
    s.musicSlider->setValueWithoutNotify(0.25f);
    s.menu->Music_Volume();
    EXPECT_FLOAT_EQ(s.music->volume, 0.25f);
    EXPECT_EQ(s.musicInfo->text, "0.25");
    s.fpsToggle->setIsOnWithoutNotify(true);
    s.menu->Toggle_FPSCounter();
    EXPECT_EQ(s.prefs.getInt(Keys::ShowFps), 0);  // stored at the end of the frame
    s.frames(1);
    EXPECT_EQ(s.prefs.getInt(Keys::ShowFps), 1);
    // The panel and the counter component are switched together with the saved key, so a hidden
    // counter is also disabled.
    EXPECT_TRUE(s.fpsPanel->activeSelf());
    EXPECT_TRUE(s.counter->enabled());
}

TEST(Settings, TheFrameCounterEasesTowardTheRateAndShowsWholeFrames) {
    Settings s;
    s.prefs.setInt(Keys::ShowFps, 1);
    s.open();
    // Advances one simulated second as 30 equal steps, a steady rate of 30 frames per second.
    const auto second = [&] {
        for (int i = 0; i < 30; ++i) {
            s.input.beginFrame(1.0f / 30.0f);
            s.world.frame(1.0f / 30.0f);
        }
    };
    second();
    s.counter->smoothFps = 120.0f;  // a spike, past the first tenth of a second
    second();
    // A time constant of about a second: a little over a third of the spike is left.
    EXPECT_GT(s.counter->smoothFps, 55.0f);
    // The spike stands 90 above the steady 30. After one second about 0.37 of it is left, so the
    // value is near 63; after two seconds about 0.14 is left, near 42, which is under the 45
    // checked below.
    EXPECT_LT(s.counter->smoothFps, 70.0f);
    second();
    EXPECT_LT(s.counter->smoothFps, 45.0f);
    const std::string shown = s.counter->text->text;
    // The text drops the fraction and does not round: 41.8 would read "41 fps".
    EXPECT_EQ(shown, std::to_string(static_cast<int>(s.counter->smoothFps)) + " fps");
}

TEST(Settings, TheSideStandingsToggleInTheGarageOnlyStores) {
    Settings s;
    s.open();
    // The toggle is added after open and attached by hand. Its off state must replace the 1 saved
    // by the fixture, and the key is read after a frame because toggles are stored at the frame's
    // end.
    auto& toggle = s.scene().createObject("Side").addComponent<engine::Toggle>();
    s.menu->SidePosition = toggle;
    s.menu->Toggle_SidePosition();
    s.frames(1);
    EXPECT_EQ(s.prefs.getInt(Keys::ShowPositionUI), 0);
}

}  // namespace
