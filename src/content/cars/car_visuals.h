#pragma once

#include "content/cars/car_model.h"

namespace engine {
class Object;
}
namespace Korvath {
class TrubekController;
}

namespace content {

inline constexpr int kPaintCount = 8;

/// Body, cockpit and wheel meshes with their materials. The brake-lamp material goes to the
/// controller, which drives its glow, and the cockpit wheel becomes its steering wheel. The
/// player's car also gets dial needles that move (nobody looks into another car's cockpit).
void addCarVisuals(engine::Object& root, engine::Object& body, Korvath::TrubekController& controller,
                   const CarModel& model, int paint, bool player);

}  // namespace content
