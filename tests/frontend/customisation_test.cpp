/*
 * Checks that saved car choices are applied when the garage scene opens, and that new choices
 * change the car and the stored preferences together. Loaders on the car read and apply the
 * preferences, while selector components on other objects make the new choices. Preferences that a
 * test wants the loaders to find must be set before open(). Indices outside a list must never
 * reach the car or replace a valid stored choice.
 */
#include "engine/gpu/material.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/ui/slider.h"
#include "frontend/car_customisation.h"
#include "frontend/car_loaders.h"
#include "frontend/keys/keys.h"
#include "frontend_fixture.h"

#include <cmath>
#include <limits>

namespace {

using frontend_test::FrontendWorld;
namespace Keys = Korvath::Keys;

/// Car 3 with every loader: body paint, neon, three rims on each wheel, two roofs, a ride-height
/// body and the separate paint scheme; the garage's controls beside it.
struct Customising : FrontendWorld {
    // These pointers stay null until open() fills them, and the scene owns what they point at.
    engine::Object* car = nullptr;
    engine::Object* body = nullptr;
    engine::MaterialPtr paint = engine::Material::create(nullptr, "Paint");
    engine::MaterialPtr scheme = engine::Material::create(nullptr, "Scheme");
    Korvath::Ring_Loader* rims = nullptr;
    Korvath::Roof_Loader* roofs = nullptr;
    Korvath::Suspension_Loader* ride = nullptr;
    Korvath::Car_Suspension* rideControl = nullptr;
    engine::Slider* slider = nullptr;

    engine::Colour paintColour() const { return colourOf(*paint); }
    // Reads the base colour back from the material itself, so a test sees what was painted and not
    // merely what was stored.
    static engine::Colour colourOf(const engine::Material& m) {
        const engine::vec4 v = m.getVector(engine::ShaderIds::get().baseColour);
        return {v.x, v.y, v.z, v.w};
    }

    void open() {
        build([&] {
            car = &scene().createObject("Car");
            car->setTag("Player");
            auto& renderer = car->addComponent<engine::MeshRenderer>();
            // The paint sits in slot 1 to match materialIndex below; slot 0 is left empty.
            renderer.materials = {nullptr, paint};
            auto& colour = car->addComponent<Korvath::Car_Color>();
            colour.carID = 3;
            colour.materialIndex = 1;
            colour.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}};
            engine::Object& neon = scene().createObject("Neon", &car->transform());
            neon.addComponent<engine::Light>();
            auto& neons = neon.addComponent<Korvath::Neon_Loader>();
            neons.carID = 3;
            neons.neons = {engine::Colour(0, 0, 1), engine::Colour(1, 0, 1)};
            rims = &car->addComponent<Korvath::Ring_Loader>();
            rims->carID = 3;
            for (auto* wheel : {&rims->rings_1, &rims->rings_2, &rims->rings_3, &rims->rings_4})
                for (int i = 0; i < 3; ++i)
                    wheel->push_back(scene().createObject("Rim", &car->transform()));
            roofs = &car->addComponent<Korvath::Roof_Loader>();
            roofs->carID = 3;
            roofs->roofs = {scene().createObject("Roof 0", &car->transform()),
                            scene().createObject("Roof 1", &car->transform())};
            body = &scene().createObject("Body", &car->transform());
            // This starting height of 0.5 is the base for ride changes: a setting of -0.1 puts the
            // body at 0.4.
            body->transform().setLocalPosition(engine::vec3(0.0f, 0.5f, 0.0f));
            ride = &body->addComponent<Korvath::Suspension_Loader>();
            ride->carID = 3;
            auto& schemeLoader = car->addComponent<Korvath::ColorLoader>();
            // The scheme has its own number, separate from car 3, so its choice is kept under
            // truckColor(0).
            schemeLoader.CarID = "0";
            schemeLoader.mat = scheme;
            schemeLoader.Colors.assign(8, engine::Colour(0.5f, 0.5f, 0.5f));

            engine::Object& ui = scene().createObject("Controls");
            slider = &ui.addComponent<engine::Slider>();
            // A negative minimum lets the slider hold lowered rides such as -0.1.
            slider->minValue = -1.0f;
            rideControl = &ui.addComponent<Korvath::Car_Suspension>();
            rideControl->suspensionDistance = *slider;
            return 0;
        });
        // The slider gets its saved value only after the first frame, so a single frame would be
        // too few.
        frames(2);
    }
    bool on(const engine::Object& o) const { return o.activeSelf(); }
    // Counts the wheels showing one style, so 4 means all of them. Other styles are ignored, and a
    // test that wants them hidden must ask for each separately.
    int rimsShown(int style) const {
        int n = 0;
        for (auto* wheel : {&rims->rings_1, &rims->rings_2, &rims->rings_3, &rims->rings_4})
            for (int i = 0; i < 3; ++i)
                n += wheel->at(static_cast<std::size_t>(i))->activeSelf() && (i == style);
        return n;
    }
};

TEST(Customisation, AFreshCarWearsEntryZeroAndItsLoadersStoreIt) {
    Customising c;
    c.prefs.setFloat(Keys::carSuspension(3), -0.1f);
    c.open();
    EXPECT_EQ(c.paintColour(), engine::Colour(1, 0, 0, 1));
    // hasKey() tells a stored 0 from a key that was never written.
    for (const std::string& key : {Keys::carNeon(3), Keys::carRing(3), Keys::carRoof(3)}) {
        EXPECT_TRUE(c.prefs.hasKey(key)) << key;
        EXPECT_EQ(c.prefs.getInt(key), 0) << key;
    }
    EXPECT_EQ(c.rimsShown(0), 4);
    EXPECT_NEAR(c.body->transform().localPosition().y, 0.4f, 1e-6f);
    EXPECT_NEAR(c.slider->value(), -0.1f, 1e-6f);  // filled after the first frame
}

