// The player's car in a level wears what was chosen for it in the garage: the saved car, its
// paint, neon, rims, roof, spoiler, side skirts and ride height.
#include "driving_fixture.h"

#include "content/cars/car_variants.h"
#include "content/screens/customised_car.h"
#include "content/tracks/race_scene.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/car_loaders.h"
#include "frontend/keys/keys.h"

namespace content::test {
namespace {

namespace Keys = Korvath::Keys;

/// Exactly `chosen` of a group's variants is active.
void expectOnly(const std::vector<engine::Ref<engine::Object>>& variants, int chosen, const char* group) {
    // An ASSERT in this void helper leaves only the helper, so the calling test goes on to its
    // next group.
    ASSERT_FALSE(variants.empty()) << group;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        ASSERT_TRUE(variants[i]) << group << " " << i;
        // With chosen = 2 in a group of four, index 2 must be active and 0, 1 and 3 inactive. The
        // check is on activity in the hierarchy, so a chosen part under a switched-off parent
        // fails too.
        EXPECT_EQ(variants[i]->activeInHierarchy(), static_cast<int>(i) == chosen) << group << " " << i;
    }
}

TEST(CustomisedDrive, ThePlayerCarWearsItsGarageChoices) {
    // Declared before the preferences that use its path, so it is destroyed after them.
    const engine::ScratchFolder folder("korvath-drive");
    engine::Preferences prefs(folder.path());
    constexpr int kCar = 3;  // the rally car
    // The choices are saved before the scene is loaded, so they are already in place when the
    // level builds the car. The paint, neon and part values are indices that the checks below use
    // again; the suspension value is a height offset.
    prefs.setInt(Keys::CarId, kCar);
    prefs.setInt(Keys::carColor(kCar), 5);
    prefs.setInt(Keys::carNeon(kCar), 1);
    prefs.setInt(Keys::carRing(kCar), 2);
    prefs.setInt(Keys::carRoof(kCar), 2);
    prefs.setInt(Keys::carSpoiler(kCar), 3);
    prefs.setInt(Keys::carItem(kCar, screens::kSkirtsItem), 2);
    prefs.setFloat(Keys::carSuspension(kCar), 0.08f);

    engine::World world;
    engine::installPhysics(world);
    engine::Input input;
    world.provide(&input);
    world.provide(&prefs);
    RaceSceneOptions options;
    options.dataDir = (support::sourceDir() / "assets").string();
    registerRaceScene(world, 0, options);
    world.loadScene(raceSceneName(0));
    // Gives the loaded scene ten frames to start its components before the car is inspected.
    for (int i = 0; i < 10; ++i)
        world.frame(1.0f / 60.0f);

    engine::Object* car = world.findWithTag("Player");
    ASSERT_NE(car, nullptr);
    // The shape name ties the saved car number to the model file: number 3 must have produced the
    // rally car.
    EXPECT_EQ(car->name(), loadCarModel(assetPath("cars/rally.json")).shape.name);
    auto* variants = car->getComponent<CarVariants>();
    ASSERT_NE(variants, nullptr);
    // Rims are grouped by wheel, so the chosen style has to be the single active one on each wheel
    // separately.
    for (const auto& wheel : variants->rims)
        expectOnly(wheel, 2, "rim");
    expectOnly(variants->roofs, 2, "roof");
    expectOnly(variants->spoilers, 3, "spoiler");
    expectOnly(variants->skirts, 2, "skirts");

    auto* paint = car->getComponentInChildren<Korvath::Car_Color>();
    ASSERT_NE(paint, nullptr);
    auto* body = paint->getComponent<engine::MeshRenderer>();
    // Reads the colour back from the material slot the loader points at, so the check covers what
    // is drawn rather than what was saved.
    const engine::Colour shown = body->materials[static_cast<std::size_t>(paint->materialIndex)]->getColour(
        engine::ShaderIds::get().baseColour);
    const engine::Colour chosen = paint->colors[5].toColour();
    EXPECT_FLOAT_EQ(shown.r, chosen.r);
    EXPECT_FLOAT_EQ(shown.g, chosen.g);
    EXPECT_FLOAT_EQ(shown.b, chosen.b);

    auto* neon = car->getComponentInChildren<Korvath::Neon_Loader>();
    ASSERT_NE(neon, nullptr);
    // The neon colour has to arrive in two places, the light and the strips' material, and both
    // are compared with entry 1 of the loader's own list.
    const engine::Colour light = neon->getComponent<engine::Light>()->colour;
    EXPECT_EQ(light.r, neon->neons[1].r);
    EXPECT_EQ(light.g, neon->neons[1].g);
    ASSERT_TRUE(variants->neonStrips);
    EXPECT_TRUE(variants->neonStrips->activeInHierarchy());
    EXPECT_EQ(variants->neonMaterial->getColour(engine::ShaderIds::get().baseColour).r, neon->neons[1].r);

    auto* ride = car->getComponentInChildren<Korvath::Suspension_Loader>();
    ASSERT_NE(ride, nullptr);
    // The ride height is an offset from the remembered original position, so the difference is
    // compared, not the absolute height. The small tolerance absorbs the rounding of the
    // subtraction.
    EXPECT_NEAR(ride->transform().localPosition().y - ride->originalPosition.y, 0.08f, 1e-5f);
}

// Cars other than the player's carry no loaders and show their stock parts, neon off.
TEST(CustomisedDrive, OpponentsKeepStockParts) {
    // No preferences are provided to this world, and the spawn keeps its defaults, which do not
    // make it the player's car.
    engine::World world;
    engine::installPhysics(world);
    CarModel model = loadCarModel(assetPath("cars/gt.json"));
    CarSpawn spawn;
    engine::Object& car = spawnCar(world.activeScene(), model, spawn);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(car.getComponentInChildren<Korvath::PartLoader>(), nullptr);
    auto* variants = car.getComponent<CarVariants>();
    ASSERT_NE(variants, nullptr);
    // The stock indices come from the named constants, so this follows if the stock choice moves
    // to another variant.
    for (const auto& wheel : variants->rims)
        expectOnly(wheel, static_cast<int>(kStockRim), "rim");
    expectOnly(variants->spoilers, static_cast<int>(kStockSpoiler), "spoiler");
    EXPECT_FALSE(variants->neonStrips->activeInHierarchy());
}

}  // namespace
}  // namespace content::test
