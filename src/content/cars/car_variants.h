#pragma once

#include "content/geometry/car_body.h"
#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace content {

/// The choosable parts of one car, each variant an object of its own so that a choice is a
/// matter of which object is active. A player's car gets loaders that switch them from the saved
/// choices; every other car keeps the stock variants it was made with.
class CarVariants : public engine::Component {
  public:
    /// Per wheel (front left, front right, rear left, rear right); entry i is rim style i.
    std::array<std::vector<engine::Ref<engine::Object>>, 4> rims;
    std::vector<engine::Ref<engine::Object>> roofs;     // by RoofStyle
    std::vector<engine::Ref<engine::Object>> spoilers;  // by SpoilerStyle
    std::vector<engine::Ref<engine::Object>> skirts;    // by SkirtStyle
    /// The glowing strips under the sills, off until neon is fitted; their material is the car's own.
    engine::Ref<engine::Object> neonStrips;
    engine::MaterialPtr neonMaterial;
};

/// The variants a car shows when nothing has been chosen for it.
inline constexpr RimStyle kStockRim = RimStyle::FiveSpoke;
inline constexpr RoofStyle kStockRoof = RoofStyle::None;
inline constexpr SpoilerStyle kStockSpoiler = SpoilerStyle::Lip;
inline constexpr SkirtStyle kStockSkirts = SkirtStyle::Stock;

/// Adds every rim (under each of the four tyre objects), roof, spoiler and skirt variant and the
/// neon strips to a car, the stock variant of each group showing, and records them on `root`.
/// The rims share the scene's meshes for wheels of this size.
CarVariants& addCarVariants(engine::Object& root, engine::Object& body,
                            const std::array<engine::Object*, 4>& tyres, const CarMeshes& meshes,
                            const CarWheels& wheels,
                            const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor);

}  // namespace content
