#pragma once

#include "frontend/car_loaders.h"

#include <vector>

namespace engine {
class Object;
}

namespace content::screens {

/// Paints offered for every car, and neon colours.
inline constexpr int kPaintChoices = 8;
inline constexpr int kNeonChoices = 6;
/// The key suffix of the side-skirt group, the cars' one designer-named part group.
inline constexpr const char* kSkirtsItem = "Skirts";

/// Car `carNumber`'s paints, by saved paint index: the range every car offers, with the car's
/// signature colour first. Car numbers without a signature get the range as it stands.
std::vector<Korvath::Colour32> carPaints(int carNumber);

/// Fits a spawned car with the loaders that apply car `carNumber`'s saved choices (paint, neon
/// light and strips, rims, roof, spoiler, side skirts, ride height) when it is made. The garage's car and the
/// race's player car use the same fitting, so the race car wears what was chosen in the garage.
void fitCustomisation(engine::Object& car, int carNumber);

}  // namespace content::screens
