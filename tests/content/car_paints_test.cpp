// What a new player sees in the car browser: each of the six cars in its own signature paint,
// far enough from the others to tell apart at a glance, while every car still offers the whole
// paint range.
#include "content/screens/customised_car.h"
#include "engine/gpu/material.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/car_loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

namespace content::test {
namespace {

constexpr int kCars = 6;

/// The paint shown on car `carNumber` when nothing is saved for it yet, and the paints it offers.
struct FirstPaint {
    engine::Colour shown;
    std::vector<Korvath::Colour32> offered;
};

FirstPaint firstPaintOf(int carNumber) {
    const engine::ScratchFolder folder("korvath-paints");
    engine::Preferences prefs(folder.path());
    engine::Input input;
    engine::World world;
    world.provide(&prefs);
    world.provide(&input);
    engine::MaterialPtr paint = engine::Material::create(nullptr, "Car Paint");
    world.build([&] {
        engine::Object& car = world.activeScene().createObject("Car");
        car.addComponent<engine::MeshRenderer>().materials = {paint};
        screens::fitCustomisation(car, carNumber);
        return 0;
    });
    input.beginFrame(0.02f);
    world.frame(0.02f);
    FirstPaint out;
    const engine::vec4 v = paint->getVector(engine::ShaderIds::get().baseColour);
    out.shown = engine::Colour(v.x, v.y, v.z);
    if (auto* loader = world.find<Korvath::Car_Color>()) out.offered = loader->colors;
    return out;
}

float distance(const engine::Colour& a, const engine::Colour& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(CarPaints, SixCarsShowSixSignaturePaintsAndOfferTheSameRange) {
    std::array<FirstPaint, kCars> cars;
    for (int n = 0; n < kCars; ++n)
        cars[static_cast<std::size_t>(n)] = firstPaintOf(n);

    // Far apart in colour: red and orange, or white and silver, would read as near-twins.
    constexpr float kApart = 0.35f;
    for (int a = 0; a < kCars; ++a)
        for (int b = a + 1; b < kCars; ++b)
            EXPECT_GT(
                distance(cars[static_cast<std::size_t>(a)].shown, cars[static_cast<std::size_t>(b)].shown),
                kApart)
                << "cars " << a << " and " << b;

    auto sorted = [](std::vector<Korvath::Colour32> c) {
        std::sort(c.begin(), c.end(), [](const auto& x, const auto& y) {
            return std::tie(x.r, x.g, x.b, x.a) < std::tie(y.r, y.g, y.b, y.a);
        });
        return c;
    };
    const auto range = sorted(cars[0].offered);
    ASSERT_EQ(range.size(), 8u);
    for (int n = 1; n < kCars; ++n) {
        const auto other = sorted(cars[static_cast<std::size_t>(n)].offered);
        ASSERT_EQ(other.size(), range.size()) << "car " << n;
        for (std::size_t i = 0; i < range.size(); ++i)
            EXPECT_TRUE(other[i].r == range[i].r && other[i].g == range[i].g && other[i].b == range[i].b)
                << "car " << n << " paint " << i;
    }
}

}  // namespace
}  // namespace content::test