TEST(Customisation, ChoicesApplyAtOnceAndRideHeightDoesNotAddUp) {
    Customising c;
    c.open();
    auto& buttons = c.scene().createObject("Part Buttons");
    auto& ring = buttons.addComponent<Korvath::Car_Ring>();
    auto& colour = buttons.addComponent<Korvath::Select_CarColor>();
    // The selector is given no reference to the car here, yet the choice must reach the rims at
    // once, with no frame run in between.
    ring.Select_Ring(2);
    EXPECT_EQ(c.rimsShown(2), 4);
    EXPECT_EQ(c.rimsShown(0), 0);
    EXPECT_EQ(c.prefs.getInt(Keys::carRing(3)), 2);
    colour.Select_Color(1);
    EXPECT_EQ(c.paintColour(), engine::Colour(0, 1, 0, 1));
    EXPECT_EQ(c.prefs.getInt(Keys::carColor(3)), 1);

    // Setting the value without notifying leaves the explicit calls below as the ones that apply
    // it.
    c.slider->setValueWithoutNotify(0.2f);
    c.rideControl->Set_Suspension();
    // The second call must land on the same height, 0.5 + 0.2 = 0.7; adding to the current height
    // would give 0.9.
    c.rideControl->Set_Suspension();
    EXPECT_NEAR(c.body->transform().localPosition().y, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(c.prefs.getFloat(Keys::carSuspension(3)), 0.2f);
}

TEST(Customisation, IndicesOutsideTheirListsChangeAndStoreNothing) {
    Customising c;
    c.open();
    auto& buttons = c.scene().createObject("Part Buttons");
    // There are two roofs, so index 2 is the first one past the end. The rim and paint calls try a
    // negative index and one far too large.
    buttons.addComponent<Korvath::Car_Roof>().Select_Roof(2);
    buttons.addComponent<Korvath::Car_Ring>().Select_Ring(-1);
    buttons.addComponent<Korvath::Select_CarColor>().Select_Color(9);
    EXPECT_EQ(c.prefs.getInt(Keys::carRoof(3)), 0);
    EXPECT_TRUE(c.on(*c.roofs->roofs[0]));
    EXPECT_EQ(c.rimsShown(0), 4);
    EXPECT_EQ(c.prefs.getInt(Keys::carColor(3)), 0);
    EXPECT_EQ(c.paintColour(), engine::Colour(1, 0, 0, 1));
    // NaN compares false with every number, so a range test written as two rejecting comparisons
    // would let it through. The body must keep its base height.
    c.ride->Select_Suspension(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(c.body->transform().localPosition().y, 0.5f);
}

TEST(Customisation, SavedIndicesOutsideTheirListsFallBackToEntryZero) {
    Customising c;
    // Saved before open(), so the loaders meet these values on their first read. The bad roof
    // index is also replaced in the preferences by 0 and reported in a warning.
    c.prefs.setInt(Keys::carRoof(3), 5);
    c.prefs.setInt(Keys::carColor(3), -4);
    c.prefs.setInt(Keys::truckColor(0), 9);  // not a paint of the scheme: left as it was
    c.open();
    EXPECT_TRUE(c.on(*c.roofs->roofs[0]));
    EXPECT_FALSE(c.on(*c.roofs->roofs[1]));
    EXPECT_EQ(c.prefs.getInt(Keys::carRoof(3)), 0);
    EXPECT_EQ(c.paintColour(), engine::Colour(1, 0, 0, 1));
    EXPECT_TRUE(c.warned("\"Car3Roof\" = 5"));
    // The scheme's entries are all 0.5 grey, so zeros show that not even entry zero was painted as
    // a fallback.
    EXPECT_EQ(Customising::colourOf(*c.scheme), engine::Colour(0, 0, 0, 0));
}

TEST(Customisation, APaintSchemeChoiceIsStoredUnderSchemeZeroAndPainted) {
    Customising c;
    c.open();
    auto& picker = c.scene().createObject("Picker").addComponent<Korvath::ColorPicker>();
    // These colours differ from the loader's grey entries, so the check below proves that the
    // paint comes from the picker's own list.
    picker.Colors = {engine::Colour(0, 0, 0), engine::Colour(0.2f, 0.4f, 0.6f)};
    picker.SetColor(1);
    EXPECT_EQ(c.prefs.getInt(Keys::truckColor(0)), 1);
    EXPECT_EQ(Customising::colourOf(*c.scheme), engine::Colour(0.2f, 0.4f, 0.6f, 1));
    // Two colours make index 2 invalid, and the earlier choice of 1 must stay stored.
    picker.SetColor(2);
    EXPECT_EQ(c.prefs.getInt(Keys::truckColor(0)), 1);
}

TEST(Customisation, TheRideSliderKeepsItsValueWithNoCarInTheScene) {
    FrontendWorld w;
    engine::Slider* slider = nullptr;
    w.build([&] {
        engine::Object& ui = w.scene().createObject("Controls");
        slider = &ui.addComponent<engine::Slider>();
        // With no loader to supply a ride height, this value must survive the frames in which the
        // slider would otherwise be filled.
        slider->setValueWithoutNotify(0.3f);
        ui.addComponent<Korvath::Car_Suspension>().suspensionDistance = *slider;
        return 0;
    });
    w.frames(2);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
}

}  // namespace
