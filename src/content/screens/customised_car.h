#pragma once

namespace engine {
class Object;
}

namespace content::screens {

/// Paints offered for every car, and neon colours.
inline constexpr int kPaintChoices = 8;
inline constexpr int kNeonChoices = 6;
/// The key suffix of the side-skirt group, the cars' one designer-named part group.
inline constexpr const char* kSkirtsItem = "Skirts";

/// Fits a spawned car with the loaders that apply car `carNumber`'s saved choices (paint, neon
/// light and strips, rims, roof, spoiler, side skirts, ride height) when it is made. The garage's car and the
/// race's player car use the same fitting, so the race car wears what was chosen in the garage.
void fitCustomisation(engine::Object& car, int carNumber);

}  // namespace content::screens
