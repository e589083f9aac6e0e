#pragma once

#include <functional>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace Korvath {

/// A model that can be placed in a scene any number of times (a car, a minimap arrow): it builds
/// the object tree with its designer values and returns the root.
using ObjectTemplate = std::function<engine::Object&(engine::Scene&)>;

}  // namespace Korvath
